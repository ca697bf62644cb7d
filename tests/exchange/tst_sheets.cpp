/*
 * Checks the spreadsheet reader and writer against real files. initTestCase writes a CSV with
 * awkward cells and has sheetfiles convert it into xlsx, xls and ods, keeping each output path in
 * made for the later tests. The reading tests compare cells of those files. The writing test
 * converts its own output back to CSV and also reads it again. The bad-file tests give hand-made,
 * cut and randomly damaged inputs to readSheet, and each failing read must return ok false with a
 * non-empty error whose text is matched by a fragment. The zip helpers let the fuzz test damage
 * one member while keeping the archive itself readable.
 */
#include "SheetFiles.h"
#include "exchange/SheetReader.h"
#include "exchange/SheetWriter.h"
#include <QDate>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <minizip/unzip.h>
#include <minizip/zip.h>

using namespace exchange;

namespace {

// Mixes dotted and dotless i, upper and lower case, so any lost or wrong character conversion
// changes the compared text.
const QString kTurkish = QStringLiteral("Çalıkuşu ĞÜŞİÖÇ ğüşıöç");

// Thirteen copies of a 12-character piece, trimmed of the final space: 13 × 12 − 1 = 155
// characters. It is used both in the CSV and in the expected cell, so the two always agree.
QString longTitle() { return QString(QStringLiteral("Uzun başlık ")).repeated(13).trimmed(); }

// One zip member: its stored name and its uncompressed bytes.
struct Entry {
    QByteArray name, data;
};

// Reads every member of a zip into memory in archive order. A file that minizip cannot open yields
// an empty list.
QList<Entry> unzipAll(const QString &path)
{
    QList<Entry> out;
    unzFile zf = unzOpen64(QFile::encodeName(path).constData());
    if (!zf)
        return out;
    for (int rc = unzGoToFirstFile(zf); rc == UNZ_OK; rc = unzGoToNextFile(zf)) {
        char name[512];
        unz_file_info64 info{};
        unzGetCurrentFileInfo64(zf, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        Entry e{name, {}};
        unzOpenCurrentFile(zf);
        char buf[8192];
        int n;
        // Reads until unzReadCurrentFile returns 0 at the end or a negative code on error, so a
        // damaged member simply ends early.
        while ((n = unzReadCurrentFile(zf, buf, sizeof buf)) > 0)
            e.data.append(buf, n);
        unzCloseCurrentFile(zf);
        out << e;
    }
    unzClose(zf);
    return out;
}

void zipAll(const QString &path, const QList<Entry> &entries)
{
    // The old file is removed first, and APPEND_STATUS_CREATE starts a new archive, so each probe
    // is built from nothing.
    QFile::remove(path);
    zipFile zf = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    QVERIFY(zf);
    for (const Entry &e : entries) {
        zip_fileinfo zi{};
        // Method 0 and level 0 store each member uncompressed; the zeroed zip_fileinfo gives it no
        // time stamp or attributes.
        zipOpenNewFileInZip64(zf, e.name.constData(), &zi, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0);
        zipWriteInFileInZip(zf, e.data.constData(), unsigned(e.data.size()));
        zipCloseFileInZip(zf);
    }
    zipClose(zf, nullptr);
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns a damaged copy using one of five kinds of damage picked at random. The argument is taken
// by value, so the caller's bytes stay as they were.
QByteArray mutate(QByteArray data, QRandomGenerator &rnd)
{
    // Every case picks a position inside the data, so empty input comes back unchanged.
    if (data.isEmpty())
        return data;
    switch (rnd.bounded(5)) {
    case 0:   // a few bytes changed
        // One to eight random positions get random bytes. A byte may get its old value, so the
        // result can equal the input.
        for (int i = 0, n = 1 + rnd.bounded(8); i < n; ++i)
            data[rnd.bounded(int(data.size()))] = char(rnd.bounded(256));
        break;
    case 1:   // cut short
        // bounded(size) is below size, so the copy is always shorter: for 10 bytes it keeps 0 to
        // 9.
        data.truncate(rnd.bounded(int(data.size())));
        break;
    case 2: { // a piece removed
        const int at = rnd.bounded(int(data.size()));
        // The length is below 1 + size − at, so the cut never runs past the end: with 10 bytes and
        // at = 7, 0 to 3 bytes go.
        data.remove(at, rnd.bounded(1 + int(data.size()) - at));
        break;
    }
    case 3: { // a piece repeated
        const int at = rnd.bounded(int(data.size()));
        // The piece is at most 200 bytes and never runs past the end. It is inserted 1 to 4 times
        // before itself, so it then appears 2 to 5 times in a row.
        const int len = rnd.bounded(1 + std::min<int>(200, int(data.size()) - at));
        data.insert(at, data.mid(at, len).repeated(1 + rnd.bounded(4)));
        break;
    }
    default: { // digits made large (row and column numbers, string indexes)
        // Six tries, each at a random byte. Only where that byte is a digit is a number below
        // 1,000,000,000 put in front of it; for example, 123 before "5" gives "1235".
        for (int i = 0; i < 6; ++i) {
            const int at = rnd.bounded(int(data.size()));
            if (data.at(at) >= '0' && data.at(at) <= '9')
                data.insert(at, QByteArray::number(rnd.bounded(1000000000)));
        }
        break;
    }
    }
    return data;
}

}

class TestSheets : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QHash<QString, QString> made;   // format → file made by LibreOffice

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // Headings; a barcode stored as a number; Turkish letters; a date; an empty row in
        // the middle; a too-long title; a decimal number.
        sheetfiles::writeUtf8(dir.filePath(QStringLiteral("kitaplar.csv")),
                              QStringLiteral("Barkod No,Kitap Adı,Yayınevi,Tarih,Sayı\n"
                                             "8690001000015,\"%1\",İnkılâp,15.03.2024,\"3,5\"\n"
                                             ",,,,\n"
                                             "8690001000022,%2,Yapı Kredi,01.02.2023,12\n")
                                  .arg(kTurkish, longTitle()));
        for (const QString fmt : {QStringLiteral("xlsx"), QStringLiteral("xls"), QStringLiteral("ods")}) {
            // The last argument is a column-format string handed to sheetfiles::convert as it
            // stands. An empty result means the conversion failed, and the format name becomes the
            // failure message.
            const QString out = sheetfiles::convert(dir.filePath(QStringLiteral("kitaplar.csv")), fmt, dir.path(),
                                                    QStringLiteral("1/1/2/2/3/2/4/4/5/1"));
            QVERIFY2(!out.isEmpty(), qPrintable(fmt));
            made.insert(fmt, out);
        }
    }

    void cleanupTestCase() { sheetfiles::removeProfile(); }

    void readsCalcFiles_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("xlsx") << "xlsx";
        QTest::newRow("xls") << "xls";
        QTest::newRow("ods") << "ods";
    }
    void readsCalcFiles()
    {
        QFETCH(QString, format);
        const ReadResult r = readSheet(made.value(format));
        QVERIFY2(r.ok, qPrintable(r.error));
        const Sheet &s = r.sheet;
        // Four rows: the heading, two books and the empty row between them, which must be kept
        // rather than dropped.
        QCOMPARE(s.rowCount(), 4);
        QCOMPARE(s.text(0, 1), QStringLiteral("Kitap Adı"));
        QCOMPARE(s.text(1, 0), QStringLiteral("8690001000015"));   // never 8,69000E+12
        QCOMPARE(s.text(1, 1), kTurkish);
        QCOMPARE(s.text(1, 2), QStringLiteral("İnkılâp"));
        QCOMPARE(s.text(1, 3), QStringLiteral("15.03.2024"));
        // The decimal comes back as the text typed in the CSV, comma included.
        QCOMPARE(s.text(1, 4), QStringLiteral("3,5"));
        QVERIFY(s.isRowEmpty(2));
        QCOMPARE(s.text(3, 1), longTitle());
        QCOMPARE(s.text(3, 3), QStringLiteral("01.02.2023"));
        QCOMPARE(s.text(3, 4), QStringLiteral("12"));
    }

    // What we write opens in Calc with the right cells, and the heading keeps its style.
    void writtenFileOpensInCalc()
    {
        // The output is checked two ways: converted to CSV by sheetfiles, and read back by
        // readSheet, which also reports each heading's style.
        const QString path = dir.filePath(QStringLiteral("yazilan.xlsx"));
        SheetWriter w;
        QVERIFY(w.open(path, QStringLiteral("DAVRIK Kitaplar")));
        w.setColumnWidth(0, 20);
        w.setColumnWidth(1, 50);
        w.setBarcodeColumn(0);
        // 36 is the palette index for the heading fill; paletteColour(36) is pinned to its RGB
        // value further down.
        w.writeHeadings({QStringLiteral("Barkod No"), QStringLiteral("Kitap Adı"), QStringLiteral("Cilt"),
                         QStringLiteral("Alış Tarihi")}, 36);
        w.writeValue(1, 0, QStringLiteral("8690001000015"));
        w.writeValue(1, 1, kTurkish);
        w.writeValue(1, 2, 2);
        // An integer, a date and, in row 2, an empty QVariant test the non-text paths. The date
        // must come back as day.month.year.
        w.writeValue(1, 3, QDate(2024, 3, 15));
        w.writeValue(2, 0, QStringLiteral("0012AB"));   // not a number: stays text
        // Quotes and a comma in one cell check the CSV quoting round trip.
        w.writeValue(2, 1, QStringLiteral("\"Tırnak\", virgül"));
        w.writeValue(2, 2, QVariant());
        QVERIFY2(w.close(), qPrintable(w.errorText()));

        const QString csv = sheetfiles::convert(path, QStringLiteral("csv"), dir.path());
        QVERIFY(!csv.isEmpty());
        const QList<QStringList> rows = sheetfiles::readCsv(csv);
        // Heading and two data rows; nothing extra may appear at the end.
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0), QStringList({"Barkod No", "Kitap Adı", "Cilt", "Alış Tarihi"}));
        QCOMPARE(rows.at(1), QStringList({"8690001000015", kTurkish, "2", "15.03.2024"}));
        // Column 3 of row 2 was never written, so only the first three cells are compared; the
        // empty QVariant gives an empty cell.
        QCOMPARE(rows.at(2).mid(0, 3), QStringList({"0012AB", "\"Tırnak\", virgül", ""}));

        const ReadResult r = readSheet(path);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.sheet.text(1, 0), QStringLiteral("8690001000015"));
        QCOMPARE(r.sheet.text(1, 3), QStringLiteral("15.03.2024"));
        // Each of the four heading cells carries bold, a fill and the palette colour chosen in
        // writeHeadings.
        for (int c = 0; c < 4; ++c) {
            QVERIFY(r.sheet.style(c).bold);
            QVERIFY(r.sheet.style(c).filled);
            QCOMPARE(r.sheet.style(c).fill, paletteColour(36));
        }
        // Both palette entries are pinned, so a change in the palette table is caught here.
        QCOMPARE(paletteColour(36), 0xFFFF99u);
        QCOMPARE(paletteColour(35), 0xCCFFCCu);
    }

    void failedWriteSaysSoAndLeavesNothing()
    {
        // A folder with the target's name lets open succeed but makes the final write fail, so the
        // failure shows at close.
        const QString blocked = dir.filePath(QStringLiteral("klasor.xlsx"));
        QVERIFY(QDir().mkpath(blocked));   // a folder where the file should go
        SheetWriter w;
        QVERIFY(w.open(blocked, QStringLiteral("Liste")));
        w.writeHeadings({QStringLiteral("A")}, 35);
        QVERIFY(!w.close());
        QVERIFY(w.errorText().contains(QStringLiteral("klasor.xlsx")));
        QVERIFY(QFileInfo(blocked).isDir());
        // No file with the .yaziliyor suffix may remain in the folder after the failed close.
        const QStringList left = QDir(dir.path()).entryList({QStringLiteral("*.yaziliyor")});
        QVERIFY2(left.isEmpty(), qPrintable(left.join(' ')));

        SheetWriter nowhere;
        // A missing parent folder makes open fail already, and that error names the file too.
        QVERIFY(!nowhere.open(dir.filePath(QStringLiteral("yok/liste.xlsx")), QStringLiteral("Liste")));
        QVERIFY(nowhere.errorText().contains(QStringLiteral("liste.xlsx")));
    }

    void saveName_data()
    {
        // Rows pair the chosen name with the expected name. A missing extension gets .xlsx, and
        // .xlsx in any case is kept. .xls gets .xlsx appended rather than replaced, and a dot in a
        // folder name is not taken for an extension.
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << "liste" << "liste.xlsx";
        QTest::newRow("lower") << "liste.xlsx" << "liste.xlsx";
        QTest::newRow("upper") << "liste.XLSX" << "liste.XLSX";
        QTest::newRow("old format") << "liste.xls" << "liste.xls.xlsx";
        QTest::newRow("dot in folder") << "/a.b/liste" << "/a.b/liste.xlsx";
    }
    void saveName()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QCOMPARE(xlsxSaveName(chosen), written);
    }

    void badFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // Plain text under a spreadsheet name and a zero-length file must both be refused with the
        // same reason.
        QTest::newRow("text") << "not.xlsx" << QByteArray("Adı;Soyadı\nAli;Veli\n") << "hesap tablosu değil";
        QTest::newRow("empty") << "empty.xls" << QByteArray() << "hesap tablosu değil";
        // Both compound-file rows share the same eight-byte header. The locked one adds a UTF-16
        // stream name after zero padding. Its length, 32, is given explicitly (16 characters × 2
        // bytes) because the embedded zero bytes would otherwise end the literal early.
        QTest::newRow("protected xlsx")
            << "locked.xlsx"
            << (QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(500, '\0')
                + QByteArray("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32))
            << "parola";
        QTest::newRow("broken xls") << "broken.xls" << (QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(600, 'x'))
                                    << "bozuk";
    }
    void badFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const QString path = dir.filePath(name);
        writeBytes(path, bytes);
        const ReadResult r = readSheet(path);
        // A refused file must carry the expected reason and an empty sheet, never a partly read
        // one.
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(reason), qPrintable(r.error));
        QCOMPARE(r.sheet.rowCount(), 0);
    }

    void badZips()
    {
        // a zip that is no workbook; a cut workbook; an encrypted Calc file
        const QString other = dir.filePath(QStringLiteral("other.xlsx"));
        // A valid zip holding only a text member.
        zipAll(other, {{"a.txt", "merhaba"}});
        QVERIFY(readSheet(other).error.contains(QStringLiteral("hesap tablosu değil")));

        const QByteArray whole = readBytes(made.value(QStringLiteral("xlsx")));
        const QString cut = dir.filePath(QStringLiteral("cut.xlsx"));
        // The first half of the converted xlsx, which loses the zip's central directory at the
        // end.
        writeBytes(cut, whole.left(whole.size() / 2));
        const ReadResult rc = readSheet(cut);
        QVERIFY(!rc.ok);
        QVERIFY2(rc.error.contains(QStringLiteral("bozuk")), qPrintable(rc.error));

        const QString locked = dir.filePath(QStringLiteral("locked.ods"));
        // A minimal ods whose manifest marks content.xml as encrypted and whose content is not
        // XML. The reader must give the password reason.
        zipAll(locked, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                        {"META-INF/manifest.xml", "<manifest:manifest><manifest:file-entry manifest:full-path=\"content.xml\">"
                                                  "<manifest:encryption-data/></manifest:file-entry></manifest:manifest>"},
                        {"content.xml", "\x01\x02garbled"}});
        QVERIFY(readSheet(locked).error.contains(QStringLiteral("parola")));

        // A path that does not exist gets its own message.
        QVERIFY(readSheet(dir.filePath(QStringLiteral("yok.xlsx"))).error.contains(QStringLiteral("açılamadı")));
    }

    // Damaged files never crash the readers. The input under test is written to a fixed
    // name first, so one that crashes stays behind to be kept in cases/.
    void fuzzedFilesNeverCrash()
    {
        // A fixed seed makes every run produce the same damaged inputs, so a failure can be
        // repeated.
        QRandomGenerator rnd(20261213);
        // DAVRIK_FUZZ_ROUNDS runs a longer hunt by hand.
        const int rounds = qEnvironmentVariableIsSet("DAVRIK_FUZZ_ROUNDS") ? qEnvironmentVariableIntValue("DAVRIK_FUZZ_ROUNDS") : 300;
        // The test needs at least one refused and one read input over all formats together.
        int refused = 0, read = 0;
        for (const QString fmt : {QStringLiteral("xlsx"), QStringLiteral("ods"), QStringLiteral("xls")}) {
            const QByteArray original = readBytes(made.value(fmt));
            // xls is not a zip, so it has no parts and only the whole file is damaged.
            const QList<Entry> parts = fmt == QLatin1String("xls") ? QList<Entry>() : unzipAll(made.value(fmt));
            // The name is fixed per process and format and lies outside the temporary folder, so
            // it is still there if the reader crashes.
            const QString probe = QStringLiteral("/tmp/davrik-fuzz-%1.%2").arg(QCoreApplication::applicationPid()).arg(fmt);
            for (int i = 0; i < rounds; ++i) {
                // For zip formats, odd rounds damage the whole file and even rounds one member;
                // with 300 rounds that is 150 of each per format.
                if (parts.isEmpty() || i % 2) {
                    writeBytes(probe, mutate(original, rnd));
                } else {
                    // The XML inside changed, the zip itself sound.
                    QList<Entry> changed = parts;
                    // Only one member of the copy is damaged; the others stay byte for byte.
                    Entry &e = changed[rnd.bounded(int(changed.size()))];
                    e.data = mutate(e.data, rnd);
                    zipAll(probe, changed);
                }
                const ReadResult r = readSheet(probe);
                (r.ok ? read : refused)++;
                // The only rule: a read that fails must say why.
                QVERIFY(r.ok || !r.error.isEmpty());
            }
            QFile::remove(probe);
        }
        QVERIFY(refused > 0);
        QVERIFY(read > 0);
    }

    // Inputs that once broke a reader.
    void keptCases()
    {
        // QT_TESTCASE_SOURCEDIR is the test's source folder, so the kept inputs are read from the
        // source tree.
        const QDir cases(QStringLiteral(QT_TESTCASE_SOURCEDIR "/exchange/cases"));
        for (const QFileInfo &fi : cases.entryInfoList(QDir::Files)) {
            const ReadResult r = readSheet(fi.absoluteFilePath());
            // Same rule as the fuzz test; the file name is the failure message.
            QVERIFY2(r.ok || !r.error.isEmpty(), qPrintable(fi.fileName()));
        }
    }
};

QTEST_MAIN(TestSheets)
#include "tst_sheets.moc"
