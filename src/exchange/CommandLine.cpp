/*
 * Runs the list imports and exports from the command line without opening any window.
 * runCommandLine scans the arguments for a single action and its options. Without --database it
 * builds the database name itself, and for an import it reads the sheet before attaching. An
 * export writes a query to an .xlsx file inside one transaction; an import checks the rows with
 * Importer and then sends them. Messages go to the given out and err streams through print. The
 * return value is the exit code, and *handled tells the caller whether the arguments were meant
 * for this code at all.
 */
#include "CommandLine.h"
#include "Export.h"
#include "Lists.h"
#include "SheetReader.h"
#include "SheetWriter.h"
#include "common/Paths.h"
#include "data/ErrorText.h"
#include "data/TDM.h"
#include "fb/Attachment.h"
#include "fb/Transaction.h"
#include <QDir>
#include <QFileInfo>

namespace exchange {

namespace {
// Converts the text to the local 8-bit encoding for the console and adds the newline itself, so
// callers pass text without one.
void print(std::FILE *f, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), f);
    std::fputc('\n', f);
}
}

const char *commandLineHelp()
{
    // A string literal, so the returned pointer stays valid for the whole run and needs no
    // freeing.
    return "  davrik --import-books DOSYA      kitap listesini (.xlsx, .xls, .ods) kataloğa aktarır\n"
           "  davrik --import-members DOSYA    üye listesini üyelere aktarır\n"
           "  davrik --export-books DOSYA      kataloğu .xlsx dosyasına yazar\n"
           "  davrik --export-members DOSYA    üye listesini .xlsx dosyasına yazar\n"
           "      --database YOL               veritabanı (verilmezse programın kullandığı)\n"
           "      --skip-bad-rows              sorunlu satırları atlayıp kalanları aktarır\n"
           "                                   (verilmezse bir sorun bile varsa hiçbir şey aktarılmaz)\n"
           "      --no-heading-row             dosyanın ilk satırı da veridir (başlık satırı yok)\n"
           "    Aktarım tek işlemdir: ya bütün satırlar yazılır ya hiçbiri. Sorunlu satırlar\n"
           "    (satır, sütun, neden) yazdırılır. Hiçbir kayıt aktarılmadıysa çıkış kodu 1'dir.\n";
}

int runCommandLine(const QStringList &args, bool *handled, std::FILE *out, std::FILE *err)
{
    *handled = false;
    // action holds the whole option, for example "--import-books", so the list kind is later read
    // from its end and the direction from its start.
    QString action, file, database;
    // The defaults stop on any problem row and treat the first sheet row as headings.
    bool skipBad = false, headingRow = true;
    // Arguments that are not options, such as the program path, fall through every branch and are
    // skipped.
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == u"--import-books" || a == u"--import-members" || a == u"--export-books" || a == u"--export-members") {
            *handled = true;
            // A second action, or an action given last with no file after it, is an error with
            // exit code 2; *handled is already true, so the caller knows the arguments were meant
            // here.
            if (!action.isEmpty() || i + 1 >= args.size()) {
                print(err, QStringLiteral("davrik: %1 bir dosya adı ister (ve tek başına verilir)").arg(a));
                return 2;
            }
            action = a;
            // The next argument is taken as the file even if it starts with --.
            file = args.at(++i);
        } else if (a == u"--database") {
            if (i + 1 >= args.size()) {
                print(err, QStringLiteral("davrik: --database bir yol ister"));
                *handled = true;
                return 2;
            }
            database = args.at(++i);
        } else if (a == u"--skip-bad-rows") {
            skipBad = true;
        } else if (a == u"--no-heading-row") {
            headingRow = false;
        } else if (a.startsWith(u"--")) {
            // An unknown -- option after an action is an error. Before any action, the whole list
            // is left to the caller with 0 and *handled still false: "--help --import-books
            // a.xlsx" returns at --help.
            if (!action.isEmpty()) {
                print(err, QStringLiteral("davrik: bilinmeyen seçenek %1 (davrik --help)").arg(a));
                return 2;
            }
            return 0;   // not ours
        }
    }
    // No action among the arguments means the list is not meant here: the result is 0 with
    // *handled false.
    if (action.isEmpty())
        return 0;
    *handled = true;
    // "--import-books" and "--export-books" end in books; both member actions map to Members.
    const ListKind kind = action.endsWith(u"books") ? ListKind::Books : ListKind::Members;

    // The server name and flag are required outputs of buildDatabaseName but are not used
    // afterwards; a failure to build the name exits with 1.
    if (database.isEmpty()) {
        QString server;
        bool serverFile = false;
        try {
            database = TDM::buildDatabaseName(Paths::serverFile(), Paths::dataDir(), &server, &serverFile);
        } catch (const std::exception &e) {
            print(err, QStringLiteral("davrik: %1").arg(QString::fromUtf8(e.what())));
            return 1;
        }
    }

    // The file is read before anything is attached: a bad file changes nothing.
    Sheet sheet;
    if (action.startsWith(u"--import")) {
        const ReadResult r = readSheet(file);
        if (!r.ok) {
            print(err, QStringLiteral("davrik: %1: %2").arg(file, r.error));
            return 1;
        }
        sheet = r.sheet;
    }

    fb::Attachment db;
    try {
        // A failed attach is described through dberr::describe and exits with 1 before anything is
        // written.
        db.attach(database, TDM::params());
    } catch (const std::exception &e) {
        print(err, QStringLiteral("davrik: %1 veritabanına bağlanılamadı.\n%2").arg(database, dberr::describe(e)));
        return 1;
    }

    // Starts as failure; only a written export or an import of at least one record sets it to 0.
    int rc = 1;
    if (action.startsWith(u"--export")) {
        const ListExport e = listExport(kind);
        // The success message reports the path returned by xlsxSaveName, not the argument as
        // typed.
        const QString path = xlsxSaveName(file);
        ExportResult result;
        {
            // The inner block ends the Transaction object before detach. On an exception no commit
            // is made and the described error becomes the result text.
            fb::Transaction tr(db);
            try {
                tr.start();
                // false: no progress window is shown.
                result = writeQuery(tr, e.sql, e.layout, path, false);
                tr.commit();
            } catch (const std::exception &ex) {
                result.ok = false;
                result.error = dberr::describe(ex);
            }
        }
        if (result.ok) {
            print(out, QStringLiteral("%1 kayıt %2 dosyasına yazıldı.").arg(result.rows).arg(QDir::toNativeSeparators(path)));
            rc = 0;
        } else {
            print(err, QStringLiteral("davrik: %1").arg(result.error));
        }
    } else {
        // first converts between indexes into rows and sheet row numbers: with a heading row,
        // rows[0] is sheet row 2.
        const int first = headingRow ? 1 : 0;
        QList<QStringList> rows;
        for (int i = first; i < sheet.rowCount(); ++i)
            rows << sheet.rows.at(i);
        Importer importer(db, kind);
        const QList<ExchangeColumn> &cols = exchangeColumns(kind);
        try {
            const QList<Problem> problems = importer.check(rows);
            // Problem rows and columns are 0-based in rows. The printed row is p.row + first + 1,
            // so with a heading row p.row 0 prints as row 2, and column 0 prints as letter A.
            for (const Problem &p : problems)
                print(out, QStringLiteral("satır %1, sütun %2 (%3): %4")
                               .arg(p.row + first + 1)
                               .arg(QChar(u'A' + p.column))
                               .arg(cols.at(p.column).gridHeading, p.reason));
            ImportOptions options;
            // The skip set is filled even when nothing will be sent, because its size is the count
            // of problem rows that the error message reports.
            options.skipRows = Importer::problemRows(problems);
            // Without --skip-bad-rows, any problem stops before send, so the database is untouched
            // and rc stays 1.
            if (!problems.isEmpty() && !skipBad) {
                print(err, QStringLiteral("davrik: %1 satırda sorun var; hiçbir kayıt aktarılmadı "
                                          "(--skip-bad-rows ile sorunsuz satırlar aktarılır).")
                               .arg(options.skipRows.size()));
            } else {
                // send gets the same rows as check, so failedRow is shifted by first + 1 in the
                // same way; a negative failedRow prints as row 0.
                const ImportResult result = importer.send(rows, options);
                if (!result.ok)
                    print(err, QStringLiteral("davrik: satır %1: %2")
                                   .arg(result.failedRow >= 0 ? result.failedRow + first + 1 : 0)
                                   .arg(result.error));
                else if (result.written == 0)
                    print(err, QStringLiteral("davrik: aktarılacak satır yok; hiçbir kayıt aktarılmadı."));
                else {
                    // The count of skipped rows is appended only when some rows were left out.
                    print(out, QStringLiteral("%1 kayıt veritabanına aktarıldı%2.")
                                   .arg(result.written)
                                   .arg(options.skipRows.isEmpty()
                                            ? QString()
                                            : QStringLiteral(" (%1 sorunlu satır atlandı)").arg(options.skipRows.size())));
                    rc = 0;
                }
            }
        } catch (const std::exception &e) {
            // An exception from check or send ends with exit code 1.
            print(err, QStringLiteral("davrik: %1").arg(dberr::describe(e)));
            rc = 1;
        }
    }
    try {
        // Errors from detach are swallowed so they cannot change an exit code already decided.
        db.detach();
    } catch (const std::exception &) {
    }
    return rc;
}

}
