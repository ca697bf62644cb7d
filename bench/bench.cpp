// Times the program's own paths (the data module and the windows' queries) against the
// same statements through the raw engine: a minimal loop over the Firebird API, and
// isql-fb with its output thrown away. Prints medians; asserts nothing.
#include "ProgramRoot.h"
#include "Timing.h"
#include "catalogue/BookQueries.h"
#include "circulation/Lending.h"
#include "members/MemberQueries.h"
#include "stats/Charts.h"
#include "stats/StatsQueries.h"
#include "stats/TopBooksWindow.h"
#include "stats/TopClassesWindow.h"
#include "stats/TopCategoriesWindow.h"
#include "stats/TopReadersWindow.h"
#include "shell/WindowRule.h"
#include "common/Cp1254.h"
#include "common/Messages.h"
#include "common/Paths.h"
#include "common/Session.h"
#include "common/Text.h"
#include "data/TDM.h"
#include "fb/Statement.h"
#include "fb/Client.h"
#include "fb/Error.h"
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <ibase.h>
#include <unistd.h>

using namespace Firebird;

// bench/printing.cpp
void benchPrinting(TDM &dm, int runs, const std::function<void(const QString &, double, const QString &)> &report);

namespace {

// Runs per measurement. main sets it from the scale argument before any timing; 7 only holds until
// then.
int g_runs = 7;

using bench::median;

// Median milliseconds of fn over g_runs runs after one warm-up.
double timeIt(const std::function<void()> &fn, int runs = -1) { return bench::medianMs(runs < 0 ? g_runs : runs, fn); }

// Resident set size: the second field of /proc/self/statm counts resident pages, which are
// multiplied by the page size. The result is 0 when the file cannot be opened.
qint64 rssBytes()
{
    QFile f("/proc/self/statm");
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // value(1) gives an empty array when the line has fewer fields, and that reads as 0.
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

// The raw engine: prepare, open, fetch into one buffer, nothing kept.
struct RawResult { double firstMs = 0, allMs = 0; qint64 rows = 0, textBytes = 0; };

// With stopAtFirstScreen the cursor is closed after the first screen, as a search that
// opens a grid does; otherwise every row is fetched.
RawResult rawQuery(fb::Transaction &tr, const QString &sql, const QList<QDate> &dateParams = {}, int firstScreen = 100,
                   bool stopAtFirstScreen = false)
{
    RawResult r;
    QElapsedTimer e;
    e.start();
    fb::Status st;
    const QByteArray text = cp1254::encode(sql);
    // Prepared in SQL dialect 3, with the output metadata fetched along with the prepare.
    IStatement *stmt = tr.attachment().raw()->prepare(&st, tr.raw(), text.size(), text.constData(), 3,
                                                      IStatement::PREPARE_PREFETCH_METADATA);
    st.check();
    IMessageMetadata *out = stmt->getOutputMetadata(&st);
    IMessageMetadata *in = nullptr;
    std::vector<unsigned char> inBuf;
    // Date parameters are bound in order, each as an ISC_DATE at its input offset with its null
    // indicator cleared. With no dates, no input message is built, and openCursor gets null for
    // both metadata and buffer.
    if (!dateParams.isEmpty()) {
        in = stmt->getInputMetadata(&st);
        inBuf.assign(in->getMessageLength(&st), 0);
        for (int i = 0; i < dateParams.size(); ++i) {
            const QDate d = dateParams[i];
            const ISC_DATE v = fb::util()->encodeDate(d.year(), d.month(), d.day());
            memcpy(inBuf.data() + in->getOffset(&st, i), &v, sizeof v);
            *reinterpret_cast<short *>(inBuf.data() + in->getNullOffset(&st, i)) = 0;
        }
    }
    std::vector<unsigned char> buf(out->getMessageLength(&st));
    const unsigned n = out->getCount(&st);
    // Offsets of the VARCHAR columns. For each row, textBytes adds the length prefix stored at
    // those offsets, so it counts the text actually fetched rather than the declared widths.
    std::vector<unsigned> varying;
    for (unsigned i = 0; i < n; ++i)
        if (out->getType(&st, i) == SQL_VARYING)
            varying.push_back(out->getOffset(&st, i));
    IResultSet *rs = stmt->openCursor(&st, tr.raw(), in, in ? inBuf.data() : nullptr, out, 0);
    st.check();
    while (rs->fetchNext(&st, buf.data()) == IStatus::RESULT_OK) {
        for (unsigned off : varying)
            r.textBytes += *reinterpret_cast<unsigned short *>(buf.data() + off);
        // firstMs is taken when the row count reaches firstScreen: with the default 100 and a
        // 250-row result, it is the time after row 100.
        if (++r.rows == firstScreen) {
            r.firstMs = e.nsecsElapsed() / 1e6;
            if (stopAtFirstScreen)
                break;
        }
    }
    // A result shorter than one screen makes the whole result the first screen. Callers that pass
    // 1 << 30 get firstMs taken here, after every row.
    if (r.rows < firstScreen)
        r.firstMs = e.nsecsElapsed() / 1e6;
    // The cursor is closed before the statement is freed, then the metadata is released. The one
    // status is checked once, after all of these.
    rs->close(&st);
    stmt->free(&st);
    out->release();
    if (in)
        in->release();
    st.check();
    // allMs also includes the close and the frees.
    r.allMs = e.nsecsElapsed() / 1e6;
    return r;
}

// isql-fb reading the statement from a file, output to /dev/null (includes its own start).
double isqlMs(const QString &db, const QString &sql)
{
    // The statement goes into a temporary file, ending in the ";" that isql-fb needs, and encoded
    // as cp1254 to match the -ch WIN1254 given on its command line.
    QTemporaryDir dir;
    QFile f(dir.filePath("q.sql"));
    f.open(QIODevice::WriteOnly);
    f.write(cp1254::encode(sql + QStringLiteral(";\n")));
    f.close();
    // Each timed run starts a fresh isql-fb, so the figure includes process start, connect and
    // output. There are at most 5 runs after the warm-up, and each waits at most 600000 ms.
    return timeIt([&] {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start("isql-fb", {"-q", "-ch", "WIN1254", "-user", "SYSDBA", "-pas", "quietbank", db, "-i", f.fileName()});
        p.waitForFinished(600000);
    }, std::min(g_runs, 5));
}

// One printed line. raw at 0 or below leaves the ratio as "-", and isql -1 leaves that column as
// "-".
struct Row { QString name; double program = 0, raw = 0, isql = -1; QString note; };
QList<Row> g_rows;

// Rows are only collected here; print writes them at the end, in the order they were reported.
void report(const Row &r) { g_rows << r; }

void print()
{
    printf("\n%-44s %12s %12s %8s %14s  %s\n", "measurement", "program ms", "raw API ms", "ratio", "isql-fb ms", "note");
    for (const Row &r : g_rows) {
        // Program time over raw time: 12 ms against 8 ms prints 1.50.
        const QString ratio = r.raw > 0 ? QString::number(r.program / r.raw, 'f', 2) : QStringLiteral("-");
        const QString isql = r.isql >= 0 ? QString::number(r.isql, 'f', 1) : QStringLiteral("-");
        printf("%-44s %12.3f %12.3f %8s %14s  %s\n", qPrintable(r.name), r.program, r.raw, qPrintable(ratio),
               qPrintable(isql), qPrintable(r.note));
    }
    fflush(stdout);
}

// The book list statement, run unchanged by the data module, the raw API and isql-fb.
const QString kBookList = QStringLiteral(
    "SELECT K.BARKODNO, K.PARAID, K.BASIMTRH, K.BASKI, K.CILT, K.DEMIRBASNO, K.DOLAPID, K.FIYAT, K.ISBN, K.KATEGORIID, "
    "K.KITAPADI, KA.KATEGORI, D.DOLAPADI, K.KITAP_ID, K.KONUSU,  K.SAYFASAY, K.STOKSAY, K.YAYINEVI, K.YAZAR, K.YAZAR2, "
    "K.YAZAR3, P.PARA_KISA FROM KITAP K, KATEGORI KA, DOLAP D,  PARA P  WHERE K.KATEGORIID=KA.KATEGORIID AND "
    "D.DOLAPID=K.DOLAPID AND P.PARA_ID=K.PARAID ORDER BY K.KITAPADI");
// The search statements without a value or an order. Each search appends its own AND condition
// and, for books, an ORDER BY.
const QString kBookSearch = QStringLiteral(
    "SELECT  K.KITAP_ID, KA.KOD, K.BARKODNO, K.DEMIRBASNO, K.KITAPADI, K.YAZAR, K.YAZAR2, K.YAZAR3, K.YAYINEVI, "
    "D.DOLAPADI, KA.KATEGORI, K.FIYAT, P.PARA_KISA, K.SAYFASAY, K.CILT, K.BASKI, K.BASIMTRH, K.KONUSU, K.KATEGORIID "
    " FROM KITAP K, DOLAP D, PARA P, KATEGORI KA WHERE (K.KATEGORIID=KA.KATEGORIID) AND (K.DOLAPID=D.DOLAPID) AND  "
    "(K.PARAID=P.PARA_ID)");
const QString kMemberSearch = QStringLiteral(
    "select U.UYEID, U.AD, U.BARKODNO,  U.SOYAD, U.SINIFID, U.UNVAN_ID, U.TCKIMLIKNO, U.OGRENCINO, U.EPOSTA, "
    "U.CEPTEL,U. ADRES, U.SEHIR, UN.UNVAN, UN.SURE, UN.GUNBASCEZA,UN.MAKSKITAP from UYELER U, SINIF S,  UNVAN UN "
    "WHERE U.UNVAN_ID= UN.UNVAN_ID AND U.SINIFID=S.SINIFID ");
// Loans not yet returned that are due by :D. The program binds :D as a date, the raw API gets "?"
// with a bound date, and isql-fb gets a quoted date literal.
const QString kOverdue = QStringLiteral(
    "select K.KITAPADI, U.AD, O.ODUNCID, U.SOYAD, U.OGRENCINO, U.TCKIMLIKNO, S.SINIF, K.YAZAR, K.YAZAR2, K.YAZAR3, "
    "K.YAYINEVI, K.DEMIRBASNO, K.CILT, K.BASKI, K.ISBN, O.KITAPID, O.UYEID, O.BARKODNO, O.GELISTAR, O.ALISTAR, "
    "O.GELDIMI, O.KULLANICIID from ODUNC O,  KITAP K, UYELER U, KULLANICI KU, SINIF S WHERE O.UYEID=U.UYEID AND "
    "O.KITAPID=K.KITAP_ID AND KU.KULLANICIID=O.KULLANICIID AND S.SINIFID=U.SINIFID AND GELDIMI=0 AND "
    "O.GELISTAR<=:D ORDER BY GELISTAR");

// One search the way a window runs it (replace the query's text, open = first screen).

}

int main(int argc, char **argv)
{
    // Offscreen platform, so the statistics windows and charts opened below need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Scale and database are required; the server database, written host:/path, is optional.
    if (args.size() < 3) {
        fprintf(stderr, "usage: davrik_bench S|M|L DATABASE [SERVERDB host:/path]\n");
        return 2;
    }
    const QString scale = args[1];
    const QString db = QFileInfo(args[2]).absoluteFilePath();
    const QString serverDb = args.value(3);
    // Set before the first isqlMs call, because that call already uses g_runs.
    g_runs = bench::runsFor(scale);
    msg::Script quiet;   // no box may block a benchmark

    // --- isql-fb, before this process holds the embedded file
    const QDate today = QDate::currentDate();
    // A trivial statement: its time is isql-fb's own start and connect, printed in the header as
    // the start-up figure.
    const QString isqlBase = QStringLiteral("SELECT 1 FROM RDB$DATABASE");
    const double isqlStart = isqlMs(db, isqlBase);
    struct Q { QString name, sql; };
    // These names are the keys the later rows look up in isqlTimes, so they must match those
    // lookups exactly.
    const QList<Q> isqlQueries = {
        {"book list sorted by title", kBookList},
        {"book search by barcode", kBookSearch + " AND K.BARKODNO='BARCODE' ORDER BY BARKODNO"},
        {"book search by title prefix", kBookSearch + " AND (upper(K.KITAPADI collate PXW_TURK) LIKE 'KAYIP DENİZ%') order by KITAPADI"},
        {"member search by number", kMemberSearch + " AND U.OGRENCINO='MEMBERNO'"},
        {"member search by name prefix", kMemberSearch + " AND (upper(U.AD collate PXW_TURK) LIKE 'AYŞ%')"},
        {"overdue list", QString(kOverdue).replace(":D", "'" + today.toString("yyyy-MM-dd") + "'")},
    };

    // pick a real barcode and member number
    QString barcode, memberNo;
    int bookId = 0;
    {
        fb::Attachment att;
        att.attach(db, TDM::params());
        fb::Transaction tr(att);
        tr.start();
        fb::Statement s(tr);
        // The book whose id is half the largest id, and below the member picked the same way, so
        // that the searches look for values taken from the file.
        s.prepare("SELECT FIRST 1 K.BARKODNO, K.KITAP_ID FROM KITAP K WHERE K.KITAP_ID = (SELECT MAX(KITAP_ID) / 2 FROM KITAP)");
        s.execute();
        barcode = s.outputs().value(0).toString();
        bookId = s.outputs().value(1).toInt();
        s.prepare("SELECT OGRENCINO FROM UYELER WHERE UYEID = (SELECT MAX(UYEID) / 2 FROM UYELER)");
        s.execute();
        memberNo = s.outputs().value(0).toString();
        // Unprepared and committed before the block ends and the attachment goes out of scope.
        s.unprepare();
        tr.commit();
    }
    Row startRow;
    QHash<QString, double> isqlTimes;
    for (Q q : isqlQueries) {
        // q is a copy, so the placeholders are replaced only in the text handed to isql-fb.
        q.sql.replace("BARCODE", barcode).replace("MEMBERNO", memberNo);
        isqlTimes[q.name] = isqlMs(db, q.sql);
    }

    // Program start (before this process holds the embedded file) to the login window ready (whole process).
    const QString davrik = QCoreApplication::applicationDirPath() + "/../davrik";
    // Measured only when the program's binary is found one folder above the bench's own folder.
    if (QFile::exists(davrik)) {
        QTemporaryDir proot;
        QDir(proot.path()).mkpath("Data");
        // The same layout ProgramRoot builds: a temporary root whose Data folder links to the
        // database.
        QFile::link(db, proot.path() + "/Data/DAVRIKDB.FDB");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DAVRIK_ROOT", proot.path());
        env.insert("DAVRIK_EXIT_AT_LOGIN", "1");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // With DAVRIK_EXIT_AT_LOGIN=1 the program writes "DAVRIK login ready" once the
        // login window is shown and waiting, then leaves as a cancelled login does. The
        // time is taken at that line; the process end is only waited for.
        QList<double> times;
        // min(g_runs, 5) + 1 starts with the first discarded: with g_runs 7 that is 6 starts and 5
        // timings.
        for (int i = 0; i <= std::min(g_runs, 5); ++i) {
            QProcess p;
            p.setProcessEnvironment(env);
            p.setStandardErrorFile(QProcess::nullDevice());
            QElapsedTimer e;
            e.start();
            p.start(davrik, {});
            double ready = -1;
            // Output is read chunk by chunk until the marker appears or 60 s pass with no output.
            // If the marker never appears, ready stays -1 and that start is dropped.
            while (ready < 0 && p.waitForReadyRead(60000))
                if (p.readAllStandardOutput().contains("DAVRIK login ready"))
                    ready = e.nsecsElapsed() / 1e6;
            p.waitForFinished(60000);
            if (i > 0 && ready >= 0)   // the first run warms the caches
                times << ready;
        }
        // -1 when no start printed the marker. The row is reported only at the end, and only if
        // the binary was found.
        const double ms = times.isEmpty() ? -1 : median(times);
        startRow = {"program start to login window ready", ms, -1, -1, "whole process"};
    }

    // --- the program's data module on the same file (embedded)
    bench::ProgramRoot root(db);
    TDM dm;
    // Exits with 1 when the data module cannot connect; open has already printed why.
    if (!bench::open(dm, db, quiet))
        return 1;
    currentSession().userId = "1";
    // The raw queries below run on the data module's own transaction and attachment, not on a
    // second connection.
    fb::Transaction &tr = dm.IBTransaction;

    // Book list: first screen, fetch all, memory.
    {
        dm.TKitap->close();
        // Taken before setSql and open, so rssDelta covers only this open and the full fetch.
        const qint64 before = rssBytes();
        dm.TKitap->setSql(kBookList);
        QElapsedTimer e;
        e.start();
        dm.TKitap->open();
        // Time to open counts as the first screen.
        const double first = e.nsecsElapsed() / 1e6;
        dm.TKitap->fetchAll();
        const double all = e.nsecsElapsed() / 1e6;
        const qint64 rssDelta = rssBytes() - before;
        // The held-memory row divides by the raw text bytes and fixes the raw column at 1.0: 30 MB
        // held for 10 MB of text shows 3.00 in both the value and the ratio.
        const qint64 held = dm.TKitap->memoryBytes();
        const RawResult raw = rawQuery(tr, kBookList);
        QList<double> firsts{first}, alls{all}, rawFirst{raw.firstMs}, rawAll{raw.allMs};
        // The first pair is already a sample, so there is no warm-up here: g_runs - 1 more rounds
        // give g_runs samples on each side.
        for (int i = 0; i < g_runs - 1; ++i) {
            dm.TKitap->close();
            QElapsedTimer e2;
            e2.start();
            dm.TKitap->open();
            firsts << e2.nsecsElapsed() / 1e6;
            dm.TKitap->fetchAll();
            alls << e2.nsecsElapsed() / 1e6;
            const RawResult r = rawQuery(tr, kBookList);
            rawFirst << r.firstMs;
            rawAll << r.allMs;
        }
        report({"book list: first screen (100 rows)", median(firsts), median(rawFirst), -1, ""});
        report({"book list: fetch all", median(alls), median(rawAll), isqlTimes["book list sorted by title"],
                QStringLiteral("%1 rows").arg(raw.rows)});
        report({"book list: memory held / text fetched", double(held) / raw.textBytes, 1.0, -1,
                QStringLiteral("%1 MB held, %2 MB text, RSS +%3 MB")
                    .arg(held / 1048576.0, 0, 'f', 1).arg(raw.textBytes / 1048576.0, 0, 'f', 1)
                    .arg(rssDelta / 1048576.0, 0, 'f', 1)});
        dm.TKitap->close();
    }

    // Printing: labels and the found-book list (bench/printing.cpp).
    benchPrinting(dm, g_runs, [](const QString &name, double ms, const QString &note) { report({name, ms, -1, -1, note}); });

    // Loan desk searches through the desk's query; every run searches for another value, as
    // at the desk, so each run prepares its statement anew on both sides.
    {
        QStringList barcodes, numbers;
        // Up to 40 barcode and member-number pairs taken through an arbitrary id join. Runs cycle
        // through them with i % size, so each run searches for a different value.
        data::Query pick(tr, "pick", "SELECT K.BARKODNO, U.OGRENCINO FROM KITAP K, UYELER U WHERE K.KITAP_ID = U.UYEID * 3 + 7 ROWS 40");
        pick.open();
        pick.fetchAll();
        for (int i = 0; i < pick.rowCount(); ++i) {
            barcodes << pick.value(i, 0).toString();
            numbers << pick.value(i, 1).toString();
        }
        // Title and name prefixes, cycled the same way by run number.
        const QStringList titles{"KAYIP DENİZ", "SESSİZ ADA", "BÜYÜK ŞEHİR", "ESKİ ORMAN", "YENİ YOL", "GİZLİ KUŞ",
                                 "UZAK ÇOCUK", "YAKIN AĞAÇ", "MAVİ GEMİ", "YEŞİL SAAT", "SON KÖPRÜ", "İLK BAHÇE"};
        const QStringList names{"AYŞ", "MEH", "ZEY", "ŞÜK", "ÖZG", "ÇAĞ", "IŞI", "İBR", "GÜL", "ÖME", "YAĞ", "DOĞ"};
        // The first four build the value into the text, as the desk did before;
        // the "(desk, parameter)" lines run the desk's own builders: one text, a parameter.
        struct S { QString name; std::function<QString(int)> sql; bool member; std::function<data::SqlText(int)> built = {}; QString isqlName = {}; };
        // For the plain entries, program and raw run the same literal text. For the desk entries,
        // the program applies the desk's built SqlText while the raw side still runs the literal
        // text, and isqlName points them at the literal search's isql-fb time.
        const QList<S> searches = {
            {"book search by barcode", [&](int i) { return kBookSearch + " AND K.BARKODNO='" + barcodes[i % barcodes.size()] + "' ORDER BY BARKODNO"; }, false},
            {"book search by title prefix", [&](int i) { return kBookSearch + " AND (upper(K.KITAPADI collate PXW_TURK) LIKE '" + titles[i % titles.size()] + "%') order by KITAPADI"; }, false},
            {"member search by number", [&](int i) { return kMemberSearch + " AND U.OGRENCINO='" + numbers[i % numbers.size()] + "'"; }, true},
            {"member search by name prefix", [&](int i) { return kMemberSearch + " AND (upper(U.AD collate PXW_TURK) LIKE '" + names[i % names.size()] + "%')"; }, true},
            {"barcode scan (desk, parameter)", [&](int i) { return kBookSearch + " AND K.BARKODNO='" + barcodes[i % barcodes.size()] + "' ORDER BY BARKODNO"; }, false,
             [&](int i) { return bookq::findBooks(bookq::Finder::LoanDesk, bookq::Barcode, barcodes[i % barcodes.size()]); }, "book search by barcode"},
            {"title prefix (desk, parameter)", [&](int i) { return kBookSearch + " AND (upper(K.KITAPADI collate PXW_TURK) LIKE '" + titles[i % titles.size()] + "%') order by KITAPADI"; }, false,
             [&](int i) { return bookq::findBooks(bookq::Finder::LoanDesk, bookq::Title, titles[i % titles.size()]); }, "book search by title prefix"},
            {"member scan (desk, parameter)", [&](int i) { return kMemberSearch + " AND U.OGRENCINO='" + numbers[i % numbers.size()] + "'"; }, true,
             [&](int i) { return members::queries::memberSearch(0, numbers[i % numbers.size()]); }, "member search by number"},
            {"name prefix (desk, parameter)", [&](int i) { return kMemberSearch + " AND (upper(U.AD collate PXW_TURK) LIKE '" + names[i % names.size()] + "%')"; }, true,
             [&](int i) { return members::queries::memberSearch(2, names[i % names.size()]); }, "member search by name prefix"},
        };
        for (const S &s : searches) {
            // Member searches use the member dataset, and book searches the book dataset.
            data::Dataset *ds = s.member ? static_cast<data::Dataset *>(dm.QUye) : dm.QKitap;
            // Program and raw engine search for the same value back to back, taking turns
            // at going first, so neither gains from pages the other has just read.
            QList<double> pt, rt;
            // g_runs + 1 pairs; the first is discarded in the check below.
            for (int i = 0; i <= g_runs; ++i) {
                const QString sql = s.sql(i);
                auto program = [&] {
                    QElapsedTimer e;
                    e.start();
                    // The desk path lets data::apply set the text and its parameter; the plain
                    // path closes the dataset and replaces its text.
                    if (s.built) {
                        data::apply(s.built(i), ds);
                    } else {
                        ds->close();
                        ds->setSql(sql);
                    }
                    // Only open is timed, which is the first screen; the raw side likewise stops
                    // after 100 rows.
                    ds->open();
                    return e.nsecsElapsed() / 1e6;
                };
                auto raw = [&] {
                    QElapsedTimer e;
                    e.start();
                    rawQuery(tr, sql, {}, 100, true);
                    return e.nsecsElapsed() / 1e6;
                };
                double a, b;
                // Odd rounds run raw first and even rounds the program first.
                if (i % 2) {
                    b = raw();
                    a = program();
                } else {
                    a = program();
                    b = raw();
                }
                if (i > 0) {   // the first pair warms up
                    pt << a;
                    rt << b;
                }
            }
            const double p = median(pt), r = median(rt);
            // The row count is that of the last run's search.
            report({s.name, p, r, isqlTimes[s.isqlName.isEmpty() ? s.name : s.isqlName], QStringLiteral("%1 rows on the first screen").arg(ds->rowCount())});
        }
    }

    // Overdue list, date passed as a parameter.
    {
        // timeIt does one warm-up and then g_runs timed runs, each closing, rebinding, opening and
        // fetching every row.
        const double p = timeIt([&] {
            dm.QFBodunc->close();
            dm.QFBodunc->setSql(kOverdue);
            dm.QFBodunc->setParam("D", today);
            dm.QFBodunc->open();
            dm.QFBodunc->fetchAll();
        });
        // 1 << 30 is never reached, so every row is fetched before the time is taken.
        const double r = timeIt([&] { rawQuery(tr, QString(kOverdue).replace(":D", "?"), {today}, 1 << 30); });
        report({"overdue list (fetch all)", p, r, isqlTimes["overdue list"], QStringLiteral("%1 rows").arg(dm.QFBodunc->rowCount())});
    }

    // One whole lend (the checks of the lend button, the insert, the commit) and one return.
    {
        // the member and the copy of a real desk moment
        dm.QUye->close();
        // SqlEscape is applied because the member number is built into the statement's text.
        dm.QUye->setSql(kMemberSearch + " AND U.OGRENCINO='" + SqlEscape(memberNo) + "'");
        dm.QUye->open();
        const int uyeId = dm.QUye->field("UYEID").toInt();
        // Copies are tried upward from the picked book id.
        int copy = bookId;
        QList<double> lend, ret, rawLend;
        // g_runs + 1 rounds, the first discarded.
        for (int i = 0; i < g_runs + 1; ++i) {
            // a copy with no open loan, damage or loss
            for (;; ++copy) {
                dm.qkkontrol->setParam("KITAP_ID", copy);
                dm.qkkontrol->execute();
                if (!dm.qkkontrol->found() && !dm.CountRows("SELECT KITAPID FROM KAYIP WHERE KITAPID=" + QString::number(copy))
                    && !dm.CountRows("SELECT KITAPID FROM HASARLAYAN WHERE KITAPID=" + QString::number(copy)))
                    break;
            }
            // the desk's own path: the checks in their order, then the locked write
            const circulation::Copy desk{copy, QStringLiteral("KİTAP"), QStringLiteral("YAZAR"), barcode};
            const circulation::Member member = circulation::memberFrom(dm.QUye);
            QElapsedTimer e;
            e.start();
            // Only the time of the checks is wanted, so their result is ignored. A write that does
            // not come back as Written ends the bench with exit code 1.
            const circulation::Check check = circulation::checkLend(dm, desk, member);
            Q_UNUSED(check);
            if (circulation::writeLoan(dm, desk, member, 1) != circulation::WriteResult::Written) {
                fprintf(stderr, "lend of copy %d failed\n", copy);
                return 1;
            }
            const double l = e.nsecsElapsed() / 1e6;
            // The new loan's id is read from TOdunc right after the write, and the return marks
            // that same loan.
            const int oduncId = dm.TOdunc->field("ODUNCID").toInt();
            e.restart();
            circulation::ReturnWrite back;
            back.oduncId = oduncId;
            circulation::writeReturn(dm, back);
            const double r = e.nsecsElapsed() / 1e6;
            // the same statements straight through the engine
            e.restart();
            // The raw side repeats the same checks with the values built into the text. Its insert
            // carries GELDIMI 1, so it never counts as an open loan in the GELDIMI=0 checks.
            rawQuery(tr, "select KITAPID from ODUNC where GELDIMI=0 AND KITAPID=" + QString::number(copy));
            rawQuery(tr, "SELECT KITAPID FROM KAYIP WHERE KITAPID=" + QString::number(copy));
            rawQuery(tr, "SELECT KITAPID FROM HASARLAYAN WHERE KITAPID=" + QString::number(copy));
            rawQuery(tr, "SELECT COUNT(UYEID) AS ODUNCSAY FROM ODUNC WHERE GELDIMI=0 AND UYEID=" + QString::number(uyeId));
            fb::Statement ins(tr);
            ins.prepare(QStringLiteral("INSERT INTO ODUNC (UYEID, KITAPID, ALISTAR, GELISTAR, GELDIMI, KULLANICIID) "
                                       "VALUES (%1, %2, CURRENT_DATE, CURRENT_DATE + 15, 1, 1)").arg(uyeId).arg(copy));
            ins.execute();
            ins.unprepare();
            // commitRetaining keeps this transaction open; the data module and the later raw
            // queries still use it.
            tr.commitRetaining();
            const double rl = e.nsecsElapsed() / 1e6;
            if (i > 0) {
                lend << l;
                ret << r;
                rawLend << rl;
            }
            ++copy;
        }
        report({"one whole lend (checks + insert + commit)", median(lend), median(rawLend), -1, ""});
        report({"one return (lock, re-read, mark returned, commit)", median(ret), -1, -1, ""});
    }

    // Reading statistics: each list and chart window as the librarian opens it (the
    // counts read, the grid or the chart built), against the same statement through the
    // raw API; and the plain grouped statements they replaced (not at L: minutes each).
    {
        struct L { QString name; std::function<void()> open; QString sql; data::Dataset *ds; };
        // Deletes any open statistics or chart window, so each run builds its window anew.
        auto closeWindows = [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->inherits("TopReadersWindow") || w->inherits("TopBooksWindow") || w->inherits("TopClassesWindow")
                    || w->inherits("TopCategoriesWindow") || w->inherits("ChartWindow"))
                    delete w;
        };
        // The one-class query carries :SINIFID. The raw text gets the literal 5 in its place, so
        // both sides ask for the same class.
        const data::SqlText oneClass = stats::queries::topReaders(5);
        QString oneClassRaw = oneClass.sql;
        oneClassRaw.replace(":SINIFID", "5");
        // Each entry pairs the timed action with the statement the raw API runs and the dataset it
        // reads.
        const QList<L> lists = {
            {"most read books (window, 20 rows)", [] { openWindow<TopBooksWindow>(false); }, dm.QEKitap->sql(), dm.QEKitap},
            {"classes that read most (window)", [] { openWindow<TopClassesWindow>(false); }, dm.QSinif->sql(), dm.QSinif},
            {"categories read most (window)", [] { openWindow<TopCategoriesWindow>(false); }, dm.Qkate->sql(), dm.Qkate},
            {"members who read most (window, all loans)", [] { openWindow<TopReadersWindow>(false); },
             stats::queries::topReadersOnShow().sql, dm.QCOkuyan},
            {"members who read most (Getir, all classes)", [&] {
                 data::apply(stats::queries::topReaders(0), dm.QCOkuyan);
                 dm.QCOkuyan->open();
                 dm.QCOkuyan->fetchAll();
             }, stats::queries::topReaders(0).sql, dm.QCOkuyan},
            {"members who read most (Getir, one class)", [&] {
                 data::apply(oneClass, dm.QCOkuyan);
                 dm.QCOkuyan->open();
                 dm.QCOkuyan->fetchAll();
             }, oneClassRaw, dm.QCOkuyan},
            {"pie chart of classes (counts + chart drawn)", [&] {
                 // The counts dataset is closed first so the chart reads them again, and grab
                 // renders the window so drawing is part of the time.
                 dm.QSinif->close();
                 ClassPieChart *c = openWindow<ClassPieChart>(false);
                 c->grab();
             }, dm.QSinif->sql(), dm.QSinif},
            {"bar chart of categories (counts + chart drawn)", [&] {
                 dm.Qkate->close();
                 CategoryBarChart *c = openWindow<CategoryBarChart>(false);
                 c->grab();
             }, dm.Qkate->sql(), dm.Qkate},
        };
        for (const L &l : lists) {
            QList<double> pt, rt;
            qint64 rows = 0;
            // min(g_runs, 5) + 1 rounds, the first discarded.
            for (int i = 0; i <= std::min(g_runs, 5); ++i) {
                closeWindows();
                QElapsedTimer e;
                e.start();
                l.open();
                const double a = e.nsecsElapsed() / 1e6;
                // Every row is fetched, and allMs is the raw figure. rows keeps the last round's
                // count.
                const RawResult r = rawQuery(tr, l.sql, {}, 1 << 30);
                rows = r.rows;
                if (i > 0) {
                    pt << a;
                    rt << r.allMs;
                }
            }
            closeWindows();
            report({l.name, median(pt), median(rt), -1, QStringLiteral("%1 rows").arg(rows)});
        }
        // The older grouped statements are skipped at scale L.
        if (scale != "L") {
            const QList<std::pair<QString, QString>> older = {
                {"most read books", "select KITAPID, COUNT(KITAPID)  FROM ODUNC WHERE GELDIMI=1 GROUP BY KITAPID ORDER BY COUNT(KITAPID) DESC "},
                {"classes", "SELECT U.SINIFID,  S.SINIF, COUNT(O.KITAPID)  AS KITAPSAY FROM ODUNC O, UYELER U, SINIF S  WHERE "
                            "O.UYEID=U.UYEID  AND S.SINIFID=U.SINIFID AND O.GELDIMI=1 GROUP BY U.SINIFID, S.SINIF ORDER BY COUNT(O.KITAPID) desc"},
                {"categories", "SELECT  ka.kod, ka.kategori, count(O.kitapid) as kitapsay from kategori ka, odunc o, kitap k where "
                               "O.GELDIMI=1 AND k.kitap_id=o.kitapid and k.kategoriid=ka.kategoriid  group by ka.kod, ka.kategori "
                               "order by count(o.kitapid)desc"},
                {"members, all loans", "SELECT O.UYEID, u.ogrencino, s.sinif,  un.unvan, u.ad,u.soyad, COUNT(O.KITAPID)  AS KITAPSAY "
                                       "FROM ODUNC O, uyeler u, sinif s, unvan un where u.uyeid=o.uyeid and s.sinifid=u.sinifid and "
                                       "u.unvan_id=un.unvan_id GROUP BY O.UYEID, u.ad, u.soyad, s.sinif, un.unvan, u.ogrencino "
                                       "ORDER BY COUNT(O.KITAPID) desc"},
            };
            // timeIt with 1 run still does its warm-up, so each statement executes twice and the
            // second run is reported.
            for (const auto &[name, sql] : older)
                report({"replaced statement: " + name, timeIt([&] { rawQuery(tr, sql, {}, 1 << 30); }, 1), -1, -1,
                        "raw API, the statement before the rewrite"});
        }
    }

    // Event propagation between two workstations through a server.
    if (!serverDb.isEmpty()) {
        // A new temporary root for the rest of the process. The server file written there holds
        // the host on one line and the folder of the database path on the next: "h:/d/x.fdb" gives
        // "h" and "/d/".
        QTemporaryDir sroot;
        qputenv("DAVRIK_ROOT", sroot.path().toLocal8Bit());
        QFile f(Paths::serverFile());
        f.open(QIODevice::WriteOnly);
        const QString host = serverDb.section(u':', 0, 0);
        const QString path = serverDb.section(u':', 1);
        f.write((host + u'\n' + QFileInfo(path).path() + u'/' + u'\n').toUtf8());
        f.close();
        TDM::params();
        // The global DM is saved here and put back after the block, once ws is gone.
        TDM *keep = DM;
        {
            TDM ws;
            ws.Yukle();
            if (ws.isConnected()) {
                ws.TKitap->close();
                // Opens the single picked book, using kBookSearch's column list with its double
                // space after SELECT narrowed.
                ws.TKitap->setSql(kBookSearch.section(" FROM", 0, 0).replace("SELECT  K.KITAP_ID", "SELECT K.KITAP_ID") +
                                  " FROM KITAP K, DOLAP D, PARA P, KATEGORI KA WHERE (K.KATEGORIID=KA.KATEGORIID) AND (K.DOLAPID=D.DOLAPID) AND (K.PARAID=P.PARA_ID) AND K.KITAP_ID=" + QString::number(bookId));
                ws.TKitap->open();
                // A second attachment to the server database plays the other workstation.
                fb::Attachment other;
                other.attach(serverDb, TDM::params());
                fb::Transaction otr(other);
                otr.start();
                fb::Statement up(otr);
                up.prepare("UPDATE KITAP SET KITAPADI=? WHERE KITAP_ID=?");
                QList<double> lat;
                // g_runs + 2 rounds, the first discarded.
                for (int i = 0; i < g_runs + 2; ++i) {
                    { QElapsedTimer w; w.start(); while (w.elapsed() < 50) QCoreApplication::processEvents(QEventLoop::AllEvents, 10); }
                    const QString title = QStringLiteral("Olay %1").arg(i);
                    up.setParam(0, title);
                    up.setParam(1, bookId);
                    up.execute();
                    QElapsedTimer e;
                    e.start();
                    // The timer starts at the commit, and the wait ends when ws's open row shows
                    // the new title or 5000 ms have passed.
                    otr.commitRetaining();
                    while (ws.TKitap->field("KITAPADI").toString() != title && e.elapsed() < 5000)
                        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
                    // A round that times out is still recorded, at about 5000 ms.
                    if (i > 0)
                        lat << e.nsecsElapsed() / 1e6;
                }
                up.unprepare();
                otr.commit();
                report({"event: commit on one, reaction on other", median(lat), -1, -1, "through " + host});
            } else {
                report({"event: commit on one, reaction on other", -1, -1, -1, "server not reachable"});
            }
        }
        DM = keep;
    }

    // The start row is reported last, after the embedded measurements.
    if (!startRow.name.isEmpty())
        report(startRow);
    printf("DAVRIK benchmark, scale %s, %s, median of %d runs\n", qPrintable(scale), qPrintable(db), g_runs);
    // The isql-fb start-up figure is printed in the header, not as a row.
    printf("isql-fb figures are whole runs (start, connect, statement, output to /dev/null); start-up alone: %.1f ms\n", isqlStart);
    print();
    return 0;
}
