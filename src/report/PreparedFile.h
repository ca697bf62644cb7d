#pragma once
#include "report/Layout.h"
#include <memory>

// A prepared report saved whole: every page as laid out, with the pictures it shows, so it
// opens, shows and prints the same on a machine without the database or the template.
namespace report {

// The file name filter the preview offers.
QString preparedFileFilter();

// Lays out every page first (a long list takes a while). Written whole or not at all.
bool savePrepared(const Report &report, const QString &path, QString *error);

// nullptr and the reason in *error for a missing, cut-off or foreign file.
std::shared_ptr<Report> openPrepared(const QString &path, QString *error);

} // namespace report
