#pragma once
#include <QString>
#include <QStringList>

namespace report {

// The template files the program prints with, as shipped (resources ":/report/<name>").
QStringList defaultTemplateNames();

// Copies every shipped template missing from folder (R/Rapor/ when empty) into it. A file
// already there is never touched: the school may have edited it. Returns the names
// written; a folder or file that cannot be written goes into *error and the rest go on.
QStringList installDefaultTemplates(const QString &folder = {}, QString *error = nullptr);

} // namespace report
