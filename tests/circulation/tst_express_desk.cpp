/*
 * Drives the express desk through simulated barcode scans on a test database and checks, after
 * each step, the loan rows, fines and damage records, the status line and its colour, the
 * waiting-copy label and where the focus is. Each test starts from init, which closes open
 * windows, resets the desk's class-wide state, pins today and empties the database; most tests
 * then call fixture to add two members and three copies. Message boxes never block: msg::Script
 * answers them and records their texts and kinds for the checks. Changes made on a second
 * connection show how undo reacts when the rows it would restore were altered elsewhere.
 */
#include "WindowTests.h"
#include "TestDb.h"
#include "circulation/ExpressDesk.h"
#include "circulation/Lending.h"
#include "circulation/LoanDesk.h"
#include "common/Session.h"
#include "fb/Statement.h"
#include "members/MemberEntryWindow.h"
#include "shell/MainWindow.h"
#include "widgets/MessageBoxes.h"
#include <QAction>
#include <QLabel>
#include <QToolButton>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace windowtests;
using msg::Kind;

namespace {
// The day every test treats as today (set in init); the fixture's due dates are offsets from it.
const QDate kDay(2013, 1, 13);
// Formats a date as an SQL date literal in ISO order, the form the INSERT statements below embed.
QString sqlDate(const QDate &d) { return QStringLiteral("DATE '%1'").arg(d.toString(QStringLiteral("yyyy-MM-dd"))); }
// The three colours the status label's style sheet is searched for; statusColour maps the style
// back to one of them.
const QString kGreen = QStringLiteral("#1e7b1e"), kRed = QStringLiteral("#b01c1c"), kBlue = QStringLiteral("#1c3f7b");
}

class TestExpressDesk : public QObject {
    Q_OBJECT
    TestDb *db = nullptr;
    // Holds the user-scope settings the tests write, so they land in a directory removed together
    // with the test object.
    QTemporaryDir settingsDir;

    ExpressDesk *desk() { return openWindow<ExpressDesk>(false); }
    // Types the text into the scan box and presses Return, the way a barcode reader delivers a
    // scan.
    void scan(ExpressDesk *d, const QString &text)
    {
        auto *box = control<QLineEdit>(d, "eokut");
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    QString statusText(ExpressDesk *d) { return control<QLabel>(d, "ldurum")->text(); }
    // Returns the matching colour constant, or the whole style sheet when none matches, so a
    // failed compare shows what the label actually carried.
    QString statusColour(ExpressDesk *d)
    {
        const QString css = control<QLabel>(d, "ldurum")->styleSheet();
        for (const QString &c : {kGreen, kRed, kBlue})
            if (css.contains(c))
                return c;
        return css;
    }
    // Counts only open loans (GELDIMI=0) of one book; a returned or deleted loan no longer counts.
    int open(int book) { return db->count(QString("SELECT COUNT(*) FROM ODUNC WHERE GELDIMI=0 AND KITAPID=%1").arg(book)); }
    int loans() { return db->count("SELECT COUNT(*) FROM ODUNC"); }
    // Inserts an open loan that runs 15 days and ends on the given due date, copying the barcode
    // from the book's own KITAP row.
    void addLoan(int member, int book, const QDate &due)
    {
        db->exec(QString("INSERT INTO ODUNC (UYEID, KITAPID, ALISTAR, GELISTAR, GELDIMI, KULLANICIID, BARKODNO) "
                         "SELECT %1, %2, %3, %4, 0, 1, BARKODNO FROM KITAP WHERE KITAP_ID = %2")
                     .arg(member).arg(book).arg(sqlDate(due.addDays(-15)), sqlDate(due)));
    }
    // Runs the statement through a separate connection to the same database file, standing for
    // another workstation.
    void onOtherDesk(const QString &sql) { execElsewhere(DM->DatabaseFullName, sql); }

    // Ali (no 100, TC 12345678901) and Veli; copy 1 on the shelf, copy 2 out to Veli,
    // copy 3 out to Veli and three days late.
    void fixture()
    {
        // Title 5 lends for 15 days with a fine of 2 per late day and at most 3 books; the due
        // date in the lent text is today plus those 15 days, and copy 3's three late days give the
        // fine of 6 in returnsAndTheirUndo.
        db->exec("INSERT INTO UNVAN (UNVAN_ID, UNVAN, SURE, GUNBASCEZA, MAKSKITAP) VALUES (5, 'ÖĞRENCİ', 15, 2, 3)");
        db->addMember(10, "Ali", "Kaya", "100", 5);
        db->addMember(11, "Veli", "Tan", "101", 5);
        db->exec("UPDATE UYELER SET TCKIMLIKNO='12345678901' WHERE UYEID=10");
        db->addBook(1, "Çalıkuşu", "8690000000019");
        db->addBook(2, "Sinekli Bakkal", "8690000000026");
        db->addBook(3, "Yaban", "8690000000033");
        // Copy 2 is due five days after today and copy 3 three days before it, so only copy 3
        // comes back late.
        addLoan(11, 2, kDay.addDays(5));
        addLoan(11, 3, kDay.addDays(-3));
        settle();
    }

private slots:
    void initTestCase()
    {
        // Both the native and the INI user-scope paths are redirected, whichever format the desk's
        // settings use.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
        db = new TestDb;
    }
    void cleanupTestCase()
    {
        closeAll<ExpressDesk, LoanDesk>();
        delete db;
    }
    void init()
    {
        // The member entry window is closed as well, since the not-found question in
        // deskFindsScannedCard could open it.
        closeAll<ExpressDesk, LoanDesk, MemberEntryWindow>();
        // The desk's entries, sound and confirmation setting are reached through the class, not a
        // window, so they outlive a closed desk and must be reset before each test.
        ExpressDesk::entries().clear();
        ExpressDesk::setSoundOn(false);
        ExpressDesk::setConfirmsLend(true);
        // Today is pinned so due dates and lateness do not depend on the day the tests run.
        circulation::setToday(kDay);
        currentSession().userId = QStringLiteral("2");
        // Emptying the database lets each test's fixture insert the same ids again.
        db->reset();
    }

    // What one scan (or two) does: the outcome in the status line and its colour, the
    // loan rows, and the focus back in the scan box.
    void scans_data()
    {
        QTest::addColumn<QStringList>("scans");
        // Whether the desk asks before lending; set on the class before the desk opens.
        QTest::addColumn<bool>("confirm");   // the workstation's setting
        QTest::addColumn<bool>("answer");    // to the confirmation, when asked
        QTest::addColumn<int>("loansOfAli");
        QTest::addColumn<int>("openCopy2");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("colour");
        // True when, after all scans, the waiting-copy label still names copy 1.
        QTest::addColumn<bool>("copyWaits");

        const QString lent = "VERİLDİ: Çalıkuşu → Ali Kaya (Geliş tarihi 28.01.2013)";
        QTest::newRow("copy in, member barcode") << QStringList{"8690000000019", "8690001000010"} << true << true << 1 << 1 << lent << kGreen << false;
        QTest::newRow("copy in, member number") << QStringList{"8690000000019", "100"} << true << true << 1 << 1 << lent << kGreen << false;
        // The surrounding spaces do not stop the TC number from finding Ali.
        QTest::newRow("copy in, TC number") << QStringList{"8690000000019", " 12345678901 "} << true << true << 1 << 1 << lent << kGreen << false;
        // With confirmation off no question is shown, so the No answer is never used and the lend
        // goes through.
        QTest::newRow("lent without asking") << QStringList{"8690000000019", "100"} << false << false << 1 << 1 << lent << kGreen << false;
        QTest::newRow("confirmation declined") << QStringList{"8690000000019", "100"} << true << false << 0 << 1
                                               << "Ödünç verilmedi (onaylanmadı). Kitap bekliyor." << kBlue << true;
        QTest::newRow("copy in only") << QStringList{"8690000000019"} << true << true << 0 << 1
                                      << "Çalıkuşu — verilecek üyenin kartını okutunuz." << kBlue << true;
        QTest::newRow("copy out comes back") << QStringList{"8690000000026"} << true << true << 0 << 0
                                             << "GERİ ALINDI: Sinekli Bakkal (Veli Tan)" << kGreen << false;
        // A lent copy scanned while copy 1 waits is taken back, and copy 1 keeps waiting for a
        // card.
        QTest::newRow("copy out while another waits") << QStringList{"8690000000019", "8690000000026"} << true << true << 0 << 0
                                                      << "GERİ ALINDI: Sinekli Bakkal (Veli Tan)" << kGreen << true;
        // The lend empties the waiting slot, so the card scanned next only shows the member's
        // summary, counting the one new book.
        QTest::newRow("lent copy for a member") << QStringList{"8690000000019", "100", "8690001000010"} << true << true << 1 << 1
                                                << "Ali Kaya: 1 kitap üzerinde, ceza toplamı 0,00" << kBlue << false;
        QTest::newRow("unknown") << QStringList{"O'Reilly 42"} << true << true << 0 << 1
                                 << "'O'Reilly 42' ile kayıtlı kitap ya da üye bulunamadı. Hiçbir kayıt yapılmadı." << kRed << false;
        // An unknown text with a copy waiting records nothing and leaves the copy waiting.
        QTest::newRow("unknown while a copy waits") << QStringList{"8690000000019", "999"} << true << true << 0 << 1
                                                    << "'999' ile kayıtlı kitap ya da üye bulunamadı. Hiçbir kayıt yapılmadı." << kRed << true;
        // With the limit lowered to 1 in scans, Veli's two open loans refuse the lend and the copy
        // stays waiting.
        QTest::newRow("member limit keeps the copy") << QStringList{"8690000000019", "101"} << true << true << 0 << 1
                                                     << "VERİLMEDİ: Bu üyenin alacağı maksimum kitap sayısı 1 olabilir, şu an 2 kitap almış." << kRed << true;
    }
    void scans()
    {
        QFETCH(QStringList, scans);
        QFETCH(bool, confirm);
        QFETCH(bool, answer);
        fixture();
        // Only this row lowers the limit, before the desk opens, so the other rows keep the limit
        // of 3.
        if (QString(QTest::currentDataTag()) == "member limit keeps the copy")
            db->exec("UPDATE UNVAN SET MAKSKITAP=1 WHERE UNVAN_ID=5");
        ExpressDesk::setConfirmsLend(confirm);
        ExpressDesk *d = desk();
        msg::Script script;
        // Every question in the row gets the same answer.
        script.answer(answer);
        for (const QString &s : scans)
            scan(d, s);
        QTEST(db->count("SELECT COUNT(*) FROM ODUNC WHERE GELDIMI=0 AND UYEID=10"), "loansOfAli");
        QTEST(open(2), "openCopy2");
        QTEST(statusText(d), "status");
        QTEST(statusColour(d), "colour");
        QTEST(control<QLabel>(d, "lbekleyen")->text().startsWith("Bekleyen kitap: 8690000000019"), "copyWaits");
        // No scan in any row touches copy 3, so its late loan stays open.
        QCOMPARE(open(3), 1);
        // The table holds the two fixture loans plus Ali's rows only, so no scan creates a loan
        // for anyone else or deletes one.
        QCOMPARE(loans(), 2 + db->count("SELECT COUNT(*) FROM ODUNC WHERE UYEID=10"));
        // the confirmation only when the setting asks for it; never a box otherwise
        const bool asked = std::any_of(script.shown().begin(), script.shown().end(), [](const msg::Shown &s) { return s.kind == Kind::Question; });
        // A question appears only with confirmation on and a second scan that reaches the lend;
        // the second scans 999, copy 2 and Veli's 101 end before any question (not found, a
        // return, the limit).
        QCOMPARE(asked, confirm && scans.size() >= 2 && scans[1] != "999" && scans[1] != "8690000000026" && scans[1] != "101");
        // Whatever the outcome, the focus is back in the scan box and the box is empty, ready for
        // the next scan.
        QCOMPARE(d->focusWidget(), control<QLineEdit>(d, "eokut"));
        QVERIFY(control<QLineEdit>(d, "eokut")->text().isEmpty());
    }

    // Esc lets go of the copy waiting for a member: the next card lends nothing.
    void escapeDropsTheWaitingCopy()
    {
        fixture();
        ExpressDesk *d = desk();
        msg::Script script;
        script.answer(true);
        scan(d, "8690000000019");
        QVERIFY(control<QLabel>(d, "lbekleyen")->text().startsWith("Bekleyen kitap: 8690000000019"));
        QTest::keyClick(control<QLineEdit>(d, "eokut"), Qt::Key_Escape);
        QCOMPARE(control<QLabel>(d, "lbekleyen")->text(), QString("Bekleyen kitap yok."));
        QCOMPARE(statusText(d), QString("Bekleyen kitap bırakıldı. Barkodu okutunuz."));
        // Counted after Esc, so the card scanned next must add no loan at all.
        const int before = loans();
        scan(d, "100");
        QCOMPARE(loans(), before);
    }

    // A late copy: the fine question of the returns, then undo takes the fine away and
    // reopens the loan; a damaged return's record goes with its undo.
    void returnsAndTheirUndo()
    {
        fixture();
        ExpressDesk *d = desk();
        msg::Script script;
        script.answer(true);   // the fine
        // Copy 3 is three days late; at 2 per day the fine comes to 6.
        scan(d, "8690000000033");
        QCOMPARE(script.texts(), (QStringList{"Kitabın geliş tarihi 3 gün gecikmiş, bu kişiye ceza yazmak ister misiniz?",
                                              "3 gün kadar kitap gecikmiş, Toplam Ceza Tutarı:6 dır."}));
        QCOMPARE(open(3), 0);
        // count returns the query's single value, here the fine's total, so the 6 is the amount.
        QCOMPARE(db->count("SELECT CAST(TOPLAM AS INTEGER) FROM CEZA WHERE UYEID=11 AND GECIKENGUN=3"), 6);
        QCOMPARE(statusText(d), QString("GERİ ALINDI: Yaban (Veli Tan) — 3 gün gecikme, ceza 6,00"));
        // The return is listed as the one row of the operations table.
        QCOMPARE(control<QTableWidget>(d, "tislemler")->rowCount(), 1);

        script.clear();
        script.answer(true);   // the undo
        control<QPushButton>(d, "bsongeri")->click();
        // The undo question has No as its default button.
        QVERIFY(script.shown().last().defaultNo);
        QCOMPARE(open(3), 1);
        QCOMPARE(db->count("SELECT COUNT(*) FROM CEZA"), 0);
        QCOMPARE(statusColour(d), kGreen);
        // Once the last operation is undone the button is disabled, so the same operation cannot
        // be undone twice.
        QVERIFY(!control<QPushButton>(d, "bsongeri")->isEnabled());
        QCOMPARE(d->focusWidget(), control<QLineEdit>(d, "eokut"));

        // damaged, not late: no fine question, the record question of the returns
        script.clear();
        script.answer(true);
        // The damaged toggle is set before the scan and clears itself after the return.
        control<QPushButton>(d, "bhasarli")->click();
        scan(d, "8690000000026");
        QCOMPARE(script.texts(), QStringList{"Kitap HASARLAYANLAR listesine eklenecek emin misiniz?"});
        QCOMPARE(open(2), 0);
        QCOMPARE(db->count("SELECT COUNT(*) FROM HASARLAYAN WHERE KITAPID=2 AND UYEID=11"), 1);
        QVERIFY(!control<QPushButton>(d, "bhasarli")->isChecked());
        // The next undo question is answered Yes.
        script.answer(true);
        control<QPushButton>(d, "bsongeri")->click();
        QCOMPARE(open(2), 1);
        QCOMPARE(db->count("SELECT COUNT(*) FROM HASARLAYAN"), 0);

        // declined undo changes nothing
        scan(d, "8690000000026");
        script.answer(false);
        control<QPushButton>(d, "bsongeri")->click();
        QCOMPARE(open(2), 0);

        // the picture of the guide, when asked for
        if (const QString dir = qEnvironmentVariable("DAVRIK_PICTURES"); !dir.isEmpty()) {
            scan(d, "8690000000019");
            script.answer(true);
            scan(d, "100");
            scan(d, "8690001000011");
            d->resize(1100, 640);
            QVERIFY(d->grab().save(dir + "/express-desk.png"));
        }
    }

    // Undo of a lend deletes the loan; undo is refused once anything else touched the
    // loan (or the rows of the return), and then nothing changes.
    void undoRefusedAfterAnotherChange_data()
    {
        QTest::addColumn<QString>("copy");
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<QString>("reason");
        QTest::newRow("lend, returned elsewhere") << "8690000000019" << "UPDATE ODUNC SET GELDIMI=1 WHERE KITAPID=1"
                                                  << "Kitap bu arada geri alınmış.";
        QTest::newRow("lend, cancelled elsewhere") << "8690000000019" << "DELETE FROM ODUNC WHERE KITAPID=1" << "Bu ödünç kaydı artık yok.";
        QTest::newRow("return, lent again") << "8690000000033"
                                            << "INSERT INTO ODUNC (UYEID, KITAPID, ALISTAR, GELISTAR, GELDIMI, KULLANICIID) VALUES (10, 3, CURRENT_DATE, CURRENT_DATE, 0, 1)"
                                            << "Kitap bu arada yeniden ödünç verilmiş.";
        QTest::newRow("return, fine cancelled") << "8690000000033" << "DELETE FROM CEZA" << "Bu iadenin cezası bu arada silinmiş.";
        QTest::newRow("return, reopened") << "8690000000033" << "UPDATE ODUNC SET GELDIMI=0 WHERE KITAPID=3" << "Ödünç kaydı bu arada değiştirilmiş.";
    }
    void undoRefusedAfterAnotherChange()
    {
        QFETCH(QString, copy);
        QFETCH(QString, elsewhere);
        fixture();
        ExpressDesk *d = desk();
        msg::Script script;
        // Copy 1 is on the shelf, so scanning it and then Ali's number lends; copy 3 is out and
        // late, so scanning it returns it with a fine.
        const bool lend = copy == "8690000000019";
        script.answer(true);   // confirmation or fine
        scan(d, copy);
        if (lend)
            scan(d, "100");
        // Green shows the lend or return succeeded before anything is changed elsewhere.
        QCOMPARE(statusColour(d), kGreen);

        // first a clean undo and redo of the lend, so undo is shown to work
        if (lend) {
            script.answer(true);
            control<QPushButton>(d, "bsongeri")->click();
            QCOMPARE(open(1), 0);
            // Only the two fixture loans remain, so undoing a lend deletes the row rather than
            // marking it returned.
            QCOMPARE(loans(), 2);
            script.answer(true);
            scan(d, copy);
            scan(d, "100");
            QCOMPARE(open(1), 1);
        }
        // The other connection changes the rows behind the desk's last operation.
        onOtherDesk(elsewhere);
        // Loan count, fine count and a list of every loan's id and returned flag are kept, to
        // prove the refused undo changes none of them.
        const int rows = loans(), fines = db->count("SELECT COUNT(*) FROM CEZA");
        const QString state = db->scalar("SELECT LIST(ODUNCID || ':' || GELDIMI) FROM ODUNC").toString();
        script.clear();
        script.answer(true);
        control<QPushButton>(d, "bsongeri")->click();
        QFETCH(QString, reason);
        // The refusal names the reason and says no record was changed.
        QCOMPARE(script.lastText(), QString("Son işlem geri alınamaz: %1 Hiçbir kayıt değiştirilmedi.").arg(reason));
        QCOMPARE(statusColour(d), kRed);
        QCOMPARE(loans(), rows);
        QCOMPARE(db->count("SELECT COUNT(*) FROM CEZA"), fines);
        QCOMPARE(db->scalar("SELECT LIST(ODUNCID || ':' || GELDIMI) FROM ODUNC").toString(), state);
        QCOMPARE(d->focusWidget(), control<QLineEdit>(d, "eokut"));
    }

    // The menu entry and the tool button open the one window; the button is usable
    // exactly when the desk's own button is.
    void openedFromMenuAndButton()
    {
        MainWindow ana;
        // The menu action and the tool button are looked up by object name on a fresh main window.
        auto *entry = ana.findChild<QAction *>("HizliMasa1");
        auto *button = ana.findChild<QToolButton *>("bhizli");
        QVERIFY(entry && button);
        QVERIFY(button->isEnabled());
        entry->trigger();
        ExpressDesk *d = windowRef<ExpressDesk>();
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QString("Hızlı Ödünç Masası"));
        button->click();
        // The button brings back the window the menu opened rather than a second one.
        QCOMPARE(windowRef<ExpressDesk>(), d);
        closeIfOpen<ExpressDesk>();
        // Pending deletions are flushed so the closed desk is really gone before the authority
        // changes.
        flushDeletes();
        ana.applyAuthority("99");
        // With authority 99 the loan desk's button is disabled, and the express button follows it.
        QVERIFY(!ana.bkitapver->isEnabled());
        QVERIFY(!button->isEnabled());
    }

    // The desk's member searches find a scanned card whatever the criterion, and the
    // "not found" question answers No on Enter.
    void deskFindsScannedCard()
    {
        fixture();
        LoanDesk *d = openWindow<LoanDesk>(false);
        msg::Script script;
        // Each of the first four member criteria of the loan desk finds Veli by his card barcode.
        for (int item : {0, 1, 2, 3}) {
            pick(d, "rg2", item);
            control<QLineEdit>(d, "euye")->setText("8690001000011");
            QTest::keyClick(control<QLineEdit>(d, "euye"), Qt::Key_Return);
            QCOMPARE(column(DM->QUye, "AD"), QStringList{"Veli"});
        }
        // No message box appeared while Veli was found under any criterion.
        QVERIFY(script.shown().isEmpty());

        // a barcode-shaped text that no card carries falls back to the criterion
        pick(d, "rg2", 0);
        control<QLineEdit>(d, "euye")->setText("8690001099999");
        QTest::keyClick(control<QLineEdit>(d, "euye"), Qt::Key_Return);
        QCOMPARE(script.shown().size(), 1);
        QCOMPARE(script.shown()[0].kind, Kind::Question);
        QVERIFY(script.shown()[0].defaultNo);
        // The not-found question defaults to No, so answering it with Enter opens no member entry
        // window.
        QVERIFY(!windowRef<MemberEntryWindow>());

        // the member return page too
        d->showPage(6);
        pick(d, "rg3", 0);
        control<QLineEdit>(d, "euye2")->setText("8690001000011");
        QTest::keyClick(control<QLineEdit>(d, "euye2"), Qt::Key_Return);
        QStringList books = column(DM->QOver2, "KITAPADI");
        // Sorted first, since the order of the listed loans is not checked.
        std::sort(books.begin(), books.end());
        QCOMPARE(books, (QStringList{"Sinekli Bakkal", "Yaban"}));

        // the real box: Hayır is the default button, Evet stays for the other questions
        auto no = msg::makeBox(QMessageBox::Question, "?", "Uyarı", QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        QCOMPARE(no->defaultButton(), no->button(QMessageBox::No));
        QCOMPARE(no->defaultButton()->text(), QString("&Hayır"));
        // Built without a default, the box takes Yes as its default button, so other questions
        // keep Evet on Enter.
        auto yes = msg::makeBox(QMessageBox::Question, "?", "Uyarı", QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(yes->defaultButton(), yes->button(QMessageBox::Yes));
    }
};

QTEST_MAIN(TestExpressDesk)
#include "tst_express_desk.moc"
