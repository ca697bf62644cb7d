#pragma once
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtTest>

// Spreadsheet files made by LibreOffice Calc from a CSV, and ours read back through it.
namespace sheetfiles {

// A profile of its own per test process, so tests running side by side never share one.
inline QString profileUrl()
{
    return QStringLiteral("file:///tmp/davrik-soffice-%1").arg(QCoreApplication::applicationPid());
}

// The profile goes when the test ends (cleanupTestCase).
inline void removeProfile()
{
    QDir(QStringLiteral("/tmp/davrik-soffice-%1").arg(QCoreApplication::applicationPid())).removeRecursively();
}

// Converts `source` into `format` (xlsx, xls, ods, csv) in `outDir`; returns the new file,
// empty on failure. CSV input is read as UTF-8, comma separated, in the Turkish locale;
// `columnFormats` is the CSV filter's column list (e.g. "1/1/2/2/3/4": text in column 2,
// day.month.year dates in column 3).
inline QString convert(const QString &source, const QString &format, const QString &outDir,
                       const QString &columnFormats = QString())
{
    QStringList args{QStringLiteral("-env:UserInstallation=") + profileUrl(), QStringLiteral("--headless"),
                     QStringLiteral("--norestore")};
    if (source.endsWith(QLatin1String(".csv")))
        args << QStringLiteral("--infilter=CSV:44,34,76,1,%1,1055").arg(columnFormats);
    QString target = format;
    if (format == QLatin1String("csv"))   // UTF-8 out, so Turkish letters compare
        target = QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1");
    args << QStringLiteral("--convert-to") << target << QStringLiteral("--outdir") << outDir << source;
    QProcess p;
    p.start(QStringLiteral("soffice"), args);
    if (!p.waitForFinished(180000)) {
        p.kill();   // only the converter this call started
        p.waitForFinished(5000);
        return {};
    }
    const QString out = outDir + QLatin1Char('/') + QFileInfo(source).completeBaseName() + QLatin1Char('.') + format;
    return QFileInfo::exists(out) ? out : QString();
}

inline void writeUtf8(const QString &path, const QString &text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// A CSV file's rows, cells split on commas outside quotes.
inline QList<QStringList> readCsv(const QString &path)
{
    QFile f(path);
    QList<QStringList> rows;
    if (!f.open(QIODevice::ReadOnly))
        return rows;
    const QString all = QString::fromUtf8(f.readAll());
    QStringList row;
    QString cell;
    bool quoted = false;
    for (int i = 0; i < all.size(); ++i) {
        const QChar c = all.at(i);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < all.size() && all.at(i + 1) == QLatin1Char('"')) {
                cell += c;
                ++i;
            } else if (c == QLatin1Char('"'))
                quoted = false;
            else
                cell += c;
        } else if (c == QLatin1Char('"'))
            quoted = true;
        else if (c == QLatin1Char(',')) {
            row << cell;
            cell.clear();
        } else if (c == QLatin1Char('\n')) {
            row << cell;
            rows << row;
            row.clear();
            cell.clear();
        } else if (c != QLatin1Char('\r'))
            cell += c;
    }
    if (!cell.isEmpty() || !row.isEmpty())
        rows << (row << cell);
    return rows;
}

}
