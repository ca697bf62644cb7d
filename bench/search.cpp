// Times the book search window's statements and the loan table filter's class search on
// a filled database (bench/run runs it after the main bench): the first screen a grid
// shows and every row fetched, medians over several runs. Asserts nothing.
#include "ProgramRoot.h"
#include "RawFirstScreen.h"
#include "Timing.h"
#include "catalogue/BookSearchQueries.h"
#include "circulation/LoanFilterQueries.h"
#include "common/Cp1254.h"
#include "common/Messages.h"
#include "common/Session.h"
#include "common/Text.h"
#include "data/TDM.h"
#include "fb/Client.h"
#include "fb/Error.h"
#include <ibase.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace Firebird;

namespace {

using bench::median;
using bench::rawFirstScreenMs;

struct Timing { double first = 0, all = 0; int rows = 0; };

// Each run searches for the next value, as an operator does; the first run warms up.
Timing measure(data::Dataset *ds, int runs, const std::function<data::SqlText(int)> &statement, bool all = true)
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
        if (all)
            ds->fetchAll();
        if (i > 0) {
            firsts << first;
            alls << (all ? e.nsecsElapsed() / 1e6 : -1);
            t.rows += ds->rowCount();
        }
    }
    t.first = median(firsts);
    t.all = median(alls);
    t.rows /= std::max(1, runs);
    return t;
}

// Scrolling to the end as the grid does, a screen at a time: the longest single step.
double longestStep(data::Dataset *ds)
{
    double longest = 0;
    while (ds->canFetchMore()) {
        QElapsedTimer e;
        e.start();
        ds->fetchMore(100);
        longest = std::max(longest, e.nsecsElapsed() / 1e6);
    }
    return longest;
}

// The select list and joins of the loan table filter as first written; the fragment of the
// criterion follows, its text between quotes.
const QString kOldLoanFilter = QStringLiteral(
    "SELECT O.UYEID, O.KITAPID, O.ALISTAR, O.GELISTAR, O.GELDIMI, K.KITAP_ID, K.KITAPADI, K.BARKODNO, K.SAYFASAY, K.CILT, "
    "K.BASKI, K.YAZAR, K.YAZAR2,  K.YAZAR3, K.DEMIRBASNO, K.ISBN, K.KONUSU, K.YAYINEVI, K.KATEGORIID,  KA.KATEGORI, U.UYEID, "
    "U.AD, U.SOYAD, U.OGRENCINO, U.CEPTEL, U.TCKIMLIKNO,  U.SINIFID, U.UNVAN_ID, UN.UNVAN, S.SINIF FROM UYELER U, ODUNC O, "
    "KITAP K, SINIF S, KATEGORI KA, UNVAN UN  WHERE O.KITAPID=K.KITAP_ID AND O.UYEID=U.UYEID AND U.SINIFID=S.SINIFID AND "
    "K.KATEGORIID=KA.KATEGORIID AND UN.UNVAN_ID=U.UNVAN_ID AND");

}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        fprintf(stderr, "usage: davrik_bench_search S|M|L DATABASE [loans]\n");
        return 2;
    }
    const QString scale = args[1];
    const QString db = QFileInfo(args[2]).absoluteFilePath();
    const int runs = bench::runsFor(scale);
    // "loans": only the loan table filter (the book search fetches every row of each criterion)
    const bool loansOnly = args.size() > 3 && args[3] == QLatin1String("loans");
    msg::Script quiet;

    bench::ProgramRoot root(db);
    TDM dm;
    if (!bench::open(dm, db, quiet))
        return 1;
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

    auto raw = [&dm](const QString &sql) { return rawFirstScreenMs(dm.IBTransaction, sql); };
    printf("\n%-56s %10s %10s %8s %11s %8s %9s\n", qPrintable("measurement at " + scale), "first ms", "raw ms", "ratio",
           "all rows ms", "rows", "step ms");
    printf("(raw: the statement as first written, through the raw API, one run; \"not run\": it takes minutes)\n");
    auto line = [](const QString &name, const Timing &t, double rawMs, double step) {
        const QString ratio = rawMs > 0 ? QString::number(t.first / rawMs, 'f', 3) : QStringLiteral("-");
        const QString rawText = rawMs >= 0 ? QString::number(rawMs, 'f', 2) : rawMs < -1 ? QStringLiteral("not run") : QStringLiteral("-");
        const QString stepText = step >= 0 ? QString::number(step, 'f', 2) : QStringLiteral("-");
        const QString allText = t.all >= 0 ? QString::number(t.all, 'f', 2) : QStringLiteral("-");
        printf("%-56s %10.2f %10s %8s %11s %8d %9s\n", qPrintable(name), t.first, qPrintable(rawText), qPrintable(ratio),
               qPrintable(allText), t.rows, qPrintable(stepText));
        fflush(stdout);
    };
    const QString title = titles[0], word = words[0];
    const QString titleUpper = TurkishUpper(title), wordUpper = TurkishUpper(word);

    // The book search, every criterion: its first screen, every row, and the longest scroll step.
    if (!loansOnly) {
        QList<int> categories, shelves;
        data::Query q(dm.IBTransaction, "ids", "SELECT FIRST 1 KATEGORIID FROM KATEGORI WHERE KATEGORIID > 1");
        q.open();
        categories << (q.rowCount() ? q.value(0, 0).toInt() : 1);
        data::Query d(dm.IBTransaction, "ids2", "SELECT FIRST 1 DOLAPID FROM DOLAP WHERE DOLAPID > 1");
        d.open();
        shelves << (d.rowCount() ? d.value(0, 0).toInt() : 1);
        data::Query b(dm.IBTransaction, "b", "SELECT FIRST 1 BARKODNO, DEMIRBASNO, ISBN, YAZAR, YAYINEVI FROM KITAP ORDER BY KITAP_ID DESC");
        b.open();
        const QString barcode = b.value(0, 0).toString(), demirbas = b.value(0, 1).toString(), isbn = b.value(0, 2).toString().left(9),
                      author = b.value(0, 3).toString().section(u' ', 0, 0), publisher = b.value(0, 4).toString();
        // The statement as first written joins each loan row to a grouped list of every
        // book's latest loan, built anew per row: seconds per row at these sizes (the barcode,
        // one book, took 9 s at M), so it is not run here.
        struct Case { const char *name; int criterion; QString text; int id; };
        const Case cases[] = {
            {"barcode", booksearch::Barcode, barcode, 0},
            {"title prefix", booksearch::Title, title, 0},
            {"author prefix", booksearch::Author, author, 0},
            {"publisher prefix", booksearch::Publisher, publisher, 0},
            {"inventory number", booksearch::InventoryNo, demirbas, 0},
            {"ISBN prefix", booksearch::Isbn, isbn, 0},
            {"keyword anywhere", booksearch::Keyword, word, 0},
            {"category", booksearch::Category, QString(), categories[0]},
            {"shelf", booksearch::Shelf, QString(), shelves[0]},
        };
        for (const Case &c : cases) {
            const Timing t = measure(dm.QKitapAra, runs, [&](int) { return booksearch::find(c.criterion, c.text, c.id); });
            dm.QKitapAra->close();
            data::apply(booksearch::find(c.criterion, c.text, c.id), dm.QKitapAra);
            dm.QKitapAra->open();
            const double step = longestStep(dm.QKitapAra);
            dm.QKitapAra->close();
            line(QStringLiteral("book search: %1").arg(QLatin1String(c.name)), t, -2, step);
        }
    }

    // The loan table filter: the commands, then the title clicks.
    using namespace circulation::loanfilter;
    const int cls = classes[classes.size() / 2];
    struct Command { const char *name; int criterion; QString text; int id; QString old; };
    const Command commands[] = {
        {"title prefix", Title, title, 0,
         QStringLiteral(" (UPPER(K.KITAPADI collate PXW_TURK) LIKE '%1%') order by K.KITAPADI").arg(titleUpper)},
        {"keyword anywhere", Keyword, word, 0, QStringLiteral(" (upper(K.KONUSU collate PXW_TURK) LIKE '%%1%')").arg(wordUpper)},
        {"member name anywhere", MemberName, QStringLiteral("ay"), 0,
         QStringLiteral(" (upper(U.AD collate PXW_TURK) LIKE '%AY%')")},
        {"member class", MemberClass, QString(), cls, QStringLiteral(" U.SINIFID =%1").arg(cls)},
        {"member title", MemberTitle, QString(), 3, QStringLiteral(" U.UNVAN_ID =3")},
        {"book category", BookCategory, QString(), 2, QStringLiteral(" K.KATEGORIID =2")},
    };
    for (const Command &c : commands) {
        const Timing t = measure(dm.QOduncFiltre, runs, [&](int) { return search(c.criterion, c.text, c.id); });
        const double rawMs = c.old.isEmpty() ? -1
                           : raw(kOldLoanFilter.left(kOldLoanFilter.size() - 4) + QStringLiteral(" AND O.GELDIMI=0 and") + c.old);
        line(QStringLiteral("loan filter search: %1").arg(QLatin1String(c.name)), t, rawMs, -1);
    }

    // A title click as the window makes it: the count that chooses the walk, then the first screen.
    auto titleClick = [&](int criterion, const QString &text, int id, const QString &field, const QString &direction) {
        return [=, &dm](int) {
            const data::SqlText base = titleBase(criterion, text, id);
            const bool walk = findsMany(base, criterion, dm.IBTransaction);
            data::SqlText s = base;
            s.sql = titleSorted(base.sql, criterion, field, direction, walk);
            return s;
        };
    };
    const QStringList fields{"AD", "SOYAD", "SINIF", "UNVAN", "BARKODNO", "KITAPADI", "KATEGORI", "ALISTAR", "GELISTAR",
                             "SAYFASAY", "CILT", "BASKI", "YAZAR", "YAZAR2", "YAZAR3", "DEMIRBASNO", "ISBN", "KONUSU",
                             "YAYINEVI", "OGRENCINO", "CEPTEL", "TCKIMLIKNO"};
    double worst = 0;
    for (const QString &field : fields)
        for (const QString &dir : {QString(), QStringLiteral("DESC")}) {
            // rows: the first screen only (walking a class's loans to the end by a book column takes seconds)
            const Timing t = measure(dm.QOduncFiltre, runs, titleClick(MemberClass, QString(), cls, field, dir), false);
            worst = std::max(worst, t.first);
            // The old sort takes seconds on a large library: one run, ascending only.
            const double rawMs = dir.isEmpty() ? raw(kOldLoanFilter + QStringLiteral(" U.SINIFID =%1 ORDER BY %2").arg(cls).arg(field)) : -1;
            line(QStringLiteral("loan filter: class by title click %1 %2").arg(field, dir.isEmpty() ? QStringLiteral("ASC") : dir),
                 t, rawMs, -1);
        }
    printf("%-56s %10.2f\n", "loan filter: slowest class title click", worst);
    // Every other criterion by every column both ways: the walk or the sort, whichever the
    // count chooses; the old statement beside the click on AD.
    for (const Command &c : commands) {
        if (c.old.isEmpty() || c.criterion == MemberClass)
            continue;
        double slowest = 0;
        QString slowestName;
        for (const QString &field : fields)
            for (const QString &dir : {QString(), QStringLiteral("DESC")}) {
                const Timing t = measure(dm.QOduncFiltre, runs, titleClick(c.criterion, c.text, c.id, field, dir), false);
                if (t.first > slowest) {
                    slowest = t.first;
                    slowestName = field + (dir.isEmpty() ? QString() : u' ' + dir);
                }
                worst = std::max(worst, t.first);
                if (t.first > 100)   // over the goal: each one named
                    printf("%-56s %10.2f\n", qPrintable(QStringLiteral("loan filter: %1 by %2 %3").arg(QLatin1String(c.name), field,
                                                         dir.isEmpty() ? QStringLiteral("ASC") : dir)), t.first);
                if (field != QLatin1String("AD") || !dir.isEmpty())
                    continue;
                QString old = c.old;
                old = old.left(old.indexOf(QLatin1String("order by"), 0, Qt::CaseInsensitive));
                const double rawMs = raw(kOldLoanFilter + old + QStringLiteral(" ORDER BY AD"));
                line(QStringLiteral("loan filter: %1 by title click AD").arg(QLatin1String(c.name)), t, rawMs, -1);
            }
        printf("%-56s %10.2f  (%s)\n", qPrintable(QStringLiteral("loan filter: %1, slowest title click").arg(QLatin1String(c.name))),
               slowest, qPrintable(slowestName));
    }
    printf("%-56s %10.2f\n", "loan filter: slowest title click of all", worst);
    // Scrolling a class's loans to the end in the title click's order.
    {
        data::Dataset *ds = dm.QOduncFiltre;
        ds->close();
        data::apply(titleClick(MemberClass, QString(), cls, QStringLiteral("AD"), QString())(0), ds);
        ds->open();
        QElapsedTimer e;
        e.start();
        const double step = longestStep(ds);
        printf("%-56s %10.2f  (%d rows, %.0f ms to the end)\n", "loan filter: class by name, longest scroll step", step,
               ds->rowCount(), e.nsecsElapsed() / 1e6);
        ds->close();
    }
    return 0;
}
