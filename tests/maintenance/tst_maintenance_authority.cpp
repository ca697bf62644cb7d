/*
 * Checks, for levels 98, 99 and 100, that each way of opening an administrator window from
 * MainWindow (a menu entry, a tool button or a shortcut) shows the expected window at level 100
 * and shows nothing at the other two levels. destructiveWindowsShown scans every application
 * widget for the listed object names and keeps those that are visible, so a window counts
 * whichever class builds it. A second test saves a picture of each maintenance window into the
 * folder named by DAVRIK_PICTURES, and is skipped when that variable is not set.
 */
#include "TestDb.h"
#include "WindowTests.h"
#include "common/Session.h"
#include "maintenance/Accounts.h"
#include "maintenance/BackupWindow.h"
#include "maintenance/ClearingWindow.h"
#include "maintenance/SqlTool.h"
#include "shell/MainWindow.h"
#include <QApplication>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QtTest>

namespace {
// The administrator's windows that are open or shown now, by their documented names.
QStringList destructiveWindowsShown()
{
    // Scans every widget, not only top-level ones, so a name matches wherever the widget sits.
    QStringList out;
    for (QWidget *w : QApplication::allWidgets()) {
        const QString n = w->objectName();
        if ((n == "TFyedekleme" || n == "TFuser" || n == "TfrmAyar" || n == "TFdene" || n == "TFSEkle" || n == "TFSDegis")
            && w->isVisible())
            out << n;
    }
    // Sorted and deduplicated, so two visible widgets with one name count once and the list
    // compares with a one-element list.
    out.sort();
    out.removeDuplicates();
    return out;
}
}

// Guests and lenders reach none of the administrator's windows: not by the menu, the
// tool buttons or a shortcut. The administrator reaches them all the same ways.
class TestMaintenanceAuthority : public QObject {
    Q_OBJECT
    TestDb *db = nullptr;

    void closeEverything()
    {
        // The backup window is a single shared instance, so it is hidden here instead of closed.
        windowtests::closeAll<AccountsWindow, ClearingWindow, QueryWindow, AddOperatorDialog, ChangePasswordDialog>();
        BackupWindow::instance()->hide();
        windowtests::flushDeletes();
    }

private slots:
    void initTestCase() { db = new TestDb; }
    void cleanupTestCase() { delete db; }
    void cleanup() { closeEverything(); }

    void reach_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("how");      // "menu:<entry>", "button:<name>", "key:<sequence>"
        QTest::addColumn<QString>("window");
        // Thirteen ways times three levels make 39 rows, named like "98 menu:VeritabanYedekleme1";
        // several ways lead to the same window.
        const struct { const char *how, *window; } ways[] = {
            {"menu:VeritabanYedekleme1", "TFyedekleme"}, {"menu:VeritabanGeriykleme1", "TFyedekleme"},
            {"button:byedek", "TFyedekleme"},           {"key:Ctrl+Y", "TFyedekleme"},
            {"key:Ctrl+G", "TFyedekleme"},              {"menu:HesapListesi1", "TFuser"},
            {"button:bhesap", "TFuser"},                {"key:Ctrl+H", "TFuser"},
            {"menu:SnfSil1", "TfrmAyar"},               {"menu:KitapTablosunuBoaltma1", "TfrmAyar"},
            {"menu:myeleriSilme1", "TfrmAyar"},         {"menu:mVeritabannBoaltma1", "TfrmAyar"},
            {"menu:Aquery", "TFdene"}};
        for (const char *level : {"98", "99", "100"})
            for (const auto &w : ways)
                QTest::addRow("%s %s", level, w.how) << level << w.how << w.window;
    }
    void reach()
    {
        QFETCH(QString, level);
        QFETCH(QString, how);
        QFETCH(QString, window);
        currentSession().level = level;
        MainWindow ana;
        ana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ana));
        // Nothing is shown before acting, so whatever appears afterwards came from this way in.
        QVERIFY(destructiveWindowsShown().isEmpty());
        // The text after the first colon, e.g. "Ctrl+Y" from "key:Ctrl+Y".
        const QString what = how.section(':', 1);
        msg::Script script;
        if (how.startsWith("menu:")) {
            auto *a = ana.menuBar()->findChild<QAction *>(what);
            QVERIFY(a);
            // What the operator can click: the entry and its menu both usable.
            if (a->isEnabled() && a->parentWidget() && static_cast<QMenu *>(a->parentWidget())->menuAction()->isEnabled())
                a->trigger();
        } else if (how.startsWith("button:")) {
            auto *b = ana.Panel1->findChild<QToolButton *>(what);
            QVERIFY(b);
            // A hidden button is not clicked, as the operator could not reach it.
            if (b->isVisible())
                QTest::mouseClick(b, Qt::LeftButton);
        } else {
            // Activated first so the key sequence reaches the main window.
            ana.activateWindow();
            QTest::keySequence(&ana, QKeySequence(what));
        }
        // A short wait gives any window time to show before the check.
        QTest::qWait(20);
        const bool administrator = level == "100";
        // The administrator sees exactly the expected window; other levels see none.
        QCOMPARE(destructiveWindowsShown(), administrator ? QStringList{window} : QStringList{});
        ana.hide();
    }

    // Pictures of every window for a person to look at: DAVRIK_PICTURES=<folder>.
    void pictures()
    {
        const QString dir = qEnvironmentVariable("DAVRIK_PICTURES");
        if (dir.isEmpty())
            QSKIP("DAVRIK_PICTURES is not set");
        currentSession().level = "100";
        db->exec({"INSERT INTO IZLER (KULLANICIAD, SAAT, TARIH) VALUES ('YÖNETİCİ', '08:15:00', '2026-01-05')",
                  "INSERT INTO SINIF (SINIFID, SINIF) VALUES (7, '10-A')"});
        // Forty books give the lists rows to show.
        for (int i = 1; i <= 40; ++i)
            db->addBook(i, QStringLiteral("Kitap %1").arg(i));
        DM->Yukle();
        // Each window is shown and given 50 ms before it is grabbed.
        auto save = [&dir](QWidget *w, const QString &name) {
            w->show();
            QTest::qWait(50);
            QVERIFY(w->grab().save(dir + "/" + name + ".png"));
        };
        save(openWindow<AccountsWindow>(false), "TFuser");
        save(openWindow<AddOperatorDialog>(false), "TFSEkle");
        save(openWindow<ChangePasswordDialog>(false), "TFSDegis");
        auto *log = openWindow<LoginLogWindow>(false);
        log->resize(700, 400);
        save(log, "Tfizler");
        BackupWindow *b = BackupWindow::instance();
        save(b, "TFyedekleme");
        // Switches the shared window to page 1, which is saved under a second name.
        BackupWindow::showPage(1);
        save(b, "TFyedekleme_geri");
        clearingMode() = 1;
        save(openWindow<ClearingWindow>(false), "TfrmAyar");
        save(openWindow<LibraryInfoWindow>(false), "TfAyarlar");
        auto *q = openWindow<QueryWindow>(false);
        q->findChild<QPlainTextEdit *>("Memo1")->setPlainText("select KITAP_ID, KITAPADI from kitap");
        q->bdeneClick();
        // The query runs in the background; the picture waits until it has finished.
        QTRY_VERIFY(!q->runner()->busy());
        save(q, "TFdene");
        TemplateTool *t = TemplateTool::instance();
        t->show();
        // Takes in the message boxes that bbaglanClick and the rest may show.
        msg::Script quiet;
        t->bbaglanClick();
        t->bhepsiClick();
        t->write("Select");
        save(t, "TFTool");
        t->hide();
        windowtests::closeAll<LoginLogWindow, LibraryInfoWindow>();
    }
};

QTEST_MAIN(TestMaintenanceAuthority)
#include "tst_maintenance_authority.moc"
