/*
 * Builds a demo library database: a fixed-seed random generator fills the settings row,
 * categories, shelves, classes, member titles, book copies and members, then simulates a term of
 * school-day lending with fines, and finally marks a few returned copies damaged or lost.
 * createDemoDatabase creates and attaches the database and runs fill inside one transaction,
 * rolling back and dropping the database on any exception. Later steps of fill depend on ids
 * handed back by earlier inserts, and the in-memory Copy and Member lists carry availability and
 * loan counts from the lending run to the damage step. Every random draw comes from one generator
 * in a fixed order, so adding or reordering a draw changes every value after it.
 */
#include "DemoDatabase.h"
#include "Database.h"
#include "TDM.h"
#include "common/Barcode.h"
#include "fb/Attachment.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "fb/Types.h"
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QRandomGenerator>
#include <algorithm>
#include <stdexcept>

namespace demo {
namespace {

// Each code is also the key of the code-to-id map built in fill, which books look up by code.
struct Category { const char *code; const char *name; };
// Dewey classes a lycée library shelves by; the code is the barcode's group code.
const Category kCategories[] = {
    {"030", "ANSİKLOPEDİLER"}, {"100", "FELSEFE"}, {"150", "PSİKOLOJİ"}, {"200", "DİN"},
    {"300", "SOSYAL BİLİMLER"}, {"400", "DİL VE DİLBİLİM"}, {"500", "DOĞA BİLİMLERİ"}, {"510", "MATEMATİK"},
    {"530", "FİZİK"}, {"570", "BİYOLOJİ"}, {"600", "TEKNOLOJİ"}, {"700", "SANAT"}, {"790", "SPOR VE OYUNLAR"},
    {"810", "TÜRK EDEBİYATI - ROMAN"}, {"811", "TÜRK EDEBİYATI - ŞİİR"}, {"812", "TÜRK EDEBİYATI - ÖYKÜ"},
    {"820", "DÜNYA EDEBİYATI"}, {"900", "TARİH"}, {"910", "COĞRAFYA VE GEZİ"}, {"920", "BİYOGRAFİ"}};

// The code must match one of kCategories; an unknown code finds no entry in the category map, so
// the book gets category id 0 and the shelf computed from it.
struct Book { const char *title; const char *author; const char *code; };
const Book kBooks[] = {
    {"Çalıkuşu", "Reşat Nuri Güntekin", "810"}, {"Yaprak Dökümü", "Reşat Nuri Güntekin", "810"},
    {"Sinekli Bakkal", "Halide Edip Adıvar", "810"}, {"Ateşten Gömlek", "Halide Edip Adıvar", "810"},
    {"Kuyucaklı Yusuf", "Sabahattin Ali", "810"}, {"İçimizdeki Şeytan", "Sabahattin Ali", "810"},
    {"Kürk Mantolu Madonna", "Sabahattin Ali", "810"}, {"Aşk-ı Memnu", "Halit Ziya Uşaklıgil", "810"},
    {"Mai ve Siyah", "Halit Ziya Uşaklıgil", "810"}, {"Huzur", "Ahmet Hamdi Tanpınar", "810"},
    {"Saatleri Ayarlama Enstitüsü", "Ahmet Hamdi Tanpınar", "810"}, {"Yaban", "Yakup Kadri Karaosmanoğlu", "810"},
    {"Kiralık Konak", "Yakup Kadri Karaosmanoğlu", "810"}, {"Araba Sevdası", "Recaizade Mahmut Ekrem", "810"},
    {"İnce Memed", "Yaşar Kemal", "810"}, {"Ağrıdağı Efsanesi", "Yaşar Kemal", "810"},
    {"Tutunamayanlar", "Oğuz Atay", "810"}, {"Tehlikeli Oyunlar", "Oğuz Atay", "810"},
    {"Yılanların Öcü", "Fakir Baykurt", "810"}, {"Dokuzuncu Hariciye Koğuşu", "Peyami Safa", "810"},
    {"Fatih-Harbiye", "Peyami Safa", "810"}, {"Vatan Yahut Silistre", "Namık Kemal", "810"},
    {"Eylül", "Mehmet Rauf", "810"}, {"Bereketli Topraklar Üzerinde", "Orhan Kemal", "810"},
    {"Yorgun Savaşçı", "Kemal Tahir", "810"}, {"Anayurt Oteli", "Yusuf Atılgan", "810"},
    {"Aylak Adam", "Yusuf Atılgan", "810"}, {"Küçük Ağa", "Tarık Buğra", "810"},
    {"Osmancık", "Tarık Buğra", "810"}, {"Felâtun Bey ile Râkım Efendi", "Ahmet Mithat Efendi", "810"},
    {"Zübük", "Aziz Nesin", "810"}, {"Ölmeye Yatmak", "Adalet Ağaoğlu", "810"},
    {"Safahat", "Mehmet Akif Ersoy", "811"}, {"Kendi Gök Kubbemiz", "Yahya Kemal Beyatlı", "811"},
    {"Çile", "Necip Fazıl Kısakürek", "811"}, {"Otuz Beş Yaş", "Cahit Sıtkı Tarancı", "811"},
    {"Bütün Şiirleri", "Orhan Veli Kanık", "811"}, {"Memleketimden İnsan Manzaraları", "Nazım Hikmet", "811"},
    {"Sisler Bulvarı", "Attilâ İlhan", "811"}, {"Üvercinka", "Cemal Süreya", "811"},
    {"Yunus Emre Divanı", "Yunus Emre", "811"}, {"Dinle Neyden", "Faruk Nafiz Çamlıbel", "811"},
    {"Semaver", "Sait Faik Abasıyanık", "812"}, {"Son Kuşlar", "Sait Faik Abasıyanık", "812"},
    {"Bütün Hikâyeleri", "Ömer Seyfettin", "812"}, {"Değirmen", "Sabahattin Ali", "812"},
    {"Sarı Çizmeli Mehmet Ağa", "Aziz Nesin", "812"}, {"Memleket Hikâyeleri", "Refik Halit Karay", "812"},
    {"Otlakçı", "Memduh Şevket Esendal", "812"}, {"Şişhaneye Yağmur Yağıyordu", "Haldun Taner", "812"},
    {"Suç ve Ceza", "Fyodor Dostoyevski", "820"}, {"Sefiller", "Victor Hugo", "820"},
    {"Don Kişot", "Miguel de Cervantes", "820"}, {"Savaş ve Barış", "Lev Tolstoy", "820"},
    {"Anna Karenina", "Lev Tolstoy", "820"}, {"Küçük Prens", "Antoine de Saint-Exupéry", "820"},
    {"Fareler ve İnsanlar", "John Steinbeck", "820"}, {"Gazap Üzümleri", "John Steinbeck", "820"},
    {"Hayvan Çiftliği", "George Orwell", "820"}, {"Bin Dokuz Yüz Seksen Dört", "George Orwell", "820"},
    {"Dönüşüm", "Franz Kafka", "820"}, {"Yaşlı Adam ve Deniz", "Ernest Hemingway", "820"},
    {"Beyaz Diş", "Jack London", "820"}, {"Martin Eden", "Jack London", "820"},
    {"Robinson Crusoe", "Daniel Defoe", "820"}, {"Define Adası", "Robert Louis Stevenson", "820"},
    {"Oliver Twist", "Charles Dickens", "820"}, {"İki Şehrin Hikâyesi", "Charles Dickens", "820"},
    {"Madam Bovary", "Gustave Flaubert", "820"}, {"Babalar ve Oğullar", "İvan Turgenyev", "820"},
    {"Palto", "Nikolay Gogol", "820"}, {"Şeker Portakalı", "José Mauro de Vasconcelos", "820"},
    {"Momo", "Michael Ende", "820"}, {"Bülbülü Öldürmek", "Harper Lee", "820"},
    {"Yüzyıllık Yalnızlık", "Gabriel García Márquez", "820"}, {"Monte Kristo Kontu", "Alexandre Dumas", "820"},
    {"Nutuk", "Mustafa Kemal Atatürk", "900"}, {"Osmanlı İmparatorluğu Klasik Çağ", "Halil İnalcık", "900"},
    {"İmparatorluğun En Uzun Yüzyılı", "İlber Ortaylı", "900"}, {"Türklerin Tarihi", "İlber Ortaylı", "900"},
    {"Şu Çılgın Türkler", "Turgut Özakman", "900"}, {"Tek Adam", "Şevket Süreyya Aydemir", "920"},
    {"Einstein: Hayatı ve Evreni", "Walter Isaacson", "920"}, {"Marie Curie", "Eve Curie", "920"},
    {"Seyahatname", "Evliya Çelebi", "910"}, {"Anadolu Notları", "Reşat Nuri Güntekin", "910"},
    {"Kozmos", "Carl Sagan", "500"}, {"Zamanın Kısa Tarihi", "Stephen Hawking", "530"},
    {"Bencil Gen", "Richard Dawkins", "570"}, {"Fermat'nın Son Teoremi", "Simon Singh", "510"},
    {"Matematik Nedir?", "Richard Courant", "510"}, {"Sophie'nin Dünyası", "Jostein Gaarder", "100"},
    {"Devlet", "Platon", "100"}, {"İnsanın Anlam Arayışı", "Viktor E. Frankl", "150"},
    {"Mesnevi", "Mevlânâ Celâleddîn-i Rûmî", "200"}, {"Toplum Sözleşmesi", "Jean-Jacques Rousseau", "300"},
    {"Türkçe Sözlük", "Türk Dil Kurumu", "400"}, {"Yazım Kılavuzu", "Türk Dil Kurumu", "400"},
    {"Gençlik Ansiklopedisi", "Kolektif", "030"}, {"Sanatın Öyküsü", "Ernst H. Gombrich", "700"},
    {"Satranç Öğreniyorum", "Kolektif", "790"}, {"50 Soruda Yapay Zekâ", "Cem Say", "600"}};

// Each title draws one publisher from this list, shared by all of its copies.
const char *kPublishers[] = {"Yapı Kredi", "İş Bankası", "Can", "İletişim", "Everest", "Tudem", "Günışığı",
                             "Ötüken", "Remzi", "Kırmızı Kedi", "Timaş", "Bilgi", "Dergâh", "TÜBİTAK"};
// Names are drawn per member after a coin flip between this list and kGirls.
const char *kBoys[] = {"Ahmet", "Mehmet", "Mustafa", "Emre", "Burak", "Can", "Arda", "Berk", "Efe", "Kerem",
                       "Yusuf", "Ömer", "Eymen", "Alperen", "Oğuz", "Çınar", "Göktuğ", "Ege", "Umut", "Batuhan",
                       "Furkan", "Enes", "Kaan", "Mert", "Selim", "Doruk", "Tuna", "İbrahim", "Hüseyin", "Barış"};
const char *kGirls[] = {"Zeynep", "Elif", "Ayşe", "Defne", "Eylül", "Ecrin", "Azra", "Nehir", "Duru", "Öykü",
                        "İrem", "Yağmur", "Büşra", "Nazlı", "Sıla", "Ceren", "Melis", "Şevval", "Gizem", "Ezgi",
                        "Işıl", "Dilara", "Esra", "Buse", "Nisa", "Ada", "Beren", "Selin", "Tuğçe", "Gülsüm"};
// Surnames are drawn independently of the first name, so any pairing can occur.
const char *kSurnames[] = {"Yılmaz", "Kaya", "Demir", "Şahin", "Çelik", "Yıldız", "Yıldırım", "Öztürk", "Aydın",
                           "Özdemir", "Arslan", "Doğan", "Kılıç", "Aslan", "Çetin", "Kara", "Koç", "Kurt", "Özkan",
                           "Şimşek", "Polat", "Güneş", "Erdem", "Işık", "Aktaş", "Karaca", "Uçar", "Gündüz",
                           "Çakır", "Bulut", "Keskin", "Ünal", "Tekin", "Ateş", "Bozkurt", "Güler", "Acar",
                           "Sarı", "Türkmen", "Eren", "Başaran", "Avcı", "Akın", "Coşkun", "Ekinci", "Sönmez"};
// Addresses are one of these streets plus a house number from 1 to 120.
const char *kStreets[] = {"Atatürk Cad.", "Cumhuriyet Cad.", "İstiklal Sok.", "Gazi Bulvarı", "Okul Sok.",
                          "Lale Sok.", "Menekşe Sok.", "Fatih Cad.", "Zafer Sok.", "İnönü Cad."};

// The array size N is deduced from the reference, so any const char* table can be passed without a
// separate count; bounded(N) yields an index from 0 to N-1.
template <size_t N> QString pick(const char *(&a)[N], QRandomGenerator &r)
{
    return QString::fromUtf8(a[r.bounded(int(N))]);
}

// An identity number that passes the official check digits, so imports that verify them
// accept the demo's pupils too.
QString identityNumber(QRandomGenerator &r)
{
    // Traced with digits 1,2,3,4,5,6,7,8,9: odd = 25, even = 20, tenth digit = 155 % 10 = 5; the
    // sum of the first ten is 50, so the eleventh is 0, giving 12345678950.
    int d[11];
    // The first digit is drawn from 1 to 9, so the number never starts with zero.
    d[0] = 1 + r.bounded(9);
    for (int i = 1; i < 9; ++i)
        d[i] = r.bounded(10);
    const int odd = d[0] + d[2] + d[4] + d[6] + d[8];
    const int even = d[1] + d[3] + d[5] + d[7];
    // odd*7 - even can be negative (odd 1, even 36 gives -29, and -29 % 10 is -9 in C++); adding
    // 10 and taking % 10 again lifts it to 1.
    d[9] = ((odd * 7 - even) % 10 + 10) % 10;
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += d[i];
    d[10] = sum % 10;
    QString s;
    for (int v : d)
        s += QChar(u'0' + v);
    return s;
}

// Binds the values by position, in list order, so the list must match the statement's
// placeholders; the result is the first output column, which needs a RETURNING clause. The same
// prepared statement is reused for every row.
int insertReturning(fb::Statement &s, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        s.setParam(i, values[i]);
    s.execute();
    return s.outputs().value(0).toInt();
}

// Same binding as insertReturning, for statements that hand nothing back.
void run(fb::Statement &s, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        s.setParam(i, values[i]);
    s.execute();
}

// The raw unit is a hundred times finer than a kuruş: money(50) stores raw 5000, which is 50
// kuruş.
QVariant money(qint64 kurus) { return QVariant::fromValue(fb::Money::fromRaw(kurus * 100)); }

// days is the loan length, finePerDay is in kuruş and maxBooks caps the loans a member may hold at
// once; the values mirror the inserted UNVAN row so the lending run needs no read-back.
struct Title { int id; int days; qint64 finePerDay; int maxBooks; };
struct Member { int id; QString barcode; Title title; QList<QDate> busyUntil; };   // return day of each loan out
// freeFrom invalid means never lent (on the shelf); the never date means out for good. lastMember
// and lastReturn are set only by closed loans and feed the damage and loss step.
struct Copy { int id; QString barcode; QDate freeFrom; int lastMember = 0; QDate lastReturn; };

// Runs inside the caller's transaction and only adds to the counters in sum; committing or rolling
// back is left to the caller.
void fill(fb::Transaction &tr, const QDate &today, Summary &sum)
{
    // A fixed seed gives the same draw sequence on every run, but the lending loop walks the
    // school days up to today, so the loans differ with the date.
    QRandomGenerator rnd(19230429);

    fb::Statement library(tr);
    // If the schema holds no settings row with AYARID 1, this update changes nothing and raises no
    // error.
    library.prepare("UPDATE AYARLAR SET KUTUPHANEAD = ?, MUDUR = ?, TELEFON = ?, ADRES = ? WHERE AYARID = 1");
    run(library, {QStringLiteral("CUMHURİYET LİSESİ"), QStringLiteral("Ayten Karaca"), QStringLiteral("02324441923"),
                  QStringLiteral("Okul Sok. No:1 Karşıyaka/İZMİR")});

    fb::Statement cat(tr);
    cat.prepare("INSERT INTO KATEGORI (KATEGORI, KOD) VALUES (?, ?) RETURNING KATEGORIID");
    // Maps each category code to its generated id; books use it both for KATEGORIID and to pick a
    // shelf.
    QHash<QString, int> categoryId;
    for (const Category &c : kCategories) {
        categoryId.insert(QString::fromLatin1(c.code),
                          insertReturning(cat, {QString::fromUtf8(c.name), QString::fromLatin1(c.code)}));
        ++sum.categories;
    }

    fb::Statement shelf(tr);
    shelf.prepare("INSERT INTO DOLAP (DOLAPADI) VALUES (?) RETURNING DOLAPID");
    QList<int> shelves;
    // Four blocks of three give twelve shelves, named A-01 through D-03 by the zero-padded second
    // argument.
    for (char block = 'A'; block <= 'D'; ++block)
        for (int n = 1; n <= 3; ++n)
            shelves << insertReturning(shelf, {QStringLiteral("%1-%2").arg(QChar::fromLatin1(block)).arg(n, 2, 10, QChar(u'0'))});
    sum.shelves = int(shelves.size());

    fb::Statement cls(tr);
    cls.prepare("INSERT INTO SINIF (SINIF) VALUES (?) RETURNING SINIFID");
    QList<int> classes;
    // Grades 9 to 12 with sections A to F give 24 classes; the teachers' class is added separately
    // and counted in sum.classes.
    for (int grade = 9; grade <= 12; ++grade)
        for (char s = 'A'; s <= 'F'; ++s)
            classes << insertReturning(cls, {QStringLiteral("%1-%2").arg(grade).arg(QChar::fromLatin1(s))});
    const int teachersClass = insertReturning(cls, {QStringLiteral("ÖĞRETMENLER")});
    sum.classes = int(classes.size()) + 1;

    fb::Statement unvan(tr);
    unvan.prepare("INSERT INTO UNVAN (UNVAN, SURE, GUNBASCEZA, MAKSKITAP) VALUES (?, ?, ?, ?) RETURNING UNVAN_ID");
    // Pupils: 15-day loans, 50 kuruş a day late, three books at most; teachers below get 30 days,
    // no fine and five books.
    const Title pupil{insertReturning(unvan, {QStringLiteral("ÖĞRENCİ"), 15, money(50), 3}), 15, 50, 3};
    const Title teacher{insertReturning(unvan, {QStringLiteral("ÖĞRETMEN"), 30, money(0), 5}), 30, 0, 5};

    // The copy run: each title gets one to four copies (novels and poems at least two) with their own barcode and inventory number.
    fb::Statement book(tr);
    // BARKODNO goes in empty because the barcode is built from the returned KITAP_ID; STOKSAY,
    // PARAID and CILT are fixed at 1 in the SQL, leaving thirteen parameters.
    book.prepare("INSERT INTO KITAP (BARKODNO, DEMIRBASNO, KITAPADI, YAZAR, YAYINEVI, ISBN, BASIMTRH, SAYFASAY, "
                 "STOKSAY, FIYAT, PARAID, CILT, BASKI, KONUSU, KATEGORIID, DOLAPID) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, 1, 1, ?, ?, ?, ?) RETURNING KITAP_ID");
    fb::Statement setBarcode(tr);
    setBarcode.prepare("UPDATE KITAP SET BARKODNO = ? WHERE KITAP_ID = ?");
    QList<Copy> copies;
    // Pre-incremented per copy, so inventory numbers start at 1001 and are unique across all
    // titles.
    int inventory = 1000;
    for (const Book &b : kBooks) {
        const QString code = QString::fromLatin1(b.code);
        const bool literature = code.startsWith(u'8');
        // Codes starting with 8 (810, 811, 812 and 820) get 2 to 4 copies, the rest 1 to 3, since
        // bounded(3) yields 0 to 2.
        const int count = literature ? 2 + rnd.bounded(3) : 1 + rnd.bounded(3);
        // Publisher, ISBN, year, page count and price are drawn once per title, so every copy of a
        // title shares them.
        const QString publisher = pick(kPublishers, rnd);
        const QString isbn = QStringLiteral("978-975-%1-%2").arg(rnd.bounded(10, 99)).arg(rnd.bounded(100000, 999999));
        const int year = 1995 + rnd.bounded(30);
        const int pages = 96 + rnd.bounded(500);
        // 40 to 299 lira, held in kuruş.
        const qint64 price = (40 + rnd.bounded(260)) * 100;
        // Titles of one category share a shelf: a category id of 14 with twelve shelves gives
        // index 2. The min keeps the index inside the list.
        const int place = shelves[std::min(int(shelves.size()) - 1, int(categoryId.value(code)) % int(shelves.size()))];
        for (int c = 0; c < count; ++c) {
            // The barcode holds the copy's own id, which the insert hands back.
            const int id = insertReturning(book, {QString(), QString::number(++inventory), QString::fromUtf8(b.title),
                                                  QString::fromUtf8(b.author), publisher, isbn, QString::number(year),
                                                  pages, money(price), 1 + rnd.bounded(3), QString(),
                                                  categoryId.value(code), place});
            // The group code and the copy's id make the barcode, so it can only be built after the
            // insert.
            const QString barcode = BarcodeNumber(code, id);
            run(setBarcode, {barcode, id});
            // freeFrom starts invalid, which the lending run reads as on the shelf.
            copies.append({id, barcode, QDate()});
        }
        ++sum.titles;
    }
    sum.copies = int(copies.size());

    // Pupils: twelve to fifteen in each class, numbered the way a school numbers them.
    fb::Statement member(tr);
    // BARKODNO starts empty and SEHIR is fixed in the SQL; the barcode is filled in once the
    // member's id is known.
    member.prepare("INSERT INTO UYELER (BARKODNO, AD, SOYAD, TCKIMLIKNO, OGRENCINO, EPOSTA, CEPTEL, ADRES, SEHIR, "
                   "SINIFID, UNVAN_ID) VALUES ('', ?, ?, ?, ?, ?, ?, ?, 'İZMİR', ?, ?) RETURNING UYEID");
    fb::Statement memberBarcode(tr);
    memberBarcode.prepare("UPDATE UYELER SET BARKODNO = ? WHERE UYEID = ?");
    QList<Member> members;
    // Pre-incremented for pupils only, so school numbers run from 101; staff get an empty number.
    int schoolNo = 100;
    auto addMember = [&](int classId, const Title &t, bool staff) {
        // The draws here happen in a fixed order (sex, name, surname, identity number, e-mail,
        // phone, street, house number), and each shifts every later value.
        const bool girl = rnd.bounded(2) == 0;
        const QString first = girl ? pick(kGirls, rnd) : pick(kBoys, rnd);
        const QString last = pick(kSurnames, rnd);
        const QString number = staff ? QString() : QString::number(++schoolNo);
        const int id = insertReturning(member, {first, last, identityNumber(rnd), number,
                                                staff ? QStringLiteral("ogretmen%1@okul.k12.tr").arg(rnd.bounded(100, 999))
                                                      : QString(),
                                                QStringLiteral("05%1").arg(rnd.bounded(300000000, 559999999)),
                                                QStringLiteral("%1 No:%2").arg(pick(kStreets, rnd)).arg(1 + rnd.bounded(120)),
                                                classId, t.id});
        // A member's barcode uses the class id as its group code, where a copy's uses the category
        // code.
        const QString barcode = BarcodeNumber(QString::number(classId), id);
        run(memberBarcode, {barcode, id});
        members.append({id, barcode, t, {}});
    };
    // 12 to 15 pupils in each of the 24 classes, then 14 teachers in the teachers' class.
    for (int classId : classes)
        for (int n = 12 + rnd.bounded(4); n > 0; --n)
            addMember(classId, pupil, false);
    for (int n = 0; n < 14; ++n)
        addMember(teachersClass, teacher, true);
    sum.members = int(members.size());

    // A term of lending, school day by school day. A copy goes out only when it is on the
    // shelf, and a member never holds more than the title allows: the demo obeys the desk's
    // own rules, so what the program shows about it is consistent.
    fb::Statement loan(tr), fine(tr);
    loan.prepare("INSERT INTO ODUNC (UYEID, KITAPID, ALISTAR, GELISTAR, GELDIMI, BARKODNO, KULLANICIID, UBARKODNO) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    fine.prepare("INSERT INTO CEZA (UYEID, TOPLAM, GECIKENGUN, TARIH) VALUES (?, ?, ?, ?)");
    // The term covers the 110 days before today and today itself.
    const QDate termStart = today.addDays(-110);
    // A sentinel for a loan that is not back: as freeFrom it keeps the copy from going out again,
    // and in busyUntil it holds the member's slot to the end of the term.
    const QDate never(9999, 12, 31);
    for (QDate day = termStart; day <= today; day = day.addDays(1)) {
        // dayOfWeek 6 and 7 are Saturday and Sunday, so only weekdays get loans.
        if (day.dayOfWeek() > 5)
            continue;
        // Between 4 and 12 loan attempts each school day; skipped attempts lower the real count.
        for (int n = 4 + rnd.bounded(9); n > 0; --n) {
            Member &m = members[rnd.bounded(int(members.size()))];
            // A loan returned on this very day still counts, because only dates strictly before
            // day are dropped.
            m.busyUntil.removeIf([&](const QDate &d) { return d < day; });
            if (m.busyUntil.size() >= m.title.maxBooks)
                continue;
            Copy *c = nullptr;
            // Up to 20 random copies are tried; if all are out, the attempt is skipped rather than
            // forcing a loan.
            for (int tries = 0; tries < 20 && !c; ++tries) {
                Copy &candidate = copies[rnd.bounded(int(copies.size()))];
                if (!candidate.freeFrom.isValid() || candidate.freeFrom <= day)
                    c = &candidate;
            }
            if (!c)
                continue;
            const QDate due = day.addDays(m.title.days);
            // Most come back in time (many on the last day), some late, a few are kept
            // far too long.
            const int kind = rnd.bounded(100);
            // kind 0 to 34 returns on the due day; 35 to 74 early, 2 to days after lending; 75 to
            // 94 between 1 and 20 days late; 95 to 99 never.
            QDate back = kind < 35 ? due
                       : kind < 75 ? day.addDays(2 + rnd.bounded(m.title.days - 1))
                       : kind < 95 ? due.addDays(1 + rnd.bounded(20))
                                   : never;
            // Any return day not before today has not happened yet, so the loan stays open: a
            // teacher's loan from 5 days ago is due in 25 days and is still out.
            const bool open = back >= today;
            if (open)
                back = never;
            // GELISTAR stores the due date, not the return day; GELDIMI is 0 for open loans and
            // KULLANICIID is 1 in about a third of loans, 3 otherwise.
            run(loan, {m.id, c->id, day, due, open ? 0 : 1, c->barcode, rnd.bounded(3) == 0 ? 1 : 3, m.barcode});
            ++sum.loans;
            if (open) {
                ++sum.openLoans;
                // Only open loans whose due date has passed count as overdue.
                if (due < today)
                    ++sum.overdue;
            } else {
                // Only closed loans record the borrower and return day, so the damage step can
                // blame the last member who actually returned the copy.
                c->lastMember = m.id;
                c->lastReturn = back;
            }
            // The copy is free from the day after its return, so it cannot go out twice in one
            // day.
            c->freeFrom = back == never ? never : back.addDays(1);
            m.busyUntil << back;
            // Negative for early returns; for pupils 4 days late gives 4, and the fine below is 50
            // × 4 = 200 kuruş dated the return day.
            const qint64 lateDays = due.daysTo(back);
            // About one in five late returns is fined, and only under a title with a nonzero daily
            // fine, which here leaves teachers unfined.
            if (!open && lateDays > 0 && m.title.finePerDay > 0 && rnd.bounded(5) == 0) {
                run(fine, {m.id, money(m.title.finePerDay * lateDays), int(lateDays), back});
                ++sum.fines;
            }
        }
    }

    // A few copies came back damaged or were reported lost at their last return; they stay
    // off the desk from then on, as the desk would keep them.
    fb::Statement damage(tr), lost(tr);
    damage.prepare("INSERT INTO HASARLAYAN (UYEID, KITAPID, TARIH) VALUES (?, ?, ?)");
    lost.prepare("INSERT INTO KAYIP (UYEID, KITAPID, TARIH) VALUES (?, ?, ?)");
    int marked = 0;
    // Starting at a random copy and stepping by 7 modulo the copy count scatters the choice across
    // titles.
    const int start = rnd.bounded(int(copies.size()));
    for (int i = 0; i < copies.size() && marked < 3; ++i) {
        const Copy &c = copies[(start + i * 7) % copies.size()];   // spread over the titles
        // Copies never lent or still out (freeFrom never) are passed over, so every mark names a
        // real last borrower and return day.
        if (!c.lastMember || c.freeFrom == never)
            continue;
        // The first two suitable copies are marked damaged and the third lost; fewer are marked if
        // the walk finds fewer suitable copies.
        if (marked < 2) {
            run(damage, {c.lastMember, c.id, c.lastReturn});
            ++sum.damaged;
        } else {
            run(lost, {c.lastMember, c.id, c.lastReturn});
            ++sum.lost;
        }
        ++marked;
    }
}
}

Summary createDemoDatabase(const QString &path, const QDate &today)
{
    // A remote name points at a file on the server, so the local existence check only applies to
    // local paths.
    if (!fb::isRemoteName(path) && QFileInfo::exists(path))
        throw std::runtime_error(QStringLiteral("%1 zaten var; üzerine yazılmadı").arg(path).toStdString());
    database::create(path);
    Summary sum;
    fb::Attachment att;
    // Attaching happens before the try, so a failed attach leaves the new database in place and is
    // not dropped.
    att.attach(path, TDM::params());
    // The inner handler rolls back the transaction; the outer one drops the database; each
    // rethrows the original exception.
    try {
        fb::Transaction tr(att);
        tr.start();
        try {
            fill(tr, today, sum);
            tr.commit();
        } catch (...) {
            tr.rollback();
            throw;
        }
    } catch (...) {
        // A demo filled half-way would mislead whoever tries the program on it.
        try {
            // A failure to drop is swallowed, so the caller sees why the filling failed rather
            // than why the cleanup did.
            att.drop();
        } catch (...) {
        }
        throw;
    }
    // Statistics are refreshed after the commit and detach; an exception from here on leaves the
    // filled database in place.
    att.detach();
    database::refreshIndexStatistics(path);
    return sum;
}

}
