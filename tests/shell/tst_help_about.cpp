/*
 * Qt Test case for the about and help windows that the main window opens. memoryFigures passes
 * text in the Linux /proc/meminfo layout through about::parseMeminfo and compares the formatted
 * total and load strings. aboutWindowShowsThisMachine opens the about window from its menu entry
 * and checks only the shape of the live figures, since they differ from machine to machine.
 * helpByF1 and helpText cover the help window: F1 opens it maximized in the frame and later reuses
 * it, and its text keeps its sections in order and names the shortcut keys. One TestDb is shared
 * by every test function.
 */
#include "TestDb.h"
#include "shell/AboutWindow.h"
#include "shell/HelpWindow.h"
#include "shell/MainWindow.h"
#include "shell/WindowRule.h"
#include "WindowTests.h"
#include <QLabel>
#include <QMdiSubWindow>
#include <QTextEdit>
#include <QtTest>

class TestHelpAbout : public QObject {
    Q_OBJECT
    TestDb *db = nullptr;

private slots:
    // Runs once before the first test function, so all of them share this database;
    // cleanupTestCase deletes it after the last one.
    void initTestCase() { db = new TestDb; }
    void cleanupTestCase() { delete db; }

    // Each row gives the raw text, the expected total as shown in the window, and the expected
    // load, which puts the percent sign first and ends in a space.
    void memoryFigures_data()
    {
        QTest::addColumn<QByteArray>("meminfo");
        QTest::addColumn<QString>("physical");
        QTest::addColumn<QString>("load");
        // 1048576 - 660602 = 387974 kB in use, just above 37 % of the total, so the load reads 37
        // whether it is rounded or cut off.
        QTest::newRow("1 GiB, 37 % in use")
            << QByteArray("MemTotal:        1048576 kB\nMemFree:          100000 kB\nMemAvailable:     660602 kB\n")
            << "1.048.576 KB" << "% 37 ";
        // Without a MemAvailable line, free plus buffers plus cache (500 + 100 + 400 = 1000 kB)
        // counts as available, which leaves 1000 of 2000 kB in use, that is 50 %.
        QTest::newRow("no MemAvailable: free, buffers and cache")
            << QByteArray("MemTotal: 2000 kB\nMemFree: 500 kB\nBuffers: 100 kB\nCached: 400 kB\n") << "2.000 KB" << "% 50 ";
        // Edge rows: all memory available gives 0 %, none available gives 100 %, and 67108864 kB
        // needs three dot separators.
        QTest::newRow("small") << QByteArray("MemTotal: 999 kB\nMemAvailable: 999 kB\n") << "999 KB" << "% 0 ";
        QTest::newRow("64 GiB") << QByteArray("MemTotal: 67108864 kB\nMemAvailable: 0 kB\n") << "67.108.864 KB" << "% 100 ";
    }
    // The figures as the about window shows them, with the Turkish digit grouping.
    void memoryFigures()
    {
        QFETCH(QByteArray, meminfo);
        QFETCH(QString, physical);
        QFETCH(QString, load);
        const about::MemoryStatus m = about::parseMeminfo(meminfo);
        QCOMPARE(about::physicalMemoryText(m.totalBytes), physical);
        QCOMPARE(about::loadText(m.loadPercent), load);
    }

    // This machine's own figures reach the window.
    void aboutWindowShowsThisMachine()
    {
        MainWindow ana;
        // ProgramYazar1 is the "&Hakkinda..." entry; windowRef finds the window it opened.
        ana.ProgramYazar1->trigger();
        auto *w = windowRef<AboutWindow>();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Tornavix DAVRIK * %1 *").arg(MainWindow::webAddress()));
        // The live figures are only matched for shape: one to three digits, then dot-separated
        // groups of three, then " KB".
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{1,3}(\\.\\d{3})* KB$")).match(w->PhysMem->text()).hasMatch(),
                 qPrintable(w->PhysMem->text()));
        QVERIFY2(QRegularExpression(QStringLiteral("^% \\d{1,3} $")).match(w->FreeRes->text()).hasMatch(),
                 qPrintable(w->FreeRes->text()));
        // The window must be gone once windowtests::flushDeletes has run, which is why the
        // reference is checked only after that call.
        windowtests::control<QAbstractButton>(w, QStringLiteral("bokey"))->click();
        windowtests::flushDeletes();
        QVERIFY(!windowRef<AboutWindow>());
    }

    // F1 opens the help window in the frame; F1 again brings the same one to the front.
    void helpByF1()
    {
        MainWindow ana;
        ana.show();
        // The window is shown and exposed so that the F1 key press reaches it.
        QVERIFY(QTest::qWaitForWindowExposed(&ana));
        QTest::keyClick(&ana, Qt::Key_F1);
        HelpWindow *help = windowRef<HelpWindow>();
        QVERIFY(help);
        QCOMPARE(help->windowTitle(), QStringLiteral("Yardım"));
        // Inside the frame, the help window's parent widget is its QMdiSubWindow, and that frame
        // opens maximized.
        auto *frame = qobject_cast<QMdiSubWindow *>(help->parentWidget());
        QVERIFY(frame);
        QVERIFY(frame->isMaximized());
        // Another window in front, then F1 again.
        auto *other = new QWidget;
        QMdiSubWindow *otherFrame = ana.mdi->addSubWindow(other);
        otherFrame->show();
        ana.mdi->setActiveSubWindow(otherFrame);
        QTest::keyClick(&ana, Qt::Key_F1);
        QCOMPARE(windowRef<HelpWindow>(), help);
        QCOMPARE(ana.mdi->activeSubWindow(), frame);
        // The second F1 must not have added another help window to the frame.
        QCOMPARE(ana.mdi->findChildren<HelpWindow *>().size(), 1);
        // The close button keeps 20 pixels from the right edge.
        QCOMPARE(help->width() - (help->spKapat->x() + help->spKapat->width()), 20);
        // Escape pressed in the text box closes the help window.
        QTest::keyClick(help->RichEdit1, Qt::Key_Escape);
        windowtests::flushDeletes();
        QVERIFY(!windowRef<HelpWindow>());
    }

    // The text's sections, and only keys the program really has.
    void helpText()
    {
        const QString t = HelpWindow::helpText();
        const QStringList inOrder = {QStringLiteral("sunucu"), QStringLiteral("ÖNERİLEN DONANIM"), QStringLiteral("ÇALIŞTIĞI SİSTEMLER"),
                                     QStringLiteral("Dewey"), QStringLiteral("GÖRÜŞ VE ÖNERİLERİNİZ"),
                                     QStringLiteral("PROGRAM KISAYOL TUŞLARI\n=======================\n")};
        // at moves to each match, so every heading is searched for only after the previous one,
        // and a heading out of order fails.
        qsizetype at = 0;
        for (const QString &s : inOrder) {
            const qsizetype i = t.indexOf(s, at);
            QVERIFY2(i >= 0, qPrintable(s));
            at = i;
        }
        // The trailing space after F1 to F4 and ESC means a key counts only when a space follows
        // it, so "F1 " is not matched inside "F10".
        for (const QString &key : {QStringLiteral("F1 "), QStringLiteral("F2 "), QStringLiteral("F3 "), QStringLiteral("F4 "),
                                   QStringLiteral("ESC "), QStringLiteral("Page Up"), QStringLiteral("Page Down"),
                                   QStringLiteral("Enter, Tab")})
            QVERIFY2(t.contains(key), qPrintable(key));
        // The text must name neither of these older systems.
        QVERIFY(!t.contains(QStringLiteral("Windows 9")));
        QVERIFY(!t.contains(QStringLiteral("XP")));
    }
};

QTEST_MAIN(TestHelpAbout)
#include "tst_help_about.moc"
