// The book and member lists in every sort order a title click offers: the first screen as
// the window opens it (the sorted statement that walks an index), beside the plain ORDER BY
// through the raw Firebird API; and the longest single scroll step when fetching to the
// end. Then the loan lists (due lists, the desk's list pages, a member's loans) and every
// search of the desk, each beside the statement it replaced, written out with the
// operator's text as before, through the raw API. bench/run runs it. Asserts nothing.
#include "ProgramRoot.h"
#include "RawFirstScreen.h"
#include "Timing.h"
#include "data/BookList.h"
#include "catalogue/BookQueries.h"
#include "circulation/DeskQueries.h"
#include "common/Text.h"
#include "data/LoanLists.h"
#include "data/SqlText.h"
#include "data/Dataset.h"
#include "data/ListIndexes.h"
#include "members/MemberQueries.h"
#include "data/TDM.h"
#include "common/Cp1254.h"
#include "common/Messages.h"
#include "fb/Attachment.h"
#include "fb/Client.h"
#include "fb/Error.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <ibase.h>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <span>

using namespace Firebird;

namespace {
using bench::median;
using bench::rawFirstScreenMs;
}

// ---------------------------------------------------------------- loan lists and desk searches

// A few real values of the data set to search for: an open loan's copy and member.
struct Sample {
    // Values of one open loan: title, author and publisher are typed prefixes, isbn lacks its last
    // character, wholeTitle and wholeIsbn are kept whole.
    QString bookBarcode, title, author, publisher, inventory, isbn, wholeTitle, wholeIsbn;
    QString memberNo, identity, memberBarcode, name, surname;
    // Stays 0 when there is no open loan to sample.
    int uyeId = 0;
    QString rareAuthor;     // a whole name no book has: the search finds nothing
    QString authorLetter;   // one letter: a tenth of the books or so
};

// Takes the first open loan, by id, among loan ids at or above half the highest, with its copy and
// member; with none it returns a default Sample, texts empty and uyeId 0.
Sample sampleOf(TDM &dm)
{
    data::Dataset probe(dm.IBTransaction, QStringLiteral("sample"),
                        QStringLiteral("SELECT FIRST 1 K.BARKODNO AS KB, K.KITAPADI, K.YAZAR, K.YAYINEVI, K.DEMIRBASNO, K.ISBN, U.OGRENCINO, U.TCKIMLIKNO,"
                                       " U.BARKODNO AS UB, U.AD, U.SOYAD, U.UYEID FROM ODUNC O JOIN KITAP K ON K.KITAP_ID=O.KITAPID"
                                       " JOIN UYELER U ON U.UYEID=O.UYEID WHERE O.GELDIMI=0 AND O.ODUNCID >= (SELECT MAX(ODUNCID) / 2 FROM ODUNC)"
                                       " ORDER BY O.ODUNCID"));
    probe.open();
    Sample s;
    if (probe.isEmpty())
        return s;
    auto f = [&](const char *n) { return probe.field(QLatin1String(n)).toString(); };
    // prefixes as an operator types them: the first letters (the search upper-cases them)
    auto start = [](const QString &v, int n) { return v.left(n); };
    // the ISBN less its check digit; the title whole (the data set repeats each title)
    s = {f("KB"), start(f("KITAPADI"), 4), start(f("YAZAR"), 3), start(f("YAYINEVI"), 3), f("DEMIRBASNO"), f("ISBN").chopped(1), f("KITAPADI"), f("ISBN"),
         f("OGRENCINO"), f("TCKIMLIKNO"), f("UB"), start(f("AD"), 2), start(f("SOYAD"), 3), probe.field(QStringLiteral("UYEID")).toInt()};
    // These two lie past uyeId, the last field the braced list fills, so they are set after it.
    s.rareAuthor = f("YAZAR") + QStringLiteral(" Yok");
    s.authorLetter = start(f("YAZAR"), 1);
    probe.close();
    return s;
}

// The statements as the windows built them before, the operator's text inside the text.
namespace old {
// Each old text ends in a space or a closing bracket, and the conditions the cases append begin
// with AND, so they join directly.
const QString due = QStringLiteral(
    "select K.KITAPADI, U.AD, U.SOYAD, U.OGRENCINO, U.TCKIMLIKNO, K.YAZAR, K.YAZAR2, K.YAZAR3, K.YAYINEVI, K.DEMIRBASNO, K.CILT, K.BASKI, K.ISBN, O.KITAPID, O.UYEID, O.BARKODNO, O.GELISTAR, O.ALISTAR, O.GELDIMI, O.ODUNCID,O.KULLANICIID, S.SINIF from "
    "ODUNC O, KITAP K, UYELER U, KULLANICI KU, SINIF S WHERE O.UYEID=U.UYEID AND O.KITAPID=K.KITAP_ID AND KU.KULLANICIID=O.KULLANICIID AND S.SINIFID=U.SINIFID ");
const QString dueBy = QStringLiteral(
    "select K.KITAPADI, U.AD, O.ODUNCID, U.SOYAD, U.OGRENCINO, U.TCKIMLIKNO, S.SINIF, K.YAZAR, K.YAZAR2, K.YAZAR3, K.YAYINEVI, K.DEMIRBASNO, K.CILT, K.BASKI, K.ISBN, O.KITAPID, O.UYEID, O.BARKODNO, O.GELISTAR, O.ALISTAR, O.GELDIMI, O.KULLANICIID from "
    "ODUNC O,  KITAP K, UYELER U, KULLANICI KU, SINIF S WHERE O.UYEID=U.UYEID AND O.KITAPID=K.KITAP_ID AND KU.KULLANICIID=O.KULLANICIID AND S.SINIFID=U.SINIFID ");
const QString byCopy = QStringLiteral(
    "select K.KITAPADI, U.UYEID, U.AD, U.SOYAD, U.UNVAN_ID, K.YAZAR, K.YAZAR2, K.YAZAR3, K.YAYINEVI, K.DEMIRBASNO, K.CILT, K.BASKI, K.ISBN, O.KITAPID, "
    " O.UYEID, O.BARKODNO, O.GELISTAR, O.ALISTAR, O.GELDIMI, O.KULLANICIID, O.ODUNCID from ODUNC O, KITAP K, UYELER U, KULLANICI KU "
    " WHERE O.UYEID=U.UYEID AND O.KITAPID=K.KITAP_ID AND KU.KULLANICIID=O.KULLANICIID AND O.GELDIMI=0 ");
const QString byMember = QStringLiteral(
    "select K.KITAPADI, U.BARKODNO,  U.UYEID, U.AD, U.SOYAD, U.UNVAN_ID, K.YAZAR, K.YAZAR2, K.YAZAR3, K.YAYINEVI, K.DEMIRBASNO, K.CILT, K.BASKI, K.ISBN, O.KITAPID, "
    " O.UYEID, O.BARKODNO, O.GELISTAR, O.ALISTAR, O.GELDIMI, O.KULLANICIID, O.ODUNCID from ODUNC O, KITAP K, UYELER U, KULLANICI KU "
    " WHERE O.UYEID=U.UYEID AND O.KITAPID=K.KITAP_ID AND KU.KULLANICIID=O.KULLANICIID AND GELDIMI=0 ");
const QString book = QStringLiteral(
    "SELECT  K.KITAP_ID, KA.KOD, K.BARKODNO, K.DEMIRBASNO, K.KITAPADI, K.YAZAR, K.YAZAR2, K.YAZAR3, K.YAYINEVI, D.DOLAPADI, KA.KATEGORI, K.FIYAT, P.PARA_KISA, K.SAYFASAY, K.CILT, K.BASKI, K.BASIMTRH, K.KONUSU, K.KATEGORIID "
    " FROM KITAP K, DOLAP D, PARA P, KATEGORI KA WHERE (K.KATEGORIID=KA.KATEGORIID) AND (K.DOLAPID=D.DOLAPID) AND  (K.PARAID=P.PARA_ID)");
const QString member = QStringLiteral(
    "select U.UYEID, U.AD, U.BARKODNO,  U.SOYAD, U.SINIFID, U.UNVAN_ID, U.TCKIMLIKNO, U.OGRENCINO, U.EPOSTA, U.CEPTEL,U. ADRES, U.SEHIR, UN.UNVAN, UN.SURE, UN.GUNBASCEZA,UN.MAKSKITAP "
    "from UYELER U, SINIF S,  UNVAN UN WHERE U.UNVAN_ID= UN.UNVAN_ID AND U.SINIFID=S.SINIFID ");
// Turns a value into the literal spliced into the old statements' text.
QString q(const QString &t) { return SqlQuoted(t); }
}

// Times each loan list and desk search twice: through the program's dataset with its current
// statement, and as the old text through the raw API's first screen. out gets the name, program
// ms, raw ms and a note; a raw figure of -1 means none. Searches also report the rows they find,
// and the slowest search comes last.
template <typename Out>
void loanListsAndDeskSearches(TDM &dm, int runs, Out out)
{
    // Computed once: every case below searches for this one loan's values.
    const Sample s = sampleOf(dm);
    const QDate today = QDate::currentDate();
    // The date in day.month.year form, as the old due statements compared it as text.
    const QString d = today.toString(QStringLiteral("dd.MM.yyyy"));
    using old::q;
    // ds points at one of the data module's datasets, shared by cases of the same window; an empty
    // before takes the next of plainLists.
    struct Case {
        QString name;
        data::Dataset *ds;
        data::SqlText now;
        QString before;
        int deskItem = -1;   // the desk's book finder: the statement is chosen at each search
        QString deskText;
    };
    namespace cq = circulation::queries;
    using bookq::Finder;
    // The four cases with an empty before, desk pages 2 to 5, take plainLists in this order, so
    // both must keep the same sequence. The number passed to returnByCopy and returnByMember picks
    // the field searched, as the old text beside it shows.
    const std::vector<Case> lists = {
        {"due list: due today", dm.QFBodunc, cq::dueOn(today), old::due + "AND GELDIMI=0 AND O.GELISTAR='" + d + "'"},
        {"due list: due so far", dm.QFBodunc, cq::dueBy(today), old::dueBy + "AND GELDIMI=0 AND O.GELISTAR<='" + d + "' ORDER BY GELISTAR"},
        {"desk page 2: every open loan", dm.QOdunc, {data::loanlists::openLoans(), {}}, QString()},
        {"desk page 3: fines", dm.QCeza, {data::loanlists::fines(), {}}, QString()},
        {"desk page 4: damage", dm.QHasar, {data::loanlists::damage(), {}}, QString()},
        {"desk page 5: losses", dm.QKayip, {data::loanlists::losses(), {}}, QString()},
        {"member's loans window, by title", dm.QOduncFiltre,
         [&] {
             // The program side appends the sort to the parameterised statement; the old side is
             // the same text with :UYEID replaced by the id as a literal.
             data::SqlText t = members::queries::memberLoans(s.uyeId);
             t.sql += QStringLiteral(" ORDER BY KITAPADI");
             return t;
         }(),
         members::queries::memberLoans(s.uyeId).sql.replace(QStringLiteral(":UYEID"), QString::number(s.uyeId)) + " ORDER BY KITAPADI"},
        {"desk page 1: open loans, title anywhere", dm.QOVer, cq::returnByCopy(1, s.title),
         old::byCopy + "AND (upper(K.KITAPADI collate PXW_TURK) LIKE '%" + TurkishUpper(s.title) + "%')"},
        {"desk page 1: open loans, author anywhere", dm.QOVer, cq::returnByCopy(2, s.author),
         old::byCopy + " AND ((upper(K.YAZAR collate PXW_TURK) LIKE '%" + TurkishUpper(s.author) + "%') OR (upper(K.YAZAR2 collate PXW_TURK) LIKE '%"
             + TurkishUpper(s.author) + "%') OR (upper(K.YAZAR3 collate PXW_TURK) LIKE '%" + TurkishUpper(s.author) + "%'))  "},
        {"desk page 1: open loans, publisher anywhere", dm.QOVer, cq::returnByCopy(3, s.publisher),
         old::byCopy + "AND (upper(K.YAYINEVI collate PXW_TURK) LIKE '%" + TurkishUpper(s.publisher) + "%')"},
        {"desk page 6: open loans, name anywhere", dm.QOver2, cq::returnByMember(2, s.name),
         old::byMember + "AND (upper(U.AD collate PXW_TURK) LIKE '%" + TurkishUpper(s.name) + "%')"},
        {"desk page 6: open loans, surname anywhere", dm.QOver2, cq::returnByMember(3, s.surname),
         old::byMember + "AND (upper(U.SOYAD collate PXW_TURK) LIKE '%" + TurkishUpper(s.surname) + "%')"},
    };
    // The desk's searches: a scan or a few typed letters, one row or a handful back.
    const std::vector<Case> searches = {
        {"desk page 0: book by barcode", dm.QKitap, data::SqlText{},
         old::book + " AND K.BARKODNO=" + q(s.bookBarcode) + " ORDER BY BARKODNO", 0, s.bookBarcode},
        {"desk page 0: book by title prefix (whole title)", dm.QKitap, data::SqlText{},
         old::book + " AND (upper(K.KITAPADI collate PXW_TURK) LIKE " + q(TurkishUpper(s.wholeTitle) + "%") + ") order by KITAPADI", 1, s.wholeTitle},
        {"desk page 0: book by title prefix (4 letters)", dm.QKitap, data::SqlText{},
         old::book + " AND (upper(K.KITAPADI collate PXW_TURK) LIKE '" + TurkishUpper(s.title) + "%') order by KITAPADI", 1, s.title},
        {"desk page 0: book by author (prefix, 2 and 3 anywhere)", dm.QKitap, data::SqlText{},
         old::book + " AND ((upper(K.YAZAR collate PXW_TURK) LIKE '" + TurkishUpper(s.author) + "%') OR (upper(K.YAZAR2 collate PXW_TURK) LIKE '%"
             + TurkishUpper(s.author) + "%') OR (upper(K.YAZAR3 collate PXW_TURK) LIKE '%" + TurkishUpper(s.author) + "%'))  ", 2, s.author},
        {"desk page 0: book by author (a name no book has)", dm.QKitap, data::SqlText{},
         old::book + " AND ((upper(K.YAZAR collate PXW_TURK) LIKE '" + TurkishUpper(s.rareAuthor) + "%') OR (upper(K.YAZAR2 collate PXW_TURK) LIKE '%"
             + TurkishUpper(s.rareAuthor) + "%') OR (upper(K.YAZAR3 collate PXW_TURK) LIKE '%" + TurkishUpper(s.rareAuthor) + "%'))  ", 2, s.rareAuthor},
        {"desk page 0: book by author (one letter)", dm.QKitap, data::SqlText{},
         old::book + " AND ((upper(K.YAZAR collate PXW_TURK) LIKE '" + TurkishUpper(s.authorLetter) + "%') OR (upper(K.YAZAR2 collate PXW_TURK) LIKE '%"
             + TurkishUpper(s.authorLetter) + "%') OR (upper(K.YAZAR3 collate PXW_TURK) LIKE '%" + TurkishUpper(s.authorLetter) + "%'))  ", 2, s.authorLetter},
        {"desk page 0: book by publisher prefix", dm.QKitap, data::SqlText{},
         old::book + " AND (upper(K.YAYINEVI collate PXW_TURK) LIKE '" + TurkishUpper(s.publisher) + "%') ORDER BY YAYINEVI", 3, s.publisher},
        {"desk page 0: book by inventory number", dm.QKitap, data::SqlText{},
         old::book + " AND UPPER(K.DEMIRBASNO collate PXW_TURK) =" + q(TurkishUpper(s.inventory)), 4, s.inventory},
        {"desk page 0: book by ISBN prefix", dm.QKitap, data::SqlText{},
         old::book + " AND (upper(K.ISBN collate PXW_TURK) LIKE '" + TurkishUpper(s.isbn) + "%')", 5, s.isbn},
        {"desk page 0: member by number", dm.QUye, members::queries::memberSearch(0, s.memberNo), old::member + " AND U.OGRENCINO=" + q(s.memberNo)},
        {"desk page 0: member by TC number", dm.QUye, members::queries::memberSearch(1, s.identity), old::member + " AND U.TCKIMLIKNO=" + q(s.identity)},
        {"desk page 0: member by name prefix", dm.QUye, members::queries::memberSearch(2, s.name),
         old::member + " AND (upper(U.AD collate PXW_TURK) LIKE '" + TurkishUpper(s.name) + "%')"},
        {"desk page 0: member by surname prefix", dm.QUye, members::queries::memberSearch(3, s.surname),
         old::member + " AND (upper(U.SOYAD collate PXW_TURK) LIKE '" + TurkishUpper(s.surname) + "%')"},
        {"desk page 0: member by barcode", dm.QUye, members::queries::memberSearch(4, s.memberBarcode),
         old::member + " AND U.BARKODNO=" + q(s.memberBarcode)},
        {"desk page 1: open loan by barcode", dm.QOVer, cq::returnByCopy(0, s.bookBarcode), old::byCopy + " AND K.BARKODNO=" + q(s.bookBarcode)},
        {"desk page 1: open loan by inventory number", dm.QOVer, cq::returnByCopy(4, s.inventory),
         old::byCopy + "AND UPPER(K.DEMIRBASNO collate PXW_TURK) =" + q(TurkishUpper(s.inventory))},
        {"desk page 1: open loan by ISBN", dm.QOVer, cq::returnByCopy(5, s.wholeIsbn), old::byCopy + "AND K.ISBN =" + q(s.wholeIsbn)},
        {"desk page 6: open loans by member number", dm.QOver2, cq::returnByMember(0, s.memberNo), old::byMember + " AND U.OGRENCINO=" + q(s.memberNo)},
        {"desk page 6: open loans by TC number", dm.QOver2, cq::returnByMember(1, s.identity), old::byMember + "AND  U.TCKIMLIKNO=" + q(s.identity)},
        {"desk page 6: open loans by member barcode", dm.QOver2, cq::returnByMember(4, s.memberBarcode),
         old::byMember + "AND (U.BARKODNO =" + q(s.memberBarcode) + ")"},
    };
    // The old statements of desk pages 2 to 5, in that order.
    const QString plainLists[] = {
        QStringLiteral("select K.KITAPADI, U.AD, U.SOYAD, K.YAZAR, K.YAZAR2, K.YAZAR3, K.YAYINEVI, K.DEMIRBASNO, K.CILT, K.BASKI, K.ISBN, O.KITAPID, O.UYEID, O.ODUNCID, O.BARKODNO, O.GELISTAR, O.ALISTAR, O.GELDIMI, O.KULLANICIID, KU.KULLANICIAD from ODUNC O, KITAP K, UYELER U, KULLANICI KU WHERE O.UYEID=U.UYEID AND O.KITAPID=K.KITAP_ID AND KU.KULLANICIID=O.KULLANICIID AND GELDIMI=0"),
        QStringLiteral("select U.AD, U.SOYAD, U.OGRENCINO, U.TCKIMLIKNO, C.UYEID, C.TARIH,U.CEPTEL, U.EPOSTA, C.CEZAID, C.GECIKENGUN, C.TOPLAM from CEZA C, UYELER U WHERE U.UYEID=C.UYEID ORDER BY TARIH DESC"),
        QStringLiteral("select U.AD, U.SOYAD, U.OGRENCINO, U.TCKIMLIKNO, H.UYEID, H.TARIH,U.CEPTEL, U.EPOSTA, H.HASARID, K.KITAPADI, K.BARKODNO, K.YAZAR, K.YAZAR2, K.YAZAR3, K.YAYINEVI, K.CILT, K.BASKI, K.ISBN,K.DEMIRBASNO, K.KITAP_ID, K.FIYAT from HASARLAYAN H, UYELER U, KITAP K WHERE U.UYEID=H.UYEID AND K.KITAP_ID=H.KITAPID ORDER BY TARIH DESC"),
        QStringLiteral("select U.AD, U.SOYAD, U.OGRENCINO, U.TCKIMLIKNO, KA.UYEID, KA.TARIH,U.CEPTEL, U.EPOSTA, KA.KAYIPID, K.KITAPADI, K.BARKODNO, K.YAZAR, K.YAZAR2, K.YAZAR3, K.YAYINEVI, K.CILT, K.BASKI, K.ISBN,K.DEMIRBASNO, K.KITAP_ID, K.FIYAT from KAYIP KA, UYELER U, KITAP K WHERE U.UYEID=KA.UYEID AND K.KITAP_ID=KA.KITAPID ORDER BY TARIH DESC"),
    };

    // Each run closes the dataset, then times applying the statement and opening it; a desk book
    // search builds its statement again inside the timed span, as the desk does at each search. Of
    // runs + 1 runs the first is dropped.
    auto program = [&](const Case &c) {
        QList<double> t;
        for (int i = 0; i <= runs; ++i) {
            c.ds->close();
            QElapsedTimer e;
            e.start();
            data::apply(c.deskItem >= 0 ? cq::deskBookSearch(dm, c.deskItem, c.deskText, {}) : c.now, c.ds);
            c.ds->open();
            if (i > 0)   // the first run prepares and warms the caches
                t << e.nsecsElapsed() / 1e6;
        }
        c.ds->close();
        return median(t);
    };
    // The first run is only a cut-off: over a second it is returned alone, otherwise it is dropped
    // and the median of the rest returned; a first run of 2400 ms returns 2400 at once.
    auto raw = [&](const QString &sql) {
        QList<double> t;
        for (int i = 0; i <= runs; ++i) {
            const double ms = rawFirstScreenMs(dm.IBTransaction, sql);
            if (i == 0 && ms > 1000)
                return ms;   // seconds a run: one is enough to compare
            if (i > 0)
                t << ms;
        }
        return median(t);
    };
    int plainIndex = 0;
    for (const Case &c : lists) {
        // plainIndex advances only on cases without their own before text.
        const QString before = c.before.isEmpty() ? plainLists[plainIndex++] : c.before;
        out(c.name + QStringLiteral(": first screen"), program(c), raw(before), QStringLiteral("raw = the statement before"));
    }
    // worst covers the searches only, not the lists.
    double worst = 0;
    for (const Case &c : searches) {
        const double ms = program(c);
        worst = std::max(worst, ms);
        // how many rows the search finds: a prefix matching thousands is a list, not a find
        data::apply(c.deskItem >= 0 ? cq::deskBookSearch(dm, c.deskItem, c.deskText, {}) : c.now, c.ds);
        c.ds->open();
        c.ds->fetchAll();
        const int found = c.ds->rowCount();
        c.ds->close();
        out(c.name, ms, raw(c.before), QStringLiteral("raw = the statement before; %1 rows").arg(found));
    }
    // No raw figure, so the raw and ratio columns print -.
    out(QStringLiteral("desk: slowest search"), worst, -1, QStringLiteral("goal 5 ms"));
}

int main(int argc, char **argv)
{
    // Set before QApplication is built, so the bench runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        fprintf(stderr, "usage: davrik_bench_lists S|M|L DATABASE [quick|desk]\n");
        return 2;
    }
    const QString scale = args[1];
    const QString db = QFileInfo(args[2]).absoluteFilePath();
    const int runs = bench::runsFor(scale);
    // "quick": the plain sort (seconds per order at L) only for each list's first order;
    // "desk": the loan lists and the desk's searches alone.
    const bool quick = args.value(3) == QLatin1String("quick");
    const bool deskOnly = args.value(3) == QLatin1String("desk");
    msg::Script quiet;
    printf("DAVRIK list order, scale %s, %s, median of %d runs\n", qPrintable(scale), qPrintable(db), runs);
    printf("%-52s %12s %12s %8s  %s\n", "measurement", "program ms", "raw API ms", "ratio", "note");
    // One table row per measurement: the ratio is program over raw to three decimals, or - when
    // raw is not positive, and a negative raw prints -. fflush makes each row appear as it is
    // measured, even through a pipe.
    auto out = [](const QString &name, double program, double raw, const QString &note) {
        const QString ratio = raw > 0 ? QString::number(program / raw, 'f', 3) : QStringLiteral("-");
        printf("%-52s %12.3f %12s %8s  %s\n", qPrintable(name), program,
               raw >= 0 ? qPrintable(QString::number(raw, 'f', 3)) : "-", qPrintable(ratio), qPrintable(note));
        fflush(stdout);
    };

    // A database of an earlier version gets the indexes once, at its first start.
    {
        // Attaches directly, before the data module opens: missing lists what is wanted and ensure
        // returns what it could not make, so 5 missing with 1 failure prints "4 made, 1 failed".
        fb::Attachment att;
        att.attach(db, TDM::params());
        QElapsedTimer e;
        e.start();
        const QStringList wanted = listindex::missing(att);
        const QStringList failed = listindex::ensure(att);
        att.detach();
        out(QStringLiteral("list-order indexes made (first start only)"), e.nsecsElapsed() / 1e6, -1,
            QStringLiteral("%1 made, %2 failed").arg(wanted.size() - failed.size()).arg(failed.size()));
    }

    bench::ProgramRoot root(db);
    TDM dm;
    if (!bench::open(dm, db, quiet))
        return 1;
    if (!listindex::ready()) {
        fprintf(stderr, "%s lacks list-order indexes\n", qPrintable(db));
        return 1;
    }
    // Times one first screen of an SQL text through the raw API, in the data module's transaction.
    auto rawFirstMs = [&dm](const QString &sql) { return rawFirstScreenMs(dm.IBTransaction, sql); };

    // plain is the base the raw side sorts with a bare ORDER BY; sorted builds the program's
    // statement for a field and a direction, empty for ascending; fields are the sortable columns.
    struct List {
        const char *name;
        data::Dataset *ds;
        QString plain;
        QStringList fields;
        std::function<QString(const QString &, const QString &)> sorted;
    };
    const List lists[] = {
        {"book list", dm.TKitap, data::bookListSelect(),
         {"KITAPADI", "BARKODNO", "CILT", "DEMIRBASNO", "YAYINEVI", "YAZAR", "YAZAR2", "YAZAR3", "DOLAPADI", "KATEGORI",
          "ISBN", "BASIMTRH", "BASKI", "SAYFASAY", "STOKSAY", "FIYAT", "PARA_KISA"},
         &data::bookListSorted},
        {"member list", dm.Tuyeler, members::queries::sortBase(),
         {"UYEID", "BARKODNO", "AD", "SOYAD", "TCKIMLIKNO", "SINIF", "OGRENCINO", "CEPTEL", "UNVAN", "EPOSTA", "ADRES", "SEHIR"},
         [](const QString &f, const QString &d) { return data::memberListSorted(members::queries::sortBase(), f, d); }},
    };
    // In desk mode the span is empty and both lists are skipped.
    for (const List &list : deskOnly ? std::span<const List>() : std::span<const List>(lists)) {
        data::Dataset *ds = list.ds;
        double worst = 0;
        for (const QString &field : list.fields) {
            // Each field twice: the empty direction, printed as ASC, and DESC.
            for (const QString &dir : {QString(), QStringLiteral("DESC")}) {
                ds->close();
                // The statement is set once per order and only reopened in the timed runs.
                ds->setSql(list.sorted(field, dir));
                QList<double> t;
                for (int i = 0; i <= runs; ++i) {
                    ds->close();
                    QElapsedTimer e;
                    e.start();
                    ds->open();
                    if (i > 0)   // the first run warms the caches
                        t << e.nsecsElapsed() / 1e6;
                }
                ds->close();
                const double program = median(t);
                worst = std::max(worst, program);
                // The plain sort takes seconds on a large library: one run is enough to compare.
                const bool yardstick = !quick || (field == list.fields.first() && dir.isEmpty());
                // The plain base with ORDER BY, the field and for DESC the direction, as in "
                // ORDER BY YAZAR DESC".
                const double raw = yardstick ? rawFirstMs(list.plain + " ORDER BY " + field + (dir.isEmpty() ? "" : " " + dir)) : -1;
                out(QStringLiteral("%1 by %2 %3: first screen").arg(QLatin1String(list.name), field, dir.isEmpty() ? QStringLiteral("ASC") : dir),
                    program, raw, yardstick ? QStringLiteral("raw = plain ORDER BY, one run") : QString());
            }
        }
        // The worst median over all of the list's orders, with no raw figure.
        out(QStringLiteral("%1: slowest first screen of all orders").arg(QLatin1String(list.name)), worst, -1, QString());
        ds->close();
    }
    // Loan lists and desk searches run in every mode; desk mode ends after them.
    loanListsAndDeskSearches(dm, runs, out);
    if (deskOnly)
        return 0;

    data::Dataset *ds = dm.TKitap;

    // Scrolling to the end: the grid asks for a screen at a time; no step may hold the window.
    ds->close();
    // Titles ascending; the open fetches the first screen and counts in the total but in no step.
    ds->setSql(data::bookListSorted(QStringLiteral("KITAPADI"), QString()));
    QElapsedTimer all;
    all.start();
    ds->open();
    double longest = 0;
    // Fetches 100 rows at a time until the dataset reports no more, keeping the longest single
    // step.
    while (ds->canFetchMore()) {
        QElapsedTimer e;
        e.start();
        ds->fetchMore(100);
        longest = std::max(longest, e.nsecsElapsed() / 1e6);
    }
    const double total = all.nsecsElapsed() / 1e6;
    // The total is printed as whole ms, beside the number of rows fetched.
    out(QStringLiteral("book list by title: longest scroll step (100 rows)"), longest, -1,
        QStringLiteral("%1 rows, %2 ms to the end").arg(ds->rowCount()).arg(total, 0, 'f', 0));
    ds->close();
    return 0;
}
