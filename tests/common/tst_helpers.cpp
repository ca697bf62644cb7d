/*
 * Qt Test cases for the shared helpers: message boxes, barcode numbers and their check digit,
 * Turkish upper-casing, digit checks, the password digest, cp1254 encoding, SQL quoting and the
 * parsing of money text. Most cases are data-driven: each _data slot declares columns and rows,
 * and the slot of the same name runs once per row and reads its values with QFETCH. The
 * message-box cases show real widgets, so they depend on the application object QTEST_MAIN
 * creates.
 */
#include "common/Barcode.h"
#include "common/Cp1254.h"
#include "common/Digest.h"
#include "common/Messages.h"
#include "common/Text.h"
#include "fb/Types.h"
#include "widgets/MessageBoxes.h"
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class TestHelpers : public QObject {
    Q_OBJECT
private slots:
    // The dots of Turkish capitals on a box's first line are drawn, not cut off: the
    // ink of "Ü" and "İ" reaches well above that of "U" and "I".
    void messageBoxShowsCapitalsWhole()
    {
        // Returns the first row, from the top, of the label's grabbed image that holds a pixel
        // more than 60 grey levels darker than the bottom-right pixel, which is taken as the
        // background; it returns -1 if no pixel is that dark. A smaller row means the ink reaches
        // higher.
        auto inkTop = [](const QString &text) {
            auto box = msg::makeBox(QMessageBox::Question, text, QString(), QMessageBox::Yes | QMessageBox::No);
            box->show();   // the box sizes its label when shown
            QCoreApplication::processEvents();
            const QImage image = box->findChild<QWidget *>(QStringLiteral("qt_msgbox_label"))->grab().toImage();
            box->hide();
            const QRgb paper = image.pixel(image.width() - 1, image.height() - 1);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qGray(image.pixel(x, y)) < qGray(paper) - 60)
                        return y;
            return -1;
        };
        // Each dotted capital must start at least two rows above its plain letter; for example,
        // ink for U at row 10 and for Ü at row 7 gives 3.
        QVERIFY(inkTop(QStringLiteral("U")) - inkTop(QStringLiteral("Ü")) >= 2);
        QVERIFY(inkTop(QStringLiteral("I")) - inkTop(QStringLiteral("İ")) >= 2);
    }

    // With no script recording them, the boxes are real once the widgets layer has
    // installed them: a question shows its icon and answers the button clicked.
    void realBoxesAnswerTheClick_data()
    {
        QTest::addColumn<bool>("warningIcon");
        QTest::addColumn<bool>("clickYes");
        QTest::newRow("question, Evet") << false << true;
        QTest::newRow("question, Hayır") << false << false;
        QTest::newRow("warning question, Evet") << true << true;
    }
    void realBoxesAnswerTheClick()
    {
        QFETCH(bool, warningIcon);
        QFETCH(bool, clickYes);
        msg::installMessageBoxes();
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString yesCaption;
        // A zero-delay timer fires only once the box's modal loop is running, so it finds the box
        // as the active modal widget, records its icon and Yes caption, and then clicks the chosen
        // button.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            icon = box->icon();
            yesCaption = box->button(QMessageBox::Yes)->text();
            box->button(clickYes ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        const bool answer = warningIcon ? msg::warningQuestion(QStringLiteral("Silinsin mi?"))
                                        : msg::question(QStringLiteral("Silinsin mi?"));
        // The presenter is reset before the comparisons because a failing QCOMPARE returns from
        // the slot at once and would skip any reset placed after it.
        msg::setPresenter(nullptr);
        QCOMPARE(answer, clickYes);
        QCOMPARE(icon, warningIcon ? QMessageBox::Warning : QMessageBox::Question);
        // The ampersand marks E as the button's keyboard mnemonic.
        QCOMPARE(yesCaption, QString("&Evet"));
    }

    void barcode_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<qint64>("record");
        QTest::addColumn<QString>("expected");
        // Expected codes are 869, then the group padded to four digits, then the id padded to
        // five, then a check digit: 869 0012 00007 9. Digits weighted 3,1,… from the right sum to
        // 61, so the check digit is 9.
        QTest::newRow("book code 12, id 7") << "12" << qint64(7) << "8690012000079";
        QTest::newRow("member class 3, id 42") << "3" << qint64(42) << "8690003000422";
        QTest::newRow("empty group") << "" << qint64(5) << "8690000000050";
        // A group or id wider than its field is kept whole, so the code grows to 14 digits: 869
        // 12345 00001 3.
        QTest::newRow("long group kept whole") << "12345" << qint64(1) << "86912345000013";
        QTest::newRow("six-digit id not cut") << "12" << qint64(123456) << "86900121234561";
    }
    void barcode()
    {
        QFETCH(QString, group);
        QFETCH(qint64, record);
        QFETCH(QString, expected);
        const QString b = BarcodeNumber(group, record);
        QCOMPARE(b, expected);
    }

    // Published codes whose check digits were worked out by hand.
    void checkDigitOfKnownCodes_data()
    {
        QTest::addColumn<QString>("code");
        // 4+0+0+18+3+24+1+9+3+9+9+9 = 89 -> 1
        QTest::newRow("EAN-13 4006381333931") << "4006381333931";
        // 9+21+8+0+3+0+6+12+0+18+1+15 = 93 -> 7
        QTest::newRow("ISBN 9780306406157") << "9780306406157";
        // 5+27+0+3+2+9+4+3+2+9+4+15 = 83 -> 7
        QTest::newRow("EAN-13 5901234123457") << "5901234123457";
        // UPC-A, weights 3,1,… from the right: 15+4+3+9+6+0+0+0+18+3+0 = 58 -> 2
        QTest::newRow("UPC-A 036000291452") << "036000291452";
    }
    void checkDigitOfKnownCodes()
    {
        QFETCH(QString, code);
        // chopped(1) drops the published check digit, so the helper must work out and append the
        // same one.
        QCOMPARE(CheckDigitAppend(code.chopped(1)), code);
    }

    // A weighted sum of 30 is a multiple of ten, so the check digit is 0, not 10.
    void checkDigitOfSumThirtyIsZero()
    {
        // 9*3 + 0*1 + 1*3 = 30
        QCOMPARE(CheckDigitAppend("000000000109"), QString("0000000001090"));
    }

    void barcodeWithLetterFails()
    {
        // The group must be all digits; a letter makes BarcodeNumber throw ConversionError.
        QVERIFY_THROWS_EXCEPTION(ConversionError, BarcodeNumber("1A", 7));
    }

    void turkishUpper_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        // Dotted i becomes İ and dotless ı becomes I, unlike plain Unicode upper-casing, where i
        // gives I.
        QTest::newRow("i ı ç") << "iıç" << "İIÇ";
        QTest::newRow("all lower letters") << "abcçdefgğhıijklmnoöpqrsştuüvwxyz" << "ABCÇDEFGĞHIİJKLMNOÖPQRSŞTUÜVWXYZ";
        QTest::newRow("digits and percent pass") << "9-a%" << "9-A%";
        QTest::newRow("upper stays") << "İSTANBUL" << "İSTANBUL";
    }
    void turkishUpper()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(TurkishUpper(in), out);
    }

    void digits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("all");
        // An empty string counts as all digits.
        QTest::newRow("empty") << "" << true;
        QTest::newRow("digits") << "0123456789" << true;
        QTest::newRow("letter") << "12a" << false;
        QTest::newRow("blank") << "12 3" << false;
        // Only ASCII 0 to 9 count, so Arabic-Indic digits, which Unicode classes as digits, are
        // refused.
        QTest::newRow("arabic-indic digit") << QString::fromUtf8("١٢") << false;
    }
    void digits()
    {
        QFETCH(QString, text);
        QFETCH(bool, all);
        QCOMPARE(IsAllDigits(text), all);
    }

    void digest_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("digest");
        // Fixed expected outputs pin the exact digest text for these passwords.
        QTest::newRow("abc") << "abc" << "1691536254716129106186623711312080194108156208216157";
        QTest::newRow("default administrator") << "davrik" << "1322349118151205114108173461462252192242088116913471229";
    }
    void digest()
    {
        QFETCH(QString, password);
        QFETCH(QString, digest);
        QCOMPARE(PasswordDigest(password), digest);
    }

    void digestLengthAndCase()
    {
        for (const QString &p : {QString("a"), QString("Şifre123"), QString("çok uzun bir parola")}) {
            const QString d = PasswordDigest(p);
            QVERIFY(d.size() >= 20 && d.size() <= 60);
        }
        // Letter case is kept: the digest of a capitalised password differs.
        QVERIFY(PasswordDigest("Davrik") != PasswordDigest("davrik"));
        // Turkish letters hash as their single cp1254 bytes
        QCOMPARE(cp1254::encode("ğüşıöçĞÜŞİÖÇ").size(), 12);
        // The euro sign also has a cp1254 byte, and the round trip shows that decode gives back
        // exactly what encode took in.
        QCOMPARE(cp1254::decode(cp1254::encode("ğüşıöçĞÜŞİÖÇ€")), QString("ğüşıöçĞÜŞİÖÇ€"));
    }

    // Characters without a cp1254 byte are named once each, a surrogate pair as one.
    void unencodableCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named");
        QTest::newRow("turkish") << "Çağrı Şenöz İı €" << "";
        // The repeated emoji is named once and as one character, not as its two UTF-16 halves;
        // names are joined by single blanks, and Иванов yields н only once.
        QTest::newRow("emoji") << "Ali😀😀" << "😀";
        QTest::newRow("cyrillic") << "Иванов" << "И в а н о";
        QTest::newRow("arabic") << "Ali أحمد" << "أ ح م د";
        QTest::newRow("cjk") << "李明 Ay" << "李 明";
    }
    void unencodableCharacters()
    {
        QFETCH(QString, text);
        QFETCH(QString, named);
        QCOMPARE(cp1254::unencodable(text), named);
        // The refusal sentence puts the named characters after a fixed Turkish lead-in.
        QCOMPARE(cp1254::refusalText("😀"), QString("Şu karakterler veritabanında saklanamaz: 😀"));
    }

    void sqlQuoting()
    {
        // Each single quote is doubled, as SQL string literals need; SqlQuoted also adds the outer
        // quotes.
        QCOMPARE(SqlEscape("O'Neil"), QString("O''Neil"));
        QCOMPARE(SqlQuoted("Ay'a"), QString("'Ay''a'"));
        QCOMPARE(SqlEscape("Ali"), QString("Ali"));
    }

    void money_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("raw");
        // raw holds the amount times 10000, so 1,5 gives 15000 and 0.25 gives 2500.
        QTest::newRow("comma") << "1,5" << true << qint64(15000);
        QTest::newRow("point") << "0.25" << true << qint64(2500);
        QTest::newRow("whole") << "12" << true << qint64(120000);
        QTest::newRow("negative") << "-3,1" << true << qint64(-31000);
        QTest::newRow("five decimals") << "1,23456" << false << qint64(0);
        QTest::newRow("letters") << "1,5a" << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
        // the Turkish way: '.' groups thousands, ',' is the decimal comma
        QTest::newRow("thousands") << "1.250" << true << qint64(12500000);
        QTest::newRow("thousands and comma") << "1.250,50" << true << qint64(12505000);
        QTest::newRow("two groups") << "1.250.000" << true << qint64(12500000000);
        QTest::newRow("comma decimals") << "1,25" << true << qint64(12500);
        QTest::newRow("dot, one digit") << "1.5" << true << qint64(15000);
        QTest::newRow("dot, two digits") << "12.50" << true << qint64(125000);
        QTest::newRow("negative thousands") << "-1.000" << true << qint64(-10000000);
        QTest::newRow("comma, no decimals") << "7," << true << qint64(70000);
        QTest::newRow("dot, four digits") << "1.2345" << false << qint64(0);
        QTest::newRow("dot at the end") << "1." << false << qint64(0);
        // After the first group, every group needs exactly three digits, and the first group may
        // hold at most three.
        QTest::newRow("short group") << "1.25.000" << false << qint64(0);
        QTest::newRow("long first group") << "1250.000" << false << qint64(0);
        QTest::newRow("two dots, two digits") << "1.250.50" << false << qint64(0);
        // Once a comma has given the decimal part, no dot may follow, and only one comma is
        // allowed.
        QTest::newRow("dot after comma") << "1,250.50" << false << qint64(0);
        QTest::newRow("two commas") << "1,2,3" << false << qint64(0);
        QTest::newRow("blank inside") << "1 250" << false << qint64(0);
        QTest::newRow("sign only") << "-" << false << qint64(0);
        // 999,999,999,999,999 times 10000 is about 1e19, past the qint64 limit of about 9.22e18,
        // so parse refuses it.
        QTest::newRow("too large") << "999.999.999.999.999" << false << qint64(0);
    }
    void money()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qint64, raw);
        bool parsed = false;
        const fb::Money m = fb::Money::parse(text, &parsed);
        QCOMPARE(parsed, ok);
        if (ok)
            QCOMPARE(m.raw(), raw);
        // Raw 5000 is 0,5, and times 3 it is 15000, printed with a comma as 1,5; toFixed(2) pads
        // the same value to 1,50.
        QCOMPARE((fb::Money::fromRaw(5000) * 3).toString(u','), QString("1,5"));
        QCOMPARE(fb::Money::fromRaw(15000).toFixed(2, u','), QString("1,50"));
    }
};

QTEST_MAIN(TestHelpers)
#include "tst_helpers.moc"
