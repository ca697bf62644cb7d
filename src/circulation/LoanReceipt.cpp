/*
 * Prints the slip for one loan. loanSlip builds a query bound to the loan id, and prepare runs it
 * into a local dataset and loads the slip template with that row and the settings table as
 * sources. print then paints every prepared page to a PDF file or to a printer, without a dialog.
 * The on/off switch and the printer name live in QSettings under HizliMasa, and a non-empty output
 * file redirects printing to PDF. Failures return false with a message in the optional error
 * string.
 */
#include "LoanReceipt.h"
#include "catalogue/LabelSheet.h"
#include "common/Paths.h"
#include "data/Dataset.h"
#include "data/ErrorText.h"
#include "data/TDM.h"
#include "report/DataSource.h"
#include "report/Layout.h"
#include "report/Render.h"
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSettings>

namespace circulation::receipt {
namespace {

// A fresh QSettings on each call, always with the same organisation and application names, so
// every reader and writer uses one store.
QSettings settings() { return QSettings(QStringLiteral("Tornavix"), QStringLiteral("DAVRIK")); }

// Shared by setOutputFile and print and kept until changed; an empty path means print to a
// printer.
QString &outputFile()
{
    static QString path;
    return path;
}

} // namespace

// A switch never written reads as false.
bool enabled() { return settings().value(QStringLiteral("HizliMasa/FisYazdir"), false).toBool(); }
void setEnabled(bool on) { settings().setValue(QStringLiteral("HizliMasa/FisYazdir"), on); }
QString printerName() { return settings().value(QStringLiteral("HizliMasa/FisYazici")).toString(); }
void setPrinterName(const QString &name) { settings().setValue(QStringLiteral("HizliMasa/FisYazici"), name); }
void setOutputFile(const QString &pdf) { outputFile() = pdf; }

QString templateFile() { return QStringLiteral("oduncfis.fr3"); }

// The LEFT JOINs keep the loan when its book, class or user row is missing, and COALESCE then
// falls back to the barcode stored on the loan. The inner join on UYELER drops a loan whose member
// is gone, which prepare reports as not found.
data::SqlText loanSlip(int oduncId)
{
    data::SqlText t;
    t.sql = QStringLiteral(
        "SELECT O.ODUNCID, U.AD, U.SOYAD, U.OGRENCINO, U.BARKODNO AS UYEBARKODNO, S.SINIF, "
        "COALESCE(K.BARKODNO, O.BARKODNO) AS BARKODNO, K.KITAPADI, K.YAZAR, K.DEMIRBASNO, O.ALISTAR, O.GELISTAR, "
        "KU.KULLANICIAD FROM ODUNC O JOIN UYELER U ON U.UYEID = O.UYEID "
        "LEFT JOIN KITAP K ON K.KITAP_ID = O.KITAPID LEFT JOIN SINIF S ON S.SINIFID = U.SINIFID "
        "LEFT JOIN KULLANICI KU ON KU.KULLANICIID = O.KULLANICIID WHERE O.ODUNCID = :ODUNCID");
    t.bind(QStringLiteral("ODUNCID"), oduncId);
    return t;
}

// A loan id that finds no row sets problem and returns a null report; otherwise loadReport
// receives the snapshot row and the settings table under the names frxFis and frxAyarlar.
std::shared_ptr<report::Report> prepare(TDM &dm, int oduncId, QString *problem)
{
    data::Dataset slip(dm.IBTransaction, QStringLiteral("qOduncFis"), QString());
    data::apply(loanSlip(oduncId), &slip);
    slip.open();
    auto row = labels::snapshot(slip);
    if (row->rowCount() == 0) {
        if (problem)
            *problem = QStringLiteral("Ödünç kaydı bulunamadı.");
        return {};
    }
    report::Sources sources{{QStringLiteral("frxFis"), row}, {QStringLiteral("frxAyarlar"), labels::snapshot(*dm.Tayarlar)}};
    return report::loadReport(Paths::reportDir() + templateFile(), std::move(sources), 1, problem);
}

// Exceptions from prepare become messages through dberr::describe, and a null or empty report
// fails with prepare's problem or a word that the template is empty.
bool print(TDM &dm, int oduncId, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    std::shared_ptr<report::Report> slip;
    QString problem;
    try {
        slip = prepare(dm, oduncId, &problem);
    } catch (const std::exception &e) {
        return fail(dberr::describe(e));
    }
    if (!slip || slip->isEmpty())
        return fail(problem.isEmpty() ? QStringLiteral("Fiş şablonu boş.") : problem);

    QPrinter printer(QPrinter::HighResolution);
    if (!outputFile().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(outputFile());
    } else {
        // No dialog at the desk: the workstation's own printer, or a clear word that there is none.
        const QString wanted = printerName();
        const QPrinterInfo info = wanted.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(wanted);
        if (info.isNull())
            return fail(wanted.isEmpty() ? QStringLiteral("Bu bilgisayarda tanımlı bir yazıcı yok.")
                                         : QStringLiteral("'%1' adlı yazıcı bulunamadı.").arg(wanted));
        printer.setPrinterName(info.printerName());
    }
    // Every page is printed at the size of the first, given in millimetres with ExactMatch, zero
    // margins and full page, so the slip is drawn at its own size.
    const report::PreparedPage &first = slip->page(0);
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QSizeF(first.width, first.height), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    printer.setDocName(QStringLiteral("Ödünç Fişi"));
    QPainter p;
    // begin fails when the printer or file cannot be opened; a new page is started only between
    // pages, never before the first.
    if (!p.begin(&printer))
        return fail(QStringLiteral("Yazıcıya yazdırılamadı."));
    for (int i = 0; i < slip->pageCount(); ++i) {
        if (i > 0)
            printer.newPage();
        report::paintPage(p, slip->page(i));
    }
    if (!p.end())
        return fail(QStringLiteral("Yazıcıya yazdırılamadı."));
    return true;
}

}
