// Times the book search window's statements and the loan table filter's class search on
// a filled database (bench/run runs it after the main bench): the first screen a grid
// shows and every row fetched, medians over several runs. Asserts nothing.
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
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

using namespace Firebird;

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

// The same, given up after `limit` seconds (the statement is cancelled): -1 then.
double rawFirstScreenMsWithin(fb::Transaction &tr, const QString &sql, int limit)
{
    std::atomic<bool> done{false};
    std::thread watch([&] {
        for (int i = 0; i < limit * 10 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!done)
            tr.attachment().cancelOperation();
    });
    double ms = -1;
    try {
        ms = rawFirstScreenMs(tr, sql);
    } catch (const std::exception &) {
    }
    done = true;
    watch.join();
    return ms;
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

    auto raw = [&dm](const QString &sql) { return rawFirstScreenMs(dm.IBTransaction, sql); };
    printf("\n%-56s %10s %10s %8s %11s %8s %9s\n", qPrintable("measurement at " + scale), "first ms", "raw ms", "ratio",
           "all rows ms", "rows", "step ms");
    auto line = [](const QString &name, const Timing &t, double rawMs, double step) {
        const QString ratio = rawMs > 0 ? QString::number(t.first / rawMs, 'f', 3) : QStringLiteral("-");
        printf("%-56s %10.2f %10s %8s %11.2f %8d %9.2f\n", qPrintable(name), t.first,
               rawMs >= 0 ? qPrintable(QString::number(rawMs, 'f', 2)) : "-", qPrintable(ratio), t.all, t.rows, step);
        fflush(stdout);
    };
    const QString title = titles[0], word = words[0];
    const QString titleUpper = TurkishUpper(title), wordUpper = TurkishUpper(word);

    // The book search, every criterion: its first screen, every row, and the longest scroll step.
    {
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
        // The statement as first written: every book's latest loan through a grouped list of
        // all loans, the text between quotes.
        const QString oldSearch = QStringLiteral(
            "select  K.KITAP_ID, O.KITAPID,  O.GELDIMI, K.BARKODNO, K.KITAPADI, K.CILT, K.DEMIRBASNO, K.YAZAR, K.YAYINEVI, "
            "KA.KOD, KA.KATEGORI, D.DOLAPADI, K.YAZAR2, K.YAZAR3, O.ALISTAR, O.GELISTAR, K.BASKI, K.ISBN, K.BASIMTRH, "
            "K.SAYFASAY, K.KONUSU  from  (( KITAP K LEFT JOIN ODUNC O ON K.KITAP_ID=O.KITAPID and oduncid in (select "
            "max(od.oduncid) from odunc od  group by od.kitapid ))  INNER JOIN KATEGORI KA ON KA.KATEGORIID=K.KATEGORIID) "
            "INNER JOIN DOLAP D ON K.DOLAPID=D.DOLAPID AND ");
        const int limit = 10;
        auto quoted = [](const QString &t) { return QString(t).replace(u'\'', QStringLiteral("''")); };
        struct Case { const char *name; int criterion; QString text; int id; QString old; };
        const QString ua = quoted(TurkishUpper(author));
        const Case cases[] = {
            {"barcode", booksearch::Barcode, barcode, 0, QStringLiteral(" K.BARKODNO='%1' ORDER BY K.BARKODNO").arg(quoted(barcode))},
            {"title prefix", booksearch::Title, title, 0,
             QStringLiteral(" (UPPER(K.KITAPADI collate PXW_TURK) LIKE '%1%') order by K.KITAPADI").arg(quoted(titleUpper))},
            {"author prefix", booksearch::Author, author, 0,
             QStringLiteral(" ((upper(K.YAZAR collate PXW_TURK) LIKE '%1%') OR (upper(K.YAZAR2 collate PXW_TURK) LIKE '%1%') "
                            "OR (upper(K.YAZAR3 collate PXW_TURK) LIKE '%1%'))  ").arg(ua)},
            {"publisher prefix", booksearch::Publisher, publisher, 0,
             QStringLiteral(" (upper(YAYINEVI collate PXW_TURK) LIKE '%1%') ORDER BY YAYINEVI").arg(quoted(TurkishUpper(publisher)))},
            {"inventory number", booksearch::InventoryNo, demirbas, 0,
             QStringLiteral(" UPPER(DEMIRBASNO collate PXW_TURK) ='%1'").arg(quoted(demirbas.toUpper()))},
            {"ISBN prefix", booksearch::Isbn, isbn, 0, QStringLiteral(" (upper(ISBN collate PXW_TURK) LIKE '%1%')").arg(quoted(isbn))},
            {"keyword anywhere", booksearch::Keyword, word, 0,
             QStringLiteral(" (upper(KONUSU collate PXW_TURK) LIKE '%%1%')").arg(quoted(wordUpper))},
            {"category", booksearch::Category, QString(), categories[0], QStringLiteral(" K.KATEGORIID =%1").arg(categories[0])},
            {"shelf", booksearch::Shelf, QString(), shelves[0], QStringLiteral(" K.DOLAPID =%1").arg(shelves[0])},
        };
        for (const Case &c : cases) {
            const Timing t = measure(dm.QKitapAra, runs, [&](int) { return booksearch::find(c.criterion, c.text, c.id); });
            dm.QKitapAra->close();
            data::apply(booksearch::find(c.criterion, c.text, c.id), dm.QKitapAra);
            dm.QKitapAra->open();
            const double step = longestStep(dm.QKitapAra);
            dm.QKitapAra->close();
            // The old statement may take minutes; it is given `limit` seconds (shown as "-").
            const double rawMs = rawFirstScreenMsWithin(dm.IBTransaction, oldSearch + c.old, limit);
            line(QStringLiteral("book search: %1").arg(QLatin1String(c.name)), t, rawMs, step);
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
            const bool walk = findsMany(base, dm.IBTransaction);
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
            const Timing t = measure(dm.QOduncFiltre, runs, titleClick(MemberClass, QString(), cls, field, dir));
            worst = std::max(worst, t.first);
            // The old sort takes seconds on a large library: one run, ascending only.
            const double rawMs = dir.isEmpty() ? raw(kOldLoanFilter + QStringLiteral(" U.SINIFID =%1 ORDER BY %2").arg(cls).arg(field)) : -1;
            line(QStringLiteral("loan filter: class by title click %1 %2").arg(field, dir.isEmpty() ? QStringLiteral("ASC") : dir),
                 t, rawMs, -1);
        }
    printf("%-56s %10.2f\n", "loan filter: slowest class title click", worst);
    for (const Command &c : commands) {
        if (c.old.isEmpty())
            continue;
        const Timing t = measure(dm.QOduncFiltre, runs, titleClick(c.criterion, c.text, c.id, QStringLiteral("AD"), QString()));
        QString old = c.old;
        old = old.left(old.indexOf(QLatin1String("order by"), 0, Qt::CaseInsensitive));
        const double rawMs = raw(kOldLoanFilter + old + QStringLiteral(" ORDER BY AD"));
        line(QStringLiteral("loan filter: %1 by title click AD").arg(QLatin1String(c.name)), t, rawMs, -1);
    }
    // Scrolling a class's loans to the end in the title click's order.
    {
        data::Dataset *ds = dm.QOduncFiltre;
        ds->close();
        data::apply(titleClick(MemberClass, QString(), cls, QStringLiteral("KITAPADI"), QString())(0), ds);
        ds->open();
        const double step = longestStep(ds);
        printf("%-56s %10.2f  (%d rows)\n", "loan filter: class by title, longest scroll step", step, ds->rowCount());
        ds->close();
    }
    return 0;
}
