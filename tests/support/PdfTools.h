#pragma once
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

// Reading back what the program printed, with the outside tools a school would use.
namespace pdftools {

// What a command printed on its standard output ("" when it did not finish in a minute).
inline QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString text(const QString &pdf) { return run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}); }

// Every barcode zbar finds on the PDF's pages at 300 dpi, as "TYPE:value", sorted; the
// pages are rendered into folder.
inline QStringList decode(const QString &pdf, const QString &folder)
{
    const QString prefix = QDir(folder).filePath(QFileInfo(pdf).baseName());
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), pdf, prefix});
    QStringList pngs;
    for (const QFileInfo &f : QDir(folder).entryInfoList({QFileInfo(pdf).baseName() + "-*.png"}))
        pngs << f.filePath();
    QStringList found = run(QStringLiteral("zbarimg"), QStringList{QStringLiteral("-q")} + pngs).split(u'\n', Qt::SkipEmptyParts);
    found.sort();
    return found;
}

}
