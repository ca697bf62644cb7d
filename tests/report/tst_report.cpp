/*
 * Runs the report engine's tests over templates built in code: labels, cards, a list and a grouped
 * list, each made fresh on every call so a test can compare against a rebuilt copy. Templates go
 * through saveTemplate/readTemplate and writeTemplate/parseTemplate. A Report lays them out over
 * named sources (TableSource, DatasetSource, CountingSource), and the pages are checked by object
 * counts, positions and expanded texts. Pages are also painted onto images to measure where ink
 * lands, and exported to PDF that pdftools reads back. One TestDb lives from initTestCase to
 * cleanupTestCase; datasetSource and pdf reset it before adding their books.
 */
#include "TestDb.h"
#include "common/Barcode.h"
#include "report/Layout.h"
#include "report/Render.h"
#include "report/Template.h"
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include "CountingSource.h"
#include "PdfTools.h"
#include <QtTest>

using namespace report;
using Row = QHash<QString, QVariant>;

// The report engine without windows: the template file format, the layout over named
// data sources, and real output (PDF text and barcodes read back by the poppler and zbar
// tools).
class TestReport : public QObject {
    Q_OBJECT
    TestDb *db = nullptr;
    // Holds every file the tests write (templates, pictures, PDFs); decode also hands its path to
    // pdftools as a working directory.
    QTemporaryDir tmp;

    // Builds a text object whose box is in millimetres within its band; every other field keeps
    // the Object default, so equality checks only see what a test sets.
    static Object text(double x, double y, double w, double h, const QString &t)
    {
        Object o;
        o.kind = ObjectKind::Text;
        o.x = x; o.y = y; o.w = w; o.h = h;
        o.text = t;
        return o;
    }
    static Object barcode(double x, double y, double w, double h, BarcodeType type, const QString &t)
    {
        // Starts from a text object so the box and the field expression are set the same way; only
        // the kind and the symbology change.
        Object o = text(x, y, w, h, t);
        o.kind = ObjectKind::Barcode;
        o.barcode = type;
        return o;
    }

    // A4 sheet of 3 × 8 labels of 70 × 37 mm.
    static Template labels(const QString &dataset = QStringLiteral("frxQRapor"))
    {
        // Zero side margins let three 70 mm columns fill the 210 mm width. Top and bottom margins
        // of 0.5 mm leave 296 mm, exactly eight rows of 37 mm. That makes 24 cells a sheet, which
        // counts_data relies on: 24 labels fill one page and 25 spill one onto a second.
        Template t;
        t.left = t.right = 0;
        t.top = t.bottom = 0.5;
        t.hasMaster = true;
        t.master.dataset = dataset;
        t.master.columns = 3;
        t.master.height = 37;
        // The expressions name the dataset passed in, so the same template serves frxQRapor in the
        // layout tests and frxQKitapp over the database.
        t.master.objects = {text(3, 2, 64, 5, '[' + dataset + ".\"KITAPADI\"]"),
                            barcode(5, 9, 60, 25, BarcodeType::Ean13, '[' + dataset + ".\"BARKODNO\"]")};
        t.valid = true;
        return t;
    }
    // Two columns of framed cards, 5 rows of 57 mm on the page.
    static Template cards()
    {
        // 5 mm side margins leave 200 mm. Two columns with a 4 mm gap are (200 - 4) / 2 = 98 mm
        // wide. The 6 mm top and bottom margins leave 285 mm, five rows of 57 mm, so 10 cards fit
        // a page.
        Template t;
        t.left = t.right = 5;
        t.top = t.bottom = 6;
        t.hasMaster = true;
        t.master.dataset = QStringLiteral("frxKimlik");
        t.master.columns = 2;
        t.master.columnGap = 4;
        t.master.height = 57;
        Object frame;
        frame.kind = ObjectKind::Frame;
        frame.w = 96; frame.h = 55;
        // The photo box is a copy of the frame, so it stays a Frame object; only its box, dotted
        // line and corner radius differ.
        Object photo = frame;
        photo.x = 70; photo.y = 10; photo.w = 22; photo.h = 28;
        photo.dotted = true;
        photo.radius = 3;
        // Five objects per card in this order; placement counts on it, since the second card's
        // frame is then objects[5].
        t.master.objects = {frame, photo, text(3, 3, 60, 5, QStringLiteral("[frxAyarlar.\"KUTUPHANEAD\"]")),
                            text(3, 12, 60, 5, QStringLiteral("[frxKimlik.\"AD\"] [frxKimlik.\"SOYAD\"]")),
                            barcode(3, 30, 62, 20, BarcodeType::Code39, QStringLiteral("[frxKimlik.\"BARKODNO\"]"))};
        t.valid = true;
        return t;
    }
    // A list: header 20 mm, rows of 6 mm, footer 10 mm with the page number.
    static Template list()
    {
        // Margins and page size keep their defaults. The footer lands 10 mm above the bottom edge
        // (placement checks this), and 41 rows of 6 mm fit between header and footer, so 100 rows
        // make pages of 41, 41 and 18.
        Template t;
        t.hasMaster = true;
        t.master.dataset = QStringLiteral("frxQKitapp");
        t.master.height = 6;
        t.master.objects = {text(0, 0, 190, 6, QStringLiteral("[frxQKitapp.\"KITAPADI\"]"))};
        t.pageHeader.height = 20;
        t.pageHeader.objects = {text(0, 0, 190, 8, QStringLiteral("Kitap Listesi"))};
        t.pageFooter.height = 10;
        // [Page] and [TotalPages] are filled in per page, e.g. "Sayfa 3 / 3" on the last of three.
        t.pageFooter.objects = {text(0, 2, 190, 6, QStringLiteral("Sayfa [Page] / [TotalPages]"))};
        t.valid = true;
        return t;
    }
    // A short page (80 mm of room): header and footer of 10 mm, a group header of 10 mm on
    // field G and rows of 10 mm, so a group header and five rows fill a page.
    static Template grouped(const QString &field, bool newPage)
    {
        Template t;
        t.pageHeight = 100;
        t.hasMaster = true;
        t.master.dataset = QStringLiteral("frx");
        t.master.height = 10;
        t.master.objects = {text(0, 0, 50, 10, QStringLiteral("[frx.\"N\"]"))};
        t.hasGroup = true;
        // The field comes from the caller, so groups_data can pass an empty or unknown field and
        // still expect a single group.
        t.group.field = field;
        t.group.newPage = newPage;
        t.group.height = 10;
        // The angle brackets mark where each group header lands in the page strings of
        // groups_data, e.g. "<B>".
        t.group.objects = {text(0, 0, 50, 10, QStringLiteral("<[frx.\"G\"]>"))};
        t.pageHeader.height = 10;
        t.pageHeader.objects = {text(0, 0, 50, 10, QStringLiteral("Liste"))};
        t.pageFooter.height = 10;
        // Reads G from the page's first row, so a page that starts inside group C ends in "alt C".
        t.pageFooter.objects = {text(0, 0, 50, 10, QStringLiteral("alt [frx.\"G\"]"))};
        t.valid = true;
        return t;
    }
    // "A2,B1" → rows 1, 2 of group A and row 3 of group B.
    static std::shared_ptr<TableSource> groupRows(const QString &groups)
    {
        auto s = std::make_shared<TableSource>();
        int n = 0;
        // Each part is a group letter followed by a row count. N counts on across groups, so
        // "A2,B1,C7" gives rows 1–10. An empty string gives no rows, because empty parts are
        // skipped.
        for (const QString &g : groups.split(u',', Qt::SkipEmptyParts))
            for (int i = 0; i < g.mid(1).toInt(); ++i)
                s->append({{QStringLiteral("G"), g.left(1)}, {QStringLiteral("N"), ++n}});
        return s;
    }
    static std::shared_ptr<TableSource> rows(int n, const QString &field = QStringLiteral("KITAPADI"))
    {
        auto s = std::make_shared<TableSource>();
        // Values run "Satır 1" to "Satır n". The field name varies so the same rows can feed the
        // cards' AD expression.
        for (int i = 0; i < n; ++i)
            s->append({{field, QStringLiteral("Satır %1").arg(i + 1)}});
        return s;
    }
    static int count(const PreparedPage &page, ObjectKind kind)
    {
        return int(std::count_if(page.objects.begin(), page.objects.end(),
                                 [&](const PreparedObject &o) { return o.style.kind == kind; }));
    }
    // Returns what pdftools reads from the barcodes in the PDF; the tests compare it as sorted
    // "TYPE:number" strings.
    QStringList decode(const QString &pdf) { return pdftools::decode(pdf, tmp.path()); }

    // The page painted on an image at the given resolution; the box of its dark pixels.
    static QRect inkOf(const Report &r, int dpi)
    {
        const PreparedPage &page = r.page(0);
        // Only page 0 is painted. Millimetres become pixels at dpi, so a 60 mm page at 254 dpi is
        // 600 pixels wide.
        QImage img(qRound(page.width / 25.4 * dpi), qRound(page.height / 25.4 * dpi), QImage::Format_RGB32);
        // The image carries its resolution as dots per metre (dpi / 0.0254). At 254 dpi that is 10
        // 000 a metre, 10 a millimetre.
        img.setDotsPerMeterX(qRound(dpi / 0.0254));
        img.setDotsPerMeterY(qRound(dpi / 0.0254));
        img.fill(Qt::white);
        QPainter p(&img);
        paintPage(p, page);
        p.end();
        // The minimums start past the image and the maximums at -1. If no pixel is dark, maxX
        // stays -1 and a null QRect comes back, which is invalid; picture() relies on that for a
        // missing file.
        int minX = img.width(), minY = img.height(), maxX = -1, maxY = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 128) {
                    minX = std::min(minX, x); maxX = std::max(maxX, x);
                    minY = std::min(minY, y); maxY = std::max(maxY, y);
                }
        return maxX < 0 ? QRect() : QRect(QPoint(minX, minY), QPoint(maxX, maxY));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(tmp.isValid());
        // The database is made once and shared by all slots; tests that use it call reset() first.
        db = new TestDb;
    }
    void cleanupTestCase() { delete db; }

    // Written and read back, a template is the same template and lays out the same pages.
    void roundTrip()
    {
        // Every field set here differs from its default: landscape, a bold centred header in a
        // named font, a dotted line, a picture, and a footer text with XML special characters and
        // Turkish capitals. That way the equality after reading back covers each field's writing
        // and reading.
        Template t = cards();
        t.landscape = true;
        t.pageHeader = list().pageHeader;
        t.pageHeader.objects[0].bold = true;
        t.pageHeader.objects[0].align = Align::Center;
        t.pageHeader.objects[0].font = QStringLiteral("DejaVu Serif");
        Object line;
        line.kind = ObjectKind::Line;
        line.w = 100;
        line.dotted = true;
        Object picture;
        picture.kind = ObjectKind::Picture;
        picture.source = QStringLiteral(":/images/logo.png");
        picture.w = picture.h = 12;
        t.pageFooter.height = 15;
        t.pageFooter.objects = {line, picture, text(0, 5, 50, 5, QStringLiteral("Müdür: <İŞÇĞÜÖ> & \"x\""))};
        // The last master object is the cards' barcode.
        t.master.objects.last().digits = false;

        const QString path = tmp.filePath(QStringLiteral("round.fr3"));
        QString error;
        QVERIFY(saveTemplate(t, path, &error));
        const Template back = readTemplate(path, &error);
        QVERIFY2(back.valid, qPrintable(error));
        QVERIFY(back == t);

        // AD and KUTUPHANEAD are the fields the card expressions read. Seven cards fit on one
        // page.
        Sources s{{QStringLiteral("frxKimlik"), rows(7, QStringLiteral("AD"))},
                  {QStringLiteral("frxAyarlar"), rows(1, QStringLiteral("KUTUPHANEAD"))}};
        // Both templates are laid out over the same sources, and the pages are then compared
        // object by object.
        const Report a(t, s), b(back, s);
        QCOMPARE(a.pageCount(), b.pageCount());
        for (int i = 0; i < a.pageCount(); ++i) {
            QCOMPARE(a.page(i).objects.size(), b.page(i).objects.size());
            for (int k = 0; k < a.page(i).objects.size(); ++k) {
                QCOMPARE(a.page(i).objects[k].rect, b.page(i).objects[k].rect);
                QCOMPARE(a.page(i).objects[k].text, b.page(i).objects[k].text);
            }
        }
    }

    // A broken file is the empty report with a reason, never a crash.
    void brokenTemplate_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QByteArray page = "<page width=\"210\" height=\"297\"/>";
        QTest::newRow("empty") << QByteArray();
        // The explicit length of 12 keeps the NUL bytes: 4 control bytes, 7 letters and a final
        // NUL. Built from the bare C string, the array would stop at the first byte.
        QTest::newRow("garbage") << QByteArray("\x00\xff\xfe\x13garbage\x00", 12);
        QTest::newRow("another format") << QByteArray("<?xml version=\"1.0\"?><document version=\"4\"/>");
        QTest::newRow("no page") << QByteArray("<report><masterData height=\"5\"/></report>");
        QTest::newRow("unclosed") << "<report>" + page + "<masterData height=\"5\"><text>";
        QTest::newRow("not a number") << "<report>" + page + "<masterData height=\"abc\"/></report>";
        QTest::newRow("zero band") << "<report>" + page + "<masterData height=\"0\"/></report>";
        QTest::newRow("no columns") << "<report>" + page + "<masterData height=\"5\" columns=\"0\"/></report>";
        QTest::newRow("huge page") << QByteArray("<report><page width=\"1e308\" height=\"297\"/></report>");
        QTest::newRow("nan") << "<report>" + page + "<pageHeader height=\"nan\"/></report>";
        // Left plus right margin is 60 mm on a 50 mm page.
        QTest::newRow("margins") << QByteArray("<report><page width=\"50\" height=\"50\" left=\"30\" right=\"30\"/></report>");
        QTest::newRow("unknown object") << "<report>" + page + "<pageHeader height=\"5\"><chart/></pageHeader></report>";
        QTest::newRow("unknown align") << "<report>" + page + "<pageHeader height=\"5\"><text align=\"middle\"/></pageHeader></report>";
        QTest::newRow("element in text") << "<report>" + page + "<pageHeader height=\"5\"><text>a<b/></text></pageHeader></report>";
        QTest::newRow("two roots") << "<report>" + page + "</report><report/>";
        QTest::newRow("group without data band") << "<report>" + page + "<groupHeader field=\"UYEID\" height=\"5\"/></report>";
        QTest::newRow("zero group band") << "<report>" + page + "<groupHeader field=\"UYEID\" height=\"0\"/><masterData height=\"5\"/></report>";
        QTest::newRow("group new page") << "<report>" + page + "<groupHeader newPage=\"ja\" height=\"5\"/><masterData height=\"5\"/></report>";
    }
    void brokenTemplate()
    {
        QFETCH(QByteArray, file);
        const QString path = tmp.filePath(QStringLiteral("broken.fr3"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(file);
        f.close();
        QString error;
        const Template t = readTemplate(path, &error);
        QVERIFY(!t.valid);
        // The message starts with a fixed prefix followed by the file's path, whatever the
        // failure.
        QVERIFY(error.startsWith(QStringLiteral("Rapor şablonu okunamadı: ") + path));
        // The rejected template gives no pages even with no sources.
        QCOMPARE(Report(t, {}).pageCount(), 0);
    }

    // Every cut of a good file: the reader refuses it or reads the whole template.
    void truncatedTemplate()
    {
        const QByteArray whole = writeTemplate(cards());
        // Every prefix is tried, from 0 bytes to one short of the whole file.
        for (int n = 0; n < whole.size(); ++n) {
            QString error;
            const Template t = parseTemplate(whole.left(n), &error);
            // Any prefix the parser accepts must be the complete template, not a partial one.
            if (t.valid)
                QVERIFY2(t == cards(), qPrintable(QString::number(n)));
            else
                QVERIFY(!error.isEmpty());
        }
        QString error;
        // A file that does not exist is refused too, and the message names it.
        QVERIFY(!readTemplate(tmp.filePath(QStringLiteral("none.fr3")), &error).valid);
        QVERIFY(error.contains(QStringLiteral("none.fr3")));
    }

    // Pages and bands from the layout: labels, cards, a list.
    void counts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<int>("start");
        QTest::addColumn<QList<int>>("perPage");
        // start is the 1-based cell where the first label goes. With 24 labels from cell 5, cells
        // 5–24 take 20 and the next sheet takes 4. Start 99 behaves like 24, and start 0 like 1.
        QTest::newRow("one barcode") << "labels" << 1 << 1 << QList<int>{1};
        QTest::newRow("category of 0") << "labels" << 0 << 1 << QList<int>{0};
        QTest::newRow("category of 1") << "labels" << 1 << 1 << QList<int>{1};
        QTest::newRow("category of 24") << "labels" << 24 << 1 << QList<int>{24};
        QTest::newRow("category of 25") << "labels" << 25 << 1 << QList<int>{24, 1};
        QTest::newRow("start 5, 24 labels") << "labels" << 24 << 5 << QList<int>{20, 4};
        QTest::newRow("start 24, 2 labels") << "labels" << 2 << 24 << QList<int>{1, 1};
        QTest::newRow("start beyond the sheet") << "labels" << 2 << 99 << QList<int>{1, 1};
        QTest::newRow("start 0") << "labels" << 2 << 0 << QList<int>{2};
        QTest::newRow("50 cards") << "cards" << 50 << 1 << QList<int>{10, 10, 10, 10, 10};
        QTest::newRow("11 cards") << "cards" << 11 << 1 << QList<int>{10, 1};
        QTest::newRow("list of 100") << "list" << 100 << 1 << QList<int>{41, 41, 18};
        // No rows still gives one page, carrying just the header and footer.
        QTest::newRow("empty list") << "list" << 0 << 1 << QList<int>{0};
    }
    void counts()
    {
        QFETCH(QString, kind);
        QFETCH(int, rowCount);
        QFETCH(int, start);
        QFETCH(QList<int>, perPage);
        const Template t = kind == u"labels" ? labels() : kind == u"cards" ? cards() : list();
        const Report r(t, {{t.master.dataset, rows(rowCount, kind == u"cards" ? "AD" : "KITAPADI")}}, start);
        QCOMPARE(r.pageCount(), perPage.size());
        // Each page has the header and footer objects once, plus all master objects for every row
        // placed. For a full list page that is 1 + 1 + 41 × 1 = 43 objects.
        const int fixed = int(t.pageHeader.objects.size() + t.pageFooter.objects.size());
        for (int i = 0; i < r.pageCount(); ++i)
            QCOMPARE(r.page(i).objects.size(), fixed + perPage[i] * t.master.objects.size());
    }

    // A group header band: a new group (a change of its field's value) starts with its
    // header, on a page of its own when asked; a group running over a page gets its header
    // again; header and footer read the page's first row. Each page as its texts in order.
    void groups_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("newPage");
        QTest::addColumn<QString>("groups");
        QTest::addColumn<QStringList>("pages");
        // Each page has 60 mm for bands. With newPage, B starts a fresh page. C's header and rows
        // 4–8 fill one page, and rows 9 and 10 follow under a repeated <C> header.
        QTest::newRow("page per group") << "G" << true << "A2,B1,C7"
                                        << QStringList{"Liste <A> 1 2 alt A", "Liste <B> 3 alt B",
                                                       "Liste <C> 4 5 6 7 8 alt C", "Liste <C> 9 10 alt C"};
        // Page 1 uses 50 mm for <A>, 1, 2, <B> and 3. <C> plus one row needs 20 mm more, which
        // would exceed 60 mm, so C moves to page 2.
        QTest::newRow("flowing groups") << "G" << false << "A2,B1,C7"
                                        << QStringList{"Liste <A> 1 2 <B> 3 alt A", "Liste <C> 4 5 6 7 8 alt C",
                                                       "Liste <C> 9 10 alt C"};
        // After <A> and four rows (50 mm), <B> alone would fit, but not with its row, so the
        // header goes over to the next page too.
        QTest::newRow("header never alone at the foot") << "G" << false << "A4,B1"
                                                        << QStringList{"Liste <A> 1 2 3 4 alt A", "Liste <B> 5 alt B"};
        QTest::newRow("one group of exactly a page") << "G" << true << "A5" << QStringList{"Liste <A> 1 2 3 4 5 alt A"};
        QTest::newRow("no field: one group") << "" << true << "A2,B1" << QStringList{"Liste <A> 1 2 3 alt A"};
        QTest::newRow("unknown field: one group") << "YOK" << true << "A2,B1" << QStringList{"Liste <A> 1 2 3 alt A"};
        // The footer's field has no row to read, so it expands to "alt " and the join keeps the
        // trailing space.
        QTest::newRow("no rows") << "G" << true << "" << QStringList{"Liste alt "};
    }
    void groups()
    {
        QFETCH(QString, field);
        QFETCH(bool, newPage);
        QFETCH(QString, groups);
        QFETCH(QStringList, pages);
        const Report r(grouped(field, newPage), {{QStringLiteral("frx"), groupRows(groups)}});
        QStringList got;
        for (int i = 0; i < r.pageCount(); ++i) {
            QStringList texts;
            for (const PreparedObject &o : r.page(i).objects)
                texts << o.text;
            got << texts.join(u' ');
        }
        QCOMPARE(got, pages);
        // Nothing is placed over the footer.
        for (int i = 0; i < r.pageCount(); ++i)
            for (const PreparedObject &o : r.page(i).objects)
                QVERIFY(o.rect.bottom() <= 100 - 10 + 1e-6);
        // The same template through its file lays out the same.
        QString error;
        // The same round trip as roundTrip, but in memory through writeTemplate and parseTemplate,
        // with no file.
        const Template back = parseTemplate(writeTemplate(grouped(field, newPage)), &error);
        QVERIFY2(back.valid, qPrintable(error));
        QVERIFY(back == grouped(field, newPage));
    }

    // Where bands land: the skipped cells stay empty, rows run on over the pages in order.
    void placement()
    {
        // Cells are numbered across rows, so cell 5 is the second row, second column. Its x is 70
        // + 3 and its y is 0.5 + 37 + 2.
        const Report r(labels(), {{QStringLiteral("frxQRapor"), rows(24)}}, 5);
        const PreparedObject &first = r.page(0).objects[0];
        QCOMPARE(first.rect.topLeft(), QPointF(70 + 3, 0.5 + 37 + 2));   // cell 5: 2nd column, 2nd row
        QCOMPARE(first.text, QStringLiteral("Satır 1"));
        // Page 1 holds 20 labels, so page 2 starts with row 21 in cell 1, at (3, 0.5 + 2).
        QCOMPARE(r.page(1).objects[0].text, QStringLiteral("Satır 21"));
        QCOMPARE(r.page(1).objects[0].rect.topLeft(), QPointF(3, 2.5));

        const Report c(cards(), {{QStringLiteral("frxKimlik"), rows(3, QStringLiteral("AD"))}});
        // objects[0–4] are the first card. The second column starts at 5 + 98 + 4 = 107 mm.
        QCOMPARE(c.page(0).objects[5].rect.topLeft(), QPointF(5 + 98 + 4, 6));   // second card's frame: columns of (200 - 4) / 2

        const Report l(list(), {{QStringLiteral("frxQKitapp"), rows(100)}});
        QCOMPARE(l.page(2).objects.last().text, QStringLiteral("Sayfa 3 / 3"));
        // 297 minus the 10 mm bottom margin and the 10 mm footer, plus the text's own y of 2.
        QCOMPARE(l.page(2).objects.last().rect.top(), 297 - 10 - 10 + 2.0);
    }

    // A long list lays out only the pages asked for: the first page reads its own rows.
    void lazyPages()
    {
        auto source = std::make_shared<CountingSource>();
        // The page count, (100000 + 40) / 41 = 2440, shows the source has 100 000 rows. Knowing it
        // reads none of them.
        const Report r(list(), {{QStringLiteral("frxQKitapp"), source}});
        QCOMPARE(r.pageCount(), (100000 + 40) / 41);
        QVERIFY(source->asked.isEmpty());
        // objects[0] is the header text. objects[1] is the first row, whose value this source
        // gives as its index.
        QCOMPARE(r.page(0).objects[1].text, QStringLiteral("0"));
        QCOMPARE(source->asked.size(), 41);
        QCOMPARE(r.page(r.pageCount() - 1).objects[1].text, QString::number(41 * (r.pageCount() - 1)));
        // 41 × 2439 = 99 999, so the last page holds one row, index 99 999. That makes 42 rows
        // read in all.
        QCOMPARE(source->asked.size(), 41 + 100000 % 41);
    }

    void expressions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fixed") << "KÜTÜPHANE KİMLİK KARTI" << "KÜTÜPHANE KİMLİK KARTI";
        QTest::newRow("master field") << "[frxKimlik.\"AD\"] [frxKimlik.\"SOYAD\"]" << "Ayşe Işık";
        QTest::newRow("lower case field") << "[frxKimlik.\"soyad\"]" << "Işık";
        QTest::newRow("other dataset, first row") << "Müdür: [frxAyarlar.\"MUDUR\"]" << "Müdür: Gülşen Ağaç";
        QTest::newRow("date") << "[frxKimlik.\"KAYITTRH\"]" << "05.09.2026";
        QTest::newRow("null") << "<[frxKimlik.\"TCKIMLIKNO\"]>" << "<>";
        QTest::newRow("unknown field") << "a[frxKimlik.\"YOK\"]b" << "ab";
        QTest::newRow("unknown dataset") << "a[frxYok.\"AD\"]b" << "ab";
        QTest::newRow("page") << "[Page]/[TotalPages] [Date]" << "2/2 01.10.2026";
        QTest::newRow("not an expression") << "[AD] [frxKimlik.AD" << "[AD] [frxKimlik.AD";
    }
    void expressions()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        auto members = std::make_shared<TableSource>();
        // Row 11, the twelfth, is the only "Ayşe". So "Ayşe Işık" proves the field comes from the
        // row passed to expand. Twelve cards at 10 a page make TotalPages 2.
        for (int i = 0; i < 12; ++i)
            members->append({{"AD", i == 11 ? "Ayşe" : "x"}, {"SOYAD", "Işık"}, {"TCKIMLIKNO", QVariant()},
                             {"KAYITTRH", QDate(2026, 9, 5)}});
        // The second settings row must never show; other datasets read their first row.
        auto settings = std::make_shared<TableSource>(QList<Row>{{{"MUDUR", "Gülşen Ağaç"}}, {{"MUDUR", "ikinci"}}});
        Report r(cards(), {{QStringLiteral("frxKimlik"), members}, {QStringLiteral("frxAyarlar"), settings}});
        // Fixing the date makes [Date] expand to a known value, 01.10.2026.
        r.setDate(QDate(2026, 10, 1));
        QCOMPARE(r.expand(text, 11, 2), expected);
    }

    // A dataset of the program: every row, and it stays open where it was.
    void datasetSource()
    {
        db->reset();
        for (int i = 1; i <= 150; ++i)
            db->addBook(i, QStringLiteral("Kitap %1 ığüşöçİ").arg(i));
        data::Dataset &q = *db->dm()->QKitapp;
        q.setSql(QStringLiteral("select * from kitap order by kitap_id"));
        q.open();
        // Opening fetches only a first part of the 150 rows.
        QVERIFY(q.rowCount() < 150);   // a first screen only
        auto source = std::make_shared<DatasetSource>(q);
        // The source reports all 150 rows, yet the dataset remains open.
        QCOMPARE(source->rowCount(), 150);
        QVERIFY(q.isActive());
        // The field name is matched regardless of case: "kitapadi" finds KITAPADI.
        QCOMPARE(source->value(149, QStringLiteral("kitapadi")).toString(), QStringLiteral("Kitap 150 ığüşöçİ"));
        QVERIFY(source->value(0, QStringLiteral("YOK")).isNull());
        const Report r(labels(QStringLiteral("frxQKitapp")), {{QStringLiteral("frxQKitapp"), source}});
        // 150 labels at 24 a sheet make 6 full sheets and 6 left over, so 7 pages, the last
        // starting with book 145.
        QCOMPARE(r.pageCount(), 7);
        QCOMPARE(r.page(6).objects[0].text, QStringLiteral("Kitap 145 ığüşöçİ"));
    }

    // The same millimetres at any resolution.
    void millimetres_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::newRow("96") << 96;
        QTest::newRow("300") << 300;
        QTest::newRow("600") << 600;
    }
    void millimetres()
    {
        QFETCH(int, dpi);
        Template t;
        Object frame;
        frame.kind = ObjectKind::Frame;
        frame.x = 10; frame.y = 20; frame.w = 30; frame.h = 15;
        frame.lineWidth = 0.5;
        t.pageHeader.objects = {frame};
        t.left = t.top = 0;
        t.pageWidth = 60; t.pageHeight = 50;
        t.valid = true;
        // The 60 × 50 mm page at 300 dpi is about 709 × 591 pixels. The frame's edges must land
        // near 10, 20, 40 and 35 mm at every resolution.
        const QRect ink = inkOf(Report(t, {}), dpi);
        const double mm = dpi / 25.4;
        // At 300 dpi, mm is about 11.81 pixels, so the slack is about 8.1 pixels.
        const double slack = 0.6 * mm + 1;   // half the pen and a pixel
        QVERIFY(qAbs(ink.left() - 10 * mm) <= slack);
        QVERIFY(qAbs(ink.top() - 20 * mm) <= slack);
        QVERIFY(qAbs(ink.right() - 40 * mm) <= slack);
        QVERIFY(qAbs(ink.bottom() - 35 * mm) <= slack);
    }

    // A picture fills its box in proportion, from a file or the program's resources; a
    // missing one leaves the box empty.
    void picture_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("file") << tmp.filePath(QStringLiteral("black.png")) << true;
        QTest::newRow("resource") << QStringLiteral(":/img/logo.svg") << true;
        QTest::newRow("missing") << tmp.filePath(QStringLiteral("yok.png")) << false;
    }
    void picture()
    {
        QFETCH(QString, source);
        QFETCH(bool, drawn);
        QImage black(40, 20, QImage::Format_RGB32);
        black.fill(Qt::black);
        // The 40 × 20 black picture is written anew for each data row, so the "file" row always
        // finds it.
        QVERIFY(black.save(tmp.filePath(QStringLiteral("black.png"))));
        Template t;
        Object pic;
        pic.kind = ObjectKind::Picture;
        pic.x = 10; pic.y = 10; pic.w = 40; pic.h = 40;
        pic.source = source;
        t.pageHeader.objects = {pic};
        t.left = t.top = 0;
        t.pageWidth = t.pageHeight = 60;
        t.valid = true;
        // At 254 dpi the 40 mm box from 10 mm covers pixels 100 to 500.
        const QRect ink = inkOf(Report(t, {}), 254);   // 10 dots a millimetre
        QCOMPARE(ink.isValid(), drawn);
        if (drawn)
            QVERIFY(ink.left() >= 100 && ink.right() < 500 && ink.top() >= 100 && ink.bottom() < 500);
        if (drawn && source.endsWith(u".png"))   // 2 : 1, centred: 40 × 20 mm from (10, 20)
            QCOMPARE(ink, QRect(100, 200, 400, 200));
    }

    void fallback_data()
    {
        QTest::addColumn<int>("wanted");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("drawn");
        const int ean = int(BarcodeType::Ean13), c128 = int(BarcodeType::Code128), c39 = int(BarcodeType::Code39);
        // A 12-digit value is still drawn as EAN-13. A 14-digit number, a wrong check digit or
        // letters fall back to Code 128. Code 39 is kept whatever the value.
        QTest::newRow("13 digits") << ean << BarcodeNumber("0001", 1) << ean;
        QTest::newRow("12 data digits") << ean << BarcodeNumber("0001", 1).left(12) << ean;
        QTest::newRow("id 100 000: 14 digits") << ean << BarcodeNumber("0001", 100000) << c128;
        QTest::newRow("wrong check digit") << ean << "8690001000010" << c128;
        QTest::newRow("letters") << ean << "ABC123" << c128;
        QTest::newRow("code 39 kept") << c39 << "8690001000014" << c39;
    }
    void fallback()
    {
        QFETCH(int, wanted);
        QFETCH(QString, value);
        QFETCH(int, drawn);
        QCOMPARE(int(effectiveBarcode(BarcodeType(wanted), value)), drawn);
    }

    // Real output: the PDF carries the Turkish text, and each bar reads back as its number.
    void pdf()
    {
        db->reset();
        const QStringList titles = {QStringLiteral("İstiklal Marşı"), QStringLiteral("Çalıkuşu"),
                                    QStringLiteral("Ağaçlar Şöyle Der"), QStringLiteral("Öğretmenim Ünlü")};
        const QStringList numbers = {BarcodeNumber("0001", 1), BarcodeNumber("0001", 2), BarcodeNumber("0012", 99999),
                                     BarcodeNumber("0001", 100000)};
        for (int i = 0; i < titles.size(); ++i)
            db->addBook(i + 1, titles[i], numbers[i]);
        data::Dataset &q = *db->dm()->QKitapp;
        q.setSql(QStringLiteral("select * from kitap order by kitap_id"));
        q.open();
        const Report labelSheet(labels(QStringLiteral("frxQKitapp")),
                                {{QStringLiteral("frxQKitapp"), std::make_shared<DatasetSource>(q)}}, 5);
        const QString labelPdf = tmp.filePath(QStringLiteral("labels.pdf"));
        QString error;
        QVERIFY2(exportPdf(labelSheet, labelPdf, &error), qPrintable(error));
        const QString text = pdftools::text(labelPdf);
        for (const QString &t : titles)
            QVERIFY2(text.contains(t), qPrintable(text));
        // The fourth number is the 14-digit one, so it reads back as Code 128. decode's result is
        // compared after sorting both lists.
        QStringList expected = {"EAN-13:" + numbers[0], "EAN-13:" + numbers[1], "EAN-13:" + numbers[2],
                                "CODE-128:" + numbers[3]};
        expected.sort();
        QCOMPARE(decode(labelPdf), expected);

        auto members = std::make_shared<TableSource>();
        // The 13-, 12- and 13-digit values are all drawn as Code 39, unchanged.
        const QStringList memberNumbers = {"8690001000014", "869000100002", "8690012345678"};
        for (const QString &n : memberNumbers)
            members->append({{"AD", "Şükrü"}, {"SOYAD", "Güneşoğlu"}, {"BARKODNO", n}});
        const Report cardPage(cards(), {{QStringLiteral("frxKimlik"), members},
                                        {QStringLiteral("frxAyarlar"), std::make_shared<TableSource>(
                                             QList<Row>{{{"KUTUPHANEAD", "Işıklı Ortaokulu Kütüphanesi"}}})}});
        const QString cardPdf = tmp.filePath(QStringLiteral("cards.pdf"));
        QVERIFY(exportPdf(cardPage, cardPdf, &error));
        const QString cardText = pdftools::text(cardPdf);
        QVERIFY(cardText.contains(QStringLiteral("Şükrü Güneşoğlu")));
        QVERIFY(cardText.contains(QStringLiteral("Işıklı Ortaokulu Kütüphanesi")));
        expected.clear();
        for (const QString &n : memberNumbers)
            expected << "CODE-39:" + n;
        expected.sort();
        QCOMPARE(decode(cardPdf), expected);
        // Every font embedded: the "emb" column of pdffonts.
        const QStringList fonts = pdftools::run(QStringLiteral("pdffonts"), {cardPdf}).split(u'\n', Qt::SkipEmptyParts).mid(2);
        QVERIFY(!fonts.isEmpty());
        for (const QString &line : fonts) {
            const QStringList cols = line.split(u' ', Qt::SkipEmptyParts);
            // Counted from the end, emb is the fifth column, ahead of sub, uni and the two-part
            // object ID. Counting from the end avoids font names and types that contain spaces.
            QVERIFY2(cols.size() >= 5 && cols[cols.size() - 5] == u"yes", qPrintable(line));
        }
    }
};

// Builds the application object the widgets and painting need, then runs each private slot in
// order.
QTEST_MAIN(TestReport)
#include "tst_report.moc"
