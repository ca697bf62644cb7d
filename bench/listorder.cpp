// The book and member lists in every sort order a title click offers: the first screen as
// the window opens it (the sorted statement that walks an index), beside the plain ORDER BY
// through the raw Firebird API; and the longest single scroll step when fetching to the
// end. bench/run runs it after the main bench. Asserts nothing.
#include "data/BookList.h"
#include "data/Dataset.h"
#include "data/ListIndexes.h"
#include "members/MemberQueries.h"
#include "data/TDM.h"
#include "common/Cp1254.h"
#include "common/Messages.h"
#include "fb/Attachment.h"
#include "fb/Client.h"
#include "fb/Error.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <ibase.h>
#include <QStringList>
#include <algorithm>
#include <functional>

using namespace Firebird;

namespace {
double med(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

// The raw engine: prepare, open, fetch the first 100 rows into one buffer, close.
double rawFirstScreenMs(fb::Transaction &tr, const QString &sql)
{
    QElapsedTimer e;
    e.start();
    fb::Status st;
    const QByteArray text = cp1254::encode(sql);
    IStatement *stmt = tr.attachment().raw()->prepare(&st, tr.raw(), text.size(), text.constData(), 3,
                                                      IStatement::PREPARE_PREFETCH_METADATA);
    st.check();
    IMessageMetadata *out = stmt->getOutputMetadata(&st);
    std::vector<unsigned char> buf(out->getMessageLength(&st));
    IResultSet *rs = stmt->openCursor(&st, tr.raw(), nullptr, nullptr, out, 0);
    st.check();
    int rows = 0;
    while (rows < 100 && rs->fetchNext(&st, buf.data()) == IStatus::RESULT_OK)
        ++rows;
    const double ms = e.nsecsElapsed() / 1e6;
    rs->close(&st);
    stmt->free(&st);
    out->release();
    st.check();
    return ms;
}
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        fprintf(stderr, "usage: davrik_bench_lists S|M|L DATABASE [quick]\n");
        return 2;
    }
    const QString scale = args[1];
    const QString db = QFileInfo(args[2]).absoluteFilePath();
    const int runs = scale == "S" ? 9 : scale == "M" ? 7 : 5;
    // "quick": the plain sort (seconds per order at L) only for each list's first order.
    const bool quick = args.value(3) == QLatin1String("quick");
    msg::Script quiet;
    printf("DAVRIK list order, scale %s, %s, median of %d runs\n", qPrintable(scale), qPrintable(db), runs);
    printf("%-52s %12s %12s %8s  %s\n", "measurement", "program ms", "raw API ms", "ratio", "note");
    auto out = [](const QString &name, double program, double raw, const QString &note) {
        const QString ratio = raw > 0 ? QString::number(program / raw, 'f', 3) : QStringLiteral("-");
        printf("%-52s %12.3f %12s %8s  %s\n", qPrintable(name), program,
               raw >= 0 ? qPrintable(QString::number(raw, 'f', 3)) : "-", qPrintable(ratio), qPrintable(note));
        fflush(stdout);
    };

    // A database of an earlier version gets the indexes once, at its first start.
    {
        fb::Attachment att;
        att.attach(db, TDM::params());
        QElapsedTimer e;
        e.start();
        const QStringList wanted = listindex::missing(att);
        const QStringList failed = listindex::ensure(att);
        att.detach();
        out(QStringLiteral("list-order indexes made (first start only)"), e.nsecsElapsed() / 1e6, -1,
            QStringLiteral("%1 made, %2 failed").arg(wanted.size() - failed.size()).arg(failed.size()));
    }

    QTemporaryDir root;
    QDir(root.path()).mkpath("Data");
    QFile::link(db, root.path() + "/Data/DAVRIKDB.FDB");
    qputenv("DAVRIK_ROOT", root.path().toLocal8Bit());
    TDM dm;
    dm.Yukle();
    if (!dm.isConnected() || !listindex::ready()) {
        fprintf(stderr, "cannot open %s: %s\n", qPrintable(db), qPrintable(quiet.lastText()));
        return 1;
    }
    auto rawFirstMs = [&dm](const QString &sql) { return rawFirstScreenMs(dm.IBTransaction, sql); };

    struct List {
        const char *name;
        data::Dataset *ds;
        QString plain;
        QStringList fields;
        std::function<QString(const QString &, const QString &)> sorted;
    };
    const List lists[] = {
        {"book list", dm.TKitap, data::bookListSelect(),
         {"KITAPADI", "BARKODNO", "CILT", "DEMIRBASNO", "YAYINEVI", "YAZAR", "YAZAR2", "YAZAR3", "DOLAPADI", "KATEGORI",
          "ISBN", "BASIMTRH", "BASKI", "SAYFASAY", "STOKSAY", "FIYAT", "PARA_KISA"},
         &data::bookListSorted},
        {"member list", dm.Tuyeler, members::queries::sortBase(),
         {"UYEID", "BARKODNO", "AD", "SOYAD", "TCKIMLIKNO", "SINIF", "OGRENCINO", "CEPTEL", "UNVAN", "EPOSTA", "ADRES", "SEHIR"},
         [](const QString &f, const QString &d) { return data::memberListSorted(members::queries::sortBase(), f, d); }},
    };
    for (const List &list : lists) {
        data::Dataset *ds = list.ds;
        double worst = 0;
        for (const QString &field : list.fields) {
            for (const QString &dir : {QString(), QStringLiteral("DESC")}) {
                ds->close();
                ds->setSql(list.sorted(field, dir));
                QList<double> t;
                for (int i = 0; i <= runs; ++i) {
                    ds->close();
                    QElapsedTimer e;
                    e.start();
                    ds->open();
                    if (i > 0)   // the first run warms the caches
                        t << e.nsecsElapsed() / 1e6;
                }
                ds->close();
                const double program = med(t);
                worst = std::max(worst, program);
                // The plain sort takes seconds on a large library: one run is enough to compare.
                const bool yardstick = !quick || (field == list.fields.first() && dir.isEmpty());
                const double raw = yardstick ? rawFirstMs(list.plain + " ORDER BY " + field + (dir.isEmpty() ? "" : " " + dir)) : -1;
                out(QStringLiteral("%1 by %2 %3: first screen").arg(QLatin1String(list.name), field, dir.isEmpty() ? QStringLiteral("ASC") : dir),
                    program, raw, yardstick ? QStringLiteral("raw = plain ORDER BY, one run") : QString());
            }
        }
        out(QStringLiteral("%1: slowest first screen of all orders").arg(QLatin1String(list.name)), worst, -1, QString());
        ds->close();
    }
    data::Dataset *ds = dm.TKitap;

    // Scrolling to the end: the grid asks for a screen at a time; no step may hold the window.
    ds->close();
    ds->setSql(data::bookListSorted(QStringLiteral("KITAPADI"), QString()));
    QElapsedTimer all;
    all.start();
    ds->open();
    double longest = 0;
    while (ds->canFetchMore()) {
        QElapsedTimer e;
        e.start();
        ds->fetchMore(100);
        longest = std::max(longest, e.nsecsElapsed() / 1e6);
    }
    const double total = all.nsecsElapsed() / 1e6;
    out(QStringLiteral("book list by title: longest scroll step (100 rows)"), longest, -1,
        QStringLiteral("%1 rows, %2 ms to the end").arg(ds->rowCount()).arg(total, 0, 'f', 0));
    ds->close();
    return 0;
}
