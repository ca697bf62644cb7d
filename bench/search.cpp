// Times the book search window's statements and the loan table filter's class search on
// a filled database (bench/run runs it after the main bench): the first screen a grid
// shows and every row fetched, medians over several runs. Asserts nothing.
#include "catalogue/BookSearchQueries.h"
#include "circulation/LoanFilterQueries.h"
#include "common/Messages.h"
#include "common/Session.h"
#include "data/TDM.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

struct Timing { double first = 0, all = 0; int rows = 0; };

// Each run searches for the next value, as an operator does; the first run warms up.
Timing measure(data::Dataset *ds, int runs, const std::function<data::SqlText(int)> &statement)
{
    QList<double> firsts, alls;
    Timing t;
    for (int i = 0; i <= runs; ++i) {
        QElapsedTimer e;
        e.start();
        ds->close();
        data::apply(statement(i), ds);
        ds->open();
        const double first = e.nsecsElapsed() / 1e6;
        ds->fetchAll();
        const double all = e.nsecsElapsed() / 1e6;
        if (i > 0) {
            firsts << first;
            alls << all;
            t.rows += ds->rowCount();
        }
    }
    t.first = median(firsts);
    t.all = median(alls);
    t.rows /= std::max(1, runs);
    return t;
}

}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        fprintf(stderr, "usage: davrik_bench_search S|M|L DATABASE\n");
        return 2;
    }
    const QString scale = args[1];
    const QString db = QFileInfo(args[2]).absoluteFilePath();
    const int runs = scale == "S" ? 9 : scale == "M" ? 7 : 5;
    msg::Script quiet;

    QTemporaryDir root;
    QDir(root.path()).mkpath("Data");
    QFile::link(db, root.path() + "/Data/DAVRIKDB.FDB");
    qputenv("DAVRIK_ROOT", root.path().toLocal8Bit());
    TDM dm;
    dm.Yukle();
    if (!dm.isConnected()) {
        fprintf(stderr, "cannot open %s: %s\n", qPrintable(db), qPrintable(quiet.lastText()));
        return 1;
    }
    currentSession().userId = "1";

    // the generator's titles begin with an adjective and a noun; keywords are words inside
    const QStringList titles{"KAYIP DENİZ", "SESSİZ ADA", "BÜYÜK ŞEHİR", "ESKİ ORMAN", "YENİ YOL", "GİZLİ KUŞ",
                             "UZAK ÇOCUK", "YAKIN AĞAÇ", "MAVİ GEMİ", "YEŞİL SAAT", "SON KÖPRÜ", "İLK BAHÇE"};
    const QStringList words{"deniz", "orman", "şehir", "köprü", "bahçe", "gemi", "saat", "yol", "kuş", "ada"};
    QList<int> classes;
    {
        data::Query q(dm.IBTransaction, "classes", "SELECT SINIFID FROM SINIF ORDER BY SINIFID");
        q.open();
        q.fetchAll();
        for (int r = 0; r < q.rowCount(); ++r)
            classes << q.value(r, 0).toInt();
    }
    if (classes.isEmpty())
        classes << 1;

    const QByteArray heading = "measurement at " + scale.toLatin1();
    printf("\n%-48s %12s %12s %10s\n", heading.constData(), "first ms", "all rows ms", "rows");
    auto line = [](const char *name, const Timing &t) {
        printf("%-48s %12.2f %12.2f %10d\n", name, t.first, t.all, t.rows);
        fflush(stdout);
    };
    line("book search: title prefix", measure(dm.QKitapAra, runs, [&](int i) {
        return booksearch::find(booksearch::Title, titles[i % titles.size()]);
    }));
    line("book search: keyword anywhere", measure(dm.QKitapAra, runs, [&](int i) {
        return booksearch::find(booksearch::Keyword, words[i % words.size()]);
    }));
    line("loan filter: open loans of a class", measure(dm.QOduncFiltre, runs, [&](int i) {
        return circulation::loanfilter::search(circulation::loanfilter::MemberClass, QString(), classes[(i * 7) % classes.size()]);
    }));
    line("loan filter: a class by title click (AD)", measure(dm.QOduncFiltre, runs, [&](int i) {
        data::SqlText s = circulation::loanfilter::titleBase(circulation::loanfilter::MemberClass, QString(),
                                                             classes[(i * 7) % classes.size()]);
        s.sql += QStringLiteral(" ORDER BY AD");
        return s;
    }));
    return 0;
}
