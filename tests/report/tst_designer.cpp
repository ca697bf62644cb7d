/*
 * Exercises the template designer. TemplateDocument edits a template's objects, bands, columns and
 * group. DesignerWindow puts one document behind a canvas and a property panel, and PreviewWindow
 * can open a designer on its report's template. Tests copy the shipped label template into a
 * temporary directory with labelFile and edit it through the model or through simulated mouse and
 * key events. They then save, read the file back with readTemplate, and compare the layout, the
 * Reports or the PDFs built from it. Message boxes go through msg::Script, which records the texts
 * shown and supplies the answers to questions.
 */
#include "common/Messages.h"
#include "report/DesignerWindow.h"
#include "report/Layout.h"
#include "report/PreviewWindow.h"
#include "report/Render.h"
#include "report/Template.h"
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include "PdfTools.h"
#include <QtTest>

using namespace report;
using Row = QHash<QString, QVariant>;

// The template designer: its edits through the model and through the mouse, saving into
// the template file, broken files, and the preview's "Düzenle" round.
class TestDesigner : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;

    // A fresh copy of the shipped label template.
    QString labelFile(const QString &name = QStringLiteral("fbarkod2052_2.fr3"))
    {
        // Any earlier copy is removed first because QFile::copy does not overwrite an existing
        // file.
        const QString path = tmp.filePath(name);
        QFile::remove(path);
        [&] { QVERIFY(QFile::copy(QStringLiteral(":/report/fbarkod2052_2.fr3"), path)); }();
        // Files copied from Qt resources keep the resource's read-only permission, so owner write
        // is granted to let the designer save.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
    // Builds in-memory rows in place of a database. Book i gets a barcode of ten fixed digits plus
    // i padded to three, for example "8690000000007" for i = 7; KOD is the same for every row.
    static Sources labelData(int books)
    {
        auto rows = std::make_shared<TableSource>();
        for (int i = 1; i <= books; ++i)
            rows->append({{"BARKODNO", QStringLiteral("8690000000%1").arg(i, 3, 10, QLatin1Char('0'))},
                          {"KITAPADI", QStringLiteral("Çalıkuşu %1").arg(i)}, {"KOD", QStringLiteral("813")}});
        auto settings = std::make_shared<TableSource>(QList<Row>{{{"KUTUPHANEAD", QStringLiteral("Işıklı Ortaokulu")}}});
        return {{"frxQRapor", rows}, {"frxAyarlar", settings}};
    }
    // Reports match when they have the same page count and, page by page and in order, the same
    // number of objects with equal rect, text and style.
    static void sameReport(const Report &a, const Report &b)
    {
        QCOMPARE(a.pageCount(), b.pageCount());
        for (int i = 0; i < a.pageCount(); ++i) {
            const auto &x = a.page(i).objects, &y = b.page(i).objects;
            QCOMPARE(x.size(), y.size());
            for (int k = 0; k < x.size(); ++k) {
                QCOMPARE(x[k].rect, y[k].rect);
                QCOMPARE(x[k].text, y[k].text);
                QVERIFY(x[k].style == y[k].style);
            }
        }
    }
    // Looks the child up by object name. The lambda lets the check run inside a non-void function;
    // on failure the caller gets a null pointer.
    template <typename T> static T *child(QWidget *w, const char *name)
    {
        T *c = w->findChild<T *>(QString::fromLatin1(name));
        [&] { QVERIFY2(c, name); }();
        return c;
    }
    // The move is a hand-built event whose buttons include the left button, so the canvas sees a
    // drag with the button held between press and release.
    static void drag(QWidget *canvas, QPoint from, QPoint to)
    {
        QTest::mousePress(canvas, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, to, canvas->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &move);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
    }

private slots:
    void initTestCase() { QVERIFY(tmp.isValid()); }

    // Moving the barcode, new title text, Code 39, one more text and two columns, made
    // through the designer's model and saved: the file read back is the same template as
    // the same edits made in memory, and prints the same pages (positions, PDF text, bars).
    void savedEditPrintsTheSame()
    {
        // Each test works on its own fresh copy, so earlier saves do not leak into it.
        const QString path = labelFile();
        TemplateDocument doc;
        QString problem;
        doc.load(path, {}, &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // In the shipped label's data band, object 1 is the title and object 3 is the barcode.
        const ObjectRef title{BandKind::Master, 1}, bars{BandKind::Master, 3};
        // The offsets are fractional so the snapping shows: x 9 + 3.4 = 12.4 becomes 12, y 15 −
        // 1.2 = 13.8 becomes 14, and width 60.6 becomes 61.
        const QRectF at(doc.object(bars)->x + 3.4, doc.object(bars)->y - 1.2, 60.6, 18);
        doc.setGeometry(bars, at);
        doc.setBarcodeType(bars, BarcodeType::Code39);
        doc.setText(title, QStringLiteral("Kitap: [frxQRapor.\"KITAPADI\"]"));
        // A new text object gets the default placement the expected template repeats below: 2, 2,
        // 40 × 6 mm.
        const ObjectRef added = doc.add(BandKind::Master, ObjectKind::Text);
        doc.setText(added, QStringLiteral("Ödünç verilir"));
        doc.setColumns(2);
        QVERIFY(doc.isModified());
        QVERIFY(doc.save());
        // A successful save clears the modified flag.
        QVERIFY(!doc.isModified());

        QString error;
        // The same edits applied by hand to a fresh read of the shipped template give the
        // reference layout.
        Template expected = readTemplate(QStringLiteral(":/report/fbarkod2052_2.fr3"), &error);
        Object &b = expected.master.objects[3];
        b.x = 12, b.y = 14, b.w = 61, b.h = 18;   // snapped to whole millimetres
        b.barcode = BarcodeType::Code39;
        expected.master.objects[1].text = QStringLiteral("Kitap: [frxQRapor.\"KITAPADI\"]");
        Object extra;
        extra.x = extra.y = 2, extra.w = 40, extra.h = 6;
        extra.text = QStringLiteral("Ödünç verilir");
        expected.master.objects.append(extra);
        expected.master.columns = 2;

        const Template back = readTemplate(path, &error);
        QVERIFY2(back.valid, qPrintable(error));
        QVERIFY(back == expected);
        // The file read back must equal both the reference and the document's own in-memory
        // layout.
        QVERIFY(back == doc.layout());

        // 20 rows at 16 labels a page need 2 pages.
        const Sources data = labelData(20);
        const Report saved(back, data), inMemory(expected, data);
        QCOMPARE(saved.pageCount(), 2);   // 2 × 8 labels a page
        sameReport(saved, inMemory);
        // The barcode sits at y 14 in its band, and the first band starts 0.5 mm down the page,
        // giving 14.5.
        QCOMPARE(saved.page(0).objects[3].rect, QRectF(12, 14.5, 61, 18));
        // Each cell has 5 objects (the 4 shipped ones plus the added text), so index 8 is the
        // second cell's barcode, whose column starts at 105 mm.
        QCOMPARE(saved.page(0).objects[5 + 3].rect.x(), 105 + 12.0);   // second column

        const QString a = tmp.filePath(QStringLiteral("saved.pdf")), c = tmp.filePath(QStringLiteral("memory.pdf"));
        QVERIFY(exportPdf(saved, a, &error));
        QVERIFY(exportPdf(inMemory, c, &error));
        const QString text = pdftools::text(a);
        QCOMPARE(text, pdftools::text(c));
        // The title's field placeholder is filled from the row, so row 17's title appears in the
        // PDF.
        QVERIFY(text.contains(QStringLiteral("Kitap: Çalıkuşu 17")));
        QVERIFY(text.contains(QStringLiteral("Ödünç verilir")));
        const QStringList bars_ = pdftools::decode(a, tmp.path());
        // One bar per row, all of them now Code 39.
        QCOMPARE(bars_.size(), 20);
        for (const QString &code : bars_)
            QVERIFY2(code.startsWith(QStringLiteral("CODE-39:8690000000")), qPrintable(code));
    }

    // Bands: header and footer come and go, the data band's columns share the width out
    // (a column width typed in makes the gaps), heights stay sane.
    void bands()
    {
        TemplateDocument doc;
        doc.load(labelFile());
        // The shipped label template has no page header, so the switches below add new bands.
        QVERIFY(!doc.hasBand(BandKind::PageHeader));
        doc.setPageHeader(true);
        doc.setPageFooter(true);
        const ObjectRef foot = doc.add(BandKind::PageFooter, ObjectKind::Text);
        doc.setText(foot, QStringLiteral("Sayfa [Page] / [TotalPages]"));
        doc.setBandHeight(BandKind::PageHeader, 20);
        doc.setColumns(4);
        doc.setColumnWidth(50);
        // Four columns of 50 mm take 200 of the 210 mm width, and the remaining 10 mm is split
        // over 3 gaps.
        QCOMPARE(doc.layout().master.columnGap, 10 / 3.0);
        QCOMPARE(doc.columnWidth(), 50.0);
        // Asking for zero height leaves the data band at the 1 mm minimum.
        doc.setBandHeight(BandKind::Master, 0);   // a data band cannot vanish
        QCOMPARE(doc.layout().master.height, 1.0);
        doc.setBandHeight(BandKind::Master, 40);
        QVERIFY(doc.save());

        QString error;
        const Template back = readTemplate(doc.path(), &error);
        QVERIFY2(back == doc.layout(), qPrintable(error));
        const Report r(back, labelData(30));
        // (297 − 1 − 20 − 10) / 40 → 6 rows of 4 labels.
        QCOMPARE(r.cellsPerPage(), 24);
        QCOMPARE(r.pageCount(), 2);
        // On the last page the footer is the last object, with both page placeholders filled in.
        QVERIFY(r.page(1).objects.last().text == QStringLiteral("Sayfa 2 / 2"));

        // Switching the footer off also drops its objects, so a later switch-on starts empty.
        doc.setPageFooter(false);
        QVERIFY(!doc.hasBand(BandKind::PageFooter));
        QVERIFY(doc.band(BandKind::PageFooter).objects.isEmpty());
        QVERIFY(doc.add(BandKind::PageFooter, ObjectKind::Text).index == -1);   // no band, nothing added
    }

    // The group header band: switched on above the data band, given its field, objects added
    // to it, saved and printed; switched off it takes its objects with it.
    void groupBand()
    {
        TemplateDocument doc;
        doc.load(labelFile(QStringLiteral("grup.fr3")));
        // With one column and a 10 mm data band, the group band's effect on positions is easy to
        // check.
        doc.setColumns(1);
        doc.setBandHeight(BandKind::Master, 10);
        const QRectF dataBefore = doc.bandRect(BandKind::Master);
        // The group header takes the data band's old top and pushes the data band down by its own
        // height.
        doc.setGroupHeader(true);
        QVERIFY(doc.hasBand(BandKind::GroupHeader));
        QCOMPARE(doc.bandRect(BandKind::GroupHeader).top(), dataBefore.top());
        QCOMPARE(doc.bandRect(BandKind::Master).top(), dataBefore.top() + doc.band(BandKind::GroupHeader).height);
        // The field is saved with its surrounding spaces trimmed, as the check on back.group.field
        // shows.
        doc.setGroupField(QStringLiteral(" KOD "));
        doc.setGroupNewPage(true);
        const ObjectRef head = doc.add(BandKind::GroupHeader, ObjectKind::Text);
        doc.setText(head, QStringLiteral("Grup [frxQRapor.\"KOD\"]"));
        // Hit-testing the new object's centre must find it inside the group band.
        QCOMPARE(doc.hit(doc.objectRect(head).center()), head);
        QVERIFY(doc.save());

        QString error;
        const Template back = readTemplate(doc.path(), &error);
        QVERIFY2(back == doc.layout(), qPrintable(error));
        QCOMPARE(back.group.field, QStringLiteral("KOD"));
        auto rows = std::make_shared<TableSource>();
        for (const char *kod : {"813", "813", "900"})
            rows->append({{"KOD", QString::fromLatin1(kod)}, {"KITAPADI", QStringLiteral("Kitap")}, {"BARKODNO", QStringLiteral("8690000000019")}});
        const Report r(back, {{"frxQRapor", rows}});
        // With a new page per group, the rows 813, 813 and 900 make two groups on two pages, and
        // "Grup 900" is on the second page.
        QCOMPARE(r.pageCount(), 2);
        QCOMPARE(r.find(QStringLiteral("Grup 900")).page, 1);

        // The window opened on the saved file shows the group as on. Clicking the button removes
        // the band and its objects, and after the save hasGroup reads false.
        DesignerWindow w(doc.path());
        QVERIFY(child<QToolButton>(&w, "btnGroupHeader")->isChecked());
        child<QToolButton>(&w, "btnGroupHeader")->click();
        QVERIFY(!w.document().hasBand(BandKind::GroupHeader));
        QVERIFY(w.document().band(BandKind::GroupHeader).objects.isEmpty());
        QVERIFY(w.save());
        QVERIFY(!readTemplate(doc.path(), &error).hasGroup);
    }

    // The window: a click selects, a drag moves by whole millimetres, a handle resizes,
    // the panel edits only what it changes, deleting removes.
    void mouseAndPanel()
    {
        DesignerWindow w(labelFile());
        w.show();
        // The canvas needs real geometry before millimetres can be mapped to pixels.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        DesignCanvas *canvas = w.canvas();
        TemplateDocument &doc = w.document();
        const ObjectRef bars{BandKind::Master, 3};
        // Converts a position in millimetres to canvas pixels for the mouse events.
        const auto px = [&](QPointF mm) { return canvas->toPixels(mm).toPoint(); };
        const QRectF r0 = doc.objectRect(bars);

        QTest::mouseClick(canvas, Qt::LeftButton, {}, px(r0.center()));
        QCOMPARE(canvas->selection(), bars);
        QVERIFY(child<QToolButton>(&w, "btnDelete")->isEnabled());
        // Only when the screenshot environment variable names a folder, the window's picture is
        // saved there.
        if (qEnvironmentVariableIsSet("DAVRIK_SCREENSHOTS")) {   // the picture in docs/images
            QTest::qWait(50);
            w.grab().save(qEnvironmentVariable("DAVRIK_SCREENSHOTS") + QStringLiteral("/designer.png"));
        }
        // A drag of 10.1 by 5.9 mm moves the object by whole millimetres, 10 and 6, and leaves its
        // width at 52.
        drag(canvas, px(r0.center()), px(r0.center() + QPointF(10.1, 5.9)));
        QCOMPARE(doc.object(bars)->x, 9 + 10.0);
        QCOMPARE(doc.object(bars)->y, 15 + 6.0);
        QCOMPARE(doc.object(bars)->w, 52.0);
        // Dragging the bottom-right handle by −7.1 mm changes only the right and bottom edges: the
        // width goes from 52 to 45, and x stays at 19.
        drag(canvas, px(doc.objectRect(bars).bottomRight()), px(doc.objectRect(bars).bottomRight() + QPointF(-7.1, 2.2)));
        QCOMPARE(doc.object(bars)->w, 45.0);
        QCOMPARE(doc.object(bars)->h, 21.0);
        QCOMPARE(doc.object(bars)->x, 19.0);
        // Each arrow key moves the selection by one millimetre: x goes from 19 to 18 and y from 21
        // to 22.
        QTest::keyClick(canvas, Qt::Key_Left);
        QTest::keyClick(canvas, Qt::Key_Down);
        QCOMPARE(doc.objectRect(bars), QRectF(18, 22.5, 45, 21));   // a millimetre each, in the band below the top margin

        auto *type = child<QComboBox>(&w, "cbBarcodeType");
        // Changing the type in the panel changes only the barcode kind and keeps the field text.
        type->setCurrentIndex(type->findText(QStringLiteral("Code 128")));
        QCOMPARE(doc.object(bars)->barcode, BarcodeType::Code128);
        QCOMPARE(doc.object(bars)->text, QStringLiteral("[frxQRapor.\"BARKODNO\"]"));

        // The title: a text; its font name is kept while only the text changes.
        const ObjectRef title{BandKind::Master, 1};
        QTest::mouseClick(canvas, Qt::LeftButton, {}, px(doc.objectRect(title).center()));
        QCOMPARE(canvas->selection(), title);
        child<QPlainTextEdit>(&w, "edText")->setPlainText(QStringLiteral("[frxQRapor.\"YAZAR\"]"));
        QCOMPARE(doc.object(title)->text, QStringLiteral("[frxQRapor.\"YAZAR\"]"));
        QCOMPARE(doc.object(title)->font, QStringLiteral("DejaVu Sans"));
        // Editing the text leaves the position untouched as well.
        QCOMPARE(doc.object(title)->y, 6.5);

        // An empty spot of the data band selects the band and shows its properties.
        QTest::mouseClick(canvas, Qt::LeftButton, {}, px(doc.bandRect(BandKind::Master).topLeft() + QPointF(1, 35)));
        // Index −1 means the band itself is selected: the panel shows its 3 columns, and delete is
        // disabled because there is no object to remove.
        QCOMPARE(canvas->selection(), (ObjectRef{BandKind::Master, -1}));
        QCOMPARE(child<QSpinBox>(&w, "edColumns")->value(), 3);
        QVERIFY(!child<QToolButton>(&w, "btnDelete")->isEnabled());

        QTest::mouseClick(canvas, Qt::LeftButton, {}, px(doc.objectRect(bars).center()));
        // Deleting the barcode leaves 3 of the 4 objects and clears the object selection.
        child<QToolButton>(&w, "btnDelete")->click();
        QCOMPARE(doc.band(BandKind::Master).objects.size(), 3);
        QVERIFY(!canvas->selection().isObject());

        // Answering No to the keep-changes question lets the window close without saving.
        msg::Script script;
        script.answer(false);   // do not keep the changes
        QVERIFY(w.close());
    }

    // Closing with changes asks whether to keep them: Yes saves, No leaves the file as it
    // was; a save that fails keeps the window open. No changes, no question.
    void keepChangesQuestion()
    {
        const QString path = labelFile();
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The original bytes are kept so the No case can be checked as leaving the file untouched.
        const QByteArray original = f.readAll();
        f.close();
        // Opens a window, changes object 0's text, answers the question with keep, and returns
        // whether the window closed along with the texts shown.
        const auto editAndClose = [&](bool keep) {
            DesignerWindow w(path);
            w.document().setText({BandKind::Master, 0}, QStringLiteral("Okul Kütüphanesi"));
            msg::Script script;
            script.answer(keep);
            const bool closed = w.close();
            const QStringList shown = script.texts();
            return std::pair{closed, shown};
        };
        auto [closed, shown] = editAndClose(false);
        QVERIFY(closed);
        QCOMPARE(shown, QStringList{QStringLiteral("Şablondaki değişiklikler kaydedilsin mi?")});
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), original);
        f.close();

        std::tie(closed, shown) = editAndClose(true);
        QVERIFY(closed);
        QString error;
        QCOMPARE(readTemplate(path, &error).master.objects[0].text, QStringLiteral("Okul Kütüphanesi"));

        {
            // An unedited window closes without any message.
            DesignerWindow w(path);
            msg::Script script;
            QVERIFY(w.close());
            QVERIFY(script.shown().isEmpty());
        }

        // A file that cannot be written (its folder is a file): the save fails, the window
        // stays with its changes.
        QFile blocker(tmp.filePath(QStringLiteral("dosya")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString unwritable = blocker.fileName() + QStringLiteral("/fbarkod2052_2.fr3");
        msg::Script script;
        // The second argument names the dataset the window starts with when the file cannot be
        // read.
        DesignerWindow w(unwritable, QStringLiteral("frxQRapor"));
        w.document().add(BandKind::Master, ObjectKind::Text);
        script.answer(true);
        // Yes is answered, but the save fails, so close refuses and the changes stay.
        QVERIFY(!w.close());
        QVERIFY(w.document().isModified());
        QCOMPARE(script.shown().size(), 3);   // unreadable, the question, the failed save
        QVERIFY2(script.lastText().startsWith(QStringLiteral("Rapor şablonu kaydedilemedi: ") + unwritable), qPrintable(script.lastText()));
        // Answering No then lets the window close without saving.
        script.answer(false);
        QVERIFY(w.close());
    }

    // A broken or missing template opens as the empty template with the reason told; saved,
    // it becomes a sound file.
    void brokenTemplate_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        // Binary bytes, cut-off XML, an empty file and a missing file must all end the same way.
        QTest::newRow("garbage") << QByteArray("\x89PNG\r\n\x1a\n\x00\x00 <report") << true;
        QTest::newRow("truncated") << QByteArray("<?xml version=\"1.0\"?><report version=\"1\"><page width=\"210\"/><masterData dataset=\"frxQRapor\" height=\"37\"><text x=\"4\"") << true;
        QTest::newRow("empty file") << QByteArray() << true;
        QTest::newRow("missing") << QByteArray() << false;
    }
    void brokenTemplate()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        const QString path = tmp.filePath(QStringLiteral("bozuk.fr3"));
        // Removing any earlier file makes the missing case real and gives the other cases a clean
        // write.
        QFile::remove(path);
        if (exists) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        msg::Script script;
        DesignerWindow w(path, QStringLiteral("frxQRapor"));
        w.show();
        // Exactly one message is shown, it names the path, and the status line names it too.
        QCOMPARE(script.shown().size(), 1);
        QVERIFY2(script.lastText().contains(path), qPrintable(script.lastText()));
        // The document falls back to the empty template for the dataset given to the window.
        QVERIFY(w.document().layout() == emptyTemplate(QStringLiteral("frxQRapor")));
        QVERIFY(child<QLabel>(&w, "statusLine")->text().contains(path));
        // Adding one object and saving must produce a valid file that holds exactly that one
        // object.
        w.document().add(BandKind::Master, ObjectKind::Barcode);
        QVERIFY(w.save());
        QString error;
        const Template back = readTemplate(path, &error);
        QVERIFY2(back.valid, qPrintable(error));
        QCOMPARE(back.master.objects.size(), 1);
    }

    // "Düzenle" in the preview opens the designer on the report's template; a save there
    // prepares the report again. An unreadable template can be mended the same way.
    void editFromPreview()
    {
        const QString path = labelFile();
        QString problem;
        // 30 rows at the shipped 24 labels a page give 2 pages.
        PreviewWindow preview(loadReport(path, labelData(30)), QStringLiteral("Barkod"));
        QCOMPARE(preview.report().pageCount(), 2);
        auto *edit = child<QToolButton>(&preview, "btnEdit");
        QVERIFY(edit->isEnabled());
        // A QPointer is used because the designer window can be deleted while the preview lives
        // on.
        QPointer<DesignerWindow> designer = preview.edit();
        QVERIFY(designer);
        QCOMPARE(preview.edit(), designer.data());   // one designer per preview
        designer->document().setText({BandKind::Master, 0}, QStringLiteral("Yeni Etiket"));
        designer->document().setColumns(2);
        // The preview does not change until the designer saves.
        QVERIFY(!preview.find(QStringLiteral("Yeni Etiket")));
        QVERIFY(designer->save());
        // With 2 columns there are 16 labels a page, and 30 rows still need 2 pages.
        QCOMPARE(preview.report().pageCount(), 2);   // 16 a page now
        QCOMPARE(preview.report().cellsPerPage(), 16);
        QVERIFY(preview.find(QStringLiteral("Yeni Etiket")));
        designer->close();

        QFile f(path);
        // The file is cut down to a broken fragment, so loadReport fails and reports the problem,
        // which the preview then shows.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("<report");
        f.close();
        PreviewWindow broken(loadReport(path, labelData(3), 1, &problem), QStringLiteral("Barkod"), problem);
        QVERIFY(broken.report().isEmpty());
        QVERIFY(child<QToolButton>(&broken, "btnEdit")->isEnabled());
        msg::Script script;
        // The designer opens the empty template on the report's dataset, frxQRapor.
        designer = broken.edit();
        QCOMPARE(designer->document().layout().master.dataset, QStringLiteral("frxQRapor"));
        const ObjectRef t = designer->document().add(BandKind::Master, ObjectKind::Text);
        designer->document().setText(t, QStringLiteral("[frxQRapor.\"KITAPADI\"]"));
        QVERIFY(designer->save());
        // After the save the 3 rows fit on one page, and the status line no longer names the path.
        QCOMPARE(broken.report().pageCount(), 1);
        QVERIFY(broken.find(QStringLiteral("Çalıkuşu 3")));
        QVERIFY2(!broken.statusText().contains(path), qPrintable(broken.statusText()));
        designer->close();
    }
};

// QTEST_MAIN builds the application object and runs every private slot in declaration order.
QTEST_MAIN(TestDesigner)
#include "tst_designer.moc"
