/*
 * Seeds a test database with a category, a class, two members, six books and three loans, then
 * drives the book search window and the loan filter window through their named controls and saves
 * a grab of each to PNG files. Nothing is compared: the images are the only output. The steps run
 * in a fixed order: seed the rows, close the two cached datasets, show the window, pick a
 * criterion, type and search, let the event loop run, then grab.
 */
#include "WindowTests.h"
#include "TestDb.h"
#include "catalogue/BookSearchWindow.h"
#include "circulation/LoanFilterWindow.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
using namespace windowtests;
class Shots : public QObject {
    Q_OBJECT
private slots:
    void shots()
    {
        TestDb db;
        db.exec({"INSERT INTO KATEGORI (KATEGORIID, KATEGORI, KOD) VALUES (2, 'ROMAN', '0002')",
                 "INSERT INTO SINIF (SINIFID, SINIF) VALUES (2, '9-A')",
                 "INSERT INTO UYELER (UYEID, AD, SOYAD, OGRENCINO, SINIFID, UNVAN_ID) VALUES (1, 'Ali', 'Kaya', '1001', 2, 1)",
                 "INSERT INTO UYELER (UYEID, AD, SOYAD, OGRENCINO, SINIFID, UNVAN_ID) VALUES (2, 'Ayşe', 'Işık', '21001', 1, 1)"});
        // Çalıkuşu appears twice, so the search on "ça" lists a repeated title next to the other
        // matches.
        const char *titles[] = {"Çalıkuşu", "Çalı Dibinde", "Kuyucaklı Yusuf'un Aşkı", "Sinekli Bakkal", "Çalıkuşu", "Çamlıca'daki Eniştemiz"};
        for (int i = 0; i < 6; ++i) {
            // The fifth argument alternates between 1 and 2 as i goes from 0 to 5, and the
            // barcodes end in 10 to 15.
            db.addBook(i + 1, titles[i], QString("86900010000%1").arg(i + 10), QString("D-%1").arg(i + 1), 1 + i % 2, 1);
            db.exec(QString("UPDATE KITAP SET YAZAR='Reşat Nuri Güntekin', YAYINEVI='İnkılap', CILT=1, BASKI=3, SAYFASAY=420, KONUSU='roman' WHERE KITAP_ID=%1").arg(i + 1));
        }
        db.exec({"INSERT INTO ODUNC (ODUNCID, UYEID, KITAPID, ALISTAR, GELISTAR, GELDIMI, KULLANICIID) VALUES (1, 1, 1, DATE '2024-03-01', DATE '2024-03-16', 1, 1)",
                 "INSERT INTO ODUNC (ODUNCID, UYEID, KITAPID, ALISTAR, GELISTAR, GELDIMI, KULLANICIID) VALUES (2, 2, 2, DATE '2024-03-05', DATE '2024-03-20', 0, 1)",
                 "INSERT INTO ODUNC (ODUNCID, UYEID, KITAPID, ALISTAR, GELISTAR, GELDIMI, KULLANICIID) VALUES (3, 1, 5, DATE '2024-03-07', DATE '2024-03-22', 0, 1)"});
        DM->TKategori->close();
        DM->TSinif->close();
        BookSearchWindow *w = bookSearchWindow();
        w->resize(1280, 700);
        w->show();
        pick(w, "rg1", 1);
        control<QLineEdit>(w, "edbul")->setText("ça");
        control<QPushButton>(w, "bkitapbul")->click();
        // The waits give the event loop time to load and paint before grab() reads the pixels.
        QTest::qWait(200);
        w->grab().save("/tmp/w13s-shots/book_search.png");
        pick(w, "rg1", 7);
        QTest::qWait(100);
        w->grab().save("/tmp/w13s-shots/book_search_category.png");
        delete w;
        LoanFilterWindow *f = openWindow<LoanFilterWindow>(false);
        f->showNormal();
        f->resize(1280, 600);
        pick(f, "rg1", 1);
        control<QLineEdit>(f, "edbul")->setText("ç");
        control<QPushButton>(f, "bSorgula")->click();
        // The signal is emitted directly, as if the AD column title had been clicked, so the saved
        // grid is the one that reacted to that title.
        emit control<widgets::DBGrid>(f, "DBGrid1")->titleClicked("AD");
        QTest::qWait(200);
        f->grab().save("/tmp/w13s-shots/loan_filter.png");
        pick(f, "rg1", 10);
        QTest::qWait(100);
        f->grab().save("/tmp/w13s-shots/loan_filter_class.png");
        // The filter window is closed rather than deleted, unlike the search window above.
        f->close();
    }
};
QTEST_MAIN(Shots)
#include "tst_zz_shots.moc"
