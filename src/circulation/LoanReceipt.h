#pragma once
#include "data/SqlText.h"
#include <QString>
#include <memory>

class TDM;
namespace report { class Report; }

// The slip a lend at the express desk may print: member, class, book, barcode, lend and
// due dates and the library's name, straight to this workstation's printer (no dialog).
// The row goes to the report engine as `frxFis`, the settings as `frxAyarlar`.
namespace circulation::receipt {

// Per workstation, off unless switched on (QSettings HizliMasa/FisYazdir).
bool enabled();
void setEnabled(bool on);
// The printer the slips go to (HizliMasa/FisYazici); empty: the default printer.
QString printerName();
void setPrinterName(const QString &name);

QString templateFile();   // in R/Rapor/
data::SqlText loanSlip(int oduncId);

// The slip of one loan laid out; the template reader's reason in *problem.
std::shared_ptr<report::Report> prepare(TDM &dm, int oduncId, QString *problem = nullptr);

// Prints the slip of the loan; false with the reason in Turkish (no printer, unreadable
// template, loan not found). The loan itself is never touched.
bool print(TDM &dm, int oduncId, QString *error = nullptr);

// Where slips go instead of the printer, as PDF (empty: the printer again).
void setOutputFile(const QString &pdf);

}
