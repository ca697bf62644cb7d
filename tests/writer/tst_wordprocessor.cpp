/*
 * Drives the word processor window through Qt Test. Each test slot gets a fresh, shown window from
 * init(), and cleanup() deletes it. initTestCase() replaces the shared dialog hooks with lambdas:
 * they log every question into asked, hand out queued answers and return saveAnswer as the chosen
 * save name. Tests type Unicode text by sending key events to the editor, then check the document,
 * toolbar state, title, status panels, saved RTF files and exported PDF text. msg::Script records
 * error messages so their texts can be read, and init() must reset the hook state because the
 * lambdas outlive each test.
 */
#include "PdfTools.h"
#include "TestDb.h"
#include "shell/MainWindow.h"
#include "shell/WindowRule.h"
#include "common/Messages.h"
#include "writer/Rtf.h"
#include "writer/WordProcessor.h"
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextList>
#include <QtTest>

using Answer = WordProcessor::Answer;

namespace {
// Returns an empty array when the file can't be opened, so a missing file compares unequal to any
// expected non-empty content instead of failing inside this helper.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed open makes QVERIFY return from this helper only; the failure is recorded, but the
// calling test carries on past the call.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// The runs of one paragraph as "text:b" / "text:-" (bold or not).
QStringList boldRuns(const QTextBlock &block)
{
    QStringList out;
    // Each fragment is a run of one char format, so neighbouring characters with the same format
    // give a single entry; e.g. plain "düz " followed by bold "kalın" gives two entries.
    for (auto it = block.begin(); !it.atEnd(); ++it)
        out << it.fragment().text() + (it.fragment().charFormat().fontWeight() >= QFont::Bold ? ":b" : ":-");
    return out;
}
}

// Its fields carry the fake dialogs' state between the lambdas set in initTestCase and each test.
class TestWordProcessor : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    // Recreated in init() and deleted in cleanup(), so no text, format or modified flag carries
    // from one test into the next.
    WordProcessor *wp = nullptr;
    // Every question passed to the ask hook, in order; tests compare it to prove exactly one
    // question, or none, was asked.
    QStringList asked;
    // Replies are taken front first; once the list is empty the hook answers Cancel, so an
    // unexpected question leaves the state as it was.
    QList<Answer> answers;
    // Path returned by the save-name hook; an empty string acts as a cancelled save dialog.
    QString saveAnswer;
    // Counts save-dialog calls, telling a save that asked for a name from one that reused the
    // stored name.
    int saveDialogs = 0;

    // Typing as the keyboard does (QTest::keyClicks takes only ASCII).
    void type(const QString &text)
    {
        // One press and one release per character, with the character as the event text, so
        // letters such as ı and ş reach the editor unchanged and take the current char format.
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(wp->editor(), &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(wp->editor(), &release);
        }
    }

private slots:
    // Runs once; the hooks live in WordProcessor::dialogs(), so they also answer for the word
    // processor the main window opens in the last test.
    void initTestCase()
    {
        // Sets the text that every checked window title ends with.
        msg::applicationTitle() = QStringLiteral("DAVRIK Kütüphane Otomasyon Sistemi");
        WordProcessor::Dialogs &d = WordProcessor::dialogs();
        d.ask = [this](QWidget *, const QString &text) {
            asked << text;
            return answers.isEmpty() ? Answer::Cancel : answers.takeFirst();
        };
        d.saveName = [this](QWidget *, const QString &) {
            ++saveDialogs;
            return saveAnswer;
        };
        // The open and PDF name hooks always cancel; tests that open or export pass their paths
        // directly.
        d.openName = [](QWidget *) { return QString(); };
        d.pdfName = [](QWidget *, const QString &) { return QString(); };
    }
    void init()
    {
        wp = new WordProcessor;
        wp->show();
        // Waits until the window is really on screen, because later checks read widget sizes and
        // visibility.
        QVERIFY(QTest::qWaitForWindowExposed(wp));
        // Cleared per test, since the lambdas from initTestCase keep writing into these fields.
        asked.clear();
        answers.clear();
        saveAnswer.clear();
        saveDialogs = 0;
    }
    void cleanup()
    {
        // Deleting the window sends no close event, so unsaved text here raises no question.
        delete wp;
        wp = nullptr;
    }

    // Declared under private slots and defined outside the class; each *_data function feeds rows
    // to the slot with the same name.
    void startsUntitledWithAnExistingFont();
    void closingAsksToKeepChanges_data();
    void closingAsksToKeepChanges();
    void hideAndShowKeepDocumentAndModifiedState();
    void saveOfANewDocumentAsksAName();
    void saveAsOntoAnExistingFile_data();
    void saveAsOntoAnExistingFile();
    void failedSaveKeepsNameAndModifiedState();
    void boldWithoutSelectionAppliesToWhatIsTypedNext();
    void boldWithSelectionAppliesToTheSelection();
    void fontSizeBox_data();
    void fontSizeBox();
    void rulerArithmetic_data();
    void rulerArithmetic();
    void markerPositions();
    void draggingTheLeftIndentMarker();
    void toolBarFollowsTheCaret();
    void newDocumentAsksToKeepChanges();
    void openKeepsDocumentWhenFileIsUnreadable();
    void droppedFileOpensAfterTheQuestion();
    void overdueNoticeSavedReopenedAndExported();
    void statusBarShowsCaretAndHints();
    void programEndAsksForAnUnsavedLetter();
};

// The Windows default font is missing here: the box names the font really used.
void TestWordProcessor::startsUntitledWithAnExistingFont()
{
    // A new window has no file; fileName() reports the placeholder that the title also shows.
    QCOMPARE(wp->fileName(), QStringLiteral("Untitled"));
    QCOMPARE(wp->windowTitle(), QStringLiteral("Untitled - DAVRIK Kütüphane Otomasyon Sistemi"));
    const QString family = wp->editor()->document()->defaultFont().family();
    // The family must be one the font database knows, so the font box never names a font that
    // isn't installed.
    QVERIFY2(QFontDatabase::families().contains(family), qPrintable(family));
    QCOMPARE(wp->FontName->currentText(), family);
    QVERIFY(wp->editor()->document()->defaultFont().pointSize() > 0);
    // The right indent marker keeps its place from the ruler's right edge as the window changes.
    const QWidget *ruler = wp->findChild<QWidget *>(QStringLiteral("Ruler"));
    // Two widths show that the marker is moved on resize, not only placed once.
    for (int width : {640, 1000}) {
        wp->resize(width, 500);
        // Layout follows the resize later, so QTRY_COMPARE waits until the ruler has the central
        // widget's width before the marker is checked.
        QTRY_COMPARE(ruler->width(), wp->centralWidget()->width());
        // With right indent 0 the marker's x must equal the formula, e.g. 686 for a 700-pixel
        // ruler.
        QCOMPARE(wp->RightInd->x(), WordProcessor::rightMarkerLeft(ruler->width(), 0));
    }
}

void TestWordProcessor::closingAsksToKeepChanges_data()
{
    // Rows cover each answer to the keep-changes question and, for Yes, both outcomes of the save
    // dialog that follows it.
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("saveAs");  // what the save dialog answers after Yes
    QTest::addColumn<bool>("visible");
    QTest::newRow("Cancel keeps the window") << Answer::Cancel << QString() << true;
    QTest::newRow("No hides it") << Answer::No << QString() << false;
    // Yes followed by an empty save name behaves like Cancel: the close is refused.
    QTest::newRow("Yes, save dialog cancelled, stays") << Answer::Yes << QString() << true;
    QTest::newRow("Yes, saved, hides") << Answer::Yes << QStringLiteral("kapanis.rtf") << false;
}

void TestWordProcessor::closingAsksToKeepChanges()
{
    QFETCH(Answer, answer);
    QFETCH(QString, saveAs);
    QFETCH(bool, visible);
    type(QStringLiteral("Sayın veli"));
    // Only one answer is queued; a second question would get Cancel and would show up in asked.
    answers << answer;
    // An empty column keeps saveAnswer empty, which the save hook hands back as a cancelled
    // dialog; otherwise the file goes into the temporary directory.
    saveAnswer = saveAs.isEmpty() ? QString() : tmp.filePath(saveAs);
    wp->close();
    // Every row asks exactly one question, naming the untitled document.
    QCOMPARE(asked, QStringList{QStringLiteral("Değişiklikler Untitled dosyasına yazılsın mı?")});
    // close() hides the window but leaves the object usable, which is why its text can still be
    // read below.
    QCOMPARE(wp->isVisible(), visible);
    // Whatever the answer, the document is still there.
    QCOMPARE(wp->editor()->toPlainText(), QStringLiteral("Sayın veli"));
    // Only after a real save: the modified flag is cleared, and the file parses back as RTF with
    // the same text.
    if (!saveAs.isEmpty()) {
        QVERIFY(!wp->editor()->document()->isModified());
        QTextDocument back;
        QVERIFY(rtf::read(readFile(saveAnswer), back));
        QCOMPARE(back.toPlainText(), QStringLiteral("Sayın veli"));
    }
}

void TestWordProcessor::hideAndShowKeepDocumentAndModifiedState()
{
    // Typed text sets the modified flag, so close() asks; the queued No lets the window hide
    // without saving.
    type(QStringLiteral("yarım kalan mektup"));
    answers << Answer::No;
    wp->close();
    QVERIFY(!wp->isVisible());
    wp->show();
    QCOMPARE(wp->editor()->toPlainText(), QStringLiteral("yarım kalan mektup"));
    // Hiding must keep both the flag and the panel; otherwise the next close would drop the text
    // without asking.
    QVERIFY(wp->editor()->document()->isModified());
    QCOMPARE(wp->panels[1]->text(), QStringLiteral("Modified"));
    // Closing without changes asks nothing.
    answers << Answer::No;
    wp->fileNew();
    // Cleared so that only questions raised by the following close() count.
    asked.clear();
    wp->close();
    QVERIFY(asked.isEmpty());
    QVERIFY(!wp->isVisible());
}

void TestWordProcessor::saveOfANewDocumentAsksAName()
{
    type(QStringLiteral("Çalıkuşu"));
    // Set before fileSave because an untitled document has no name to write to, so the dialog is
    // asked.
    saveAnswer = tmp.filePath(QStringLiteral("yeni.rtf"));
    QVERIFY(wp->fileSave());
    QCOMPARE(saveDialogs, 1);
    QCOMPARE(wp->fileName(), saveAnswer);
    QCOMPARE(wp->windowTitle(), QStringLiteral("yeni.rtf - DAVRIK Kütüphane Otomasyon Sistemi"));
    QVERIFY(!wp->editor()->document()->isModified());
    // The Modified panel is blank once the document is saved.
    QCOMPARE(wp->panels[1]->text(), QString());
    // The second save writes to the name without asking.
    type(QStringLiteral(" ve Yaban"));
    // The count stays at 1 because the stored name is reused; the file read back holds both typed
    // parts.
    QVERIFY(wp->fileSave());
    QCOMPARE(saveDialogs, 1);
    QTextDocument back;
    QVERIFY(rtf::read(readFile(saveAnswer), back));
    QCOMPARE(back.toPlainText(), QStringLiteral("Çalıkuşu ve Yaban"));
}

void TestWordProcessor::saveAsOntoAnExistingFile_data()
{
    // Only Yes lets the existing file be replaced; No and Cancel both leave its bytes as written.
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("written");
    QTest::newRow("No writes nothing") << Answer::No << false;
    QTest::newRow("Cancel writes nothing") << Answer::Cancel << false;
    QTest::newRow("Yes writes") << Answer::Yes << true;
}

void TestWordProcessor::saveAsOntoAnExistingFile()
{
    QFETCH(Answer, answer);
    QFETCH(bool, written);
    const QString path = tmp.filePath(QStringLiteral("var.rtf"));
    // The file exists before Save As picks it, so the overwrite question must come up; its bytes
    // are not RTF.
    writeFile(path, "eski içerik");
    type(QStringLiteral("yeni"));
    saveAnswer = path;
    answers << answer;
    // fileSaveAs returns whether it wrote; the save hook offers the path of the existing file.
    QCOMPARE(wp->fileSaveAs(), written);
    // The question names the full path returned by the save hook.
    QCOMPARE(asked, QStringList{path + QStringLiteral(" dosyasının üzerine yazmak için OK'e basın")});
    if (written) {
        QCOMPARE(wp->fileName(), path);
        // Only the RTF signature is checked, which is enough to show the old bytes were replaced.
        QVERIFY(rtf::isRtf(readFile(path)));
    } else {
        // Refused: the old bytes stay, the name is still the placeholder, and the document stays
        // modified, so a later close still asks.
        QCOMPARE(readFile(path), QByteArray("eski içerik"));
        QCOMPARE(wp->fileName(), QStringLiteral("Untitled"));
        QVERIFY(wp->editor()->document()->isModified());
    }
}

void TestWordProcessor::failedSaveKeepsNameAndModifiedState()
{
    // Records the messages shown while it exists, so the test can count and read them.
    msg::Script script;
    type(QStringLiteral("kaybolmasın"));
    // The folder doesn't exist inside the temporary directory, so the write fails.
    saveAnswer = tmp.filePath(QStringLiteral("olmayan-klasor/x.rtf"));
    QVERIFY(!wp->fileSave());
    QCOMPARE(script.shown().size(), 1);
    QVERIFY2(script.lastText().contains(QStringLiteral("kaydedilemedi")), qPrintable(script.lastText()));
    // A failed write must neither adopt the new name nor clear the flag; otherwise the text could
    // later be lost without a question.
    QCOMPARE(wp->fileName(), QStringLiteral("Untitled"));
    QVERIFY(wp->editor()->document()->isModified());
}

void TestWordProcessor::boldWithoutSelectionAppliesToWhatIsTypedNext()
{
    type(QStringLiteral("düz "));
    // With no selection, the trigger sets the format for the characters typed next, and the button
    // shows checked at once.
    wp->BoldButton->trigger();
    QVERIFY(wp->BoldButton->isChecked());
    type(QStringLiteral("kalın"));
    wp->BoldButton->trigger();
    type(QStringLiteral(" yine düz"));
    // Three runs: each toggle splits the paragraph exactly where it was pressed.
    QCOMPARE(boldRuns(wp->editor()->document()->begin()),
             (QStringList{QStringLiteral("düz :-"), QStringLiteral("kalın:b"), QStringLiteral(" yine düz:-")}));
}

void TestWordProcessor::boldWithSelectionAppliesToTheSelection()
{
    type(QStringLiteral("Gecikme Bildirimi"));
    QTextCursor c = wp->editor()->textCursor();
    c.setPosition(0);
    // Anchor 0 with position 7 selects the seven characters of "Gecikme".
    c.setPosition(7, QTextCursor::KeepAnchor);
    wp->editor()->setTextCursor(c);
    // Nothing is bold yet, so the button starts unchecked and the trigger turns bold on.
    QVERIFY(!wp->BoldButton->isChecked());
    wp->BoldButton->trigger();
    // Only the selection changes; the rest stays one plain run.
    QCOMPARE(boldRuns(wp->editor()->document()->begin()),
             (QStringList{QStringLiteral("Gecikme:b"), QStringLiteral(" Bildirimi:-")}));
}

void TestWordProcessor::fontSizeBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("message");
    QTest::addColumn<int>("size");  // of the text typed next
    QTest::newRow("number") << "18" << false << 18;
    // Blanks around a number are accepted; the value inside is used.
    QTest::newRow("blanks around") << " 14 " << false << 14;
    QTest::newRow("letters") << "on iki" << true << 0;
    QTest::newRow("number and letters") << "12a" << true << 0;
    // Zero and an oversized value are refused just like letters.
    QTest::newRow("zero") << "0" << true << 0;
    QTest::newRow("too large") << "99999" << true << 0;
    // An empty box while typing raises no message and changes nothing.
    QTest::newRow("emptied while typing") << "" << false << 0;
}

// A size that is no number is refused at the box in Turkish; nothing changes.
void TestWordProcessor::fontSizeBox()
{
    QFETCH(QString, text);
    QFETCH(bool, message);
    QFETCH(int, size);
    msg::Script script;
    // When the char format has no explicit size, fontPointSize() is 0 or less, so the document
    // default gives the size in effect.
    const double before = wp->editor()->currentCharFormat().fontPointSize() > 0
                              ? wp->editor()->currentCharFormat().fontPointSize()
                              : wp->editor()->document()->defaultFont().pointSizeF();
    wp->FontSize->setText(text);
    // The handler is called directly with the same text that was put into the box.
    wp->fontSizeEdited(text);
    QCOMPARE(script.shown().size(), message ? 1 : 0);
    if (message) {
        QCOMPARE(script.shown().first().kind, msg::Kind::Error);
        QVERIFY2(script.lastText().contains(QStringLiteral("geçerli bir yazı boyutu değil")), qPrintable(script.lastText()));
        // The box shows the size in use again.
        QCOMPARE(wp->FontSize->text(), QString::number(int(before)));
    }
    // One character is typed so that its format can be read back.
    type(QStringLiteral("x"));
    QTextCursor c(wp->editor()->document());
    // A cursor at position 1 reports the format of the character before it, which is the typed x.
    c.setPosition(1);
    const double got = c.charFormat().fontPointSize() > 0 ? c.charFormat().fontPointSize()
                                                           : wp->editor()->document()->defaultFont().pointSizeF();
    // A refused or empty entry must leave the typed x at the earlier size.
    QCOMPARE(got, size ? double(size) : before);
}

void TestWordProcessor::rulerArithmetic_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    // Each row uses one value for all three indents; the hanging row adds a negative left indent.
    for (int v : {0, 1, 3, 10, 36, 100})
        QTest::addRow("%d pt", v) << v << v << v;
    QTest::newRow("hanging") << 36 << -18 << 0;
}

// The markers stand where the formulas put them, and a marker let go where it stands
// gives the indent it shows (no drift of a point per drag).
void TestWordProcessor::rulerArithmetic()
{
    QFETCH(int, first);
    QFETCH(int, left);
    QFETCH(int, right);
    const int half = 5, width = 700;
    // Each *IndentAt takes a marker's left edge and half its width, so feeding it the edge from
    // *MarkerLeft must return the indent it came from.
    QCOMPARE(WordProcessor::firstIndentAt(WordProcessor::firstMarkerLeft(first), half), first);
    // The left marker also depends on the first-line indent, because the left indent is held
    // relative to it.
    QCOMPARE(WordProcessor::leftIndentAt(WordProcessor::leftMarkerLeft(left, first), half, first), left);
    QCOMPARE(WordProcessor::rightIndentAt(width, WordProcessor::rightMarkerLeft(width, right), half), right);
    // The left marker's centre on the gutter: no indent beyond the first line's.
    QCOMPARE(WordProcessor::leftIndentAt(6 - half, half, first), -first);
}

// Where the formulas put the markers, worked by hand.
void TestWordProcessor::markerPositions()
{
    // 36 points move the marker 48 pixels beyond the 2 it has at zero.
    QCOMPARE(WordProcessor::firstMarkerLeft(0), 2);
    QCOMPARE(WordProcessor::firstMarkerLeft(36), 50);
    QCOMPARE(WordProcessor::firstMarkerLeft(10), 15);         // 13,33 truncated, + 2
    // The two indents add up: 10 + 20 = 30 gives 40 + 2 = 42, and -20 + 20 = 0 gives 2, the same
    // as firstMarkerLeft(0).
    QCOMPARE(WordProcessor::leftMarkerLeft(10, 20), 42);
    QCOMPARE(WordProcessor::leftMarkerLeft(-20, 20), 2);
    QCOMPARE(WordProcessor::rightMarkerLeft(700, 0), 686);    // 700 - 8 - 6
    // A 10-point right indent moves the marker 13 pixels left of the 686 it has at zero.
    QCOMPARE(WordProcessor::rightMarkerLeft(700, 10), 673);   // 700 - 21 - 6
    QCOMPARE(WordProcessor::leftIndentAt(95, 5, 20), 50);     // (95 + 5 - 6) * 3/4 = 70,5
}

void TestWordProcessor::draggingTheLeftIndentMarker()
{
    type(QStringLiteral("girintili paragraf"));
    // The three values are first, left and right, as the marker check and indents() below show;
    // selectionChanged places the markers from the paragraph.
    wp->setIndents({20, 10, 0});
    wp->selectionChanged();
    QWidget *marker = wp->LeftInd;
    QCOMPARE(marker->x(), WordProcessor::leftMarkerLeft(10, 20));
    const int half = marker->width() / 2;
    // Presses at the marker's centre, then moves the pointer so that it stands at rulerX in the
    // ruler's coordinates; the centre follows it there.
    auto drag = [&](int rulerX) {
        QTest::mousePress(marker, Qt::LeftButton, {}, QPoint(half, 4));
        // Built by hand so that the move carries the held left button.
        QMouseEvent move(QEvent::MouseMove, QPointF(rulerX - marker->x(), 4), marker->mapToGlobal(QPointF(rulerX - marker->x(), 4)),
                         Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(marker, &move);
        QTest::mouseRelease(marker, Qt::LeftButton, {}, QPoint(half, 4));
    };
    // The centre of the marker on 6 pixels: the other lines start at the page's edge.
    drag(6);
    // The first-line indent stays 20 while the left becomes -20, so the paragraph's left margin is
    // 0.
    QCOMPARE(wp->indents().first, 20);
    QCOMPARE(wp->indents().left, -20);
    QCOMPARE(wp->editor()->textCursor().blockFormat().leftMargin(), 0.0);
    // Dragged to 100 pixels: trunc((100 - 6) * 3/4) - 20 = 50.
    drag(100);
    QCOMPARE(wp->indents().left, 50);
    // After release the marker stands where the formula puts the new indent.
    QCOMPARE(marker->x(), WordProcessor::leftMarkerLeft(50, 20));
    // A drag edits the paragraph, so it sets the modified flag.
    QVERIFY(wp->editor()->document()->isModified());
}

void TestWordProcessor::toolBarFollowsTheCaret()
{
    // Three blocks: a centred, bold 16 pt heading, one bulleted item, and a right-aligned italic
    // line.
    wp->editor()->setHtml(QStringLiteral("<p align=center><b><span style=\"font-size:16pt\">Başlık</span></b></p>"
                                         "<ul><li>madde</li></ul><p align=right><i>imza</i></p>"));
    struct Expect {
        int block;
        bool bold, italic, bullet;
        QAction *align;
        QString size;
    } cases[] = {{0, true, false, false, wp->CenterAlign, QStringLiteral("16")},
                 {1, false, false, true, wp->LeftAlign, QString()},
                 {2, false, true, false, wp->RightAlign, QString()}};
    for (const Expect &e : cases) {
        QTextCursor c(wp->editor()->document()->findBlockByNumber(e.block));
        // One character in, the caret reads the format of the text rather than the block start.
        c.movePosition(QTextCursor::NextCharacter);
        wp->editor()->setTextCursor(c);
        QCOMPARE(wp->BoldButton->isChecked(), e.bold);
        QCOMPARE(wp->ItalicButton->isChecked(), e.italic);
        QCOMPARE(wp->BulletsButton->isChecked(), e.bullet);
        QVERIFY(e.align->isChecked());
        // The size is checked only for the heading, the one block whose HTML sets it.
        if (!e.size.isEmpty())
            QCOMPARE(wp->FontSize->text(), e.size);
    }
    // The buttons write back into the paragraph.
    wp->CenterAlign->trigger();
    QVERIFY(wp->editor()->textCursor().blockFormat().alignment() & Qt::AlignHCenter);
    // Bullets toggles: the first trigger puts the paragraph in a list, and the second takes it
    // out.
    wp->BulletsButton->trigger();
    QVERIFY(wp->editor()->textCursor().currentList());
    wp->BulletsButton->trigger();
    QVERIFY(!wp->editor()->textCursor().currentList());
}

// Starting a new document throws nothing away unasked.
void TestWordProcessor::newDocumentAsksToKeepChanges()
{
    type(QStringLiteral("taslak"));
    answers << Answer::Cancel;
    wp->fileNew();
    // Cancel keeps the text and asks only once; the queued No then lets fileNew clear everything.
    QCOMPARE(asked.size(), 1);
    QCOMPARE(wp->editor()->toPlainText(), QStringLiteral("taslak"));
    answers << Answer::No;
    wp->fileNew();
    QCOMPARE(wp->editor()->toPlainText(), QString());
    QVERIFY(!wp->editor()->document()->isModified());
    QCOMPARE(wp->fileName(), QStringLiteral("Untitled"));
}

void TestWordProcessor::openKeepsDocumentWhenFileIsUnreadable()
{
    msg::Script script;
    type(QStringLiteral("elde kalan"));
    // The missing file fails with one message, and the current text and name are kept.
    QVERIFY(!wp->openFile(tmp.filePath(QStringLiteral("yok.rtf"))));
    QCOMPARE(script.shown().size(), 1);
    QVERIFY(script.lastText().contains(QStringLiteral("açılamadı")));
    QCOMPARE(wp->editor()->toPlainText(), QStringLiteral("elde kalan"));
    QCOMPARE(wp->fileName(), QStringLiteral("Untitled"));
    // Plain text opens as plain text.
    const QString txt = tmp.filePath(QStringLiteral("not.txt"));
    writeFile(txt, QStringLiteral("Öğrenci {\\b listesi}").toUtf8());
    // The text file looks like RTF markup but is loaded verbatim, not parsed.
    QVERIFY(wp->openFile(txt));
    QCOMPARE(wp->editor()->toPlainText(), QStringLiteral("Öğrenci {\\b listesi}"));
    QVERIFY(!wp->editor()->document()->isModified());
}

void TestWordProcessor::droppedFileOpensAfterTheQuestion()
{
    const QString path = tmp.filePath(QStringLiteral("birakilan.rtf"));
    // A small RTF file whose text uses code page escapes; the text read back must equal the string
    // the test expects.
    writeFile(path, "{\\rtf1\\ansi\\ansicpg1254 B\\'fdrak\\'fdlan}");
    type(QStringLiteral("değişmiş"));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    // The drag enter must be accepted before the drop is delivered; both go to the viewport, where
    // the text edit takes drops.
    auto drop = [&] {
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(wp->editor()->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent e(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(wp->editor()->viewport(), &e);
        QVERIFY(e.isAccepted());
    };
    // First drop with Cancel keeps the typed text; the second, with No, replaces it with the
    // file's text and name.
    answers << Answer::Cancel;
    drop();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(wp->editor()->toPlainText(), QStringLiteral("değişmiş"));
    answers << Answer::No;
    drop();
    QCOMPARE(wp->editor()->toPlainText(), QStringLiteral("Bırakılan"));
    QCOMPARE(wp->fileName(), path);
}

// A librarian's overdue notice: Turkish letters, a bold centred heading, a bulleted list;
// saved, opened again as it was, and printed to PDF.
void TestWordProcessor::overdueNoticeSavedReopenedAndExported()
{
    type(QStringLiteral("GECİKME BİLDİRİMİ"));
    QTextCursor c = wp->editor()->textCursor();
    // Selects the typed heading back to the block start, so bold and centring apply to it and its
    // paragraph.
    c.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    wp->editor()->setTextCursor(c);
    wp->BoldButton->trigger();
    wp->CenterAlign->trigger();
    c.clearSelection();
    c.movePosition(QTextCursor::End);
    wp->editor()->setTextCursor(c);
    QTest::keyClick(wp->editor(), Qt::Key_Return);
    // Return carries the centring and bold into the new paragraph, so both are switched off before
    // typing.
    wp->LeftAlign->trigger();
    wp->BoldButton->trigger();
    type(QStringLiteral("Sayın Ayşe Yılmaz, şu kitapları getiriniz:"));
    QTest::keyClick(wp->editor(), Qt::Key_Return);
    // Bullets go on for this paragraph; the next Return continues the same list.
    wp->BulletsButton->trigger();
    type(QStringLiteral("Çalıkuşu"));
    QTest::keyClick(wp->editor(), Qt::Key_Return);
    type(QStringLiteral("Öğretmenin Günlüğü"));
    // Plain text before saving, kept to compare after the round trip.
    const QString before = wp->editor()->toPlainText();

    saveAnswer = tmp.filePath(QStringLiteral("bildirim.rtf"));
    QVERIFY(wp->fileSave());
    answers << Answer::No;
    wp->fileNew();
    QVERIFY(wp->openFile(saveAnswer));
    QTextDocument *doc = wp->editor()->document();
    // The RTF round trip must keep the centred bold heading, a plain line outside any list, then
    // both items in one list.
    QCOMPARE(doc->toPlainText(), before);
    const QTextBlock heading = doc->begin();
    QVERIFY(heading.blockFormat().alignment() & Qt::AlignHCenter);
    QCOMPARE(boldRuns(heading), QStringList{QStringLiteral("GECİKME BİLDİRİMİ:b")});
    QVERIFY(!(heading.next().blockFormat().alignment() & Qt::AlignHCenter));
    QVERIFY(!heading.next().textList());
    QVERIFY(heading.next().next().textList());
    QCOMPARE(heading.next().next().textList(), heading.next().next().next().textList());

    const QString pdf = tmp.filePath(QStringLiteral("bildirim.pdf"));
    QVERIFY(wp->exportPdf(pdf));
    // Text pulled out of the PDF shows that the Turkish letters survive the export.
    const QString text = pdftools::text(pdf);
    for (const QString &s : {QStringLiteral("GECİKME BİLDİRİMİ"), QStringLiteral("Sayın Ayşe Yılmaz"), QStringLiteral("Öğretmenin Günlüğü")})
        QVERIFY2(text.contains(s), qPrintable(text));
    // A successful export leaves no .part file beside the PDF.
    QVERIFY(!QFile::exists(pdf + QStringLiteral(".part")));
}

void TestWordProcessor::statusBarShowsCaretAndHints()
{
    type(QStringLiteral("ab"));
    QTest::keyClick(wp->editor(), Qt::Key_Return);
    type(QStringLiteral("cde"));
    QCOMPARE(wp->panels[0]->text(), QStringLiteral("Line:   2   Col:   4"));
    QCOMPARE(wp->panels[1]->text(), QStringLiteral("Modified"));
    // A hint shows alone.
    QStatusTipEvent tip(wp->BoldButton->statusTip());
    QApplication::sendEvent(wp, &tip);
    QCOMPARE(wp->statusBar()->currentMessage(), QStringLiteral("Kalın"));
    QVERIFY(!wp->panels[0]->isVisible());
    QStatusTipEvent none{QString()};
    QApplication::sendEvent(wp, &none);
    QVERIFY(wp->panels[0]->isVisible());
}

// The main window's end would take an unsaved letter along: the word processor asks, and
// Cancel keeps the program running.
void TestWordProcessor::programEndAsksForAnUnsavedLetter()
{
    TestDb db;
    MainWindow ana;
    ana.show();
    QSignalSpy ending(&ana, &MainWindow::programEnding);
    QVERIFY(ana.close());  // nothing written yet: no question
    QVERIFY(asked.isEmpty());
    ana.show();
    // The action opens the word processor as a child of the main window, and windowRef finds it.
    ana.YazimEditor->trigger();
    WordProcessor *letter = windowRef<WordProcessor>();
    QVERIFY(letter && letter->isVisible());
    QCOMPARE(letter->parent(), &ana);
    // insertPlainText marks the document modified without any key events.
    letter->editor()->insertPlainText(QStringLiteral("Sayın veli"));
    // Hidden, yet its unsaved text still holds up the program's end.
    letter->hide();
    answers << Answer::Cancel;
    // Cancel refuses the main window's close; the next close, answered No, goes through.
    QVERIFY(!ana.close());
    QCOMPARE(asked, QStringList{QStringLiteral("Değişiklikler Untitled dosyasına yazılsın mı?")});
    QCOMPARE(ending.count(), 1);
    answers << Answer::No;
    QVERIFY(ana.close());
    QCOMPARE(ending.count(), 2);
}

// QTEST_MAIN creates the application object the widgets need and runs every slot; the moc include
// supplies the meta-object for the class defined in this file.
QTEST_MAIN(TestWordProcessor)
#include "tst_wordprocessor.moc"
