#include "writer/Rtf.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QtTest>
#include <cmath>

namespace {

// What the word processor keeps of a document, one line per paragraph: alignment,
// indents in points, bullet, then the runs of equal formatting. Neighbouring runs of one
// format are joined, since writers split them differently.
QString describe(const QTextDocument &doc)
{
    QStringList lines;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        const Qt::Alignment a = bf.alignment();
        // Alignment flags are tested as bits; an alignment with none of these three bits,
        // including the default, prints as L.
        const char *align = a & Qt::AlignHCenter ? "C" : a & Qt::AlignJustify ? "J" : a & Qt::AlignRight ? "R" : "L";
        double left = bf.leftMargin();
        double first = bf.textIndent();
        // A list paragraph's left indent is the list level times the document's indent width plus
        // its own margin, and its first-line indent is printed as 0.
        if (b.textList()) {
            left += doc.indentWidth() * b.textList()->format().indent();
            first = 0;
        }
        // Qt keeps these margins in pixels; 0.75 turns them into points, so margin-left:48px
        // prints as li36 and text-indent:24px as fi18. An empty paragraph prints only its head,
        // for example "L li0 fi0 ri0 |".
        QString line = QStringLiteral("%1 li%2 fi%3 ri%4%5 |")
                           .arg(QLatin1String(align))
                           .arg(std::lround(left * 0.75))
                           .arg(std::lround(first * 0.75))
                           .arg(std::lround(bf.rightMargin() * 0.75))
                           .arg(b.textList() ? QStringLiteral(" bullet") : QString());
        QString lastFormat, runText;
        // Appends the collected text with its format as " [text]{format}" and empties it; with no
        // text collected it adds nothing.
        auto flush = [&] {
            if (!runText.isEmpty())
                line += QStringLiteral(" [%1]%2").arg(runText, lastFormat);
            runText.clear();
        };
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QStringList fam = f.fontFamilies().toStringList();
            // A fragment without its own family or point size takes the document's default font,
            // so an inherited font and an explicit default describe alike. Black and brushless
            // foregrounds are both left out, so only a real colour such as #c00000 shows.
            QString fmt = QStringLiteral("{%1 %2%3%4%5%6}")
                              .arg(fam.isEmpty() ? doc.defaultFont().family() : fam.first())
                              .arg(f.fontPointSize() > 0 ? f.fontPointSize() : doc.defaultFont().pointSizeF())
                              .arg(f.fontWeight() >= QFont::Bold ? " b" : "")
                              .arg(f.fontItalic() ? " i" : "")
                              .arg(f.fontUnderline() ? " u" : "")
                              .arg(f.foreground().style() != Qt::NoBrush && f.foreground().color() != Qt::black
                                       ? " " + f.foreground().color().name()
                                       : QString());
            // Consecutive fragments with the same format string collect into one run; only a
            // change of format closes the previous run.
            if (fmt != lastFormat)
                flush();
            lastFormat = fmt;
            runText += it.fragment().text();
        }
        // Closes the paragraph's last run.
        flush();
        lines << line;
    }
    return lines.join(u'\n');
}

// The document is a child of parent and goes with it. The default font is set before the HTML so
// that text without a font of its own resolves to DejaVu Sans 11.
QTextDocument *fromHtml(const QString &html, QObject *parent)
{
    auto *doc = new QTextDocument(parent);
    doc->setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 11));
    doc->setHtml(html);
    return doc;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file gives empty data, which the callers check or feed on as empty
    // input.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    // QVERIFY in this helper records a failure and returns from the helper only; the calling case
    // keeps running.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// LibreOffice headless with a profile of its own, so it never meets a running office.
class Office {
public:
    // The profile folder is "profile" inside the given folder and is passed to soffice as
    // -env:UserInstallation.
    explicit Office(const QString &folder) : m_profile(QDir(folder).filePath(QStringLiteral("profile"))) {}
    static bool available() { return !QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty(); }
    // Converts file into the given format ("rtf", "txt:Text (encoded):UTF8") inside outDir.
    QString convert(const QString &file, const QString &format, const QString &outDir)
    {
        QDir().mkpath(outDir);
        QProcess p;
        p.start(QStringLiteral("soffice"),
                {QStringLiteral("-env:UserInstallation=file://") + m_profile, QStringLiteral("--headless"),
                 QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"), outDir, file});
        // Waits at most 120000 ms; past that the process is killed and reaped, and an empty path
        // is returned.
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            return {};
        }
        // The result is named from the input's base name and the part of the format before the
        // first colon: bildirim.rtf with "txt:Text (encoded):UTF8" gives bildirim.txt. The path is
        // returned whether or not soffice wrote it.
        const QString ext = format.section(u':', 0, 0);
        return QDir(outDir).filePath(QFileInfo(file).completeBaseName() + u'.' + ext);
    }

private:
    QString m_profile;
};

// Six upper and lower case pairs. roundTrip puts them in place of %1, and the byte and written
// rows expect exactly this text.
const QString kTurkish = QStringLiteral("ÇçĞğİıÖöŞşÜü");
}

// The one temporary folder lives as long as the test object and holds the LibreOffice files and
// the fuzz loop's last input.
class TestRtf : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;

private slots:
    void roundTrip_data();
    void roundTrip();
    void turkishLetters_data();
    void turkishLetters();
    void writtenBytesAreAscii();
    void oddInput_data();
    void oddInput();
    void plainTextOpensAsText_data();
    void plainTextOpensAsText();
    void libreOfficeReadsOurFile();
    void libreOfficeLetterFixture();
    void corpusNeverCrashes();
    void mutatedFilesNeverCrashOrHang();
};

// Each feature alone and together, written and read back.
void TestRtf::roundTrip_data()
{
    QTest::addColumn<QString>("html");
    QTest::newRow("plain paragraphs") << "<p>Birinci satır</p><p>İkinci satır</p>";
    QTest::newRow("empty paragraph between") << "<p>üst</p><p></p><p>alt</p>";
    QTest::newRow("bold italic underline") << "<p>a <b>kalın</b> <i>eğik</i> <u>altı çizili</u> <b><i><u>hepsi</u></i></b></p>";
    QTest::newRow("font name and size")
        << "<p><span style=\"font-family:'DejaVu Serif'; font-size:18pt\">Başlık</span> "
           "<span style=\"font-size:8pt\">küçük</span></p>";
    QTest::newRow("colour") << "<p><span style=\"color:#c00000\">kırmızı</span> ve <span style=\"color:#0000ff\">mavi</span></p>";
    QTest::newRow("alignment")
        << "<p align=\"left\">sol</p><p align=\"center\">orta</p><p align=\"right\">sağ</p><p align=\"justify\">iki yana</p>";
    QTest::newRow("indents")
        << "<p style=\"margin-left:48px; text-indent:24px; margin-right:36px\">girintili paragraf</p>"
           "<p style=\"margin-left:96px; text-indent:-32px\">asılı girinti</p>";
    QTest::newRow("bullets") << "<p>Liste:</p><ul><li>bir</li><li>iki</li></ul><p>son</p><ul><li>yeni liste</li></ul>";
    QTest::newRow("tabs and line break") << "<p style=\"white-space:pre-wrap\">Ad\tSoyad\tSınıf</p><p>bir<br/>iki</p>";
    // Its %1 is replaced with the Turkish letters in roundTrip; the backslash and braces must come
    // back as text.
    QTest::newRow("characters RTF escapes") << "<p>a\\b {c} %1 € “tırnak” – —</p>";
    // Characters cp1254 has no byte for, including one beyond the basic plane, must still survive
    // the round trip.
    QTest::newRow("outside cp1254") << "<p>Ω Ж 漢 😀</p>";
}

void TestRtf::roundTrip()
{
    QFETCH(QString, html);
    QTextDocument *before = fromHtml(html.contains("%1") ? html.arg(kTurkish) : html, this);
    QTextDocument after;
    // The read document gets the same default font, or inherited fonts would describe differently.
    after.setDefaultFont(before->defaultFont());
    // read returns true only when it takes the bytes as RTF; the plain-text cases show it
    // returning false.
    QVERIFY(rtf::read(rtf::write(*before), after));
    QCOMPARE(describe(after), describe(*before));
}

// Both ways a file carries a Turkish letter: the code page's byte and \uN.
void TestRtf::turkishLetters_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");
    QTest::newRow("ansicpg1254 bytes") << QByteArray("{\\rtf1\\ansi\\ansicpg1254 \\'c7\\'e7\\'d0\\'f0\\'dd\\'fd\\'d6\\'f6\\'de\\'fe\\'dc\\'fc}")
                                       << kTurkish;
    QTest::newRow("turkish font charset") << QByteArray("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fnil\\fcharset162 Arial;}}\\f0 \\'fe\\'f0\\'fd}")
                                          << QStringLiteral("şğı");
    QTest::newRow("ansicpg1252 bytes") << QByteArray("{\\rtf1\\ansi\\ansicpg1252 \\'fe\\'f0\\'e9}") << QStringLiteral("þðé");
    QTest::newRow("unicode with byte fallback") << QByteArray("{\\rtf1\\ansi\\uc1 \\u351\\'fe\\u287\\'f0\\u305\\'fd}") << QStringLiteral("şğı");
    QTest::newRow("unicode with ? fallback") << QByteArray("{\\rtf1\\ansi \\u304?stanbul}") << QStringLiteral("İstanbul");
    QTest::newRow("uc2 skips two") << QByteArray("{\\rtf1\\ansi\\uc2 \\u214\\'d6x y}") << QStringLiteral("Ö y");
    QTest::newRow("uc0 skips none") << QByteArray("{\\rtf1\\ansi\\uc0 \\u220 \\'dc}") << QStringLiteral("ÜÜ");
    // A negative N stands for N + 65536: -3913 gives 61623.
    QTest::newRow("negative number") << QByteArray("{\\rtf1\\ansi \\u-3913?}") << QString(QChar(char16_t(65536 - 3913)));
    // -10179 and -8704 plus 65536 are 55357 and 56832, a high and a low surrogate that join into
    // one character.
    QTest::newRow("surrogate pair") << QByteArray("{\\rtf1\\ansi \\u-10179?\\u-8704?}") << QStringLiteral("😀");
    // The group closes before three characters have been skipped, so a and b after it are kept.
    QTest::newRow("skip count ends at group") << QByteArray("{\\rtf1\\ansi\\uc3 {\\u351}ab}") << QStringLiteral("şab");
    // Our own output read back must give the same Turkish text.
    QTest::newRow("written by us") << rtf::write(QTextDocument(kTurkish)) << kTurkish;
}

void TestRtf::turkishLetters()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    QTextDocument doc;
    QVERIFY(rtf::read(file, doc));
    QCOMPARE(doc.toPlainText(), text);
}

// A reader that knows only the code page gets the Turkish letter from the fallback byte.
void TestRtf::writtenBytesAreAscii()
{
    const QByteArray file = rtf::write(QTextDocument(QStringLiteral("Işık ğ")));
    for (char c : file)
        QVERIFY2(uchar(c) < 0x80, file.constData());
    QVERIFY(file.contains("\\ansicpg1254"));
    QVERIFY(file.contains("I\\u351\\'fe\\u305\\'fdk \\u287\\'f0"));
}

void TestRtf::oddInput_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");
    // Unknown words vanish, a \* group is dropped with its text, and an unknown group without \*
    // keeps its text c.
    QTest::newRow("unknown words and groups") << QByteArray("{\\rtf1\\foo12 a{\\*\\bar gizli}b{\\zork c}\\qux d}") << QStringLiteral("abcd");
    QTest::newRow("skipped destinations")
        << QByteArray("{\\rtf1{\\info{\\title Başlık}}{\\stylesheet{\\s0 Normal;}}{\\header üst}{\\*\\generator X;}metin}")
        << QStringLiteral("metin");
    // Only the field's shown result is kept, not its instruction.
    QTest::newRow("field result kept") << QByteArray("{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt ba\\'f0}}}")
                                       << QStringLiteral("bağ");
    QTest::newRow("picture skipped") << QByteArray("{\\rtf1 a{\\pict\\pngblip 89504e47}b}") << QStringLiteral("ab");
    // \bin4 takes the four bytes "}}}}" after its space as data, so they close no groups; the next
    // brace closes the group and b follows.
    QTest::newRow("binary skipped") << QByteArray("{\\rtf1 a{\\*\\x\\bin4 }}}}}b}") << QStringLiteral("ab");
    QTest::newRow("truncated in a group") << QByteArray("{\\rtf1 ilk\\par {\\b kal") << QStringLiteral("ilk\nkal");
    QTest::newRow("truncated in an escape") << QByteArray("{\\rtf1 a\\'f") << QStringLiteral("a");
    QTest::newRow("truncated after backslash") << QByteArray("{\\rtf1 a\\") << QStringLiteral("a");
    QTest::newRow("stray closing braces") << QByteArray("{\\rtf1 a}}}b") << QStringLiteral("ab");
    // Numbers far beyond int range must neither fail the read nor change the text.
    QTest::newRow("huge numbers") << QByteArray("{\\rtf1\\fs99999999999999\\li-99999999999\\fi99999999999\\cf99999999 x\\u99999999999?}")
                                  << QStringLiteral("x");
    QTest::newRow("bin beyond the end") << QByteArray("{\\rtf1 a\\bin999999999 bbb}") << QStringLiteral("a");
    // 200000 nested groups around x; only " y" after them is expected in the text.
    QTest::newRow("deep nesting")
        << QByteArray("{\\rtf1 ") + QByteArray(200000, '{') + "x" + QByteArray(200000, '}') + " y}" << QStringLiteral(" y");
    QTest::newRow("special characters") << QByteArray("{\\rtf1 a\\~b\\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet\\-c}")
                                        << QStringLiteral("a\u00a0b—–‘’“”•c");
    // \cell becomes a tab and \row a paragraph end.
    QTest::newRow("table cells and rows") << QByteArray("{\\rtf1\\trowd\\cellx100\\cellx200 Ad\\cell Soyad\\cell\\row son}")
                                          << QStringLiteral("Ad\tSoyad\t\nson");
}

void TestRtf::oddInput()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    QTextDocument doc;
    QVERIFY(rtf::read(file, doc));
    // The raw text: toPlainText would turn the no-break space into a blank.
    QCOMPARE(doc.toRawText().replace(QChar::ParagraphSeparator, u'\n'), text);
}

void TestRtf::plainTextOpensAsText_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");
    // Text without an RTF header, even with braces and backslashes inside, must come back
    // unchanged as plain text.
    QTest::newRow("utf-8") << QStringLiteral("Sayın veli,\nkitabı getiriniz {\\b değil}").toUtf8()
                           << QStringLiteral("Sayın veli,\nkitabı getiriniz {\\b değil}");
    // The UTF-8 byte order mark is not part of the text.
    QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF") + QStringLiteral("Öğrenci").toUtf8() << QStringLiteral("Öğrenci");
    // Bytes that are not valid UTF-8 are read as windows-1254.
    QTest::newRow("windows-1254") << QByteArray("\xDE\xFE\xF0\xFD") << QStringLiteral("Şşğı");
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestRtf::plainTextOpensAsText()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    QTextDocument doc;
    // read refuses each of these; load then opens the bytes as plain text.
    QVERIFY(!rtf::read(file, doc));
    rtf::load(file, doc);
    QCOMPARE(doc.toPlainText(), text);
}

// LibreOffice Writer opens our file with the same text and formatting: it saves it again
// as RTF and as text; our reader finds the same document in its RTF.
void TestRtf::libreOfficeReadsOurFile()
{
    // Skipped, not failed, when soffice is not on the PATH.
    if (!Office::available())
        QSKIP("LibreOffice is not installed (scripts/install-deps installs it)");
    QTextDocument *doc = fromHtml(QStringLiteral(
        "<p align=\"center\"><span style=\"font-size:16pt\"><b>GECİKME BİLDİRİMİ</b></span></p>"
        "<p>Sayın <i>Ayşe Yılmaz</i>,</p>"
        "<p style=\"margin-left:48px; text-indent:24px\">Aşağıdaki kitapların iade süresi geçmiştir:</p>"
        "<ul><li>Çalıkuşu</li><li>Şeker Portakalı</li></ul>"
        "<p align=\"right\"><u>Kütüphane</u> <span style=\"color:#c00000\">Öğretmeni</span></p>"
        "<p style=\"white-space:pre-wrap\">Tarih:\t12.12.2026</p>"), this);
    const QString dir = tmp.filePath(QStringLiteral("lo-ours"));
    QDir().mkpath(dir);
    const QString ours = QDir(dir).filePath(QStringLiteral("bildirim.rtf"));
    writeFile(ours, rtf::write(*doc));

    Office office(tmp.path());
    const QString txt = office.convert(ours, QStringLiteral("txt:Text (encoded):UTF8"), dir + QStringLiteral("/txt"));
    QString text = QString::fromUtf8(readFile(txt));
    // The UTF-8 text export may begin with a byte order mark; it is removed before the checks.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QVERIFY2(text.contains(QStringLiteral("GECİKME BİLDİRİMİ")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Sayın Ayşe Yılmaz,")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Şeker Portakalı")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Tarih:\t12.12.2026")), qPrintable(text));

    // LibreOffice's own RTF of our file must describe like the document we started from.
    const QString back = office.convert(ours, QStringLiteral("rtf"), dir + QStringLiteral("/rtf"));
    QTextDocument reread;
    reread.setDefaultFont(doc->defaultFont());
    QVERIFY(rtf::read(readFile(back), reread));
    QCOMPARE(describe(reread), describe(*doc));
}

// A letter LibreOffice Writer saved as RTF (bold centred heading, Turkish letters, a bulleted
// list, an indent, a colour), checked in. Made from letter-libreoffice.html with
// soffice --headless --infilter="HTML (StarWriter)" --convert-to rtf.
void TestRtf::libreOfficeLetterFixture()
{
    // QFINDTESTDATA finds the fixture next to the test sources; empty data means it was not found.
    const QByteArray file = readFile(QFINDTESTDATA("writer/fixtures/letter-libreoffice.rtf"));
    QVERIFY(!file.isEmpty());
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 11));
    QVERIFY(rtf::read(file, doc));
    const QString expected = QString::fromUtf8(readFile(QFINDTESTDATA("writer/fixtures/letter-libreoffice.txt")));
    // The .txt file holds the describe() output expected for the fixture; trimming drops its
    // closing newline.
    QCOMPARE(describe(doc), expected.trimmed());
}

// Every input kept from the fuzz loop below (and by hand) reads without a crash.
void TestRtf::corpusNeverCrashes()
{
    const QDir dir(QFINDTESTDATA("writer/rtf-corpus"));
    const QStringList files = dir.entryList({QStringLiteral("*.rtf")}, QDir::Files);
    QVERIFY(!files.isEmpty());
    for (const QString &name : files) {
        QTextDocument doc;
        // Results are not compared: reading and writing each file without a crash is the whole
        // check.
        rtf::load(readFile(dir.filePath(name)), doc);
        rtf::write(doc);
    }
}

// Mutations of good files: bytes changed, control characters and braces inserted, cut at
// random places, pieces repeated. The reader returns, and what it built writes out again.
void TestRtf::mutatedFilesNeverCrashOrHang()
{
    QList<QByteArray> seeds;
    const QDir dir(QFINDTESTDATA("writer/rtf-corpus"));
    for (const QString &name : dir.entryList({QStringLiteral("*.rtf")}, QDir::Files))
        seeds << readFile(dir.filePath(name));
    seeds << readFile(QFINDTESTDATA("writer/fixtures/letter-libreoffice.rtf"));
    QTextDocument *rich = fromHtml(QStringLiteral("<p align=center><b>Başlık</b></p><ul><li>ş</li></ul>"
                                                  "<p style=\"margin-left:30px;color:#ff0000\">Ğ\tı</p>"),
                                   this);
    seeds << rtf::write(*rich);

    static const char *const pieces[] = {"{", "}", "\\", "\\'", "\\u", "\\u-", "\\bin", "\\*", "\\par", "\\pard",
                                         "{\\*\\pn\\pnlvlblt", "\\ls1", "{\\fonttbl", "{\\colortbl", ";", "\\uc9",
                                         "\\f", "\\cf", "\\fs", "\\li-", "\\fi-", "\\'ff", "\\\n", "\\pntext"};
    // A fixed seed makes every run produce the same 4000 inputs, so a failure repeats.
    QRandomGenerator rng(20261212);
    const QString keep = tmp.filePath(QStringLiteral("last-input.rtf"));
    for (int round = 0; round < 4000; ++round) {
        QByteArray data = seeds[rng.bounded(qsizetype(seeds.size()))];
        const int edits = 1 + rng.bounded(8);
        // Edits stop once the data is empty, since each edit draws a position below data.size().
        for (int e = 0; e < edits && !data.isEmpty(); ++e) {
            const qsizetype at = rng.bounded(data.size());
            switch (rng.bounded(5)) {
            case 0: data[at] = char(rng.bounded(256)); break;
            case 1: data.insert(at, pieces[rng.bounded(int(std::size(pieces)))]); break;
            case 2: data.truncate(at); break;
            // Repeats up to 199 bytes from the edit position, in place; 0 repeats nothing.
            case 3: data.insert(at, data.mid(at, rng.bounded(200))); break;
            // Removes up to 49 bytes from the edit position.
            case 4: data.remove(at, rng.bounded(50)); break;
            }
        }
        // The input under test is on disk, so a crash leaves it for the corpus.
        writeFile(keep, data);
        QTextDocument doc;
        rtf::load(data, doc);
        QTextDocument again;
        // Whatever load built must write out as RTF that read accepts and that holds the same
        // plain text.
        QVERIFY(rtf::read(rtf::write(doc), again));
        QCOMPARE(again.toPlainText(), doc.toPlainText());
    }
}

QTEST_MAIN(TestRtf)
#include "tst_rtf.moc"
