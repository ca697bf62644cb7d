// Times the spreadsheet exchange on a copy of a generated database: importing 10 000
// books and 3 000 members (read, check, one-transaction send) and exporting the whole
// catalogue (time and the memory it takes). Prints figures; asserts nothing.
#include "common/Messages.h"
#include "data/ListIndexes.h"
#include "data/TDM.h"
#include "exchange/Export.h"
#include "exchange/Import.h"
#include "exchange/Lists.h"
#include "exchange/SheetReader.h"
#include "exchange/SheetWriter.h"
#include "fb/Attachment.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

using namespace exchange;

namespace {

// Returns the number after key on the first line that starts with it, in kB as the kernel's status
// file gives it: for "VmRSS:\t  123456 kB" the text after the key trims to "123456 kB", whose
// first space-separated word gives 123456. Returns -1 when the file cannot be opened or no line
// starts with key, so without /proc the memory figures printed below mean nothing.
long statusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Writing 5 to clear_refs resets the kernel's peak resident size (VmHWM) to the current size, so a
// later VmHWM reading covers only what ran since. If the file cannot be opened nothing is reset,
// and the peak may date from earlier work in this process.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// Writes rows data rows under a heading row 0, headed by the exchange columns of the book or
// member list. Column numbers index that column list, and columns not written stay empty. Values
// cycle (40 publishers, 500 authors, 20 categories and 30 shelves for books), so names repeat
// across rows, and most texts carry Turkish letters.
void writeList(const QString &path, int rows, bool books)
{
    SheetWriter w;
    w.open(path, QStringLiteral("Liste"));
    const QList<ExchangeColumn> &cols = exchangeColumns(books ? ListKind::Books : ListKind::Members);
    QStringList headings;
    for (const ExchangeColumn &c : cols)
        headings << c.gridHeading;
    w.writeHeadings(headings, 36);
    for (int r = 1; r <= rows; ++r) {
        if (books) {
            // Thirteen characters and distinct per row: row 42 gives "86999" followed by
            // "00000042".
            w.writeValue(r, 0, QStringLiteral("86999%1").arg(r, 8, 10, QLatin1Char('0')));
            w.writeText(r, 1, QStringLiteral("Ölçüm Kitabı %1 — Çağdaş Türk Öyküleri").arg(r));
            w.writeText(r, 2, QStringLiteral("Yayınevi %1").arg(r % 40));
            w.writeText(r, 3, QStringLiteral("Yazar Ğüşıöç %1").arg(r % 500));
            w.writeNumber(r, 6, 1 + r % 3);
            w.writeText(r, 8, QStringLiteral("ÖLÇ-%1").arg(r));
            w.writeNumber(r, 9, 80 + r % 400);
            w.writeText(r, 10, QStringLiteral("Ölçüm Kategori %1").arg(r % 20));
            w.writeText(r, 11, QStringLiteral("Ölçüm Dolap %1").arg(r % 30));
            w.writeText(r, 12, QStringLiteral("2019"));
        } else {
            w.writeText(r, 0, QStringLiteral("Ölçüm%1").arg(r));
            w.writeText(r, 1, QStringLiteral("Şahinoğlu"));
            w.writeText(r, 2, QStringLiteral("Ö%1").arg(r));
            w.writeText(r, 7, QStringLiteral("İzmir"));
            w.writeText(r, 8, QStringLiteral("Ölçüm %1-Ç").arg(r % 10));
            // Odd rows get a value in column 9, even rows an empty cell.
            w.writeText(r, 9, r % 2 ? QStringLiteral("Öğrenci") : QString());
        }
    }
    w.close();
}

// One timer measures three phases in turn: restart() returns the time since the last start and
// starts again, so readMs, checkMs and sendMs do not overlap. The printed count is what send
// wrote, not what was read, and the error text follows only when send failed.
void timeImport(fb::Attachment &db, const QString &file, ListKind kind, const char *what)
{
    QElapsedTimer t;
    t.start();
    const ReadResult r = readSheet(file);
    const qint64 readMs = t.restart();
    // Row 0 holds the headings writeList put there, so check and send see data rows only.
    QList<QStringList> rows = r.sheet.rows.mid(1);
    Importer importer(db, kind);
    const QList<Problem> problems = importer.check(rows);
    const qint64 checkMs = t.restart();
    ImportOptions options;
    // Rows that check flagged are passed as skipRows, so send is timed on the rows that passed.
    options.skipRows = Importer::problemRows(problems);
    const ImportResult done = importer.send(rows, options);
    const qint64 sendMs = t.elapsed();
    std::printf("%-28s %6d rows  read %6.2f s  check %6.2f s  send %6.2f s  total %6.2f s  %s\n", what,
                done.written, readMs / 1000.0, checkMs / 1000.0, sendMs / 1000.0,
                (readMs + checkMs + sendMs) / 1000.0, done.ok ? "" : qPrintable(done.error));
}

}

int main(int argc, char **argv)
{
    // Set before QApplication is built, since the platform is chosen at construction, so the bench
    // runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The scale argument is only printed here; the sizes imported are fixed.
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: davrik_bench_exchange S|M|L DATABASE\n");
        return 2;
    }
    msg::Script quiet;
    // The database copies and the sheets all live in this directory, which is deleted with its
    // contents when tmp is destroyed.
    QTemporaryDir tmp;
    const QString copy = tmp.filePath(QStringLiteral("DAVRIKDB.FDB"));
    if (!QFile::copy(args[2], copy)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(args[2]));
        return 1;
    }
    // Owner read and write, so the copy can be written even if the source file was read-only.
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    std::printf("exchange at %s (%s)\n", qPrintable(args[1]), qPrintable(QFileInfo(args[2]).fileName()));

    const QString books = tmp.filePath(QStringLiteral("kitaplar.xlsx"));
    const QString members = tmp.filePath(QStringLiteral("uyeler.xlsx"));
    // Both sheets are written once and imported twice, first into the bare copy and then into the
    // indexed one.
    writeList(books, 10000, true);
    writeList(members, 3000, false);

    // What the list-order indexes cost a bulk load: the same imports on a second copy that
    // lacks them, before the first (so neither copy finds the other's rows in the cache).
    {
        const QString bare = tmp.filePath(QStringLiteral("YALIN.FDB"));
        // Copied before anything is imported into copy, so both copies start from the same rows.
        QFile::copy(copy, bare);
        QFile::setPermissions(bare, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        fb::Attachment plain;
        plain.attach(bare, TDM::params());
        // ensure first, then drop each listed index that missing() no longer reports, so the bare
        // copy ends with none of them present whatever the source held. Each DROP runs and commits
        // in its own transaction.
        listindex::ensure(plain);
        const QStringList present = [&] {
            QStringList out;
            const QStringList missing = listindex::missing(plain);
            for (const listindex::Index &ix : listindex::all())
                if (!missing.contains(ix.name))
                    out << ix.name;
            return out;
        }();
        for (const QString &name : present) {
            fb::Transaction tr(plain);
            tr.start();
            fb::Statement st(tr);
            st.prepare(QStringLiteral("DROP INDEX ") + name, false);
            st.execute();
            tr.commit();
        }
        // Counts only the indexes actually dropped.
        std::printf("without the %lld list-order indexes:\n", qlonglong(present.size()));
        timeImport(plain, books, ListKind::Books, "import 10 000 books");
        timeImport(plain, members, ListKind::Members, "import 3 000 members");
        // Detached before removal so the file is closed when it is deleted.
        plain.detach();
        QFile::remove(bare);
    }

    fb::Attachment db;
    db.attach(copy, TDM::params());
    // failed names the indexes ensure could not make; the heading adds their count only when there
    // are any.
    const QStringList failed = listindex::ensure(db);
    std::printf("with the %lld list-order indexes%s:\n", qlonglong(listindex::all().size()),
                failed.isEmpty() ? "" : qPrintable(QStringLiteral(" (%1 missing)").arg(failed.size())));
    timeImport(db, books, ListKind::Books, "import 10 000 books");
    timeImport(db, members, ListKind::Members, "import 3 000 members");

    // The writer alone: 100 000 rows of book-like text (shows what the sheet costs, apart
    // from the database engine's own caches, which live in this process when embedded).
    {
        // The callback gives writeSheet one row per call by filling v and returning true, and ends
        // the sheet by returning false once n reaches 100000. resetPeak comes first, so VmHWM
        // minus the resident size read before gives the extra memory this write needed.
        SheetLayout layout = listExport(ListKind::Books).layout;
        resetPeak();
        const long before = statusKb("VmRSS:");
        QElapsedTimer t;
        t.start();
        int n = 0;
        const ExportResult r = writeSheet(layout, tmp.filePath(QStringLiteral("yalnizca.xlsx")), 100000,
                                          [&](QVariantList &v) {
                                              if (n >= 100000)
                                                  return false;
                                              ++n;
                                              // n = 7 gives "86900010" followed by "00007".
                                              v = {QStringLiteral("86900010%1").arg(n, 5, 10, QLatin1Char('0')),
                                                   QStringLiteral("Kitap adı Çağdaş %1").arg(n), QStringLiteral("Yayınevi"),
                                                   QStringLiteral("Yazar Ğüş"), QString(), QString(), 1, 2,
                                                   QStringLiteral("D-%1").arg(n), 250, QStringLiteral("Roman"),
                                                   QStringLiteral("Dolap 3"), QStringLiteral("2001"), QStringLiteral("975-0")};
                                              return true;
                                          }, true);
        std::printf("%-28s %6d rows  %6.2f s  memory before %ld MB, peak %ld MB (+%ld MB)\n", "write 100 000 rows (no db)",
                    r.rows, t.elapsed() / 1000.0, before / 1024, statusKb("VmHWM:") / 1024,
                    (statusKb("VmHWM:") - before) / 1024);
    }

    // The catalogue's statement read alone: what the database engine itself takes (its
    // caches live in this process when it is embedded), before the export below.
    const ListExport e = listExport(ListKind::Books);
    {
        // The same memory method as above, with the rows fetched and thrown away, so the figure is
        // the statement's and engine's cost without any sheet.
        resetPeak();
        const long before = statusKb("VmRSS:");
        QElapsedTimer t;
        t.start();
        int rows = 0;
        fb::Transaction tr(db);
        tr.start();
        {
            // The statement and its cursor live in this inner block, so both are destroyed before
            // the transaction commits.
            fb::Statement st(tr);
            st.prepare(e.sql);
            auto cursor = st.openCursor();
            QByteArray row;
            while (cursor->fetch(row))
                ++rows;
        }
        tr.commit();
        std::printf("%-28s %6d rows  %6.2f s  memory before %ld MB, peak %ld MB (+%ld MB)\n", "read the catalogue (no file)",
                    rows, t.elapsed() / 1000.0, before / 1024, statusKb("VmHWM:") / 1024,
                    (statusKb("VmHWM:") - before) / 1024);
    }

    // The whole catalogue out, through the same path as the window (progress bar shown).
    const QString out = tmp.filePath(QStringLiteral("katalog.xlsx"));
    // The peak is reset again so this figure leaves out the two measurements before it.
    resetPeak();
    const long before = statusKb("VmRSS:");
    QElapsedTimer t;
    t.start();
    ExportResult result;
    {
        fb::Transaction tr(db);
        tr.start();
        // The same statement and layout as the read above, now written to a file inside its own
        // transaction.
        result = writeQuery(tr, e.sql, e.layout, out, true);
        tr.commit();
    }
    const qint64 ms = t.elapsed();
    const long peak = statusKb("VmHWM:");
    // Memory figures are kB divided by 1024; the file size shifted right by 20 bits gives whole
    // MB, rounded down.
    std::printf("%-28s %6d rows  %6.2f s  memory before %ld MB, peak %ld MB (+%ld MB)  file %lld MB %s\n",
                "export the catalogue", result.rows, ms / 1000.0, before / 1024, peak / 1024, (peak - before) / 1024,
                QFileInfo(out).size() >> 20, result.ok ? "" : qPrintable(result.error));
    db.detach();
    return 0;
}
