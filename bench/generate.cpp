// Fills a DAVRIK database with a realistic library at scale S, M or L:
// Turkish titles, authors and names, Dewey-like categories, classes, titles,
// shelves, barcodes built as the program builds them, and loans in every state.
#include "common/Barcode.h"
#include "data/Database.h"
#include "data/TDM.h"
#include "fb/Statement.h"
#include "fb/Error.h"
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <cstdio>

namespace {

// Row counts for books, members and loans.
struct Scale { int books, members, loans; };

// Any name other than M or L, a lower-case one included, gives scale S.
Scale scaleFor(const QString &s)
{
    if (s == "M") return {100000, 30000, 500000};
    if (s == "L") return {1000000, 100000, 3000000};
    return {5000, 1500, 20000};
}

const char *kFirst[] = {"Ahmet", "Mehmet", "Ayşe", "Fatma", "Emine", "Mustafa", "Hüseyin", "Zeynep", "Elif", "İbrahim",
                        "Şükrü", "Gülşen", "Özge", "Çağla", "Ümit", "İsmail", "Ömer", "Yağmur", "Işıl", "Göktuğ",
                        "Burak", "Eda", "Büşra", "Kübra", "Oğuz", "Şeyma", "Tuğçe", "Doğan", "Ilgaz", "Nazlı",
                        "Sıla", "Çınar", "Ege", "Defne", "Arda", "İrem", "Can", "Berk", "Duru", "Öykü"};
const char *kLast[] = {"Yılmaz", "Kaya", "Demir", "Şahin", "Çelik", "Yıldız", "Yıldırım", "Öztürk", "Aydın", "Özdemir",
                       "Arslan", "Doğan", "Kılıç", "Aslan", "Çetin", "Kara", "Koç", "Kurt", "Özkan", "Şimşek",
                       "Polat", "Öz", "Güneş", "Erdoğan", "Işık", "Ağaoğlu", "Karaca", "Uçar", "Gündüz", "Çakır"};
const char *kAdj[] = {"Kayıp", "Sessiz", "Büyük", "Küçük", "Eski", "Yeni", "Gizli", "Uzak", "Yakın", "Kırmızı",
                      "Mavi", "Yeşil", "Karanlık", "Aydınlık", "Son", "İlk", "Sonsuz", "Güzel", "Yalnız", "Çılgın",
                      "Şirin", "Düşlü", "Ölümsüz", "Işıklı", "Öfkeli"};
const char *kNoun[] = {"Deniz", "Ada", "Şehir", "Orman", "Yol", "Kuş", "Çocuk", "Ağaç", "Gemi", "Saat",
                       "Köprü", "Bahçe", "Rüzgâr", "Yıldız", "Ülke", "Dağ", "Göl", "Kitap", "Mektup", "Şarkı",
                       "Işık", "Gölge", "Kale", "Düş", "İnsan", "Öykü", "Çiçek", "Kapı", "Pencere", "Hazine"};
// Three of the thirteen endings are empty, so about a quarter of the titles have no ending.
const char *kTail[] = {"", "", "", " ve Biz", "nın Sırrı", " Günlüğü", " Masalları", "ndan Sesler", " Yolculuğu",
                       "nin Çocukları", " Üzerine", " İçin Şiirler", " Kitabı"};
const char *kPublisher[] = {"Yapı Kredi", "İş Bankası", "Can", "Doğan", "İletişim", "Everest", "Tudem", "Günışığı",
                            "Say", "Ötüken", "Remzi", "Kırmızı Kedi", "Timaş", "Bilgi", "Altın Kitaplar"};
struct Cat { const char *code; const char *name; };
// Each entry becomes one KATEGORI row, and its code also goes into the barcodes of that category's
// books.
const Cat kCats[] = {{"000", "GENEL KONULAR"}, {"100", "FELSEFE VE PSİKOLOJİ"}, {"150", "PSİKOLOJİ"},
                     {"200", "DİN"}, {"300", "SOSYAL BİLİMLER"}, {"370", "EĞİTİM"}, {"400", "DİL VE DİLBİLİM"},
                     {"410", "TÜRKÇE"}, {"500", "DOĞA BİLİMLERİ"}, {"510", "MATEMATİK"}, {"530", "FİZİK"},
                     {"540", "KİMYA"}, {"570", "BİYOLOJİ"}, {"600", "TEKNOLOJİ"}, {"610", "SAĞLIK"},
                     {"700", "SANAT"}, {"780", "MÜZİK"}, {"790", "SPOR VE OYUNLAR"}, {"800", "EDEBİYAT"},
                     {"810", "TÜRK EDEBİYATI - ROMAN"}, {"811", "TÜRK EDEBİYATI - ŞİİR"},
                     {"812", "TÜRK EDEBİYATI - ÖYKÜ"}, {"813", "DÜNYA EDEBİYATI"}, {"820", "ÇOCUK EDEBİYATI"},
                     {"900", "TARİH"}, {"910", "COĞRAFYA VE GEZİ"}, {"920", "BİYOGRAFİ"}, {"956", "TÜRK TARİHİ"}};

// bounded(N) returns 0 to N-1, so every entry is equally likely.
template <size_t N> const char *pick(const char *(&a)[N], QRandomGenerator &r) { return a[r.bounded(int(N))]; }

// Binds values by position, 0 to size-1, then executes; the list must match the statement's
// placeholders in count and order.
void run(fb::Statement &s, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        s.setParam(i, values[i]);
    s.execute();
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        fprintf(stderr, "usage: davrik_generate S|M|L DATABASE\n");
        return 2;
    }
    const QString scaleName = args[1];
    const QString path = args[2];
    const Scale sc = scaleFor(scaleName);
    // A fixed seed gives the same library on every run of the same scale.
    QRandomGenerator rnd(20261212);
    QElapsedTimer t;
    t.start();
    try {
        // Any earlier file is removed so each run starts from a newly created database.
        QFile::remove(path);
        database::create(path);
        fb::Attachment att;
        att.attach(path, TDM::params());
        // All inserts share this one transaction; commitRetaining commits what is written so far
        // and keeps the transaction and its prepared statements open.
        fb::Transaction tr(att);
        tr.start();
        const QDate today = QDate::currentDate();

        fb::Statement cat(tr), dolap(tr), sinif(tr), unvan(tr);
        cat.prepare("INSERT INTO KATEGORI (KATEGORIID, KATEGORI, KOD) VALUES (?, ?, ?)");
        // codes[i] pairs with KATEGORIID i+1: the 28 categories get ids 2 to 29, and index 0, code
        // 0000, maps to id 1, which this loop does not insert.
        QStringList codes{"0000"};
        int catId = 2;
        for (const Cat &c : kCats) {
            run(cat, {catId++, QString::fromUtf8(c.name), QString::fromLatin1(c.code)});
            codes << QString::fromLatin1(c.code);
        }
        dolap.prepare("INSERT INTO DOLAP (DOLAPID, DOLAPADI) VALUES (?, ?)");
        // Forty shelves, ids 2 to 41, four to a letter: id 2 is A-01, id 7 is B-02 ((7-2)/4 = 1,
        // (7-2)%4+1 = 2), id 41 is J-04.
        for (int i = 2; i <= 41; ++i)
            run(dolap, {i, QStringLiteral("%1-%2").arg(QChar(u'A' + (i - 2) / 4)).arg((i - 2) % 4 + 1, 2, 10, QChar(u'0'))});
        sinif.prepare("INSERT INTO SINIF (SINIFID, SINIF) VALUES (?, ?)");
        int classes = 1;
        // Four grades of six sections give ids 2 to 25; the teachers' class takes 26, and classes
        // ends holding that last id.
        for (int grade = 9; grade <= 12; ++grade)
            for (char s = 'A'; s <= 'F'; ++s)
                run(sinif, {++classes, QStringLiteral("%1-%2").arg(grade).arg(QChar(s))});
        run(sinif, {++classes, QStringLiteral("ÖĞRETMENLER")});
        unvan.prepare("INSERT INTO UNVAN (UNVAN_ID, UNVAN, SURE, GUNBASCEZA, MAKSKITAP) VALUES (?, ?, ?, ?, ?)");
        // The loan loop below repeats these day counts by title id, so a change here has to be
        // made there as well.
        run(unvan, {2, QStringLiteral("ÖĞRENCİ"), 15, QVariant::fromValue(fb::Money::fromRaw(5000)), 3});
        run(unvan, {3, QStringLiteral("ÖĞRETMEN"), 30, QVariant::fromValue(fb::Money::fromRaw(0)), 5});
        run(unvan, {4, QStringLiteral("PERSONEL"), 21, QVariant::fromValue(fb::Money::fromRaw(2500)), 3});

        fb::Statement book(tr);
        // STOKSAY, PARAID and CILT are fixed at 1; the 14 placeholders take the values in the
        // order run passes them below.
        book.prepare("INSERT INTO KITAP (KITAP_ID, BARKODNO, DEMIRBASNO, KITAPADI, YAZAR, YAYINEVI, ISBN, BASIMTRH, "
                     "SAYFASAY, STOKSAY, FIYAT, PARAID, CILT, BASKI, KONUSU, KATEGORIID, DOLAPID) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, 1, 1, ?, ?, ?, ?)");
        QStringList bookBarcodes;
        bookBarcodes.reserve(sc.books + 1);
        // Entry 0 is padding so bookBarcodes[id] is the barcode of book id, ids starting at 1.
        bookBarcodes << QString();
        int id = 0;
        // Each title becomes 1 to 3 copies with consecutive ids and the same author, publisher and
        // category; the inner loop stops at sc.books, so the last title may get fewer.
        while (id < sc.books) {
            const QString title = QString::fromUtf8(pick(kAdj, rnd)) + u' ' + QString::fromUtf8(pick(kNoun, rnd))
                                + QString::fromUtf8(pick(kTail, rnd));
            const QString author = QString::fromUtf8(pick(kFirst, rnd)) + u' ' + QString::fromUtf8(pick(kLast, rnd));
            const int catIndex = rnd.bounded(int(codes.size()));
            const int copies = 1 + rnd.bounded(3);
            const QString publisher = QString::fromUtf8(pick(kPublisher, rnd));
            for (int c = 0; c < copies && id < sc.books; ++c) {
                ++id;
                const QString barcode = BarcodeNumber(codes[catIndex], id);
                bookBarcodes << barcode;
                // Inventory number 100000 + id (book 1 gets 100001), year 1980 to 2025, 64 to 563
                // pages; KONUSU is the title's second word, "Deniz" from "Eski Deniz Günlüğü".
                run(book, {id, barcode, QString::number(100000 + id), title, author, publisher,
                           QStringLiteral("978-975-%1").arg(rnd.bounded(100000, 999999)),
                           QString::number(1980 + rnd.bounded(46)), 64 + rnd.bounded(500),
                           QVariant::fromValue(fb::Money::fromRaw(qint64(rnd.bounded(5, 400)) * 10000 + 5000)),
                           1 + rnd.bounded(5), title.section(u' ', 1, 1), catIndex + 1, 1 + rnd.bounded(41)});
            }
            // The ids just written run from id - copies + 1 to id, and id % 50000 < copies holds
            // when that range holds a multiple of 50000: ids 49999 to 50001 give 50001 % 50000 = 1
            // < 3, so work is committed about every 50000 books.
            if (id % 50000 < copies)
                tr.commitRetaining();
        }
        tr.commitRetaining();

        fb::Statement member(tr);
        member.prepare("INSERT INTO UYELER (UYEID, BARKODNO, AD, SOYAD, TCKIMLIKNO, OGRENCINO, EPOSTA, CEPTEL, ADRES, "
                       "SEHIR, SINIFID, UNVAN_ID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // Entry 0 is padding so both lists index by member id.
        QStringList memberBarcodes{QString()};
        QList<int> memberTitle{0};
        for (int m = 1; m <= sc.members; ++m) {
            const bool teacher = rnd.bounded(20) == 0;
            // One member in 20 is a teacher, in class 26 with title 3; the rest spread over
            // classes 2 to 25, and one in 50 of them gets title 4, the others title 2.
            const int cls = teacher ? classes : 2 + rnd.bounded(classes - 2);
            const int title = teacher ? 3 : (rnd.bounded(50) == 0 ? 4 : 2);
            const QString barcode = BarcodeNumber(QString::number(cls), m);
            memberBarcodes << barcode;
            memberTitle << title;
            // The TC number is 10000000000 plus up to 999999999, always 11 digits; the phone is 05
            // and nine digits.
            run(member, {m, barcode, QString::fromUtf8(pick(kFirst, rnd)), QString::fromUtf8(pick(kLast, rnd)),
                         QString::number(10000000000LL + rnd.bounded(1000000000)), QString::number(m),
                         QStringLiteral("uye%1@okul.k12.tr").arg(m), QStringLiteral("05%1").arg(rnd.bounded(100000000, 999999999)),
                         QStringLiteral("Atatürk Cad. No:%1").arg(rnd.bounded(1, 200)), QStringLiteral("İZMİR"), cls, title});
            if (m % 50000 == 0)
                tr.commitRetaining();
        }
        tr.commitRetaining();

        // Loans over the last three school years; the recent ones are still open.
        fb::Statement loan(tr), fine(tr), damage(tr), loss(tr);
        loan.prepare("INSERT INTO ODUNC (ODUNCID, UYEID, KITAPID, ALISTAR, GELISTAR, GELDIMI, BARKODNO, KULLANICIID, UBARKODNO) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        fine.prepare("INSERT INTO CEZA (UYEID, TOPLAM, GECIKENGUN, TARIH) VALUES (?, ?, ?, ?)");
        damage.prepare("INSERT INTO HASARLAYAN (UYEID, KITAPID, TARIH) VALUES (?, ?, ?)");
        loss.prepare("INSERT INTO KAYIP (UYEID, KITAPID, TARIH) VALUES (?, ?, ?)");
        // The last openLoans loans stay open: 400 at S (max of 50 and 20000/50), 10000 at M, 60000
        // at L.
        const int openLoans = std::max(50, sc.loans / 50);
        QSet<int> lentOut;
        int written = 0;
        for (int l = 1; l <= sc.loans; ++l) {
            const bool open = l > sc.loans - openLoans;
            const int m = 1 + rnd.bounded(sc.members);
            int b = 1 + rnd.bounded(sc.books);
            if (open) {
                // An open loan redraws until it finds a book not yet lent, so no copy has two open
                // loans; this needs openLoans below sc.books, which holds at every scale here.
                // Closed loans may repeat a book.
                while (lentOut.contains(b))
                    b = 1 + rnd.bounded(sc.books);
                lentOut.insert(b);
            }
            // Days by title as in the UNVAN rows: 30 for teachers, 21 for staff, 15 otherwise.
            const int sure = memberTitle[m] == 3 ? 30 : memberTitle[m] == 4 ? 21 : 15;
            // open loans were lent in the last 30 days, so some are due today and many are overdue
            const QDate taken = open ? today.addDays(-rnd.bounded(31)) : today.addDays(-31 - rnd.bounded(3 * 365));
            const QDate due = taken.addDays(sure);
            // GELDIMI is 0 for an open loan and 1 for a returned one; the barcodes come from the
            // rows written, so they match the copy and member.
            run(loan, {l, m, b, taken, due, open ? 0 : 1, bookBarcodes[b], 1 + rnd.bounded(3), memberBarcodes[m]});
            // About one closed loan in 30 gets a fine of 1 to 20 late days, its total the daily
            // raw amount times the days, dated on the last late day.
            if (!open && rnd.bounded(30) == 0) {
                const int late = 1 + rnd.bounded(20);
                run(fine, {m, QVariant::fromValue(fb::Money::fromRaw(5000) * late), late, due.addDays(late)});
            }
            // Damage (1 in 500) and loss (1 in 1000) come only from closed loans, dated on the due
            // date; both can fall on the same loan.
            if (!open && rnd.bounded(500) == 0)
                run(damage, {m, b, due});
            if (!open && rnd.bounded(1000) == 0)
                run(loss, {m, b, due});
            if (++written % 50000 == 0)
                tr.commitRetaining();
        }
        tr.commit();
        // Generators follow the ids written here, as if the program had drawn them.
        fb::Transaction tr2(att);
        tr2.start();
        // Each generator is set to the highest id written so the program's next id follows on:
        // categories 29, classes 26, shelves 41.
        for (const auto &[gen, value] : std::initializer_list<std::pair<const char *, int>>{
                 {"GEN_KITAPID", sc.books}, {"GEN_UYELER_ID", sc.members}, {"GEN_ODUNC_ID", sc.loans},
                 {"GEN_KATEGORI_ID", catId - 1}, {"GEN_DOLAP_ID", 41}, {"GEN_SINIF_ID", classes}, {"GEN_UNVAN_ID", 4}}) {
            fb::Statement g(tr2);
            g.prepare(QStringLiteral("SET GENERATOR %1 TO %2").arg(QLatin1String(gen)).arg(value), false);
            g.execute();
        }
        tr2.commit();
        att.detach();
        // Takes the path rather than the attachment, and runs after the detach.
        database::refreshIndexStatistics(path);
    } catch (const std::exception &e) {
        // Any failure ends the run with status 1; rows already committed by commitRetaining stay
        // in the file.
        fprintf(stderr, "generate failed: %s\n", e.what());
        return 1;
    }
    printf("scale %s: %d books, %d members, %d loans in %.1f s -> %s\n", qPrintable(scaleName), sc.books, sc.members,
           sc.loans, t.elapsed() / 1000.0, qPrintable(path));
    return 0;
}
