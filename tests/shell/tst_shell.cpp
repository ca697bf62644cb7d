/*
 * Qt Test case for the main window shell and the parts around it: the authority levels that enable
 * and hide menu entries and tool buttons, the menu layout, the status bar, the exit sequence and
 * its backup reminder, menu shortcuts, and the login dialog working against the KULLANICI table
 * and its IZLER log rows. It also covers the sort memory of list title clicks, the window rule,
 * the progress window, and a start-up run of the built executable. One TestDb is shared by all
 * functions. QSettings is pointed at a temporary folder before any test runs, and currentSession()
 * is reset before each function. Message boxes are answered by msg::Script from answers queued
 * beforehand, and the script records each box's kind, title and text.
 */
#include "TestDb.h"
#include "common/BackupStamp.h"
#include "common/Digest.h"
#include "common/Session.h"
#include "fb/Statement.h"
#include "shell/ListHabits.h"
#include "shell/ProgressWindow.h"
#include "shell/MainWindow.h"
#include "common/Cp1254.h"
#include "shell/LoginDialog.h"
#include "shell/WindowRule.h"
#include <QMenuBar>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QLineEdit>
#include <QtTest>
#include <functional>

using msg::Kind;

namespace {

// A window under the window rule that counts its show steps.
class Probe : public QWidget {
public:
    // openWindow is expected to call FormShow once when it creates the window; the count shows
    // that a later call does not repeat it.
    void FormShow() { ++shows; }
    int shows = 0;
};

// Every entry and tool button usable, as when every module has wired its own.
void wireEverything(MainWindow &ana)
{
    // With everything enabled first, any entry or button that is disabled after FormShow was
    // disabled by the level check and not by a module that never wired it.
    for (QAction *a : ana.findChildren<QAction *>())
        a->setEnabled(true);
    for (QToolButton *b : ana.Panel1->findChildren<QToolButton *>())
        b->setEnabled(true);
}

// Fails the test if the operator is not in the list; otherwise selecting it makes the dialog's
// hidden lists follow, as loginWindowContents checks.
void selectOperator(LoginDialog *dlg, const QString &name)
{
    const int i = dlg->cbuye->findText(name);
    QVERIFY2(i >= 0, qPrintable(name));
    dlg->cbuye->setCurrentIndex(i);
}
}

class TestShell : public QObject {
    Q_OBJECT
    TestDb *db = nullptr;
    // Holds the redirected settings for the life of the test object.
    QTemporaryDir settingsDir;


    // Clears every setting under this organization and application, then writes the date and time
    // keys only for a non-null date, so a null date stands for "never backed up". sync() writes
    // the settings out before a MainWindow reads them.
    void setBackupStamp(const QString &date, const QString &time)
    {
        QSettings s(QStringLiteral("Tornavix"), QStringLiteral("DAVRIK"));
        s.clear();
        if (!date.isNull()) {
            s.setValue(backupStamp::kDateKey, date);
            s.setValue(backupStamp::kTimeKey, time);
        }
        s.sync();
    }

private slots:
    void initTestCase()
    {
        // Backup stamps of the tests stay out of the user's settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
        db = new TestDb;
    }
    void cleanupTestCase() { delete db; }
    // Runs before each test function, so a level or login set by one test cannot carry over into
    // the next.
    void init() { currentSession() = Session{}; }

    // ---------------------------------------------------------------- authority

    void authority_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("element");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("visible");
        // Each entry holds enabled and visible flags for levels 100, 99 and 98, in that order.
        struct E { const char *name; bool en100, vis100, en99, vis99, en98, vis98; };
        // Example: bbugun is visible at 100 and 98 but hidden at 99, while beditor is hidden at
        // 100 and 98 and visible at 99, so one of the pair that shares a position shows at each
        // level.
        const E table[] = {
            // tool buttons
            {"buye", true, true, false, true, false, true},
            {"bkitap", true, true, false, true, false, true},
            {"bkitapver", true, true, false, true, true, true},
            {"byedek", true, true, false, true, false, true},   // administrators only
            {"bbugun", true, true, false, false, true, true},
            {"beditor", true, false, true, true, true, false},
            {"bistatistik", true, true, true, true, true, true},
            {"bhesap", true, true, true, false, true, false},
            {"barama", true, false, true, true, true, true},
            {"btnCikis", true, true, true, true, true, true},
            // menus
            {"Dosya1", true, true, true, true, true, true},
            {"myeni", true, true, false, true, false, true},
            {"msorgu", true, true, true, true, true, true},
            {"mkitapver", true, true, false, true, true, true},
            {"mbakim", true, true, false, true, false, true},
            {"mhesap", true, true, false, true, false, true},
            {"mayarlar", true, true, false, true, false, true},
            {"malver", true, true, false, true, false, true},
            {"marac", true, true, true, true, true, true},
            {"myardim", true, true, true, true, true, true},
            // entries: the rest of "&Dosya" and "&Araçlar" stay usable
            {"KtphaneBilgileri1", true, true, true, true, true, true},
            {"ProgramKapat1", true, true, true, true, true, true},
            {"YazimEditor", true, true, true, true, true, true},
            {"Istatistik", true, true, true, true, true, true},
            {"ProgramaGirisKayitlari1", true, true, true, true, true, true},
            {"Aquery", true, true, false, true, false, true},
            {"KitapArama1", true, true, true, true, true, true},
            // an entry of a disabled menu cannot be reached by its shortcut either
            {"Yenisnf1", true, true, false, true, false, true},
            {"KitapGeriAlma1", true, true, false, true, true, true},
            {"HesapListesi1", true, true, false, true, false, true},
        };
        // Three rows per element, named after the level and the element.
        for (const E &e : table) {
            QTest::addRow("100 %s", e.name) << "100" << e.name << e.en100 << e.vis100;
            QTest::addRow("99 %s", e.name) << "99" << e.name << e.en99 << e.vis99;
            QTest::addRow("98 %s", e.name) << "98" << e.name << e.en98 << e.vis98;
        }
    }

    void authority()
    {
        QFETCH(QString, level);
        QFETCH(QString, element);
        QFETCH(bool, enabled);
        QFETCH(bool, visible);
        MainWindow ana;
        wireEverything(ana);
        currentSession().level = level;
        // The level is set before FormShow because FormShow applies the level of the current
        // session.
        ana.FormShow();
        // Lookup order: a tool button of Panel1, then a menu by object name under the menu bar,
        // then any action. Visibility is compared only for tool buttons, and through isHidden,
        // because the window is never shown and isVisible would be false for every widget.
        if (auto *b = ana.Panel1->findChild<QToolButton *>(element)) {
            QCOMPARE(b->isEnabled(), enabled);
            QCOMPARE(!b->isHidden(), visible);
        } else if (auto *m = ana.menuBar()->findChild<QMenu *>(element)) {
            // A menu counts as enabled through its menuAction, which is what the menu bar shows
            // and uses.
            QCOMPARE(m->menuAction()->isEnabled(), enabled);
        } else {
            auto *a = ana.findChild<QAction *>(element);
            QVERIFY2(a, qPrintable(element));
            QCOMPARE(a->isEnabled(), enabled);
        }
    }

    // The main menu in order: captions with their access keys, shortcuts, separators.
    void mainMenu()
    {
        MainWindow ana;
        QStringList lines;
        // Walks the menus depth first. A separator becomes "-" plus its object name, captions keep
        // their & access keys, and shortcuts use PortableText so that the text does not depend on
        // the locale. Each submenu level adds two spaces of indent.
        std::function<void(QMenu *, const QString &)> walk = [&](QMenu *m, const QString &indent) {
            for (QAction *a : m->actions()) {
                if (a->isSeparator()) {
                    lines << indent + "-" + a->objectName();
                    continue;
                }
                QString line = indent + a->objectName() + " \"" + a->text() + "\"";
                if (!a->shortcut().isEmpty())
                    line += " " + a->shortcut().toString(QKeySequence::PortableText);
                lines << line;
                if (a->menu())
                    walk(a->menu(), indent + "  ");
            }
        };
        // Top-level menus are written without indent, and their entries follow them.
        for (QAction *top : ana.menuBar()->actions()) {
            lines << top->objectName() + " \"" + top->text() + "\"";
            walk(top->menu(), "  ");
        }
        const QStringList expected = {
            "Dosya1 \"&Dosya\"",
            "  myeni \"Yeni\"",
            "    Yenisnf1 \"Yeni &Sinif\" Ctrl+S",
            "    Yeninvan1 \"Yeni Ü&nvan\" Ctrl+N",
            "    Yeniye1 \"Yeni &Uye\" Ctrl+U",
            "    YeniKitapKategorisi1 \"Yeni Kitap K&ategorisi\" Ctrl+A",
            "    YeniDolap1 \"Yeni &Dolap\" Ctrl+D",
            "    YeniKitap1 \"Yeni &Kitap\" Ctrl+K",
            "    YeniParaBirimi1 \"Yeni &Para Birimi\" Ctrl+P",
            "  -N1",
            "  KtphaneBilgileri1 \"Kütüphane Bilgileri\"",
            "  ProgramKapat1 \"Programi Kapat\" Ctrl+Alt+X",
            "msorgu \"&Sorgular\"",
            "  enokkitapOkuyanlar1 \"En çok Kitap &Okuyanlar\"",
            "  EnokokunanKitaplar2 \"En çok Okunan &Kitaplar\"",
            "  EnokKitapOkuyanSnflar1 \"En çok Kitap Okuyan &Siniflar\"",
            "  EnokOkunanKategoriler1 \"En çok Okunan Kategoriler\"",
            "  -N3",
            "  KitapArama1 \"Kitap Arama\"",
            "  -N7",
            "  dnTablosuFiltreleme1 \"Ödünç Tablosu Filtreleme\"",
            "  -N8",
            "  Ayn1 \"Esit Barkodlu Kitaplar\"",
            "mkitapver \"Kitap &Ver/Al\"",
            "  KitapOduncVer \"Kitap Ödünç &Verme\"",
            "  HizliMasa1 \"&Hızlı Ödünç Masası\" F9",
            "  -N2",
            "  KitapGeriAlma1 \"Kitap &Geri Alma\"",
            "  yeyeGreGeriAlam1 \"Ü&yeye Göre Geri Alma\"",
            "  -N6",
            "  yelerinAldklarKitaplar1 \"Ö&dünç Kitap Listesi\"",
            "  BugunGelecek \"&Bugün Getireceklerin Listesi\"",
            "  GeciktirenlerListesi1 \"&Geciktirenler Listesi\"",
            "  -N5",
            "  CezaAlanlarnListesi1 \"&Ceza Alanlar Listesi\"",
            "  HasarlayanlarListesi1 \"&Hasarlayanlar Listesi\"",
            "  KaybedenlerListesi1 \"Kayb&edenler Listesi\"",
            "  -N_sayim",
            "  KitapSayimi1 \"Kitap &Sayımı\"",
            "mbakim \"&Servis Islemleri\"",
            "  VeritabanYedekleme1 \"Veritabani &Yedekleme\" Ctrl+Y",
            "  -N4",
            "  VeritabanGeriykleme1 \"Veritabani &Geri yükleme\" Ctrl+G",
            "mhesap \"&Hesaplar\"",
            "  HesapListesi1 \"Hesap &Listesi\" Ctrl+H",
            "mayarlar \"&Ayarlar\"",
            "  SnfSil1 \"Bir &Sınıfı Üyeleriyle Boşaltma\"",
            "  KitapTablosunuBoaltma1 \"&Kitap Tablosunu Boşaltma\"",
            "  myeleriSilme1 \"Tüm üyeleri Sınıf ve Ünvanla Boşaltma\"",
            "  -BtnVeritabannSilme1",
            "  mVeritabannBoaltma1 \"&Tüm Veritabanını Boşaltma\"",
            "malver \"&Excel'den Al/Ver\"",
            "  ExceldenKitapListesi1 \"Kitap Listesi Al/Ver\"",
            "  ExceldenyeListesiAl1 \"Üye Listesi Al/Ver\"",
            "  dnalpgetirmeyenlerlistesi1 \"Ödünç Alıp Getirmeyenler Listesini Ver\"",
            "  dnTablosudetaylFiltreleme1 \"Ödünç Tablosu Detaylı Filtreleme\"",
            "marac \"&Araçlar\"",
            "  YazimEditor \"Kelime Islem &Editörü\"",
            "  Istatistik \"Program I&statistikleri\"",
            "  ProgramaGirisKayitlari1 \"Programa Giris Kayitlari\"",
            "  Aquery \"Tornavix Query Maker  \"",
            "myardim \"&Yardim...\"",
            "  Yardm1 \"&Program Yardimi\" F1",
            "  WebSitesi1 \"&Web Sitesi\"",
            "  ProgramYazar1 \"&Hakkinda...\"",
        };
        // The whole list is compared, so a missing, extra or moved entry, caption or shortcut
        // fails the test.
        QCOMPARE(lines, expected);
    }

    // Two buttons share a position; the level decides which of each pair shows.
    void sharedToolButtonPositions()
    {
        MainWindow ana;
        // bbugun and beditor share a left edge; the authority table hides one of them at each
        // level.
        QCOMPARE(ana.bbugun->geometry().left(), ana.beditor->geometry().left());
        QStringList captions;
        for (QToolButton *b : {ana.buye, ana.bkitap, ana.bkitapver, ana.byedek, ana.bbugun, ana.beditor,
                               ana.bistatistik, ana.bhesap, ana.barama, ana.btnCikis})
            captions << b->text();
        // Captions are compared in this panel order.
        QCOMPARE(captions, (QStringList{"Uyeler", "Kitap", "Kitap Ver Al", "Yedek", "Bugun", "Editor", "Istatistikler",
                                        "Hesaplar", "Kitap Ara", "Çıkış"}));
    }

    // ---------------------------------------------------------------- status bar

    void statusBar()
    {
        // The version text is global; it is set here before the window reads it.
        // loginWindowContents, declared later and so run later by Qt Test, expects this same
        // value.
        programVersionText() = "Version 9.2.1.4";
        MainWindow ana;
        ana.FormShow();
        QCOMPARE(ana.windowTitle(), QString("DAVRIK - Kutuphane Otomasyon Sistemi"));
        QCOMPARE(ana.sbPanels[0]->text(), QString("DAVRIK - Kutuphane Otomasyon Sistemi"));
        QCOMPARE(ana.sbPanels[1]->text(), QString("Tam Sürüm"));
        QCOMPARE(ana.sbPanels[2]->text(), QString("Version 9.2.1.4"));
        // Today's panel is built with the same dateText; the fixed dates pin the format to
        // dd.MM.yyyy followed by the Turkish day name.
        QCOMPARE(ana.sbPanels[3]->text(), MainWindow::dateText(QDate::currentDate()));
        QCOMPARE(MainWindow::dateText(QDate(2026, 12, 13)), QString("13.12.2026 Pazar"));
        QCOMPARE(MainWindow::dateText(QDate(2026, 12, 14)), QString("14.12.2026 Pazartesi"));
        QCOMPARE(MainWindow::dateText(QDate(2026, 12, 19)), QString("19.12.2026 Cumartesi"));
        // The clock panel is filled by the window itself; it gets up to 2.5 s, and then the text
        // must be 8 characters long.
        QTRY_VERIFY_WITH_TIMEOUT(!ana.sbPanels[4]->text().isEmpty(), 2500);
        QCOMPARE(ana.sbPanels[4]->text().size(), 8);   // HH:mm:ss
        QVERIFY(ana.sb1->font().bold());
    }

    // ---------------------------------------------------------------- exit sequence

    void exitSequence_data()
    {
        QTest::addColumn<QString>("level");
        // A null stamp date makes setBackupStamp write no stamp at all.
        QTest::addColumn<QString>("stampDate");   // null: never backed up
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<bool>("backupShown");
        const QString exitQ = "Programdan çıkmak istiyor musunuz?";
        const QString never = "Daha once hic yedekleme yapilmamis, yedekleme yapmak ister misiniz?";
        const QString today = backupStamp::shortDate(QDate::currentDate());
        // Answers are consumed in order, one per box. A No to the exit question keeps the program
        // running, and no reminder follows.
        QTest::newRow("No keeps the program") << "100" << QString() << QList<bool>{false} << QStringList{exitQ} << false << false;
        // Levels 98 and 99 leave after the exit question alone, even with no backup stamp.
        QTest::newRow("98 leaves without reminder") << "98" << QString() << QList<bool>{true} << QStringList{exitQ} << true << false;
        QTest::newRow("99 leaves without reminder") << "99" << QString() << QList<bool>{true} << QStringList{exitQ} << true << false;
        QTest::newRow("backed up today") << "100" << today << QList<bool>{true} << QStringList{exitQ} << true << false;
        QTest::newRow("never, No leaves") << "100" << QString() << QList<bool>{true, false} << QStringList{exitQ, never} << true << false;
        // A Yes to the reminder triggers the backup entry, and the program then does not end.
        QTest::newRow("never, Yes backs up") << "100" << QString() << QList<bool>{true, true} << QStringList{exitQ, never} << false << true;
        // The reminder names the stored date and the time that setBackupStamp writes for every
        // row.
        QTest::newRow("earlier backup")
            << "100" << "01.12.2026" << QList<bool>{true, false}
            << QStringList{exitQ, "En son 01.12.2026 tarih ve 10:15:00 zamaninda yedekleme yapilmis, yedekleme yapmak ister misiniz?"}
            << true << false;
        // any level other than "99" and "98" counts as administrator
        QTest::newRow("empty level") << "" << "01.12.2026" << QList<bool>{true, false}
                                     << QStringList{exitQ, "En son 01.12.2026 tarih ve 10:15:00 zamaninda yedekleme yapilmis, yedekleme yapmak ister misiniz?"}
                                     << true << false;
    }

    void exitSequence()
    {
        QFETCH(QString, level);
        QFETCH(QString, stampDate);
        QFETCH(QList<bool>, answers);
        QFETCH(QStringList, questions);
        QFETCH(bool, ends);
        QFETCH(bool, backupShown);
        // Every row stores the same time, which is the one that appears in the expected reminder
        // text.
        setBackupStamp(stampDate, "10:15:00");
        currentSession().level = level;
        MainWindow ana;
        // The entry is enabled because a disabled QAction does not emit triggered, and the spy
        // would then miss the backup step.
        ana.VeritabanYedekleme1->setEnabled(true);
        QSignalSpy backup(ana.VeritabanYedekleme1, &QAction::triggered);
        QSignalSpy ending(&ana, &MainWindow::programEnding);
        ana.show();
        // The script is created before the click so that it answers every box the exit sequence
        // shows.
        msg::Script script;
        for (bool a : answers)
            script.answer(a);
        ana.btnCikis->click();
        QCOMPARE(script.texts(), questions);
        for (const msg::Shown &s : script.shown())
            QCOMPARE(s.kind, Kind::Question);
        QCOMPARE(script.shown().first().title, QString("Programdan Çıkış"));
        // Only the exit question has a title; the reminder box has an empty one.
        if (script.shown().size() > 1)
            QCOMPARE(script.shown()[1].title, QString());
        QCOMPARE(ending.count(), ends ? 1 : 0);
        // The window is hidden exactly when the program ends.
        QCOMPARE(ana.isVisible(), !ends);
        QCOMPARE(backup.count(), backupShown ? 1 : 0);
    }

    // What the backup window records is what the exit sequence compares with today.
    void backupRecordedTodayEndsReminder()
    {
        setBackupStamp(QString(), QString());
        // Writes today's stamp the way the backup window records it; the time reads back
        // zero-padded as "09:05:07".
        backupStamp::write(QDateTime(QDate::currentDate(), QTime(9, 5, 7)));
        QCOMPARE(backupStamp::read().time, QString("09:05:07"));
        currentSession().level = "100";
        MainWindow ana;
        msg::Script script;
        script.answer(true);
        // Called directly, exitSequence returns true when the program ends. Because the stamp is
        // today, only the exit question is asked.
        QVERIFY(ana.exitSequence());
        QCOMPARE(script.texts(), QStringList{"Programdan çıkmak istiyor musunuz?"});
    }

    // The close box ends the program at once: no question, no reminder.
    void closeBoxEndsWithoutQuestion()
    {
        setBackupStamp(QString(), QString());
        currentSession().level = "100";
        MainWindow ana;
        QSignalSpy ending(&ana, &MainWindow::programEnding);
        ana.show();
        msg::Script script;
        // Here close() stands for the close box. Although level 100 with no stamp would bring a
        // reminder through btnCikis, no box appears and programEnding fires once.
        ana.close();
        QVERIFY(script.shown().isEmpty());
        QCOMPARE(ending.count(), 1);
    }

    // Ctrl+Alt+X reaches the exit sequence from the keyboard.
    void exitShortcut()
    {
        MainWindow ana;
        ana.show();
        ana.activateWindow();
        // The window must be active for its shortcut to receive the key.
        QVERIFY(QTest::qWaitForWindowActive(&ana));
        msg::Script script;
        QTest::keyClick(&ana, Qt::Key_X, Qt::ControlModifier | Qt::AltModifier);
        // The shortcut reaches the exit question, and the window is still visible after it.
        QCOMPARE(script.texts(), QStringList{"Programdan çıkmak istiyor musunuz?"});
        QVERIFY(ana.isVisible());
    }

    // Every menu shortcut runs its entry while a text box of a child window has the
    // focus, also those a text box takes as its own editing keys (Ctrl+A, Ctrl+U, Ctrl+K).
    void shortcutsWinOverTextBox()
    {
        MainWindow ana;
        wireEverything(ana);
        auto *child = new QWidget;
        auto *box = new QLineEdit(QStringLiteral("869000"), child);
        // A child window in the frame holds a text box, so shortcut keys go to a focused editor
        // first.
        ana.mdi->addSubWindow(child)->show();
        ana.show();
        ana.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&ana));
        box->setFocus();
        QVERIFY(box->hasFocus());
        QStringList checked;
        // Every entry under the menu bar with a shortcut is tried; entries that only open a
        // submenu are skipped.
        for (QAction *a : ana.menuBar()->findChildren<QAction *>()) {
            if (a->shortcut().isEmpty() || a->menu())
                continue;
            // Removing every connection keeps the entries from opening real windows. The spy
            // connects afterwards, so it still counts triggered.
            QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
            QSignalSpy spy(a, &QAction::triggered);
            // Only the first key combination of each shortcut is pressed.
            const QKeyCombination key = a->shortcut()[0];
            QTest::keyClick(box, key.key(), key.keyboardModifiers());
            QVERIFY2(spy.count() == 1, qPrintable(a->objectName() + " " + a->shortcut().toString()));
            // The unchanged text shows that the box did not also take the key as an editing
            // command.
            QCOMPARE(box->text(), QString("869000"));
            checked << a->shortcut().toString();
        }
        // These four must have been tried, which proves that the loop reached the shortcuts a text
        // box would otherwise take.
        for (const char *key : {"Ctrl+A", "Ctrl+U", "Ctrl+K", "Ctrl+Alt+X"})
            QVERIFY2(checked.contains(QLatin1String(key)), key);
    }

    // ---------------------------------------------------------------- login

    void login_data()
    {
        // Each row gives an operator, the typed password, whether it is accepted, and the level
        // the session should get. The check is case-sensitive; MİSAFİR accepts any text, and BOŞ,
        // whose PAROLA is empty, accepts only an empty box.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("level");
        QTest::newRow("administrator") << "YÖNETİCİ" << "davrik" << true << "100";
        QTest::newRow("administrator, letter case differs") << "YÖNETİCİ" << "Davrik" << false << "";
        QTest::newRow("administrator, empty box") << "YÖNETİCİ" << "" << false << "";
        QTest::newRow("lender") << "ÖDÜNÇVEREN" << "odunc" << true << "98";
        QTest::newRow("lender, wrong") << "ÖDÜNÇVEREN" << "davrik" << false << "";
        QTest::newRow("limited, any text") << "MİSAFİR" << "herhangi" << true << "99";
        QTest::newRow("limited, empty box") << "MİSAFİR" << "" << true << "99";
        QTest::newRow("empty PAROLA, empty box") << "BOŞ" << "" << true << "100";
        QTest::newRow("empty PAROLA, typed text") << "BOŞ" << "x" << false << "";
        QTest::newRow("Turkish password") << "ŞİFRELİ" << "çığüşö" << true << "98";
        QTest::newRow("Turkish password, upper case") << "ŞİFRELİ" << "ÇIĞÜŞÖ" << false << "";
    }

    void login()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, level);
        db->reset();
        // Adds two operators for the edge rows: BOŞ with an empty PAROLA at level 100, and ŞİFRELİ
        // at level 98 whose PAROLA is the digest of a password in Turkish letters.
        db->exec({"INSERT INTO KULLANICI (KULLANICIID, KULLANICIAD, PAROLA, YETKI) VALUES (4, 'BOŞ', '', 100)",
                  QString("INSERT INTO KULLANICI (KULLANICIID, KULLANICIAD, PAROLA, YETKI) VALUES (5, 'ŞİFRELİ', '%1', 98)")
                      .arg(PasswordDigest("çığüşö"))});
        // The requery lets the dialog's operator list see the new rows.
        DM->TUser->requery();
        // The expected id is read from the table, so the session's userId is checked against the
        // database and not against a fixed number.
        const int expectedId = db->scalar(QString("SELECT KULLANICIID FROM KULLANICI WHERE KULLANICIAD = '%1'").arg(name)).toInt();

        auto *dlg = new LoginDialog;
        dlg->show();
        selectOperator(dlg, name);
        dlg->EdPass->setFocus();
        dlg->EdPass->setText(typed);
        msg::Script script;
        // Enter is pressed in the password box itself, which gives the path a user takes after
        // typing.
        QTest::keyClick(dlg->EdPass, Qt::Key_Return);   // Enter answers like "Tamam"
        if (accepted) {
            // On acceptance no box appears, the dialog closes with LoggedIn without terminating,
            // the session gets the name, level and id as text, and exactly one IZLER row with
            // today's date and a time is written.
            QVERIFY(script.shown().isEmpty());
            QCOMPARE(dlg->resultCode(), int(LoginDialog::LoggedIn));
            QVERIFY(!dlg->isVisible());
            QVERIFY(!dlg->terminated());
            QCOMPARE(currentSession().operatorName, name);
            QCOMPARE(currentSession().level, level);
            QCOMPARE(currentSession().userId, QString::number(expectedId));
            QCOMPARE(db->count(QString("SELECT COUNT(*) FROM IZLER WHERE KULLANICIAD = '%1' AND TARIH = CURRENT_DATE "
                                   "AND SAAT IS NOT NULL").arg(name)), 1);
        } else {
            // On rejection one warning appears, the dialog stays open with the typed text kept,
            // the session level stays empty, and no IZLER row is written.
            QCOMPARE(script.shown().size(), 1);
            QCOMPARE(script.shown()[0].kind, Kind::Warning);
            QCOMPARE(script.shown()[0].title, QString("Yanlış Şifre"));
            QCOMPARE(script.shown()[0].text, QString("Yanlış şifre girişi, lütfen küçük-büyük harf ayrımına dikkat ediniz!"));
            QCOMPARE(dlg->resultCode(), int(LoginDialog::AttemptRejected));
            QVERIFY(dlg->isVisible());
            QCOMPARE(dlg->EdPass->text(), typed);
            QVERIFY(currentSession().level.isEmpty());
            QCOMPARE(db->count("SELECT COUNT(*) FROM IZLER"), 0);
        }
        // The dialog was made with new, so it is deleted here once the row is done.
        delete dlg;
    }

    // A password with characters cp1254 lacks would hash as question marks: "Петров" would
    // open an account whose password is "Иванов". Refused with the characters named.
    void loginRefusesUnstorablePassword_data()
    {
        // The second column lists, separated by spaces, the characters of the typed text that
        // cp1254 cannot hold; in "şifre😀" only the emoji is listed, because ş can be stored.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("named");
        QTest::newRow("cyrillic") << "Петров" << "П е т р о в";
        QTest::newRow("emoji") << "şifre😀" << "😀";
        QTest::newRow("arabic") << "سلام" << "س ل ا م";
        QTest::newRow("cjk") << "密码" << "密 码";
    }
    void loginRefusesUnstorablePassword()
    {
        QFETCH(QString, typed);
        QFETCH(QString, named);
        db->reset();
        // the digest such a password got before: each such character a '?'
        db->exec(QString("INSERT INTO KULLANICI (KULLANICIID, KULLANICIAD, PAROLA, YETKI) VALUES (6, 'RUS', '%1', 100)")
                     .arg(PasswordDigest(cp1254::decode(cp1254::encode(typed)))));
        DM->TUser->requery();
        LoginDialog dlg;
        dlg.show();
        selectOperator(&dlg, "RUS");
        dlg.EdPass->setText(typed);
        msg::Script script;
        QTest::keyClick(dlg.EdPass, Qt::Key_Return);
        // The single warning names the unstorable characters after a fixed prefix.
        QCOMPARE(script.texts(), QStringList{"Şu karakterler veritabanında saklanamaz: " + named});
        QCOMPARE(script.shown()[0].kind, Kind::Warning);
        // Any result other than LoggedIn passes; the session stays empty and nothing is logged.
        QVERIFY(dlg.resultCode() != int(LoginDialog::LoggedIn));
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.EdPass->text(), typed);
        QVERIFY(currentSession().level.isEmpty());
        QCOMPARE(db->count("SELECT COUNT(*) FROM IZLER"), 0);
    }

    // The list holds every operator in the table's order, the first preselected, and the
    // hidden lists follow the chosen one; the caption carries the version text.
    void loginWindowContents()
    {
        db->reset();
        DM->TUser->requery();
        LoginDialog dlg;
        dlg.show();
        // This value comes from statusBar, which ran earlier.
        QCOMPARE(programVersionText(), QString("Version 9.2.1.4"));
        QCOMPARE(dlg.windowTitle(), QString("DAVRIK VudavozVersion 9.2.1.4"));
        QStringList names;
        for (int i = 0; i < dlg.cbuye->count(); ++i)
            names << dlg.cbuye->itemText(i);
        // After reset the table holds three operators in this order, and the first is preselected.
        QCOMPARE(names, (QStringList{"YÖNETİCİ", "MİSAFİR", "ÖDÜNÇVEREN"}));
        QCOMPARE(dlg.cbuye->currentIndex(), 0);
        QCOMPARE(dlg.cbyetki->currentText(), QString("100"));
        // Choosing index 2 moves the hidden level, id and password-digest lists along with it;
        // "odunc" matches the lender row of login_data.
        dlg.cbuye->setCurrentIndex(2);
        QCOMPARE(dlg.cbyetki->currentText(), QString("98"));
        QCOMPARE(dlg.cbuserid->currentText(), QString("3"));
        QCOMPARE(dlg.cbpass->currentText(), PasswordDigest("odunc"));
        QCOMPARE(dlg.Label2->text(), QString("Kullanıcı  Şifresi "));
        QCOMPARE(dlg.focusWidget(), static_cast<QWidget *>(dlg.EdPass));
    }

    // Before any attempt the close box ends the program; after a rejected attempt it does
    // nothing, and "Vazgeç" (clicked, by Escape, or by Enter while it has the focus) still ends it.
    void loginCloseBox_data()
    {
        QTest::addColumn<bool>("rejectFirst");
        QTest::addColumn<QString>("way");
        QTest::newRow("close box at once") << false << "";
        QTest::newRow("after a rejected attempt, Vazgeç") << true << "click";
        QTest::newRow("after a rejected attempt, Escape") << true << "escape";
        QTest::newRow("after a rejected attempt, Enter on Vazgeç") << true << "enter";
    }

    void loginCloseBox()
    {
        QFETCH(bool, rejectFirst);
        QFETCH(QString, way);
        db->reset();
        DM->TUser->requery();
        LoginDialog dlg;
        dlg.show();
        msg::Script script;
        if (rejectFirst) {
            dlg.EdPass->setText("yanlis");
            // The first operator's password is not "yanlis", so the attempt is rejected.
            dlg.btnTamam->click();
            QCOMPARE(dlg.resultCode(), int(LoginDialog::AttemptRejected));
            // After a rejected attempt the close box does nothing: the dialog stays visible and is
            // not terminated.
            dlg.close();
            QVERIFY(dlg.isVisible());
            QVERIFY(!dlg.terminated());
            // Three ways to reach Vazgeç: Escape in the password box, Enter while Vazgeç has the
            // focus, or a click.
            if (way == "escape") {
                QTest::keyClick(dlg.EdPass, Qt::Key_Escape);
            } else if (way == "enter") {
                dlg.btnVazgec->setFocus();
                QTest::keyClick(dlg.btnVazgec, Qt::Key_Return);
            } else {
                dlg.btnVazgec->click();
            }
        } else {
            dlg.close();
        }
        // Every path ends the same way: hidden, terminated, NotLoggedIn, no level in the session
        // and no IZLER row.
        QVERIFY(!dlg.isVisible());
        QVERIFY(dlg.terminated());
        QCOMPARE(dlg.resultCode(), int(LoginDialog::NotLoggedIn));
        QVERIFY(currentSession().level.isEmpty());
        QCOMPARE(db->count("SELECT COUNT(*) FROM IZLER"), 0);
    }

    void twoLoginsTwoRows()
    {
        db->reset();
        DM->TUser->requery();
        // MİSAFİR accepts the empty box, so each pass logs in without typing.
        for (int i = 0; i < 2; ++i) {
            LoginDialog dlg;
            dlg.show();
            selectOperator(&dlg, "MİSAFİR");
            dlg.btnTamam->click();
            QCOMPARE(dlg.resultCode(), int(LoginDialog::LoggedIn));
        }
        QCOMPARE(db->count("SELECT COUNT(*) FROM IZLER WHERE KULLANICIAD = 'MİSAFİR' AND TARIH = CURRENT_DATE"), 2);
        // Two distinct IZ_ID values show that each login got its own row.
        QCOMPARE(db->count("SELECT COUNT(DISTINCT IZ_ID) FROM IZLER"), 2);
    }

    // With no operator to choose (no connection, an empty table), nobody is logged in.
    void noOperatorNoLogin()
    {
        // The operator table is closed while the dialog is built, so its list stays empty. It is
        // reopened at once so that later tests still find it open.
        DM->TUser->close();
        LoginDialog dlg;
        DM->TUser->open();
        dlg.show();
        QCOMPARE(dlg.cbuye->count(), 0);
        msg::Script script;
        dlg.btnTamam->click();
        // With nobody to choose, Tamam shows only the no-operator text, and the dialog stays open
        // with an empty session.
        QCOMPARE(script.texts(), QStringList{LoginDialog::noOperatorText()});
        QVERIFY(dlg.isVisible());
        QVERIFY(currentSession().level.isEmpty());
        dlg.close();   // the close box still ends the program
        QVERIFY(dlg.terminated());
    }

    // ---------------------------------------------------------------- list habits

    // Title clicks: the preset pair, then clicks; each click's ORDER BY tail.
    void titleClickSequence_data()
    {
        // The preset field and direction start a SortMemory; each click must yield the matching
        // ORDER BY tail. A click on a new column adds no direction and keeps the remembered one,
        // and a repeated click flips it, so in the third row ASC becomes SINIF DESC and then AD
        // ASC.
        QTest::addColumn<QString>("presetField");
        QTest::addColumn<QString>("presetDirection");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("tails");
        QTest::newRow("preset on the clicked column")
            << "AD" << "DESC" << QStringList{"AD", "AD", "AD"} << QStringList{"AD ASC", "AD DESC", "AD ASC"};
        // Trace: SOYAD is new, so it gives "SOYAD" and DESC is kept; the repeat flips DESC to ASC,
        // and the next repeat flips it back to DESC.
        QTest::newRow("remembered DESC, new column")
            << "AD" << "DESC" << QStringList{"SOYAD", "SOYAD", "SOYAD"} << QStringList{"SOYAD", "SOYAD ASC", "SOYAD DESC"};
        QTest::newRow("a new column keeps the direction")
            << "AD" << "ASC" << QStringList{"SOYAD", "SINIF", "SINIF", "AD", "AD"}
            << QStringList{"SOYAD", "SINIF", "SINIF DESC", "AD", "AD ASC"};
        QTest::newRow("a direction other than ASC becomes ASC")
            << "AD" << "" << QStringList{"AD", "AD"} << QStringList{"AD ASC", "AD DESC"};
    }

    void titleClickSequence()
    {
        QFETCH(QString, presetField);
        QFETCH(QString, presetDirection);
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, tails);
        // The same memory passes through every click, so each tail depends on the clicks before
        // it.
        SortMemory memory{presetField, presetDirection};
        for (int i = 0; i < clicks.size(); ++i)
            QCOMPARE(titleClickSql("SELECT * FROM UYELER", clicks[i], memory), "SELECT * FROM UYELER ORDER BY " + tails[i]);
    }

    // ---------------------------------------------------------------- window rule

    // An open window is only brought to the front (no second show step); inside the
    // frame, closing the window removes its frame too; the reference clears itself.
    void windowRule()
    {
        MainWindow ana;
        ana.show();
        // The true argument puts the window inside the frame, as the one sub-window shows; the
        // second call returns the same window without another FormShow.
        Probe *p = openWindow<Probe>(true);
        QCOMPARE(p->shows, 1);
        QCOMPARE(ana.mdi->subWindowList().size(), 1);
        QCOMPARE(openWindow<Probe>(true), p);
        QCOMPARE(p->shows, 1);
        QCOMPARE(windowRef<Probe>(), p);
        ana.mdi->subWindowList().first()->close();
        // Closing the frame clears the reference, possibly later, hence the retrying check.
        QTRY_VERIFY(windowRef<Probe>() == nullptr);
        QCOMPARE(ana.mdi->subWindowList().size(), 0);
        // the window closing itself takes its frame along
        p = openWindow<Probe>(true);
        QCOMPARE(p->shows, 1);
        p->close();
        QTRY_VERIFY(windowRef<Probe>() == nullptr);
        QTRY_COMPARE(ana.mdi->subWindowList().size(), 0);
    }

    // The clearing mode is set before the window of the command opens.
    void clearingModeBeforeOpening_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("mode");
        QTest::newRow("one class") << "SnfSil1" << 1;
        QTest::newRow("whole database") << "mVeritabannBoaltma1" << 2;
        QTest::newRow("book table") << "KitapTablosunuBoaltma1" << 3;
        QTest::newRow("all members") << "myeleriSilme1" << 4;
    }

    void clearingModeBeforeOpening()
    {
        QFETCH(QString, entry);
        QFETCH(int, mode);
        MainWindow ana;
        // Starts from 0 so that the value seen can only have been set by the entry.
        clearingMode() = 0;
        auto *a = ana.findChild<QAction *>(entry);
        QVERIFY(a);
        int seen = -1;
        // This handler is connected after the window's own, and Qt calls slots in connection
        // order, so it reads the mode as it is when the module's open would run.
        QObject::connect(a, &QAction::triggered, [&seen] { seen = clearingMode(); });   // the module's "open"
        // Enabled because trigger() on a disabled QAction emits nothing.
        a->setEnabled(true);
        a->trigger();
        QCOMPARE(seen, mode);
    }

    // The progress window: 0..rows, one step per row; closing only hides it.
    void progressWindow()
    {
        MainWindow ana;
        // Creates the shared progress window FBAR, which starts hidden.
        createWholeRunWindows(ana);
        QVERIFY(FBAR);
        QVERIFY(!FBAR->isVisible());
        // begin shows the window and sets the bar's maximum to the row count, here 3.
        FBAR->begin(3, "0/3");
        QVERIFY(FBAR->isVisible());
        QCOMPARE(FBAR->PB1->maximum(), 3);
        // Each step advances the bar by one and puts its text in the title, so three steps reach 3
        // with the last text.
        for (int i = 1; i <= 3; ++i)
            FBAR->step(QString("%1/3 kayıt aktarıldı").arg(i));
        QCOMPARE(FBAR->PB1->value(), 3);
        QCOMPARE(FBAR->windowTitle(), QString("3/3 kayıt aktarıldı"));
        ProgressWindow *before = FBAR;
        // Closing only hides it: FBAR still points at the same object.
        FBAR->close();
        QVERIFY(!FBAR->isVisible());
        QCOMPARE(FBAR, before);
    }

    // ---------------------------------------------------------------- start-up

    // The real program on a fresh folder: creates its database, shows the login and, with
    // the bench hook, leaves as a cancelled login does — exit code 0, nothing written.
    void startupCreatesDatabase()
    {
        // The executable path comes from the build; without the executable the test is skipped.
        const QString exe = QStringLiteral(DAVRIK_TEST_BINARY_DIR) + "/davrik";
        if (!QFile::exists(exe))
            QSKIP("the davrik executable is not built");
        QTemporaryDir root;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The program's root points to an empty temporary folder; DAVRIK_EXIT_AT_LOGIN makes it
        // leave at the login, and the offscreen platform needs no display.
        env.insert("DAVRIK_ROOT", root.path());
        env.insert("DAVRIK_EXIT_AT_LOGIN", "1");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // The first run must create the database file and the second must open it. Both must exit
        // normally with code 0 and print the login-ready line.
        for (int run = 0; run < 2; ++run) {   // first run creates, second opens
            QProcess p;
            p.setProcessEnvironment(env);
            p.start(exe, {});
            QVERIFY(p.waitForFinished(60000));
            QCOMPARE(p.exitStatus(), QProcess::NormalExit);
            QCOMPARE(p.exitCode(), 0);
            QVERIFY(p.readAllStandardOutput().contains("DAVRIK login ready"));
            QVERIFY(QFile::exists(root.path() + "/Data/DAVRIKDB.FDB"));
        }
        // Opens the created database directly: no IZLER row and three KULLANICI rows show that a
        // run which stops at the login writes nothing beyond the initial data.
        fb::Attachment att;
        att.attach(root.path() + "/Data/DAVRIKDB.FDB", TDM::params());
        fb::Transaction tr(att);
        tr.start();
        fb::Statement s(tr);
        s.prepare("SELECT (SELECT COUNT(*) FROM IZLER), (SELECT COUNT(*) FROM KULLANICI) FROM RDB$DATABASE");
        s.execute();
        QCOMPARE(s.outputs().value(0).toInt(), 0);
        QCOMPARE(s.outputs().value(1).toInt(), 3);
        // The statement is released before the transaction commits, and the attachment is detached
        // last, in the reverse order of creation.
        s.unprepare();
        tr.commit();
        att.detach();
    }
};

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
