/*
 * Drives the loan desk, the due list and the member windows, together with the circulation
 * functions, against a test database. It covers lending, returns with fines, damage and loss
 * records, cancellations, and clashes with other workstations. One TestDb lives for the whole run,
 * and init() closes any open windows, fixes the circulation day at kDay, sets the session user to
 * 2 and resets the data, so each slot seeds its own rows and calls settle() before opening a
 * window. Each test reads the shown messages from a msg::Script and queues its answers there
 * before the click. Another workstation is a second fb::Attachment whose transactions commit
 * changes or hold row locks behind the desk's back.
 */
#include "WindowTests.h"
#include "TestDb.h"
#include "circulation/Lending.h"
#include "circulation/LoanDesk.h"
#include "circulation/DueListWindow.h"
#include "circulation/MemberLoansWindow.h"
#include "common/Session.h"
#include "common/Text.h"
#include "fb/Statement.h"
#include "members/MemberEntryWindow.h"
#include "members/MemberListWindow.h"
#include "shell/ListHabits.h"
#include "shell/WindowRule.h"
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using msg::Kind;

using namespace windowtests;

namespace {
// Formats a QDate as a DATE literal in yyyy-MM-dd form, so seeded rows and the queries that check
// them use the same form.
QString sqlDate(const QDate &d) { return QStringLiteral("DATE '%1'").arg(d.toString(QStringLiteral("yyyy-MM-dd"))); }

// init() installs this day as circulation's today, so due dates and lateness are counted from it
// and not from the clock.
const QDate kDay(2013, 1, 13);
}

class TestDesk : public QObject {
    Q_OBJECT
    TestDb *db = nullptr;


    // SURE is the loan length in days added to the lending day, GUNBASCEZA the daily fine and
    // MAKSKITAP the limit of open loans, as the slots below check. The fine is a string so that
    // values such as 0.5 enter the SQL exactly as written.
    void addTitle(int id, int sure, const QString &fine, int maks)
    {
        db->exec(QString("INSERT INTO UNVAN (UNVAN_ID, UNVAN, SURE, GUNBASCEZA, MAKSKITAP) VALUES (%1, 'T%1', %2, %3, %4)")
                     .arg(id).arg(sure).arg(fine).arg(maks));
    }
    // Every copy gets the author "Yazar <id>", which the lend confirmation shows as its first
    // author.
    void addBook(int id, const QString &title, const QString &barcode)
    {
        db->addBook(id, title, barcode, {}, 1, 1, 1, QString("Yazar %1").arg(id));
    }
    // The loan starts 15 days before its due date, and the SELECT copies the copy's own BARKODNO
    // into it. The returned argument sets GELDIMI, so 1 seeds a loan that is already back, and the
    // database supplies ODUNCID.
    void addLoan(int member, int book, const QDate &due, int returned = 0)
    {
        db->exec(QString("INSERT INTO ODUNC (UYEID, KITAPID, ALISTAR, GELISTAR, GELDIMI, KULLANICIID, BARKODNO) "
                         "SELECT %1, %2, %3, %4, %5, 1, BARKODNO FROM KITAP WHERE KITAP_ID = %2")
                     .arg(member).arg(book).arg(sqlDate(due.addDays(-15)), sqlDate(due)).arg(returned));
    }
    // Counts the loans of one copy with GELDIMI 0, so 0 after a return means the copy was marked
    // back.
    int openLoans(int book) { return db->count(QString("SELECT COUNT(*) FROM ODUNC WHERE GELDIMI=0 AND KITAPID=%1").arg(book)); }

    LoanDesk *desk() { return openWindow<LoanDesk>(false); }

    // One statement committed by another workstation (an attachment of its own).
    void onOtherDesk(const QString &sql)
    {
        // The change is made through a separate attachment and committed there, so the desk sees
        // it only as another station's commit.
        fb::Attachment other;
        other.attach(DM->DatabaseFullName, TDM::params());
        {
            fb::Transaction tr(other);
            tr.start();
            fb::Statement st(tr);
            st.prepare(sql);
            st.execute();
            st.unprepare();
            tr.commit();
        }
        other.detach();
    }

    // A return button over its list: the desk's pages 1 and 6 (found by the copy's
    // barcode or the member's number) or the due list's "Rafa Geri  Al" (loans so far).
    struct ReturnPath {
        // The dataset whose current row the button acts on, and whose row count the slots check
        // before and after.
        data::Dataset *list = nullptr;
        QAbstractButton *button = nullptr;
    };
    // Paths are matched by text. "due list" opens the due list with every loan due so far;
    // otherwise a leading "member" selects page 6 and the member box, and anything else selects
    // page 1 and the barcode box. A trailing "damaged" or "lost" selects that button, so "member
    // page lost" gives bkayip2 over QOver2. The values searched, 100 and 8690000000019, must be
    // the member and the copy the caller seeded.
    ReturnPath openReturnPath(const QString &path)
    {
        if (path == "due list") {
            DueListWindow *w = openWindow<DueListWindow>(false);
            // btum switches the due list to everything due so far, so a loan that is already late
            // is listed too.
            control<QToolButton>(w, "btum")->click();
            return {DM->QFBodunc, control<QToolButton>(w, "bGeriAl")};
        }
        LoanDesk *d = desk();
        const bool member = path.startsWith("member");
        control<QTabWidget>(d, "PgOdunc")->setCurrentIndex(member ? 6 : 1);
        QLineEdit *box = member ? control<QLineEdit>(d, "euye2") : control<QLineEdit>(d, "ebul");
        box->setText(member ? "100" : "8690000000019");
        QTest::keyClick(box, Qt::Key_Return);
        QPushButton *b = path.endsWith("damaged") ? (member ? control<QPushButton>(d, "bhasar2") : control<QPushButton>(d, "bHasar"))
                       : path.endsWith("lost")    ? (member ? control<QPushButton>(d, "bkayip2") : control<QPushButton>(d, "BKayip"))
                                                  : (member ? control<QPushButton>(d, "buyegerial") : control<QPushButton>(d, "bgerial"));
        return {member ? DM->QOver2 : DM->QOVer, b};
    }
    // Adds one row per return path with cancelled false, so the caller must declare the path and
    // cancelled columns first.
    static void returnPaths()
    {
        for (const char *p : {"book page", "book page damaged", "book page lost", "member page", "member page damaged",
                              "member page lost", "due list"})
            QTest::newRow(p) << QString(p) << false;
    }
    // Sums the CEZA, HASARLAYAN and KAYIP rows in one query over the one-row RDB$DATABASE, so 0
    // means no part of any return was stored.
    int returnRows() { return db->count("SELECT (SELECT COUNT(*) FROM CEZA) + (SELECT COUNT(*) FROM HASARLAYAN) + (SELECT COUNT(*) FROM KAYIP) FROM RDB$DATABASE"); }

    // Item 0 of rg1 is the barcode criterion. keyClicks delivers the text as single key presses,
    // the way a scanner types.
    void findBook(LoanDesk *d, const QString &barcode)
    {
        pick(d, "rg1", 0);
        control<QLineEdit>(d, "edbul")->clear();
        QTest::keyClicks(control<QLineEdit>(d, "edbul"), barcode);
        QTest::keyClick(control<QLineEdit>(d, "edbul"), Qt::Key_Return);
    }
    // item selects the rg2 member criterion, for example 0 with a member number or 4 with a card
    // barcode.
    void findMember(LoanDesk *d, int item, const QString &text)
    {
        pick(d, "rg2", item);
        control<QLineEdit>(d, "euye")->setText(text);
        QTest::keyClick(control<QLineEdit>(d, "euye"), Qt::Key_Return);
    }

private slots:
    // One database serves every slot, and init() resets its rows.
    void initTestCase() { db = new TestDb; }
    void cleanupTestCase()
    {
        // The desk is closed before the database it reads from is deleted.
        closeIfOpen<LoanDesk>();
        delete db;
    }
    void init()
    {
        closeIfOpen<MemberLoansWindow>();
        closeIfOpen<MemberEntryWindow>();
        closeIfOpen<MemberListWindow>();
        closeIfOpen<DueListWindow>();
        closeIfOpen<LoanDesk>();
        // Tests that need another day, such as lendWritesTheLoan and scannerDay, override this
        // after init().
        circulation::setToday(kDay);
        // The user id is a string here, and lendWritesTheLoan expects it back as KULLANICIID 2 on
        // the written loan.
        currentSession().userId = QStringLiteral("2");
        db->reset();
    }

    // The checks run in their order: lent before lost before damaged before the limit.
    void refusalOrder_data()
    {
        // Each flag seeds one blocking condition on copy 1 for member 11; held is the number of
        // open loans member 10 already has, and maks is his limit.
        QTest::addColumn<bool>("lent");
        QTest::addColumn<bool>("lost");
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<int>("held");
        QTest::addColumn<int>("maks");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        const QString lent = "Bu kitap başka kullanıcıya verilmiş!";
        const QString lost = "Bu Eser (Çalıkuşu), KAYIP Listesinde kayıtlı, ödünç veremezsiniz!";
        const QString damaged = "Bu Eser (Çalıkuşu), HASARLANAN Listesinde kayıtlı, ödünç veremezsiniz!";
        // The first row sets all three flags with nothing held, so only the first check can
        // answer. Each later row drops the condition that won the row before, which shows the next
        // one in line.
        QTest::newRow("lent and lost") << true << true << true << 0 << 3 << "Uyarı" << lent;
        QTest::newRow("lost and damaged") << false << true << true << 3 << 3 << "Dikkat!" << lost;
        QTest::newRow("damaged, member at the limit") << false << false << true << 3 << 3 << "Dikkat!" << damaged;
        QTest::newRow("3 open of MAKSKITAP 3") << false << false << false << 3 << 3 << "Uyarı"
                                               << "Bu üyenin alacağı maksimum kitap sayısı 3 olabilir, şu an 3 kitap almış.";
        // A limit of 0 refuses even a member who holds nothing, because 0 open loans already reach
        // a limit of 0.
        QTest::newRow("MAKSKITAP 0") << false << false << false << 0 << 0 << "Uyarı"
                                     << "Bu üyenin alacağı maksimum kitap sayısı 0 olabilir, şu an 0 kitap almış.";
    }
    void refusalOrder()
    {
        QFETCH(bool, lent);
        QFETCH(bool, lost);
        QFETCH(bool, damaged);
        QFETCH(int, held);
        QFETCH(int, maks);
        QFETCH(QString, title);
        QFETCH(QString, text);
        // Member 10 borrows under title 5 with the row's limit, and member 11, with no title
        // given, owns the blocking loan and records.
        addTitle(5, 15, "1", maks);
        db->addMember(10, "Ali", "Kaya", "100", 5);
        db->addMember(11, "Veli", "Tan", "101");
        addBook(1, "Çalıkuşu", "8690000000019");
        // Each held loan is a separate copy lent to member 10 and due three days after kDay, so it
        // counts toward the limit without being late.
        for (int i = 0; i < held; ++i) {
            addBook(20 + i, "Başka", QString("86900000002%1").arg(i));
            addLoan(10, 20 + i, kDay.addDays(3));
        }
        if (lent)
            addLoan(11, 1, kDay.addDays(3));
        if (lost)
            db->exec("INSERT INTO KAYIP (UYEID, KITAPID, TARIH) VALUES (11, 1, CURRENT_DATE)");
        if (damaged)
            db->exec("INSERT INTO HASARLAYAN (UYEID, KITAPID, TARIH) VALUES (11, 1, CURRENT_DATE)");
        settle();
        LoanDesk *d = desk();
        findBook(d, "8690000000019");
        findMember(d, 0, "100");
        const int loansBefore = db->count("SELECT COUNT(*) FROM ODUNC");
        msg::Script script;
        // The button takes focus first, so the focus check below proves the desk moves it back to
        // the book box.
        control<QPushButton>(d, "btnOdunc")->setFocus();
        control<QPushButton>(d, "btnOdunc")->click();
        QCOMPARE(script.shown().size(), 1);
        QCOMPARE(script.shown()[0].kind, Kind::Warning);
        QCOMPARE(script.shown()[0].title, title);
        QCOMPARE(script.lastText(), text);
        // A refusal writes no loan.
        QCOMPARE(db->count("SELECT COUNT(*) FROM ODUNC"), loansBefore);
        // the next scan goes to the book box, not to the lend button
        QCOMPARE(d->focusWidget(), control<QLineEdit>(d, "edbul"));
    }

    // The due date is the lending day plus the title's SURE, across a year end too; the row
    // carries the operator, both barcodes and GELDIMI 0; a second click is refused.
    void lendWritesTheLoan_data()
    {
        // Each row pairs a lending day and a SURE with the due date the desk must store.
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("sure");
        QTest::addColumn<QDate>("due");
        // Fifteen days from the 25th of December fall in the next January, so the due date has to
        // cross the year end.
        QTest::newRow("year end") << QDate(2012, 12, 25) << 15 << QDate(2013, 1, 9);
        // With SURE 0 the copy is due on the day it is lent.
        QTest::newRow("SURE 0") << QDate(2012, 12, 25) << 0 << QDate(2012, 12, 25);
    }
    void lendWritesTheLoan()
    {
        QFETCH(QDate, day);
        QFETCH(int, sure);
        QFETCH(QDate, due);
        // This overrides the kDay that init() installed, so ALISTAR must equal the row's day.
        circulation::setToday(day);
        addTitle(5, sure, "1", 3);
        db->addMember(10, "Ayşe", "Kaya", "100", 5);
        addBook(1, "Çalıkuşu", "8690000000019");
        settle();
        LoanDesk *d = desk();
        findBook(d, "8690000000019");
        // After Enter the barcode stays selected, so the next scan replaces it instead of
        // appending to it.
        QCOMPARE(control<QLineEdit>(d, "edbul")->selectedText(), QString("8690000000019"));
        findMember(d, 0, "100");
        msg::Script script;
        script.answer(true);
        control<QPushButton>(d, "btnOdunc")->click();
        QCOMPARE(script.shown().size(), 1);
        QCOMPARE(script.shown()[0].kind, Kind::Question);
        QCOMPARE(script.shown()[0].title, QString("Bilgi"));
        // TestDb gives member 10 the card 8690001000010 (member 11 gets 8690001000011 in
        // memberFinder). Lines end in CR LF, and the text ends with a space after the question.
        QCOMPARE(script.lastText(), QString("Kitap Adı      : Çalıkuşu\r\n"
                                            "Yazar(1)       : Yazar 1\r\n"
                                            "Üye Adı         : Ayşe\r\n"
                                            "Üye Soyadı   : Kaya\r\n"
                                            "Üye BarkodNo   : 8690001000010\r\n"
                                            "Barkod No     : 8690000000019\r\n"
                                            "\r\n"
                                            "Ödünç verme işlemini onaylıyor musunuz? "));
        QCOMPARE(db->count("SELECT COUNT(*) FROM ODUNC"), 1);
        QCOMPARE(db->scalar("SELECT ALISTAR FROM ODUNC").toDate(), day);
        QCOMPARE(db->scalar("SELECT GELISTAR FROM ODUNC").toDate(), due);
        // One row must carry the member, the copy, GELDIMI 0, the session user 2 and both the
        // copy's and the member's barcode.
        QCOMPARE(db->count("SELECT COUNT(*) FROM ODUNC WHERE UYEID=10 AND KITAPID=1 AND GELDIMI=0 AND KULLANICIID=2 "
                       "AND BARKODNO='8690000000019' AND UBARKODNO='8690001000010'"),
                 1);
        // the page stays as it was (locking the copy posts no KITAP event, which would
        // empty the book grid); a second click meets the open loan
        settle();
        QCOMPARE(DM->QKitap->rowCount(), 1);
        QCOMPARE(DM->QUye->rowCount(), 1);
        script.clear();
        control<QPushButton>(d, "btnOdunc")->click();
        // The second click meets the loan just written and is refused as lent, without a new
        // confirmation.
        QCOMPARE(script.texts(), QStringList{"Bu kitap başka kullanıcıya verilmiş!"});
        QCOMPARE(db->count("SELECT COUNT(*) FROM ODUNC"), 1);

        // answering No writes nothing, and a scan's Enter cannot offer that loan again
        addBook(2, "Yaban", "8690000000026");
        findBook(d, "8690000000026");
        script.clear();
        control<QPushButton>(d, "btnOdunc")->setFocus();
        control<QPushButton>(d, "btnOdunc")->click();
        // No answer is queued, so the confirmation is taken as No and only that one message
        // appears.
        QCOMPARE(script.shown().size(), 1);
        QCOMPARE(db->count("SELECT COUNT(*) FROM ODUNC"), 1);
        QCOMPARE(d->focusWidget(), control<QLineEdit>(d, "edbul"));
        // The new barcode is selected again, ready for the next scan.
        QCOMPARE(control<QLineEdit>(d, "edbul")->selectedText(), QString("8690000000026"));
    }

    // Names match by Turkish prefix; a member not found may be added; with no member the
    // lend button asks for a choice.
    void memberFinder()
    {
        // Names are mixed in case to test the Turkish prefix search. Member 12 has AY only in the
        // surname, so a search by first name must leave him out.
        db->addMember(10, "AYŞE", "Kaya", "100");
        db->addMember(11, "Aydın", "Tan", "101");
        db->addMember(12, "Kaya", "Ay", "102");
        addBook(1, "Çalıkuşu", "8690000000019");
        settle();
        LoanDesk *d = desk();
        msg::Script script;
        // Criterion 2 searches AD, so "ay" matches AYŞE and Aydın regardless of case.
        findMember(d, 2, "ay");
        QCOMPARE(control<QGroupBox>(d, "gb2")->title(), QString("Adı"));
        QStringList names = column(DM->QUye, "AD");
        // The result order is not part of the check, so both lists are sorted first.
        std::sort(names.begin(), names.end());
        QCOMPARE(names, (QStringList{"AYŞE", "Aydın"}));
        QVERIFY(script.shown().isEmpty());

        // a scanned member card
        findMember(d, 4, "8690001000011");
        QCOMPARE(column(DM->QUye, "AD"), QStringList{"Aydın"});
        QCOMPARE(control<QLineEdit>(d, "euye")->selectedText(), QString("8690001000011"));

        // a quote in the text is searched, not run
        findMember(d, 3, "o'n");
        // An empty result asks whether to add a new member, as a question titled Uyarı.
        QCOMPARE(script.shown().size(), 1);
        QCOMPARE(script.shown()[0].kind, Kind::Question);
        QCOMPARE(script.shown()[0].title, QString("Uyarı"));
        QCOMPARE(script.lastText(), QString("Bu üye bulunamadı arama kriterini doğru seçtiğinizden emin olunuz, eminseniz yeni üye eklemek ister misiniz?"));
        // No answer was queued, so the question is taken as No and no entry window opens.
        QVERIFY(!windowRef<MemberEntryWindow>());
        findBook(d, "8690000000019");
        script.clear();
        control<QPushButton>(d, "btnOdunc")->click();
        // The failed search leaves no member chosen, so lending is refused with a request to pick
        // a book and a member.
        QCOMPARE(script.texts(), QStringList{"Lütfen bir Kitap ve Üye seçiniz"});

        // Yes opens the member entry
        bool opened = false;
        // The timer is queued before the search because the entry window opens inside the Enter
        // handling. It fires in the event loop that runs while that window is shown, records its
        // title and presses Biptal, so that the handler can return.
        QTimer::singleShot(0, [&] {
            MemberEntryWindow *dlg = windowRef<MemberEntryWindow>();
            opened = dlg && dlg->windowTitle() == QString("Yeni Üye Ekleme");
            if (dlg)
                dlg->findChild<QPushButton *>("Biptal")->click();
        });
        script.answer(true);
        findMember(d, 0, "999");
        // On failure the joined texts of all shown messages explain what appeared instead of the
        // entry window.
        QVERIFY2(opened, qPrintable(script.texts().join("|")));
    }

    // Every criterion of the book finder; category and shelf come from choice lists.
    void bookFinder_data()
    {
        // item is the rg1 criterion, found the titles expected in QKitap, and caption the gb1
        // title that the criterion sets.
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QString>("caption");
        // The barcode caption keeps its leading and trailing spaces.
        QTest::newRow("barcode") << 0 << "8690000000026" << QStringList{"İnce Memed"} << " Barkod Numarası ";
        QTest::newRow("unknown barcode") << 0 << "1" << QStringList{} << " Barkod Numarası ";
        QTest::newRow("title prefix") << 1 << "çal" << QStringList{"Çalıkuşu"} << "Kitap Adı";
        // Only YAZAR2 of İnce Memed holds "kemal", and it is matched anywhere in the text, not
        // only at the start.
        QTest::newRow("second author anywhere") << 2 << "kemal" << QStringList{"İnce Memed"} << "Yazar";
        // The lower-case "d-1" must still find D-1.
        QTest::newRow("inventory number") << 4 << "d-1" << QStringList{"Çalıkuşu"} << "Demirbaş No";
        QTest::newRow("ISBN prefix") << 5 << "978975" << QStringList{"Çalıkuşu"} << "ISBN numarası";
        QTest::newRow("keyword anywhere") << 6 << "köy" << QStringList{"İnce Memed"} << "Anahtar Sözcük";
        QTest::newRow("category") << 7 << "ROMAN" << QStringList{"İnce Memed"} << "Kategori";
        QTest::newRow("shelf") << 8 << "GENEL" << QStringList{"Çalıkuşu"} << "Dolap Adı";
    }
    void bookFinder()
    {
        QFETCH(int, item);
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        QFETCH(QString, caption);
        // Category 1 and shelf 1 already exist after the reset, so with these rows each choice
        // list holds exactly two entries, as checked below.
        db->exec({"INSERT INTO KATEGORI (KATEGORIID, KATEGORI, KOD) VALUES (2, 'Roman', '0002')",
                  "INSERT INTO DOLAP (DOLAPID, DOLAPADI) VALUES (2, 'A Rafı')",
                  "INSERT INTO KITAP (KITAP_ID, KITAPADI, YAZAR, DEMIRBASNO, ISBN, BARKODNO, KATEGORIID, DOLAPID, PARAID) "
                  "VALUES (1, 'Çalıkuşu', 'Reşat Nuri', 'D-1', '9789750718533', '8690000000019', 1, 1, 1)",
                  "INSERT INTO KITAP (KITAP_ID, KITAPADI, YAZAR, YAZAR2, KONUSU, BARKODNO, KATEGORIID, DOLAPID, PARAID) "
                  "VALUES (2, 'İnce Memed', 'Yaşar', 'Yaşar Kemal', 'eşkıya, köy, dağ', '8690000000026', 2, 2, 1)"});
        settle();
        // The two lookup datasets are read again, so the choice lists contain the rows just
        // inserted.
        DM->TKategori->requery();
        DM->TDolap->requery();
        LoanDesk *d = desk();
        pick(d, "rg1", item);
        QCOMPARE(control<QGroupBox>(d, "gb1")->title(), caption);
        // Items 7 and 8 swap the text box for the combo box. MatchFixedString compares without
        // case, so "ROMAN" selects the entry stored as 'Roman'.
        if (item >= 7) {
            QVERIFY(control<QLineEdit>(d, "edbul")->isHidden());
            QVERIFY(!control<QComboBox>(d, "cbbul")->isHidden());
            QCOMPARE(control<QComboBox>(d, "cbbul")->count(), 2);
            control<QComboBox>(d, "cbbul")->setCurrentIndex(control<QComboBox>(d, "cbbul")->findText(text, Qt::MatchFixedString));
            QTest::keyClick(control<QComboBox>(d, "cbbul"), Qt::Key_Return);
        } else {
            QVERIFY(control<QComboBox>(d, "cbbul")->isHidden());
            control<QLineEdit>(d, "edbul")->setText(text);
            QTest::keyClick(control<QLineEdit>(d, "edbul"), Qt::Key_Return);
        }
        QCOMPARE(column(DM->QKitap, "KITAPADI"), found);
        // after the lend button (here refused: no member) the focus is in the visible book input
        msg::Script script;
        control<QPushButton>(d, "btnOdunc")->setFocus();
        control<QPushButton>(d, "btnOdunc")->click();
        QCOMPARE(script.texts(), QStringList{"Lütfen bir Kitap ve Üye seçiniz"});
        // The cast gives both branches of the conditional the common type QWidget*.
        QCOMPARE(d->focusWidget(), item >= 7 ? static_cast<QWidget *>(control<QComboBox>(d, "cbbul")) : control<QLineEdit>(d, "edbul"));
    }

    // A late copy: the fine is days × the title's daily fine, shown with a comma, stored
    // exactly; No writes no fine; on time asks nothing. The copy is returned in every case.
    void returnWithFine_data()
    {
        // shown is the amount as the message prints it, with a decimal comma, and stored is the
        // same amount as an SQL literal with a decimal point.
        QTest::addColumn<QString>("daily");
        QTest::addColumn<int>("late");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("memberPage");
        // 3 days at 0.5 give 1.5, which the message shows as 1,5 and CEZA stores as 1.5.
        QTest::newRow("3 days at 0.5") << "0.5" << 3 << true << "1,5" << "1.5" << false;
        QTest::newRow("10 days at 2") << "2" << 10 << true << "20" << "20" << false;
        QTest::newRow("fine refused") << "0.5" << 3 << false << "" << "" << false;
        // With late 0 the loan is due today, so no fine question appears and the answer is never
        // read.
        QTest::newRow("on the due date") << "0.5" << 0 << false << "" << "" << false;
        QTest::newRow("member page, 3 days at 0.5") << "0.5" << 3 << true << "1,5" << "1.5" << true;
    }
    void returnWithFine()
    {
        QFETCH(QString, daily);
        QFETCH(int, late);
        QFETCH(bool, answer);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        QFETCH(bool, memberPage);
        addTitle(5, 15, daily, 3);
        db->addMember(10, "Ali", "Kaya", "100", 5);
        addBook(1, "Çalıkuşu", "8690000000019");
        // The due date lies late days before kDay, so the desk counts exactly late days of delay.
        addLoan(10, 1, kDay.addDays(-late));
        settle();
        LoanDesk *d = desk();
        control<QTabWidget>(d, "PgOdunc")->setCurrentIndex(memberPage ? 6 : 1);
        QLineEdit *box = memberPage ? control<QLineEdit>(d, "euye2") : control<QLineEdit>(d, "ebul");
        data::Dataset *list = memberPage ? DM->QOver2 : DM->QOVer;
        // The box text comes from key presses, like a scanner.
        QTest::keyClicks(box, memberPage ? "100" : "8690000000019");
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(list->rowCount(), 1);
        msg::Script script;
        script.answer(answer);
        QPushButton *b = memberPage ? control<QPushButton>(d, "buyegerial") : control<QPushButton>(d, "bgerial");
        b->setFocus();
        b->click();
        // After the return the focus goes back to the search box of the page in use, ready for the
        // next scan.
        QCOMPARE(d->focusWidget(), box);
        if (late == 0) {
            QVERIFY(script.shown().isEmpty());
        } else {
            QCOMPARE(script.shown()[0].kind, Kind::Question);
            // The fine question is shown with an empty title.
            QCOMPARE(script.shown()[0].title, QString());
            QCOMPARE(script.shown()[0].text, QString("Kitabın geliş tarihi %1 gün gecikmiş, bu kişiye ceza yazmak ister misiniz?").arg(late));
        }
        if (answer) {
            // A Yes adds a second message: an information box with the total.
            QCOMPARE(script.shown().size(), 2);
            QCOMPARE(script.shown()[1].kind, Kind::Information);
            QCOMPARE(script.lastText(), QString("%1 gün kadar kitap gecikmiş, Toplam Ceza Tutarı:%2 dır.").arg(late).arg(shown));
            // The fine row must carry the exact stored amount, the days of delay and kDay as its
            // date.
            QCOMPARE(db->count(QString("SELECT COUNT(*) FROM CEZA WHERE UYEID=10 AND TOPLAM=%1 AND GECIKENGUN=%2 AND TARIH=%3")
                               .arg(stored).arg(late).arg(sqlDate(kDay))),
                     1);
        } else {
            QCOMPARE(db->count("SELECT COUNT(*) FROM CEZA"), 0);
        }
        // The copy comes back whether or not a fine was written.
        QCOMPARE(openLoans(1), 0);
        QCOMPARE(list->rowCount(), 0);
    }

    // Both forms of the damaged (and lost) return over every line of the outcome table.
    void damagedOrLostReturn_data()
    {
        // Each row gives the page, lost or damaged, whether the copy is late, the two answers, and
        // the CEZA rows, record rows and returned state expected afterwards.
        QTest::addColumn<bool>("memberPage");
        QTest::addColumn<bool>("lost");
        QTest::addColumn<bool>("late");
        QTest::addColumn<bool>("fineYes");
        QTest::addColumn<bool>("recordYes");
        QTest::addColumn<int>("fines");
        QTest::addColumn<int>("records");
        QTest::addColumn<bool>("returned");
        for (const bool member : {false, true}) {
            const char *form = member ? "member page" : "book page";
            QTest::addRow("%s: on time, record Yes", form) << member << false << false << false << true << 0 << 1 << true;
            // On the book page a No to the record question also leaves the loan open, while the
            // member page returns the copy anyway; the same split appears in the late row below.
            QTest::addRow("%s: on time, record No", form) << member << false << false << false << false << 0 << 0 << member;
            QTest::addRow("%s: late, fine Yes, record Yes", form) << member << false << true << true << true << 1 << 1 << true;
            QTest::addRow("%s: late, fine Yes, record No", form) << member << false << true << true << false << 1 << 0 << true;
            QTest::addRow("%s: late, fine No, record Yes", form) << member << false << true << false << true << 0 << 1 << true;
            QTest::addRow("%s: late, fine No, record No", form) << member << false << true << false << false << 0 << 0 << member;
        }
        QTest::newRow("lost, book page: late, fine Yes, record Yes") << false << true << true << true << true << 1 << 1 << true;
        QTest::newRow("lost, member page: on time, record No") << true << true << false << false << false << 0 << 0 << true;
    }
    void damagedOrLostReturn()
    {
        QFETCH(bool, memberPage);
        QFETCH(bool, lost);
        QFETCH(bool, late);
        QFETCH(bool, fineYes);
        QFETCH(bool, recordYes);
        QFETCH(int, fines);
        QFETCH(int, records);
        QFETCH(bool, returned);
        db->addMember(10, "Ali", "Kaya", "100");
        addBook(1, "Çalıkuşu", "8690000000019");
        // A late loan is two days past due, so the fine question comes before the record question.
        addLoan(10, 1, late ? kDay.addDays(-2) : kDay);
        settle();
        LoanDesk *d = desk();
        if (memberPage) {
            control<QTabWidget>(d, "PgOdunc")->setCurrentIndex(6);
            control<QLineEdit>(d, "euye2")->setText("100");
            QTest::keyClick(control<QLineEdit>(d, "euye2"), Qt::Key_Return);
            QCOMPARE(DM->QOver2->rowCount(), 1);
        } else {
            control<QTabWidget>(d, "PgOdunc")->setCurrentIndex(1);
            control<QLineEdit>(d, "ebul")->setText("8690000000019");
            QTest::keyClick(control<QLineEdit>(d, "ebul"), Qt::Key_Return);
            QCOMPARE(DM->QOVer->rowCount(), 1);
        }
        msg::Script script;
        // The answers are used in the order the questions appear: the fine answer only when late,
        // then the answer to the record question.
        if (late)
            script.answer(fineYes);
        script.answer(recordYes);
        QPushButton *b = memberPage ? (lost ? control<QPushButton>(d, "bkayip2") : control<QPushButton>(d, "bhasar2")) : (lost ? control<QPushButton>(d, "BKayip") : control<QPushButton>(d, "bHasar"));
        b->setFocus();
        b->click();
        // the next scan goes to the search box, not to the button
        QCOMPARE(d->focusWidget(), memberPage ? control<QLineEdit>(d, "euye2") : control<QLineEdit>(d, "ebul"));
        const QString question = lost ? "Bu Kitap KAYBEDİLENLER listesine eklenecek emin misiniz?"
                                      : "Kitap HASARLAYANLAR listesine eklenecek emin misiniz?";
        QVERIFY(script.texts().contains(question));
        QCOMPARE(db->count("SELECT COUNT(*) FROM CEZA"), fines);
        const QString table = lost ? "KAYIP" : "HASARLAYAN";
        QCOMPARE(db->count(QString("SELECT COUNT(*) FROM %1 WHERE UYEID=10 AND KITAPID=1").arg(table)), records);
        // The other record table must stay empty, so a damaged return writes no loss and a lost
        // return writes no damage.
        QCOMPARE(db->count(QString("SELECT COUNT(*) FROM %1").arg(lost ? "HASARLAYAN" : "KAYIP")), 0);
        QCOMPARE(openLoans(1), returned ? 0 : 1);
        QCOMPARE((memberPage ? DM->QOver2 : DM->QOVer)->rowCount(), returned ? 0 : 1);
        // When a record was written, its list names the copy's title.
        if (records)
            QCOMPARE(column(lost ? DM->QKayip : DM->QHasar, "KITAPADI"), QStringList{"Çalıkuşu"});
    }

    // "İptal Et" on the fine list removes the one fine chosen, and only after Yes; the
    // member's other fines stay.
    void cancelOneFine()
    {
        db->addMember(10, "Ali", "Kaya", "100");
        db->addMember(11, "Can", "Tan", "101");
        // Three fines belong to member 10 and one to member 11, with dates out of insertion order.
        db->exec({"INSERT INTO CEZA (UYEID, TOPLAM, GECIKENGUN, TARIH) VALUES (10, 1, 1, DATE '2013-01-01')",
                  "INSERT INTO CEZA (UYEID, TOPLAM, GECIKENGUN, TARIH) VALUES (10, 2, 2, DATE '2013-01-03')",
                  "INSERT INTO CEZA (UYEID, TOPLAM, GECIKENGUN, TARIH) VALUES (11, 5, 5, DATE '2013-01-02')",
                  "INSERT INTO CEZA (UYEID, TOPLAM, GECIKENGUN, TARIH) VALUES (10, 3, 3, DATE '2013-01-04')"});
        settle();
        LoanDesk *d = desk();
        control<QTabWidget>(d, "PgOdunc")->setCurrentIndex(3);
        // The list is newest first: by TARIH descending the rows are GECIKENGUN 3, 2, 5, 1, whose
        // members are 10, 10, 11, 10.
        QCOMPARE(column(DM->QCeza, "UYEID"), (QStringList{"10", "10", "11", "10"}));
        // locate makes the fine of 2 days the current row, the one spSilCeza acts on.
        QVERIFY(DM->QCeza->locate("GECIKENGUN", 2));
        msg::Script script;
        control<QPushButton>(d, "spSilCeza")->click();   // No
        // With no answer queued the question is taken as No, and all four fines stay.
        QCOMPARE(script.shown()[0].title, QString("Geri Al"));
        QCOMPARE(script.lastText(), QString("Bu CEZA işlemini Geri Almak istediğinize emin misiniz?"));
        QCOMPARE(db->count("SELECT COUNT(*) FROM CEZA"), 4);
        script.answer(true);
        control<QPushButton>(d, "spSilCeza")->click();
        QCOMPARE(db->count("SELECT COUNT(*) FROM CEZA"), 3);
        QCOMPARE(db->count("SELECT COUNT(*) FROM CEZA WHERE GECIKENGUN=2"), 0);
        // Only the chosen fine is gone, and the list keeps its newest-first order: 3, 5, 1.
        QCOMPARE(column(DM->QCeza, "GECIKENGUN"), (QStringList{"3", "5", "1"}));
    }

    // A copy damaged by two members stays blocked until both damage entries are
    // cancelled, each on its own; the loss list likewise. Cancelling a loan frees the copy
    // and leaves no trace.
    void cancelDamageLossAndLoan()
    {
        // Copy 1 has two damage entries and copy 2 two loss entries, one from each member, with
        // member 11's entries the later ones.
        db->addMember(10, "Ali", "Kaya", "100");
        db->addMember(11, "Can", "Tan", "101");
        addBook(1, "Çalıkuşu", "8690000000019");
        addBook(2, "Yaban", "8690000000026");
        db->exec({"INSERT INTO HASARLAYAN (UYEID, KITAPID, TARIH) VALUES (10, 1, DATE '2012-05-01')",
                  "INSERT INTO HASARLAYAN (UYEID, KITAPID, TARIH) VALUES (11, 1, DATE '2012-06-01')",
                  "INSERT INTO KAYIP (UYEID, KITAPID, TARIH) VALUES (10, 2, DATE '2012-05-01')",
                  "INSERT INTO KAYIP (UYEID, KITAPID, TARIH) VALUES (11, 2, DATE '2012-06-01')"});
        settle();
        LoanDesk *d = desk();
        findBook(d, "8690000000019");
        findMember(d, 0, "100");
        msg::Script script;
        control<QPushButton>(d, "btnOdunc")->click();
        QCOMPARE(script.lastText(), QString("Bu Eser (Çalıkuşu), HASARLANAN Listesinde kayıtlı, ödünç veremezsiniz!"));

        control<QTabWidget>(d, "PgOdunc")->setCurrentIndex(4);
        // The damage list is newest first, so member 11's later entry is on top and is the current
        // row when the page opens.
        QCOMPARE(column(DM->QHasar, "UYEID"), (QStringList{"11", "10"}));
        script.clear();
        script.answer(true);
        // The cancel removes only the current row, member 11's entry, and member 10's entry stays.
        control<QPushButton>(d, "spSilHasar")->click();
        QCOMPARE(script.lastText(), QString("Bu HASARLANMA islemini Geri Almak istediğinize emin misiniz?"));
        QCOMPARE(db->count("SELECT COUNT(*) FROM HASARLAYAN WHERE UYEID=10"), 1);
        QCOMPARE(column(DM->QHasar, "UYEID"), QStringList{"10"});
        control<QTabWidget>(d, "PgOdunc")->setCurrentIndex(0);
        script.clear();
        // The remaining entry still blocks lending of the copy.
        control<QPushButton>(d, "btnOdunc")->click();
        QCOMPARE(script.lastText(), QString("Bu Eser (Çalıkuşu), HASARLANAN Listesinde kayıtlı, ödünç veremezsiniz!"));
        control<QTabWidget>(d, "PgOdunc")->setCurrentIndex(4);
        script.clear();
        script.answer(true);
        control<QPushButton>(d, "spSilHasar")->click();
        QCOMPARE(db->count("SELECT COUNT(*) FROM HASARLAYAN"), 0);
        QCOMPARE(DM->QHasar->rowCount(), 0);

        control<QTabWidget>(d, "PgOdunc")->setCurrentIndex(5);
        // The loss list's current row is moved to member 10 before cancelling, so member 11's loss
        // of copy 2 must remain.
        QVERIFY(DM->QKayip->locate("UYEID", 10));
        script.clear();
        script.answer(true);
        control<QPushButton>(d, "spSilKayip")->click();
        QCOMPARE(script.lastText(), QString("Bu KAYIP islemini Geri Almak istediğinize emin misiniz?"));
        QCOMPARE(db->count("SELECT COUNT(*) FROM KAYIP WHERE UYEID=11 AND KITAPID=2"), 1);
        QCOMPARE(db->count("SELECT COUNT(*) FROM KAYIP"), 1);

        control<QTabWidget>(d, "PgOdunc")->setCurrentIndex(0);
        script.clear();
        script.answer(true);
        // With both damage entries gone, copy 1 is lent to the member found earlier once the
        // confirmation gets a Yes.
        control<QPushButton>(d, "btnOdunc")->click();
        QCOMPARE(openLoans(1), 1);

        control<QTabWidget>(d, "PgOdunc")->setCurrentIndex(2);
        QCOMPARE(column(DM->QOdunc, "KITAPADI"), QStringList{"Çalıkuşu"});
        // The loan list shows exactly one row, which has a KULLANICIAD column.
        QCOMPARE(column(DM->QOdunc, "KULLANICIAD").size(), 1);
        script.clear();
        script.answer(true);
        // The cancel deletes the ODUNC row itself, not just marking it returned, so no loan of the
        // copy remains.
        control<QPushButton>(d, "spSilOdunc")->click();
        QCOMPARE(script.lastText(), QString("Bu ODUNC islemini Geri Almak istediginize emin misiniz?"));
        QCOMPARE(db->count("SELECT COUNT(*) FROM ODUNC"), 0);
        QCOMPARE(DM->QOdunc->rowCount(), 0);
        // with an empty list nothing is removed and nothing breaks
        script.answer(true);
        control<QPushButton>(d, "spSilOdunc")->click();
        control<QTabWidget>(d, "PgOdunc")->setCurrentIndex(4);
        script.answer(true);
        control<QPushButton>(d, "spSilHasar")->click();
        // The presses on empty lists removed nothing, so member 11's loss row is still the only
        // one.
        QCOMPARE(db->count("SELECT COUNT(*) FROM KAYIP"), 1);
    }

    // Due today vs overdue vs tomorrow; "Rafa Geri  Al" takes today's loan back without a
    // question and leaves the list; on an empty list it does nothing.
    void dueLists()
    {
        // Member 10 has copies due yesterday, today, tomorrow and 30 days ago, plus one due today
        // that is already returned.
        db->addMember(10, "Ali", "Kaya", "100");
        addBook(1, "Dün", "8690000000019");
        addBook(2, "Bugün", "8690000000026");
        addBook(3, "Yarın", "8690000000033");
        addBook(4, "Geçen Ay", "8690000000040");
        addBook(5, "Geri Gelmiş", "8690000000057");
        addLoan(10, 1, kDay.addDays(-1));
        addLoan(10, 2, kDay);
        addLoan(10, 3, kDay.addDays(1));
        addLoan(10, 4, kDay.addDays(-30));
        addLoan(10, 5, kDay, 1);
        settle();
        DueListWindow *w = openWindow<DueListWindow>(false);
        QCOMPARE(control<QLabel>(w, "Panel2")->text(), QString("Bugün (13.01.2013) Gelmesi Gereken Ödünç Kitapların Listesi"));
        // The opening list holds only what is due today and open; the returned copy due today is
        // absent.
        QCOMPARE(column(DM->QFBodunc, "KITAPADI"), QStringList{"Bugün"});
        control<QToolButton>(w, "btum")->click();
        QCOMPARE(control<QLabel>(w, "Panel2")->text(), QString("Bugüne kadar (13.01.2013) Gelmesi Gereken Ödünç Kitapların Listesi"));
        // The "so far" list adds the overdue loans, oldest due date first, and leaves out
        // tomorrow's.
        QCOMPARE(column(DM->QFBodunc, "KITAPADI"), (QStringList{"Geçen Ay", "Dün", "Bugün"}));

        control<QToolButton>(w, "bbugun")->click();
        msg::Script script;
        // Today's loan is not late, so it goes back without any question.
        control<QToolButton>(w, "bGeriAl")->click();
        QVERIFY(script.shown().isEmpty());
        QCOMPARE(openLoans(2), 0);
        QVERIFY(DM->QFBodunc->isEmpty());
        // The list is now empty, so the second press shows nothing and changes nothing.
        control<QToolButton>(w, "bGeriAl")->click();
        QVERIFY(script.shown().isEmpty());

        // overdue from the list: the fine question comes, the list stays "so far"
        control<QToolButton>(w, "btum")->click();
        // No to the fine question: the copy is returned without a fine.
        script.answer(false);
        control<QToolButton>(w, "bGeriAl")->click();
        // The first row of the "so far" list is the loan due 30 days ago, so that one is returned;
        // today's loan is already back, which leaves only yesterday's.
        QCOMPARE(script.texts(), QStringList{"Kitabın geliş tarihi 30 gün gecikmiş, bu kişiye ceza yazmak ister misiniz?"});
        QCOMPARE(column(DM->QFBodunc, "KITAPADI"), QStringList{"Dün"});
    }

    // Three loans, one open: icons tell which copy is with the member; titles ascend at
    // first and a click on "Kitap Adı" reverses them. Asked again for another member, the
    // open window follows: caption and rows.
    void memberLoansWindow()
    {
        // Member 10 holds one of three copies; member 11's returned loan of Cengiz must stay out
        // of member 10's list.
        db->addMember(10, "Ali", "Kaya", "100");
        db->addMember(11, "Can", "Tan", "101");
        addBook(1, "Beyaz Gemi", "8690000000019");
        addBook(2, "Afacan", "8690000000026");
        addBook(3, "Cengiz", "8690000000033");
        addLoan(10, 1, kDay, 1);
        addLoan(10, 2, kDay, 0);
        addLoan(10, 3, kDay, 1);
        addLoan(11, 3, kDay.addDays(-40), 1);
        settle();
        MemberListWindow *list = openWindow<MemberListWindow>(false);
        // spOkuduklari acts on the current row of Tuyeler, so member 10 is located first.
        QVERIFY(DM->Tuyeler->locate("UYEID", 10));
        msg::Script script;
        control<QToolButton>(list, "spOkuduklari")->click();
        QVERIFY(script.shown().isEmpty());
        MemberLoansWindow *w = windowRef<MemberLoansWindow>();
        QVERIFY(w);
        QVERIFY(w->isWindow());
        QCOMPARE(w->size(), QSize(761, 500));
        QCOMPARE(w->windowTitle(), QString("Ali Kaya tarafından Ödünç Alınan Kitaplar"));
        QCOMPARE(column(DM->QOduncFiltre, "KITAPADI"), (QStringList{"Afacan", "Beyaz Gemi", "Cengiz"}));
        QVERIFY(DM->QOduncFiltre->sql().endsWith(" ORDER BY KITAPADI ASC"));
        widgets::DatasetModel *m = control<widgets::DBGrid>(w, "DBGrid1")->datasetModel();
        // Column 0 shows GELDIMI only as an icon, with an empty display text, as checked below.
        QCOMPARE(m->columnField(0), QString("GELDIMI"));
        // Row 0 is Afacan, still open (GELDIMI 0), and row 1 is Beyaz Gemi, returned, so the two
        // icons must differ.
        const QIcon uyede = m->data(m->index(0, 0), Qt::DecorationRole).value<QIcon>();
        const QIcon kutuphanede = m->data(m->index(1, 0), Qt::DecorationRole).value<QIcon>();
        QVERIFY(!uyede.isNull() && !kutuphanede.isNull());
        QVERIFY(uyede.cacheKey() != kutuphanede.cacheKey());
        QCOMPARE(m->data(m->index(2, 0), Qt::DecorationRole).value<QIcon>().cacheKey(), kutuphanede.cacheKey());
        QCOMPARE(m->data(m->index(0, 0), Qt::DisplayRole).toString(), QString());

        QHeaderView *header = control<widgets::DBGrid>(w, "DBGrid1")->horizontalHeader();
        // The click lands 10 pixels into section 1, the title column, which reverses the order of
        // KITAPADI.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(1) + 10, header->height() / 2));
        QCOMPARE(column(DM->QOduncFiltre, "KITAPADI"), (QStringList{"Cengiz", "Beyaz Gemi", "Afacan"}));
        // After the reverse, row 2 is Afacan, and it keeps the icon of a copy still with the
        // member.
        QCOMPARE(m->data(m->index(2, 0), Qt::DecorationRole).value<QIcon>().cacheKey(), uyede.cacheKey());

        QVERIFY(DM->Tuyeler->locate("UYEID", 11));
        control<QToolButton>(list, "spOkuduklari")->click();
        // Asking for member 11 reuses the open window instead of making a second one.
        QCOMPARE(windowRef<MemberLoansWindow>(), w);
        QCOMPARE(w->windowTitle(), QString("Can Tan tarafından Ödünç Alınan Kitaplar"));
        QCOMPARE(column(DM->QOduncFiltre, "KITAPADI"), QStringList{"Cengiz"});

        // Enter moves on, Escape closes
        QTest::keyClick(control<widgets::DBGrid>(w, "DBGrid1"), Qt::Key_Escape);
        // The window is deleted through a deferred delete, so posted deletes are flushed before
        // checking that it is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!windowRef<MemberLoansWindow>());
    }

    // Two desks lend one copy at the same moment: the one that meets the other's lock
    // fails at once; once the other's loan is committed, the copy is refused as lent.
    void twoDesksOneCopy()
    {
        // Member 10 is at the desk; member 11 is the one the other workstation lends to.
        db->addMember(10, "Ali", "Kaya", "100");
        db->addMember(11, "Can", "Tan", "101");
        addBook(1, "Çalıkuşu", "8690000000019");
        settle();
        LoanDesk *d = desk();
        findBook(d, "8690000000019");
        findMember(d, 0, "100");

        // the other workstation is in the middle of writing its loan of the same copy
        fb::Attachment other;
        other.attach(DM->DatabaseFullName, TDM::params());
        fb::Transaction tr(other);
        tr.start();
        fb::Statement lock(tr);
        // WITH LOCK takes the row lock on copy 1 inside the other transaction, and the insert
        // below stays uncommitted, so the desk can neither see the loan nor take the lock.
        lock.prepare("SELECT KITAP_ID FROM KITAP WHERE KITAP_ID=1 WITH LOCK");
        lock.execute();
        fb::Statement insert(tr);
        insert.prepare("INSERT INTO ODUNC (UYEID, KITAPID, ALISTAR, GELISTAR, GELDIMI, KULLANICIID) VALUES (11, 1, CURRENT_DATE, CURRENT_DATE + 15, 0, 1)");
        insert.execute();

        msg::Script script;
        script.answer(true);
        control<QPushButton>(d, "btnOdunc")->click();
        QCOMPARE(script.shown().size(), 2);   // the confirmation, then the failure
        QCOMPARE(script.shown()[1].kind, Kind::Plain);
        // what happened and what to do, then the engine's words
        QVERIFY2(script.lastText().startsWith("Bir sorun oluştu, kaydedilemedi!\n\nBu kayıt şu anda başka bir kullanıcı "
                                              "tarafından değiştiriliyor. Biraz sonra yeniden deneyiniz.\n\nAyrıntı: "),
                 qPrintable(script.lastText()));
        // After the failure the loan dataset is not left in edit mode, so the desk can be used
        // again.
        QVERIFY(!DM->TOdunc->isEditing());
        tr.commit();
        // Once the other station commits, its loan is the copy's only open one, and none was
        // written for member 10.
        QCOMPARE(openLoans(1), 1);
        QCOMPARE(db->count("SELECT COUNT(*) FROM ODUNC WHERE UYEID=10"), 0);

        // the next try is refused by the check; the desk is usable again
        script.clear();
        control<QPushButton>(d, "btnOdunc")->click();
        QCOMPARE(script.texts(), QStringList{"Bu kitap başka kullanıcıya verilmiş!"});

        // checked free, then lent and committed elsewhere before this desk writes
        addBook(2, "Yaban", "8690000000026");
        const circulation::Copy copy{2, "Yaban", "", "8690000000026"};
        const circulation::Member member{10, "Ali", "Kaya", "8690001000107", 15, 3};
        // Copy 2 has no loan yet, so the check passes before the other station writes.
        QVERIFY(circulation::checkLend(*DM, copy, member).ok());
        // The same transaction is started again after its commit, and this time the loan is
        // committed before the desk writes.
        tr.start();
        fb::Statement insert2(tr);
        insert2.prepare("INSERT INTO ODUNC (UYEID, KITAPID, ALISTAR, GELISTAR, GELDIMI, KULLANICIID) VALUES (11, 2, CURRENT_DATE, CURRENT_DATE + 15, 0, 1)");
        insert2.execute();
        tr.commit();
        // writeLoan looks again when it writes and reports AlreadyLent instead of adding a second
        // open loan.
        QCOMPARE(circulation::writeLoan(*DM, copy, member, 2), circulation::WriteResult::AlreadyLent);
        QCOMPARE(openLoans(2), 1);
        // The statements are unprepared before the attachment detaches.
        lock.unprepare();
        insert.unprepare();
        insert2.unprepare();
        other.detach();
        // and a free copy is lent as usual afterwards
        addBook(3, "Kuyucaklı Yusuf", "8690000000033");
        // After the conflicts, a free copy goes through writeLoan with the same member as usual.
        QCOMPARE(circulation::writeLoan(*DM, {3, "Kuyucaklı Yusuf", "", "8690000000033"}, member, 2),
                 circulation::WriteResult::Written);
        QCOMPARE(openLoans(3), 1);
    }

    // A return whose update cannot be written is told to the operator; the loan stays open.
    void failedReturnIsReported()
    {
        db->addMember(10, "Ali", "Kaya", "100");
        addBook(1, "Çalıkuşu", "8690000000019");
        addLoan(10, 1, kDay);
        settle();
        // count reads the single scalar, here the one loan's ODUNCID.
        const int id = db->count("SELECT ODUNCID FROM ODUNC");
        LoanDesk *d = desk();
        control<QTabWidget>(d, "PgOdunc")->setCurrentIndex(1);
        control<QLineEdit>(d, "ebul")->setText("8690000000019");
        QTest::keyClick(control<QLineEdit>(d, "ebul"), Qt::Key_Return);

        fb::Attachment other;
        other.attach(DM->DatabaseFullName, TDM::params());
        fb::Transaction tr(other);
        tr.start();
        fb::Statement busy(tr);
        // The uncommitted update holds the loan row's lock, so the desk's update of that row
        // cannot be written.
        busy.prepare(QString("UPDATE ODUNC SET KULLANICIID=1 WHERE ODUNCID=%1").arg(id));
        busy.execute();

        msg::Script script;
        control<QPushButton>(d, "bgerial")->click();
        QCOMPARE(script.shown().size(), 1);
        QCOMPARE(script.shown()[0].kind, Kind::Warning);
        QVERIFY(script.lastText().startsWith("Kitap geri alınamadı, ödünç kaydı açık kalmıştır."));
        // The loan stays in the list, as it is still open.
        QCOMPARE(DM->QOVer->rowCount(), 1);
        // Rolling back releases the lock, and the loan is still open.
        tr.rollback();
        busy.unprepare();
        other.detach();
        QCOMPARE(openLoans(1), 1);

        script.clear();
        control<QPushButton>(d, "bgerial")->click();
        // The loan is due today, so with the lock released it goes back without any question.
        QVERIFY(script.shown().isEmpty());
        QCOMPARE(openLoans(1), 0);
    }

    // A list kept from an earlier search still shows a loan that another desk has taken
    // back (or cancelled): every return path refuses it before any question, writes
    // nothing and reloads the list.
    void staleListIsRefused_data()
    {
        // path names a return path for openReturnPath, and cancelled chooses between deleting the
        // loan elsewhere and marking it returned elsewhere.
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("cancelled");
        returnPaths();
        QTest::newRow("book page, loan cancelled elsewhere") << QString("book page") << true;
        QTest::newRow("due list, loan cancelled elsewhere") << QString("due list") << true;
    }
    void staleListIsRefused()
    {
        QFETCH(QString, path);
        QFETCH(bool, cancelled);
        addTitle(5, 15, "0.5", 3);
        db->addMember(10, "Ali", "Kaya", "100", 5);
        addBook(1, "Çalıkuşu", "8690000000019");
        // The loan is three days late, so without the refusal the fine question would come first.
        addLoan(10, 1, kDay.addDays(-3));
        settle();
        const int id = db->count("SELECT ODUNCID FROM ODUNC");
        const ReturnPath r = openReturnPath(path);
        QCOMPARE(r.list->rowCount(), 1);
        // no event loop runs until the click: the list still shows the loan
        onOtherDesk(QString(cancelled ? "DELETE FROM ODUNC WHERE ODUNCID=%1" : "UPDATE ODUNC SET GELDIMI=1 WHERE ODUNCID=%1").arg(id));
        msg::Script script;
        // Two Yes answers are queued so that an unrefused return would go through its questions; a
        // single shown message proves none was asked.
        script.answer(true);
        script.answer(true);
        r.button->click();
        QCOMPARE(script.shown().size(), 1);
        QCOMPARE(script.shown()[0].kind, Kind::Warning);
        QCOMPARE(script.shown()[0].title, QString("Uyarı"));
        QCOMPARE(script.lastText(),
                 cancelled ? QString("Bu ödünç kaydı artık yok, başka bir bilgisayarda iptal edilmiş olabilir. Liste yenilendi.")
                           : QString("Bu kitap daha önce geri alınmış, ödünç kaydı kapalıdır. Tekrar geri alınamaz; liste yenilendi."));
        QCOMPARE(returnRows(), 0);
        QCOMPARE(r.list->rowCount(), 0);
    }

    // Between the desk's look and its write another desk may return the loan, cancel it,
    // or hold it in an unfinished write: the write locks the row, reads it again and
    // stores nothing of the return unless the loan is still open; once the other desk has
    // let go, the return is written once and only once.
    void returnWriteChecksUnderLock_data()
    {
        // other is the statement the second desk runs on the loan, with %1 for its ODUNCID; commit
        // false leaves that statement's lock held while writeReturn runs.
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("commit");
        QTest::addColumn<int>("result");
        // The result is stored as an int, since the enum itself is not declared as a test column
        // type.
        QTest::newRow("returned elsewhere") << "UPDATE ODUNC SET GELDIMI=1 WHERE ODUNCID=%1" << true << int(circulation::ReturnResult::NotOpen);
        QTest::newRow("cancelled elsewhere") << "DELETE FROM ODUNC WHERE ODUNCID=%1" << true << int(circulation::ReturnResult::Gone);
        QTest::newRow("being written elsewhere") << "UPDATE ODUNC SET KULLANICIID=1 WHERE ODUNCID=%1" << false << int(circulation::ReturnResult::Failed);
    }
    void returnWriteChecksUnderLock()
    {
        QFETCH(QString, other);
        QFETCH(bool, commit);
        QFETCH(int, result);
        db->addMember(10, "Ali", "Kaya", "100");
        addBook(1, "Çalıkuşu", "8690000000019");
        addLoan(10, 1, kDay.addDays(-3));
        settle();
        const int id = db->count("SELECT ODUNCID FROM ODUNC");
        // Before any interference, loanState reports Written for the open loan.
        QCOMPARE(circulation::loanState(*DM, id), circulation::ReturnResult::Written);
        // A return of 3 days with a fine of 3 and a damage record, so a written return leaves one
        // row in CEZA and one in HASARLAYAN.
        circulation::ReturnWrite w;
        w.oduncId = id;
        w.uyeId = 10;
        w.kitapId = 1;
        w.fine = true;
        w.amount = fb::Money::fromInt(3);
        w.days = 3;
        w.record = circulation::ReturnRecord::Damaged;

        fb::Attachment desk2;
        desk2.attach(DM->DatabaseFullName, TDM::params());
        fb::Transaction tr(desk2);
        tr.start();
        fb::Statement st(tr);
        st.prepare(other.arg(id));
        st.execute();
        if (commit)
            tr.commit();
        QString error;
        bool conflict = false;
        QCOMPARE(int(circulation::writeReturn(*DM, w, &error, &conflict)), result);
        // A conflict is reported, with an error text, only when the other desk still holds the
        // lock; a committed change is read back as NotOpen or Gone with no error.
        QCOMPARE(conflict, !commit);
        QCOMPARE(error.isEmpty(), commit);
        QCOMPARE(returnRows(), 0);
        if (!commit) {
            tr.rollback();
            QCOMPARE(openLoans(1), 1);
            // Once the lock is gone the return is written, and a second call finds the loan
            // closed, which stores it only once.
            QCOMPARE(circulation::writeReturn(*DM, w), circulation::ReturnResult::Written);
            QCOMPARE(circulation::writeReturn(*DM, w), circulation::ReturnResult::NotOpen);
            QCOMPARE(openLoans(1), 0);
            QCOMPARE(db->count("SELECT COUNT(*) FROM CEZA WHERE UYEID=10 AND TOPLAM=3 AND GECIKENGUN=3"), 1);
            QCOMPARE(db->count("SELECT COUNT(*) FROM HASARLAYAN WHERE UYEID=10 AND KITAPID=1"), 1);
        }
        st.unprepare();
        desk2.detach();
    }

    // The fine, the damage or loss row and the returned mark are one write: when its last
    // statement fails, nothing of the return is stored and the loan stays listed; the next
    // try stores it once.
    void returnIsAllOrNothing_data()
    {
        // late is the days of delay, so 0 on the lost member page means no fine is asked; fines
        // and records are the rows expected after the retry.
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("late");
        QTest::addColumn<int>("fines");
        QTest::addColumn<int>("records");
        QTest::newRow("book page, fine") << "book page" << 3 << 1 << 0;
        QTest::newRow("book page damaged, fine and record") << "book page damaged" << 3 << 1 << 1;
        QTest::newRow("member page lost, record") << "member page lost" << 0 << 0 << 1;
        QTest::newRow("member page damaged, fine and record") << "member page damaged" << 3 << 1 << 1;
        QTest::newRow("due list, fine") << "due list" << 3 << 1 << 0;
    }
    void returnIsAllOrNothing()
    {
        QFETCH(QString, path);
        QFETCH(int, late);
        QFETCH(int, fines);
        QFETCH(int, records);
        // the returned mark of a loan marked KIRIK fails in the database itself
        if (db->count("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME='ODUNC_TEST_KIRIK'") == 0)
            db->exec({"CREATE EXCEPTION E_TEST_KIRIK 'yazilamadi'",
                      "CREATE TRIGGER ODUNC_TEST_KIRIK FOR ODUNC BEFORE UPDATE AS BEGIN "
                      "IF (NEW.GELDIMI = 1 AND NEW.UBARKODNO = 'KIRIK') THEN EXCEPTION E_TEST_KIRIK; END"});
        addTitle(5, 15, "0.5", 3);
        db->addMember(10, "Ali", "Kaya", "100", 5);
        addBook(1, "Çalıkuşu", "8690000000019");
        addLoan(10, 1, kDay.addDays(-late));
        // Marking the loan KIRIK makes the final GELDIMI=1 update raise the exception after the
        // fine and record statements have run.
        db->exec("UPDATE ODUNC SET UBARKODNO='KIRIK'");
        settle();
        const ReturnPath r = openReturnPath(path);
        QCOMPARE(r.list->rowCount(), 1);
        msg::Script script;
        // A Yes for the fine question when the copy is late, then one more Yes for the path's next
        // question.
        const auto answers = [&] {
            if (late)
                script.answer(true);
            script.answer(true);
        };
        answers();
        r.button->click();
        QCOMPARE(script.shown().last().kind, Kind::Warning);
        QVERIFY2(script.lastText().startsWith("Kitap geri alınamadı, ödünç kaydı açık kalmıştır."), qPrintable(script.lastText()));
        // The warning carries the database's own error, which names the exception.
        QVERIFY(script.lastText().contains("E_TEST_KIRIK"));
        QCOMPARE(returnRows(), 0);
        QCOMPARE(openLoans(1), 1);
        QCOMPARE(r.list->rowCount(), 1);

        // With the mark cleared the trigger lets the update through, so the same click succeeds.
        db->exec("UPDATE ODUNC SET UBARKODNO=NULL");
        script.clear();
        answers();
        r.button->click();
        QCOMPARE(openLoans(1), 0);
        QCOMPARE(db->count("SELECT COUNT(*) FROM CEZA"), fines);
        QCOMPARE(db->count("SELECT COUNT(*) FROM HASARLAYAN") + db->count("SELECT COUNT(*) FROM KAYIP"), records);
        QCOMPARE(r.list->rowCount(), 0);
    }

    // The open-loan lists of both return pages and the due list follow the other desks:
    // a loan returned elsewhere leaves them without a new search; the operator stays on
    // his row, or on the one that took its place when his own left.
    void listsFollowOtherDesks()
    {
        db->addMember(10, "Ali", "Kaya", "100");
        addBook(1, "Kara Kitap", "8690000000019");
        addBook(2, "Kara Sevda", "8690000000026");
        addBook(3, "Kara Ağaç", "8690000000033");
        for (int b = 1; b <= 3; ++b)
            addLoan(10, b, kDay);
        settle();
        LoanDesk *d = desk();
        control<QTabWidget>(d, "PgOdunc")->setCurrentIndex(1);
        // Item 1 of rg5 makes "kara" match all three titles on the return page.
        pick(d, "rg5", 1);
        control<QLineEdit>(d, "ebul")->setText("kara");
        QTest::keyClick(control<QLineEdit>(d, "ebul"), Qt::Key_Return);
        control<QTabWidget>(d, "PgOdunc")->setCurrentIndex(6);
        control<QLineEdit>(d, "euye2")->setText("100");
        QTest::keyClick(control<QLineEdit>(d, "euye2"), Qt::Key_Return);
        openWindow<DueListWindow>(false);
        const QList<data::Dataset *> lists = {DM->QOVer, DM->QOver2, DM->QFBodunc};
        for (data::Dataset *list : lists) {
            QCOMPARE(list->rowCount(), 3);
            // Each list starts with copy 2 as its current row, so the checks below can follow the
            // operator's row.
            QVERIFY(list->locate("KITAPID", 2));
        }
        const auto books = [](data::Dataset *list) {
            QStringList ids = column(list, "KITAPID");
            std::sort(ids.begin(), ids.end());
            return ids;
        };

        // Another desk returns copy 1, which is not the current row, so each list keeps copy 2
        // current.
        onOtherDesk("UPDATE ODUNC SET GELDIMI=1 WHERE KITAPID=1");
        QTRY_COMPARE(books(DM->QFBodunc), (QStringList{"2", "3"}));   // the last list the event reloads
        for (data::Dataset *list : lists) {
            QCOMPARE(books(list), (QStringList{"2", "3"}));
            QCOMPARE(list->field("KITAPID").toInt(), 2);
        }
        // Now the current row itself leaves, and copy 3, which takes its place, becomes current.
        onOtherDesk("UPDATE ODUNC SET GELDIMI=1 WHERE KITAPID=2");
        QTRY_COMPARE(books(DM->QFBodunc), QStringList{"3"});
        for (data::Dataset *list : lists) {
            QCOMPARE(books(list), QStringList{"3"});
            QCOMPARE(list->field("KITAPID").toInt(), 3);
        }
    }

    // Money in the grids has two decimals with the decimal comma; the stored amount is
    // not touched.
    void moneyInGrids_data()
    {
        // stored is an SQL literal with a decimal point, and shown is the grid text with two
        // decimals and a decimal comma.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole") << "20" << "20,00";
        QTest::newRow("one decimal") << "6.5" << "6,50";
        QTest::newRow("two decimals") << "0.25" << "0,25";
        // 0.125 is shown as 0,13, so a half rounds up at the second decimal.
        QTest::newRow("rounded") << "0.125" << "0,13";
        QTest::newRow("large") << "1250.5" << "1250,50";
    }
    void moneyInGrids()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        db->addMember(10, "Ali", "Kaya", "100");
        addBook(1, "Çalıkuşu", "8690000000019");
        // One value serves as the copy's FIYAT and as the fine; the damage and loss rows show the
        // copy's FIYAT.
        db->exec({QString("UPDATE KITAP SET FIYAT=%1").arg(stored),
                  QString("INSERT INTO CEZA (UYEID, TOPLAM, GECIKENGUN, TARIH) VALUES (10, %1, 2, DATE '2013-01-01')").arg(stored),
                  "INSERT INTO HASARLAYAN (UYEID, KITAPID, TARIH) VALUES (10, 1, DATE '2013-01-01')",
                  "INSERT INTO KAYIP (UYEID, KITAPID, TARIH) VALUES (10, 1, DATE '2013-01-01')"});
        settle();
        LoanDesk *d = desk();
        // Reads the display text of the given field in the grid's first row.
        const auto cell = [](widgets::DBGrid *g, const char *field) {
            widgets::DatasetModel *m = g->datasetModel();
            return m->data(m->index(0, m->fieldColumn(field)), Qt::DisplayRole).toString();
        };
        control<QTabWidget>(d, "PgOdunc")->setCurrentIndex(3);
        QCOMPARE(cell(control<widgets::DBGrid>(d, "DBGrid3"), "TOPLAM"), shown);
        control<QTabWidget>(d, "PgOdunc")->setCurrentIndex(4);
        QCOMPARE(cell(control<widgets::DBGrid>(d, "DBGrid4"), "FIYAT"), shown);
        control<QTabWidget>(d, "PgOdunc")->setCurrentIndex(5);
        QCOMPARE(cell(control<widgets::DBGrid>(d, "DBGrid5"), "FIYAT"), shown);
        // The stored fine still equals the literal, so the display rounding never reaches the
        // data.
        QCOMPARE(db->count(QString("SELECT COUNT(*) FROM CEZA WHERE TOPLAM=%1").arg(stored)), 1);
    }

    // A desk day from the keyboard alone (a scanner types digits and Enter): scan a copy,
    // scan a member card, lend; weeks later scan the copy back and fine the delay.
    void scannerDay()
    {
        addTitle(5, 15, "0.5", 3);
        db->addMember(10, "Ali", "Kaya", "100", 5);
        addBook(1, "Çalıkuşu", "8690000000019");
        settle();
        LoanDesk *d = desk();
        d->activateWindow();
        // Real window focus is needed because every step goes through QApplication::focusWidget().
        QVERIFY(QTest::qWaitForWindowActive(d));
        // The desk opens with the focus in the book box.
        QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(d, "edbul"));
        // the member criterion is chosen once, with the arrow keys
        control<QAbstractButton>(d, "rg2_4")->setFocus();
        // Space checks the focused radio button, which switches the member box to card barcodes.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(control<QAbstractButton>(d, "rg2_4")->isChecked());
        QCOMPARE(control<QGroupBox>(d, "gb2")->title(), QString("Üye Barkod No"));
        control<QLineEdit>(d, "edbul")->setFocus();

        msg::Script script;
        QTest::keyClicks(QApplication::focusWidget(), "8690000000019");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(DM->QKitap->rowCount(), 1);
        // Tab from the book box goes to the member box.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(d, "euye"));
        QTest::keyClicks(QApplication::focusWidget(), "8690001000010");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(DM->QUye->rowCount(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Tab from the member box goes to the lend button.
        QCOMPARE(QApplication::focusWidget(), control<QPushButton>(d, "btnOdunc"));
        script.answer(true);   // Enter on the confirmation's default button
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(script.shown().size(), 1);
        QCOMPARE(openLoans(1), 1);
        QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(d, "edbul"));

        // 18 days later the copy comes back: 3 days late
        circulation::setToday(kDay.addDays(18));
        control<QTabWidget>(d, "PgOdunc")->setCurrentIndex(1);
        // Switching to page 1 puts the focus in its barcode box.
        QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(d, "ebul"));
        QTest::keyClicks(QApplication::focusWidget(), "8690000000019");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Tab from the barcode box reaches the return button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), control<QPushButton>(d, "bgerial"));
        script.clear();
        script.answer(true);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Due 15 days after kDay and returned 18 days after it, the copy is 3 days late, and 3 ×
        // 0.5 gives 1,5.
        QCOMPARE(script.lastText(), QString("3 gün kadar kitap gecikmiş, Toplam Ceza Tutarı:1,5 dır."));
        QCOMPARE(openLoans(1), 0);
        QCOMPARE(db->count("SELECT COUNT(*) FROM CEZA WHERE TOPLAM=1.5 AND GECIKENGUN=3"), 1);
        QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(d, "ebul"));
        // The returned barcode is selected again for the next scan.
        QCOMPARE(control<QLineEdit>(d, "ebul")->selectedText(), QString("8690000000019"));

        // Escape closes the desk
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // The desk is deleted through a deferred delete, so posted deletes are flushed before
        // checking that it is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!windowRef<LoanDesk>());
    }
};

QTEST_MAIN(TestDesk)
#include "tst_desk.moc"
