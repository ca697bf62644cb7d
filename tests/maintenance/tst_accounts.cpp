/*
 * Drives the operator-account and login-log windows over a TestDb database, checking both the
 * message boxes and the rows stored. Before each test, init resets the database, gives operator 1
 * the name YÖNETİCİ with the digest of a known password, and logs in at level 100. Afterwards,
 * cleanup closes the four window kinds and runs pending deletions, so no window carries over.
 * Buttons are clicked through their object names, and msg::Script records the boxes shown and
 * answers them. scalarElsewhere reads through another connection to show that a change was
 * committed.
 */
#include "TestDb.h"
#include "WindowTests.h"
#include "common/Digest.h"
#include "common/Session.h"
#include "maintenance/Accounts.h"
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

using windowtests::control;

// Operator accounts and the login log over a real database.
class TestAccounts : public QObject {
    Q_OBJECT
    TestDb *db = nullptr;

    // Changes only the level string of the current session, which the rights checks in these tests
    // depend on.
    void loginAs(const QString &level) { currentSession().level = level; }
    void type(QWidget *w, const char *name, const QString &text) { control<QLineEdit>(w, name)->setText(text); }
    // Requeries first so rows inserted by SQL after the window opened are present, then moves the
    // table's cursor to the operator the buttons act on.
    void selectOperator(int id)
    {
        DM->TUser->requery();
        QVERIFY(DM->TUser->locate("KULLANICIID", id));
    }
    void closeWindows()
    {
        windowtests::closeAll<AddOperatorDialog, ChangePasswordDialog, AccountsWindow, LoginLogWindow>();
        // Closed windows are deleted later, so the deletions are run here before the next test
        // looks for windows.
        windowtests::flushDeletes();
    }

private slots:
    void initTestCase() { db = new TestDb; }
    void cleanupTestCase() { delete db; }
    void init()
    {
        // Reset comes first, then the administrator row is set, so the old password the change
        // tests type for id 1 is the one stored.
        db->reset();
        db->exec(QStringLiteral("UPDATE KULLANICI SET KULLANICIAD='YÖNETİCİ', PAROLA='%1' WHERE KULLANICIID=1")
                     .arg(PasswordDigest("davrik")));
        loginAs("100");
    }
    void cleanup() { closeWindows(); }

    void addOperator_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("message");   // empty: stored
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("description");
        // kind is the combo index; the rows pair 0, 1 and 2 with levels 100, 99 and 98 and their
        // descriptions. Four password characters pass and three give shortText. An empty name
        // gives mismatchText, and emoji or Cyrillic give a message starting with the same
        // fragment.
        QTest::newRow("admin, 4 characters") << 0 << "AYSE" << "abcd" << "abcd" << "" << 100 << "Tüm haklara sahiptir.";
        QTest::newRow("limited") << 1 << "MERT" << "şğüı" << "şğüı" << "" << 99 << "Sınırlı yetkiye sahiptir.";
        QTest::newRow("lender") << 2 << "ÖDÜNÇ2" << "12345" << "12345" << "" << 98 << "Sadece Ödünç verir.";
        QTest::newRow("3 characters") << 2 << "KISA" << "abc" << "abc" << AddOperatorDialog::shortText() << 0 << "";
        QTest::newRow("repeat differs") << 0 << "AYSE" << "abcd" << "abce" << AddOperatorDialog::mismatchText() << 0 << "";
        QTest::newRow("no name") << 0 << "" << "abcd" << "abcd" << AddOperatorDialog::mismatchText() << 0 << "";
        QTest::newRow("name taken") << 0 << "YÖNETİCİ" << "abcd" << "abcd" << AddOperatorDialog::takenText() << 0 << "";
        QTest::newRow("emoji password") << 0 << "EMOJI" << "ab😀cd" << "ab😀cd" << "Şu karakterler" << 0 << "";
        QTest::newRow("cyrillic name") << 0 << "Жора" << "abcd" << "abcd" << "Şu karakterler" << 0 << "";
    }
    void addOperator()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, repeat);
        QFETCH(QString, message);
        QFETCH(int, level);
        QFETCH(QString, description);
        // Counted before the dialog, so a refused save can be shown to add nothing.
        const int before = db->count("SELECT COUNT(*) FROM KULLANICI");
        auto *w = openWindow<AccountsWindow>(false);
        control<QPushButton>(w, "bekle")->click();
        auto *d = windowRef<AddOperatorDialog>();
        QVERIFY(d);
        control<QComboBox>(d, "CByetki")->setCurrentIndex(kind);
        type(d, "eduser", name);
        type(d, "EDTAM", "Tam Ad");
        type(d, "edyeni", password);
        type(d, "edtyeni", repeat);
        // Created just before the save click, so only boxes from saving are recorded.
        msg::Script script;
        control<QPushButton>(d, "bkaydet")->click();
        if (!message.isEmpty()) {
            QVERIFY2(script.lastText().startsWith(message), qPrintable(script.lastText()));
            // On refusal nothing is stored, the dialog stays open with what was typed, and the
            // user table is not left editing.
            QCOMPARE(db->count("SELECT COUNT(*) FROM KULLANICI"), before);
            QVERIFY(windowRef<AddOperatorDialog>());   // stays open as typed
            QVERIFY(!DM->TUser->isEditing());
            return;
        }
        // A successful save shows no box at all.
        QVERIFY2(script.shown().isEmpty(), qPrintable(script.lastText()));
        // Committed: another workstation sees the row.
        const QString where = QStringLiteral(" FROM KULLANICI WHERE KULLANICIAD='%1'").arg(name);
        QCOMPARE(scalarElsewhere(DM->DatabaseFullName, "SELECT YETKI" + where).toInt(), level);
        QCOMPARE(db->scalar("SELECT ACIKLAMA" + where).toString(), description);
        QCOMPARE(db->scalar("SELECT PAROLA" + where).toString(), PasswordDigest(password));
        // The new id must come after ids 1 to 3, which the reset database already holds.
        QVERIFY(db->scalar("SELECT KULLANICIID" + where).toInt() > 3);
    }

    void changePassword_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("message");   // the first box shown
        QTest::addColumn<QString>("storedName");
        QTest::newRow("admin keeps his name") << 1 << "BAŞKA" << "davrik" << "yeni1" << "yeni1"
                                              << "YÖNETİCİ kullanıcısını şifresi başarıyla değiştirildi!" << "YÖNETİCİ";
        QTest::newRow("renamed with password") << 4 << "ZEYNEP" << "eski" << "yeni" << "yeni"
                                               << "ZEYNEP kullanıcısını şifresi başarıyla değiştirildi!" << "ZEYNEP";
        QTest::newRow("3 characters") << 4 << "ALİ" << "eski" << "yen" << "yen" << ChangePasswordDialog::shortText() << "ALİ";
        // yenı uses a dotless ı, so the repeat differs by one letter; in the next row Eski against
        // the stored eski shows the old password is compared case for case.
        QTest::newRow("repeat differs") << 4 << "ALİ" << "eski" << "yeni" << "yenı" << ChangePasswordDialog::mismatchText() << "ALİ";
        QTest::newRow("wrong old") << 4 << "ALİ" << "Eski" << "yeni" << "yeni" << ChangePasswordDialog::wrongOldText() << "ALİ";
        QTest::newRow("empty old") << 4 << "ALİ" << "" << "yeni" << "yeni" << ChangePasswordDialog::wrongOldText() << "ALİ";
        QTest::newRow("emoji") << 4 << "ALİ" << "eski" << "y😀ni" << "y😀ni" << "Şu karakterler" << "ALİ";
        QTest::newRow("empty name") << 4 << "" << "eski" << "yeni" << "yeni" << ChangePasswordDialog::emptyNameText() << "ALİ";
    }
    void changePassword()
    {
        QFETCH(int, id);
        QFETCH(QString, name);
        QFETCH(QString, old);
        QFETCH(QString, password);
        QFETCH(QString, repeat);
        QFETCH(QString, message);
        QFETCH(QString, storedName);
        // Operator 4 gets a known old password and level 98 for every row.
        db->exec(QStringLiteral("INSERT INTO KULLANICI (KULLANICIID, KULLANICIAD, PAROLA, YETKI) VALUES (4, 'ALİ', '%1', 98)")
                     .arg(PasswordDigest("eski")));
        auto *w = openWindow<AccountsWindow>(false);
        selectOperator(id);
        const QString before = db->scalar(QStringLiteral("SELECT PAROLA FROM KULLANICI WHERE KULLANICIID=%1").arg(id)).toString();
        control<QPushButton>(w, "bsifredegis")->click();
        auto *d = windowRef<ChangePasswordDialog>();
        QVERIFY(d);
        // Only the administrator's name box is read-only; that row types another name and still
        // expects YÖNETİCİ stored.
        QCOMPARE(control<QLineEdit>(d, "eduser")->isReadOnly(), id == 1);
        type(d, "eduser", name);
        type(d, "edeski", old);
        type(d, "edyeni", password);
        type(d, "edtyeni", repeat);
        msg::Script script;
        control<QPushButton>(d, "bkaydet")->click();
        // Only the first box is compared; the whole list is printed on failure.
        QVERIFY2(script.texts().value(0).startsWith(message), qPrintable(script.texts().join('|')));
        const QString sql = QStringLiteral(" FROM KULLANICI WHERE KULLANICIID=%1").arg(id);
        QCOMPARE(scalarElsewhere(DM->DatabaseFullName, "SELECT KULLANICIAD" + sql).toString(), storedName);
        // Success is read from the message: only the success box ends with değiştirildi!, and only
        // then is the new digest stored.
        const bool changed = message.endsWith("değiştirildi!");
        QCOMPARE(db->scalar("SELECT PAROLA" + sql).toString(), changed ? PasswordDigest(password) : before);
        // The dialog is deleted later, so pending deletions run before checking that it is gone
        // exactly on success.
        windowtests::flushDeletes();
        QCOMPARE(windowRef<ChangePasswordDialog>() == nullptr, changed);
    }

    void deleteOperator_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("lent");
        QTest::addColumn<QString>("message");
        QTest::newRow("administrator") << 1 << false << "Yönetici, Misafir ve Ödünç Veren";
        QTest::newRow("guest") << 2 << false << "Yönetici, Misafir ve Ödünç Veren";
        // Ids 1 to 3 get the protection message even with an open loan, so that check must come
        // before the loan check.
        QTest::newRow("lender with loans: protected before the loan check") << 3 << true << "Yönetici, Misafir ve Ödünç Veren";
        // Operator 4 with an open loan (GELDIMI 0) is refused with the loan message; without one
        // it is deleted.
        QTest::newRow("operator who lent") << 4 << true << "Bu kullanıcı ODUNC kitap vermis";
        QTest::newRow("operator who never lent") << 4 << false << "";
    }
    void deleteOperator()
    {
        QFETCH(int, id);
        QFETCH(bool, lent);
        QFETCH(QString, message);
        db->exec("INSERT INTO KULLANICI (KULLANICIID, KULLANICIAD, PAROLA, YETKI) VALUES (4, 'ALİ', '', 98)");
        if (lent)
            db->exec(QStringLiteral("INSERT INTO ODUNC (ODUNCID, UYEID, KITAPID, GELDIMI, KULLANICIID) VALUES (1, 1, 1, 0, %1)").arg(id));
        auto *w = openWindow<AccountsWindow>(false);
        selectOperator(id);
        msg::Script script;
        // Yes to the confirmation, so any refusal must come from the checks after it.
        script.answer(true);
        control<QPushButton>(w, "bsil")->click();
        // The confirmation is always the first box, whatever follows.
        QCOMPARE(script.shown().first().text, QString("Silmek istediğinizden emin misiniz?"));
        const int left = db->count(QStringLiteral("SELECT COUNT(*) FROM KULLANICI WHERE KULLANICIID=%1").arg(id));
        if (message.isEmpty()) {
            // A successful delete shows only the confirmation, and another connection no longer
            // finds the row.
            QCOMPARE(script.shown().size(), 1);
            QCOMPARE(scalarElsewhere(DM->DatabaseFullName, "SELECT COUNT(*) FROM KULLANICI WHERE KULLANICIID=4").toInt(), 0);
        } else {
            QVERIFY2(script.lastText().startsWith(message), qPrintable(script.lastText()));
            QCOMPARE(left, 1);
        }
    }

    void aNonAdministratorCannotTouchAnAdministratorRow()
    {
        // Level 98 on the administrator row: both the change and the add buttons must refuse with
        // noRightText and open nothing.
        loginAs("98");
        auto *w = openWindow<AccountsWindow>(false);
        selectOperator(1);
        msg::Script script;
        control<QPushButton>(w, "bsifredegis")->click();
        control<QPushButton>(w, "bekle")->click();
        QCOMPARE(script.texts(), QStringList({AccountsWindow::noRightText(), AccountsWindow::noRightText()}));
        QVERIFY(!windowRef<ChangePasswordDialog>() && !windowRef<AddOperatorDialog>());
    }

    void loginLogClearing_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("mayClear");
        // The lender and administrator levels may clear the log, the limited level may not, and
        // its clear button is disabled.
        QTest::newRow("lender") << "98" << true;
        QTest::newRow("limited") << "99" << false;
        QTest::newRow("administrator") << "100" << true;
    }
    void loginLogClearing()
    {
        QFETCH(QString, level);
        QFETCH(bool, mayClear);
        // Two log rows, so clearing visibly empties a table that had rows.
        db->exec({"INSERT INTO IZLER (KULLANICIAD, SAAT, TARIH) VALUES ('A', '10:00:00', '2026-01-05')",
                  "INSERT INTO IZLER (KULLANICIAD, SAAT, TARIH) VALUES ('B', '11:00:00', '2026-01-05')"});
        loginAs(level);
        auto *w = openWindow<LoginLogWindow>(false);
        // Requeried so the inserted rows are in the window's model before clearing.
        DM->Tizler->requery();
        auto *clear = control<QToolButton>(w, "spSil");
        QCOMPARE(clear->isEnabled(), mayClear);
        if (!mayClear)
            return;
        msg::Script script;
        script.answer(true);
        clear->click();
        QCOMPARE(script.shown().first().text, LoginLogWindow::clearQuestion());
        // Both the window's model and another connection must see an empty log.
        QCOMPARE(DM->Tizler->rowCount(), 0);
        QCOMPARE(scalarElsewhere(DM->DatabaseFullName, "SELECT COUNT(*) FROM IZLER").toInt(), 0);
    }
};

QTEST_MAIN(TestAccounts)
#include "tst_accounts.moc"
