/*
 * The data module: one attachment, one shared transaction and an event listener, with every table,
 * query and command the windows use created once in the constructor and reached through the global
 * DM. Yukle works out the database name, attaches, checks the schema, brings older databases up to
 * date, registers the change events and opens the start-up datasets. Posts commit at once. A
 * commit lost with the connection is remembered, and connectionLostSeen, offerReconnect and
 * reconnect reattach, report the unsaved input and reopen lists on their rows. Change events from
 * other workstations refresh the matching datasets.
 */
#include "TDM.h"
#include "StocktakeTables.h"
#include "BookList.h"
#include "Database.h"
#include "ListIndexes.h"
#include "LoanLists.h"
#include "ErrorText.h"
#include "common/Messages.h"
#include "common/Paths.h"
#include "common/Session.h"
#include "common/Text.h"
#include "fb/Error.h"
#include <QFile>
#include <QTextStream>
#include <QThread>
#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

// Set by the constructor and cleared by the destructor only if it still points to that instance;
// the static connection-lost handler and the queued reconnect reach the module through it.
TDM *DM = nullptr;

using data::IdMode;

namespace {
// Registered with the engine on every attach. AYARLAR, CEZA, HASARLAYAN and the two stocktaking
// names get no branch in IBEvents1EventAlert.
const QStringList kEvents = {
    QStringLiteral("AYARLAR"), QStringLiteral("CEZA"),     QStringLiteral("DOLAP"),     QStringLiteral("HASARLAYAN"),
    QStringLiteral("IZLER"),   QStringLiteral("KATEGORI"), QStringLiteral("KITAP"),     QStringLiteral("KULLANICI"),
    QStringLiteral("ODUNC"),   QStringLiteral("PARA"),     QStringLiteral("SINIF"),     QStringLiteral("UNVAN"),
    QStringLiteral("UYELER"),
    // the stocktaking window's live totals; registered here so they outlive a reconnect
    QStringLiteral("SAYIM"), QStringLiteral("SAYIM_OKUMA")};
}

// An editable dataset on the shared transaction: every post and delete is commit-retained at once.
// An empty generator leaves key generation unset.
data::Dataset *TDM::table(const QString &name, const QString &sql, const QString &tableName, const QString &key,
                          const QString &generator, IdMode mode)
{
    auto *ds = new data::Dataset(IBTransaction, name, sql, this);
    ds->setTable(tableName, key);
    if (!generator.isEmpty())
        ds->setGenerator(generator, mode);
    connect(ds, &data::Dataset::afterPost, this, &TDM::commitRetaining);
    connect(ds, &data::Dataset::afterDelete, this, &TDM::commitRetaining);
    // Only Edit and Insert are recorded, so the entry keeps the last editing state after the
    // dataset returns to browsing. commitRetaining reads it to report a lost post as an insert or
    // an edit.
    connect(ds, &data::Dataset::stateChanged, this, [this, ds](data::State st) {
        if (st == data::State::Edit || st == data::State::Insert)
            m_lastEdit[ds] = st;
    });
    // Listed for closeAll, reconnect and the change-event reactions; commands are not listed, and
    // closeAll finds them with findChildren.
    m_datasets << ds;
    return ds;
}

// Queries are listed like tables but get no commit after a post.
data::Query *TDM::query(const QString &name, const QString &sql)
{
    auto *q = new data::Query(IBTransaction, name, sql, this);
    m_datasets << q;
    return q;
}

// Parented to the module but kept out of m_datasets. With commitAfter, every execute is followed
// by a commit-retain, so a delete reaches the other workstations at once.
data::Command *TDM::command(const QString &name, const QString &sql, bool commitAfter)
{
    auto *c = new data::Command(IBTransaction, name, sql, this);
    if (commitAfter)
        c->setAfterExecute([this] { commitRetaining(); });
    return c;
}

TDM::TDM(QObject *parent) : QObject(parent)
{
    DM = this;
    // DM is set before any dataset exists.
    setObjectName(QStringLiteral("DM"));

    Tayarlar = table(QStringLiteral("Tayarlar"), QStringLiteral("select * from AYARLAR"), QStringLiteral("AYARLAR"), QStringLiteral("AYARID"));
    TCeza = table(QStringLiteral("TCeza"), QStringLiteral("select * from CEZA"), QStringLiteral("CEZA"), QStringLiteral("CEZAID"));
    THasarlayan = table(QStringLiteral("THasarlayan"), QStringLiteral("select * from HASARLAYAN"), QStringLiteral("HASARLAYAN"), QStringLiteral("HASARID"));
    TKayip = table(QStringLiteral("TKayip"), QStringLiteral("select * from KAYIP"), QStringLiteral("KAYIP"), QStringLiteral("KAYIPID"));
    TPara = table(QStringLiteral("TPara"), QStringLiteral("select * from PARA"), QStringLiteral("PARA"), QStringLiteral("PARA_ID"));
    TKitap = table(QStringLiteral("TKitap"),
                   data::bookListSelect(),
                   QStringLiteral("KITAP"), QStringLiteral("KITAP_ID"), QStringLiteral("GEN_KITAPID"), IdMode::OnAppend);
    // Its re-read joins KATEGORI and DOLAP but not PARA.
    TKitap->setRefreshSql(QStringLiteral("SELECT K.BARKODNO, K.PARAID, K.BASIMTRH, K.BASKI, K.CILT, K.DEMIRBASNO, K.DOLAPID, K.FIYAT, K.ISBN, K.KATEGORIID, K.KITAPADI, KA.KATEGORI, D.DOLAPADI, K.KITAP_ID, K.KONUSU, K.SAYFASAY, K.STOKSAY, K.YAYINEVI, K.YAZAR, K.YAZAR2, K.YAZAR3 FROM KITAP K, KATEGORI KA, DOLAP D WHERE K.KATEGORIID=KA.KATEGORIID AND D.DOLAPID=K.DOLAPID AND K.KITAP_ID=:KITAP_ID"));
    Tuyeler = table(QStringLiteral("Tuyeler"),
                    QStringLiteral("SELECT U.BARKODNO, U.AD,U.ADRES,U.CEPTEL,U.EPOSTA,U.OGRENCINO,U.SEHIR,U.SINIFID, U.SOYAD, U.TCKIMLIKNO, U.UNVAN_ID, U.UYEID,  S.SINIF, UN.UNVAN FROM UYELER U, SINIF S, UNVAN UN WHERE S.SINIFID=U.SINIFID AND UN.UNVAN_ID=U.UNVAN_ID;"),
                    QStringLiteral("UYELER"), QStringLiteral("UYEID"), QStringLiteral("GEN_UYELER_ID"), IdMode::OnAppend);
    // The list select narrowed to one member by its key, so a re-read row keeps its class and
    // title names.
    Tuyeler->setRefreshSql(QStringLiteral("SELECT U.BARKODNO, U.AD,U.ADRES,U.CEPTEL,U.EPOSTA,U.OGRENCINO,U.SEHIR,U.SINIFID, U.SOYAD, U.TCKIMLIKNO, U.UNVAN_ID, U.UYEID,  S.SINIF, UN.UNVAN FROM UYELER U, SINIF S, UNVAN UN WHERE S.SINIFID=U.SINIFID AND UN.UNVAN_ID=U.UNVAN_ID AND U.UYEID=:UYEID"));
    TOdunc = table(QStringLiteral("TOdunc"), QStringLiteral("select  * from ODUNC"), QStringLiteral("ODUNC"), QStringLiteral("ODUNCID"), QStringLiteral("GEN_ODUNC_ID"), IdMode::OnAppend);
    TSinif = table(QStringLiteral("TSinif"), QStringLiteral("select * from SINIF"), QStringLiteral("SINIF"), QStringLiteral("SINIFID"), QStringLiteral("GEN_SINIF_ID"), IdMode::OnAppend);
    TUnvan = table(QStringLiteral("TUnvan"), QStringLiteral("select * from UNVAN"), QStringLiteral("UNVAN"), QStringLiteral("UNVAN_ID"), QStringLiteral("GEN_UNVAN_ID"), IdMode::OnAppend);
    TTempB = table(QStringLiteral("TTempB"), QStringLiteral("select * from TEMPB;"), QStringLiteral("TEMPB"), QStringLiteral("TEMPB_ID"), QStringLiteral("GEN_TEMPB_ID"), IdMode::OnAppend);
    TUser = table(QStringLiteral("TUser"), QStringLiteral("select * from KULLANICI;"), QStringLiteral("KULLANICI"), QStringLiteral("KULLANICIID"), QStringLiteral("GEN_KULLANICI_ID"), IdMode::OnPost);
    Tizler = table(QStringLiteral("Tizler"), QStringLiteral("select * from IZLER"), QStringLiteral("IZLER"), QStringLiteral("IZ_ID"), QStringLiteral("GEN_IZLER_ID"), IdMode::OnPost);
    TDolap = table(QStringLiteral("TDolap"), QStringLiteral("select * from DOLAP"), QStringLiteral("DOLAP"), QStringLiteral("DOLAPID"), QStringLiteral("GEN_DOLAP_ID"), IdMode::OnPost);
    TKategori = table(QStringLiteral("TKategori"), QStringLiteral("select * from KATEGORI"), QStringLiteral("KATEGORI"), QStringLiteral("KATEGORIID"), QStringLiteral("GEN_KATEGORI_ID"), IdMode::OnPost);
    TTempM = table(QStringLiteral("TTempM"),
                   QStringLiteral("SELECT U.*,  S.SINIF, UN.UNVAN FROM TEMPM U, SINIF S, UNVAN UN WHERE S.SINIFID=U.SINIFID AND UN.UNVAN_ID=U.UNVAN_ID;"),
                   QStringLiteral("TEMPM"), QStringLiteral("MEMBERID"), QStringLiteral("GEN_TEMPM_ID"), IdMode::OnPost);
    TTempM->setRefreshSql(QStringLiteral("SELECT U.*,  S.SINIF, UN.UNVAN FROM TEMPM U, SINIF S, UNVAN UN WHERE S.SINIFID=U.SINIFID AND UN.UNVAN_ID=U.UNVAN_ID AND U.MEMBERID=:MEMBERID"));
    TArsiv = table(QStringLiteral("TArsiv"), QStringLiteral("select  * from  ARSIV;"), QStringLiteral("ARSIV"), QStringLiteral("ARSIV_ID"), QStringLiteral("GEN_ARSIV_ID"), IdMode::OnPost);
    // Unlike TKitap on the same table, it is given no generator; its key is flagged as assigned by
    // the server instead.
    QKitapp = table(QStringLiteral("QKitapp"), QStringLiteral("select * from kitap;"), QStringLiteral("KITAP"), QStringLiteral("KITAP_ID"));
    QKitapp->setServerAssignsKey(true);

    // One text for both QOVer and QOver2: the open loans with the member's title id, joined like
    // openLoans but without a plan and with a closing ';'.
    const QString overText = QStringLiteral("select K.KITAPADI, U.UNVAN_ID, U.AD, U.SOYAD, K.YAZAR, K.YAZAR2, K.YAZAR3, K.YAYINEVI, K.DEMIRBASNO, K.CILT, K.BASKI, K.ISBN, O.ODUNCID, O.KITAPID, O.UYEID, O.BARKODNO, O.GELISTAR, O.ALISTAR, O.GELDIMI, O.KULLANICIID from ODUNC O, KITAP K, UYELER U, KULLANICI KU WHERE O.UYEID=U.UYEID AND O.KITAPID=K.KITAP_ID AND KU.KULLANICIID=O.KULLANICIID AND GELDIMI=0;");
    QKitap = query(QStringLiteral("QKitap"), QStringLiteral("SELECT  K.KITAP_ID, K.BARKODNO, K.DEMIRBASNO, K.KITAPADI, K.YAZAR, K.YAZAR2, K.YAZAR3, K.YAYINEVI, D.DOLAPADI, KA.KATEGORI, K.FIYAT, P.PARA_KISA, K.SAYFASAY, K.CILT, K.BASKI, K.BASIMTRH, K.KATEGORIID, KA.KOD, K.KONUSU   FROM KITAP K, DOLAP D, PARA P, KATEGORI KA  WHERE (K.KATEGORIID=KA.KATEGORIID)  AND (K.DOLAPID=D.DOLAPID)  AND  (K.PARAID=P.PARA_ID)"));
    QUye = query(QStringLiteral("QUye"), QStringLiteral("select U.UYEID, U.BARKODNO, U.AD, U.SOYAD, U.SINIFID, U.UNVAN_ID, U.TCKIMLIKNO, U.OGRENCINO, U.EPOSTA, U.CEPTEL,U. ADRES, U.SEHIR, UN.UNVAN, UN.SURE, UN.GUNBASCEZA, UN.MAKSKITAP from UYELER U, SINIF S,  UNVAN UN WHERE U.UNVAN_ID= UN.UNVAN_ID AND U.SINIFID=S.SINIFID"));
    QMKontrol = query(QStringLiteral("QMKontrol"), QStringLiteral("SELECT COUNT(UYEID) AS ODUNCSAY FROM ODUNC WHERE GELDIMI=0 AND UYEID=:UYEID;"));
    // Built from ready() as it stands at construction; loanlists::apply replaces this and the
    // other three desk lists once Yukle has made the indexes.
    QOdunc = query(QStringLiteral("QOdunc"), data::loanlists::openLoans());
    QOVer = query(QStringLiteral("QOVer"), overText);
    QOver2 = query(QStringLiteral("QOver2"), overText);
    QCezaTop = query(QStringLiteral("QCezaTop"), QStringLiteral("SELECT UN.GUNBASCEZA FROM UYELER U, UNVAN UN WHERE U.UNVAN_ID= UN.UNVAN_ID AND U.UYEID=:UYEID"));
    QCeza = query(QStringLiteral("QCeza"), data::loanlists::fines());
    QHasar = query(QStringLiteral("QHasar"), data::loanlists::damage());
    QKayip = query(QStringLiteral("QKayip"), data::loanlists::losses());
    QFBodunc = query(QStringLiteral("QFBodunc"), QStringLiteral("select K.KITAPADI, U.AD, U.SOYAD, U.OGRENCINO, U.TCKIMLIKNO, K.YAZAR, K.YAZAR2, K.YAZAR3, K.YAYINEVI, K.DEMIRBASNO, K.CILT, K.BASKI, K.ISBN, O.KITAPID, O.UYEID, O.ODUNCID, O.BARKODNO, O.GELISTAR, O.ALISTAR, O.GELDIMI, S.SINIF, O.KULLANICIID from ODUNC O, KITAP K, UYELER U, KULLANICI KU, SINIF S  WHERE O.UYEID=U.UYEID AND U.SINIFID=S.SINIFID AND O.KITAPID=K.KITAP_ID AND KU.KULLANICIID=O.KULLANICIID  AND O.GELDIMI=0 AND O.GELISTAR=:GELISTAR;"));
    QOduncFiltre = query(QStringLiteral("QOduncFiltre"), QStringLiteral("SELECT O.UYEID, O.KITAPID, O.ALISTAR, O.GELISTAR, O.GELDIMI, K.KITAP_ID, K.KITAPADI, K.BARKODNO, K.SAYFASAY, K.CILT, K.BASKI, K.YAZAR, K.YAZAR2, K.YAZAR3, K.DEMIRBASNO, K.ISBN, K.KONUSU, K.YAYINEVI, K.KATEGORIID,  KA.KATEGORI, U.UYEID, U.AD, U.SOYAD, U.OGRENCINO, U.CEPTEL, U.TCKIMLIKNO, U.SINIFID, U.UNVAN_ID, UN.UNVAN, S.SINIF FROM UYELER U, ODUNC O, KITAP K, SINIF S, KATEGORI KA, UNVAN UN  WHERE O.KITAPID=K.KITAP_ID AND O.UYEID=U.UYEID AND U.SINIFID=S.SINIFID AND K.KATEGORIID=KA.KATEGORIID AND UN.UNVAN_ID=U.UNVAN_ID"));
    QKSor = query(QStringLiteral("QKSor"), QStringLiteral("SELECT * FROM KITAP  WHERE (KITAPADI=:KITAPADI)"));
    QKategori = query(QStringLiteral("QKategori"), QStringLiteral("SELECT * FROM KATEGORI ORDER BY KOD;"));
    QRapor = query(QStringLiteral("QRapor"), QStringLiteral("select * from kitap;"));
    qKODBUL = query(QStringLiteral("qKODBUL"), QStringLiteral("SELECT kod from KATEGORI WHERE KATEGORIID=:KATEGORIID;"));
    QKitapAra = query(QStringLiteral("QKitapAra"), QStringLiteral("select  K.KITAP_ID, O.KITAPID,  O.GELDIMI, K.BARKODNO, K.KITAPADI, K.CILT, K.DEMIRBASNO, K.YAZAR, K.YAYINEVI, KA.KOD, KA.KATEGORI, D.DOLAPADI, K.YAZAR2, K.YAZAR3, O.ALISTAR, O.GELISTAR, K.BASKI, K.ISBN, K.BASIMTRH, K.SAYFASAY, K.KONUSU  from  (( KITAP K LEFT JOIN ODUNC O ON K.KITAP_ID=O.KITAPID)  INNER JOIN KATEGORI KA ON KA.KATEGORIID=K.KATEGORIID)   INNER JOIN DOLAP D ON K.DOLAPID=D.DOLAPID"));
    QAyBarkod = query(QStringLiteral("QAyBarkod"), QStringLiteral("SELECT BARKODNO, KITAPADI, CILT, DEMIRBASNO, YAZAR, YAZAR2, YAZAR3, YAYINEVI, ISBN, SAYFASAY FROM KITAP WHERE BARKODNO IN (SELECT BARKODNO FROM KITAP GROUP BY BARKODNO HAVING COUNT(BARKODNO)>1) ORDER BY BARKODNO"));
    QKGetir = query(QStringLiteral("QKGetir"), QStringLiteral("SELECT BARKODNO, KITAPADI, YAYINEVI, YAZAR, YAZAR2, YAZAR3 FROM KITAP WHERE KITAP_ID=:KITAPID"));
    // The reading counts group the whole loan table. Grouped on a key the engine cannot
    // walk an index for (KITAPID+0, UYEID+0), it reads the table once in storage order and
    // sorts, instead of fetching every loan in index order page by page (ten times slower
    // on a large library). The counts per class and category add up the per-member and
    // per-book counts. The rows are those of the plain GROUP BY statements.
    QEKitap = query(QStringLiteral("QEKitap"), QStringLiteral("select KITAPID+0 AS KITAPID, COUNT(KITAPID) AS \"COUNT\" FROM ODUNC WHERE GELDIMI=1 GROUP BY 1 ORDER BY 2 DESC"));
    // Unlike the other counts, this one groups on the plain UYEID and has no GELDIMI filter, so
    // open loans count as well.
    QCOkuyan = query(QStringLiteral("QCOkuyan"), QStringLiteral("SELECT O.UYEID, u.ogrencino, s.sinif,  un.unvan, u.ad,u.soyad, COUNT(O.KITAPID)  AS KITAPSAY FROM ODUNC O, uyeler u, sinif s, unvan un where u.uyeid=o.uyeid and s.sinifid=u.sinifid and u.unvan_id=un.unvan_id GROUP BY O.UYEID, u.ad, u.soyad, s.sinif, un.unvan, u.ogrencino ORDER BY COUNT(O.KITAPID) desc;"));
    // The inner select counts returned loans per member; the outer select sums those counts by the
    // member's class. Example: two members of one class with 3 and 5 returns give that class 8.
    QSinif = query(QStringLiteral("QSinif"), QStringLiteral("SELECT U.SINIFID, S.SINIF, SUM(X.KITAPSAY) AS KITAPSAY FROM (SELECT O.UYEID+0 AS UYEID, COUNT(O.KITAPID) AS KITAPSAY FROM ODUNC O WHERE O.GELDIMI=1 GROUP BY 1) X JOIN UYELER U ON U.UYEID=X.UYEID JOIN SINIF S ON S.SINIFID=U.SINIFID GROUP BY U.SINIFID, S.SINIF ORDER BY 3 DESC"));
    QSinifBul = query(QStringLiteral("QSinifBul"), QStringLiteral("SELECT SINIF FROM SINIF WHERE SINIFID=:SINIFID;"));
    // The same two steps per book, then summed by the book's category.
    Qkate = query(QStringLiteral("Qkate"), QStringLiteral("SELECT KA.KOD, KA.KATEGORI, SUM(X.KITAPSAY) AS KITAPSAY FROM (SELECT O.KITAPID+0 AS KITAPID, COUNT(O.KITAPID) AS KITAPSAY FROM ODUNC O WHERE O.GELDIMI=1 GROUP BY 1) X JOIN KITAP K ON K.KITAP_ID=X.KITAPID JOIN KATEGORI KA ON KA.KATEGORIID=K.KATEGORIID GROUP BY KA.KOD, KA.KATEGORI ORDER BY 3 DESC"));
    Quyee = query(QStringLiteral("Quyee"), QStringLiteral("SELECT U.*,  S.SINIF, UN.UNVAN FROM UYELER U, SINIF S, UNVAN UN WHERE S.SINIFID=U.SINIFID AND UN.UNVAN_ID=U.UNVAN_ID;"));
    // LookupValue replaces this text on every call.
    QSQL = query(QStringLiteral("QSQL"), QStringLiteral("SELECT U.AD, U.SOYAD, U.OGRENCINO, U.TCKIMLIKNO, U.SEHIR, U.EPOSTA,  U.ADRES, S.SINIF, UN.UNVAN FROM UYELER U, UNVAN UN, SINIF S WHERE U.UNVAN_ID=UN.UNVAN_ID AND S.SINIFID=U.SINIFID"));
    QSQLUYE = query(QStringLiteral("QSQLUYE"), QStringLiteral("SELECT U.AD, U.SOYAD, U.OGRENCINO, U.CEPTEL, U.TCKIMLIKNO, U.SEHIR, U.EPOSTA,  U.ADRES, S.SINIF, UN.UNVAN FROM UYELER U, UNVAN UN, SINIF S WHERE U.UNVAN_ID=UN.UNVAN_ID AND S.SINIFID=U.SINIFID"));
    // CountRows gives it a text before each run.
    QKontrol = query(QStringLiteral("QKontrol"), QString());
    QDene = query(QStringLiteral("QDene"), QString());

    qkkontrol = command(QStringLiteral("qkkontrol"), QStringLiteral("select KITAPID from ODUNC where GELDIMI=0 AND KITAPID=:KITAP_ID "));
    OduncSil = command(QStringLiteral("OduncSil"), QStringLiteral("DELETE FROM ODUNC WHERE ODUNCID=:ODUNCID"), true);
    // The list pages' "İptal Et" removes the one row chosen, by its own key.
    QCezaSil = command(QStringLiteral("QCezaSil"), QStringLiteral("DELETE FROM CEZA WHERE CEZAID=:CEZAID;"), true);
    QKayipSil = command(QStringLiteral("QKayipSil"), QStringLiteral("DELETE FROM KAYIP WHERE KAYIPID=:KAYIPID;"), true);
    QHasarSil = command(QStringLiteral("QHasarSil"), QStringLiteral("DELETE FROM HASARLAYAN WHERE HASARID=:HASARID;"), true);
    QBarkod = command(QStringLiteral("QBarkod"), QStringLiteral("select BARKODNO from KITAP where BARKODNO=:BARKODNO"));
    QDemirbasno = command(QStringLiteral("QDemirbasno"), QStringLiteral("select DEMIRBASNO from KITAP where DEMIRBASNO=:DEMIRBASNO"));
    // The reference windows give these their text (catalogue/ReferenceQueries) before each run.
    QKATBUL = command(QStringLiteral("QKATBUL"), QString());
    QKatSil = command(QStringLiteral("QKatSil"), QString(), true);
    QKKategori = command(QStringLiteral("QKKategori"), QString());
    QKDolap = command(QStringLiteral("QKDolap"), QString());
    QKPara = command(QStringLiteral("QKPara"), QString());
    QKSinif = command(QStringLiteral("QKSinif"), QString());
    QKUnvan = command(QStringLiteral("QKUnvan"), QString());
    QKKOduncmu = command(QStringLiteral("QKKOduncmu"), QStringLiteral("SELECT KITAPID FROM ODUNC WHERE KITAPID=:KITAPID"));
    // Empties the whole TEMPB table, committed at once.
    DELTempB = command(QStringLiteral("DELTempB"), QStringLiteral("DELETE FROM TempB;"), true);
    QKUOdunc = command(QStringLiteral("QKUOdunc"), QStringLiteral("SELECT UYEID FROM ODUNC WHERE UYEID=:UYEID AND GELDIMI=0"));
    QKUser = command(QStringLiteral("QKUser"), QStringLiteral("select KULLANICIAD FROM KULLANICI WHERE KULLANICIAD=:USERNAME"));
    QKUsermi = command(QStringLiteral("QKUsermi"), QStringLiteral("SELECT KULLANICIID FROM ODUNC WHERE KULLANICIID=:KULLANICIID"));
    // Empties the whole IZLER table, committed at once.
    QizlerDel = command(QStringLiteral("QizlerDel"), QStringLiteral("DELETE FROM IZLER;"), true);
    // sorgula gives it each statement it runs.
    QSil = command(QStringLiteral("QSil"), QString());
    SP_SAY = command(QStringLiteral("SP_SAY"), QStringLiteral("EXECUTE PROCEDURE SP_SAY"));


    // The lost-connection handler is static and reaches this instance through DM; the destructor
    // removes it.
    connect(&IBEvents1, &fb::EventListener::eventAlert, this, &TDM::IBEvents1EventAlert);
    fb::Error::setConnectionLostHandler(&TDM::connectionLostSeen);
}

// The statistics thread is joined first because destroying a std::thread that is still joinable
// terminates the program.
TDM::~TDM()
{
    if (m_statistics.joinable())
        m_statistics.join();
    closeAll();
    // Errors on the way out are swallowed so that the file lock is still released and DM cleared.
    try {
        IBEvents1.unregister();
        IBTransaction.commit();   // pending work is committed when the connection closes
        IBDB.detach();
    } catch (const fb::Error &) {
    }
    releaseFile();
    if (DM == this) {
        DM = nullptr;
        fb::Error::setConnectionLostHandler(nullptr);
    }
}

// The same settings serve the first attach and every reconnect.
fb::ConnectParams TDM::params()
{
    fb::ConnectParams p;
    p.user = QStringLiteral("SYSDBA");
    p.password = QStringLiteral("quietbank");
    p.charset = QStringLiteral("WIN1254");
    return p;
}

QString TDM::connectionFailedText()
{
    QString path = Paths::databaseFile();
#ifndef Q_OS_WIN
    path = QStringLiteral("%1").arg(path);
#endif
    return QStringLiteral("Veritbanına bağlanamadı, yerel makina ise veritabanını (%1) , uzak makinaya bağlanmak istiyorsanız ağ bağlantısını kontrol ediniz.").arg(path);
}

QString TDM::databaseInUseText()
{
    return QStringLiteral("Veritabanı (%1) bu bilgisayarda açık olan başka bir DAVRIK tarafından kullanılıyor.\n"
                          "Sunucusuz kurulumda aynı anda yalnızca bir DAVRIK çalışabilir; açık olan programı kullanınız.")
        .arg(Paths::databaseFile());
}

QString TDM::incompleteDatabaseText(const QString &name)
{
    return QStringLiteral("Veritabanı dosyası (%1) DAVRIK'in tablolarını içermiyor: kurulumu yarım kalmış ya da başka "
                          "bir programa ait bir dosya.\nDosyayı başka bir yere taşıyıp programı yeniden başlatınız "
                          "(sunucusuz kurulumda program boş bir veritabanı kurar) ya da bir yedekten geri yükleyiniz.")
        .arg(name);
}

QString TDM::connectionLostText()
{
    return QStringLiteral("Veritabanı sunucusu ile bağlantı koptu. Ağ bağlantısını ve sunucuyu kontrol ediniz.\n"
                          "Yeniden bağlanmak ister misiniz?");
}

// The nouns are joined with commas, e.g. kitap kaydı, üye kaydı.
QString TDM::notSavedText(const QStringList &what)
{
    return QStringLiteral("Bağlantı koptuğu için girilmekte olan bilgiler kaydedilmedi: %1.\n"
                          "Bu bilgileri yeniden giriniz.")
        .arg(what.join(QStringLiteral(", ")));
}

QString TDM::buildDatabaseName(const QString &serverFile, const QString &dataDir, QString *serverName, bool *exists)
{
    QFile f(serverFile);
    *exists = f.exists();
    serverName->clear();
    QString path = dataDir;
    if (*exists) {
        if (!f.open(QIODevice::ReadOnly))
            throw fb::Error(QStringLiteral("Sunucu dosyası okunamadı: %1").arg(serverFile), -902);
        // First line unchanged (no trimming): the host. An optional second line names the
        // database folder on the server, for servers whose folders differ from ours.
        const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
        // Only the carriage return of a Windows line end is dropped from the host.
        QString host = lines.value(0);
        if (host.endsWith(u'\r'))
            host.chop(1);
        *serverName = host;
        QString folder = lines.value(1).trimmed();
        if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\'))
            folder += folder.contains(u'\\') ? u'\\' : u'/';
        if (!folder.isEmpty())
            path = folder;
        path = (host.isEmpty() ? QStringLiteral("127.0.0.1") : host) + u':' + path;
    }
    return path + QStringLiteral("DAVRIKDB.FDB");
}

// Unprepares every listed dataset and every child command; a dataset that fails does not stop the
// others.
void TDM::closeAll()
{
    for (data::Dataset *ds : m_datasets) {
        try {
            ds->unprepare();
        } catch (...) {
        }
    }
    for (data::Command *c : findChildren<data::Command *>())
        c->unprepare();
}

// Can run again on a live module, since it closes and detaches first. Every path except an
// unreadable server file and an incomplete database ends by opening the start-up datasets.
void TDM::Yukle()
{
    // Only without a server file may the program build the database itself.
    bool serverFile = false;
    try {
        DatabaseFullName = buildDatabaseName(Paths::serverFile(), Paths::dataDir(), &ServerName, &serverFile);
    } catch (const fb::Error &) {
        return;
    }
    // m_wasConnected and m_reconnectWanted stay false until the end of a successful attach, so
    // connectionLostSeen ignores errors met during this attempt; they land in the catch below
    // instead.
    m_inUse = false;
    m_incomplete = false;
    m_wasConnected = false;
    m_reconnectWanted = false;
    try {
        closeAll();
        IBEvents1.unregister();
        // A second load commits and detaches the previous connection first.
        if (IBDB.isAttached()) {
            try {
                IBTransaction.commit();
                IBDB.detach();
            } catch (const fb::Error &e) {
                if (!e.isConnectionLost())
                    throw;
                IBTransaction.abandon();   // nothing left to commit on a lost connection
                IBDB.abandon();
            }
        }
        // The first run on a workstation without a server builds its own database.
        if (!serverFile && !QFile::exists(DatabaseFullName))
            database::create(DatabaseFullName);
        // A remote name takes no local lock file. A local file must be held exclusively; holdFile
        // fails only when another process holds it.
        if (fb::isRemoteName(DatabaseFullName)) {
            releaseFile();
        } else if (!holdFile(DatabaseFullName)) {
            m_inUse = true;
            msg::showMessage(databaseInUseText());
            openStartupDatasets();   // they stay closed, as after any failed connection
            return;
        }
        IBDB.attach(DatabaseFullName, params());
        IBTransaction.start();
        m_lostOffered = false;
        m_unsaved.clear();
        // A file without the program's tables (a creation killed half-way, another
        // program's database) would only offer a login nobody can pass.
        m_incomplete = !database::missingTables(IBTransaction).isEmpty();
        if (m_incomplete) {
            IBTransaction.commit();
            IBDB.detach();
            msg::showMessage(incompleteDatabaseText(DatabaseFullName));
            return;
        }
        // A database of an earlier version gets the list-order indexes once.
        listindex::setReady(listindex::ensure(IBDB).isEmpty());
        // … and the stocktaking tables.
        stocktables::ensure(IBDB);
        // Must follow setReady, since the list texts are rebuilt from ready() now.
        data::loanlists::apply(*this);
        IBEvents1.registerEvents(IBDB, kEvents);
        m_wasConnected = true;
        programVersionText() = IBDB.serverVersion();
        // Fresh index statistics for the optimizer, without holding up the start.
        if (!m_statistics.joinable())
            m_statistics = std::thread([name = DatabaseFullName] {
                try {
                    database::refreshIndexStatistics(name);
                } catch (const std::exception &) {
                    // another attachment may hold a lock; the next start tries again
                }
            });
    } catch (const fb::Error &e) {
        qWarning("DAVRIK: connection to %s failed: %s", qPrintable(DatabaseFullName), qPrintable(e.message()));
        // The database counts as in use on the engine's InUse kind or a lock time-out message;
        // anything else gets the general text followed by the cause.
        m_inUse = e.kind() == fb::Error::Kind::InUse || e.message().contains(QLatin1String("lock time-out"));
        if (m_inUse)
            msg::showMessage(databaseInUseText());
        else   // the fixed text, then the real cause (refused, no permission on the lock files, …)
            msg::showMessage(connectionFailedText() + QStringLiteral("\n\n") + dberr::describe(e));
        // If the attach succeeded but a later step failed with no transaction running, one is
        // started so the datasets below have a transaction to open on.
        if (IBDB.isAttached() && !IBTransaction.isActive()) {
            try {
                IBTransaction.start();
            } catch (const fb::Error &) {
            }
        }
    }
    openStartupDatasets();
}

QList<data::Dataset *> TDM::startupDatasets() const
{
    // Not opened here, though shared: QSinif and Qkate count every loan ever made and
    // QCeza sorts every fine (seconds each on a large library). Their windows open
    // them when shown (the desk's fines page re-queries QCeza every time anyway).
    return {TKitap, Tayarlar, TKategori, Tizler, Tuyeler, TSinif, TOdunc, TUser, TCeza, THasarlayan,
            TDolap, TUnvan, TPara, TArsiv, TKayip, TTempB, TTempM, QRapor, QKategori, Quyee};
}

void TDM::openStartupDatasets()
{
    try {
        for (data::Dataset *ds : startupDatasets())
            ds->open();
        // These shared lists are closed whatever state a previous load left them in.
        const QList<data::Dataset *> closed = {QKSor, QOver2, QOVer, QUye, QKitap, QHasar, QKayip, QCeza};
        for (data::Dataset *ds : closed)
            ds->close();
    } catch (const std::exception &) {
        // the datasets not yet opened stay closed
    }
}

// Static, so fb::Error can call it wherever a lost connection is raised; m_lostOffered keeps a
// pending question from being asked twice.
void TDM::connectionLostSeen(const fb::Error &e)
{
    // Only the GUI thread's own connection; the statistics thread has one of its own.
    if (!DM || QThread::currentThread() != DM->thread() || DM->m_lostOffered)
        return;
    // A line that went away (the library then calls the handle invalid), or none left
    // after a reconnect that failed; never before a first connection.
    Q_UNUSED(e);
    if (!DM->m_wasConnected && !DM->m_reconnectWanted)
        return;
    // The loss of another connection (a backup, the SQL tool's) leaves ours as it is.
    if (DM->IBDB.ping())
        return;
    // Set before the queued call, so further errors from the same failing action do not queue a
    // second question.
    DM->m_lostOffered = true;
    fb::Error::setReconnectOffered(true);
    // Asked after the action that met it has finished (and shown its own message).
    QMetaObject::invokeMethod(DM, [detail = e.message()] {
        if (DM)
            DM->offerReconnect(detail);
    }, Qt::QueuedConnection);
}

// Asks again after each failed reconnect, showing that failure as the new detail. Both a success
// and a no clear the flags, so a later loss is offered afresh.
void TDM::offerReconnect(QString detail)
{
    m_lostOffered = true;
    fb::Error::setReconnectOffered(true);
    while (msg::warningQuestion(connectionLostText() + QStringLiteral("\n\nAyrıntı: ") + detail,
                                QStringLiteral("Bağlantı Koptu"))) {
        QString failure;
        if (reconnect(&failure))
            break;
        detail = failure;
    }
    // Declined: the next action that meets the dead connection asks again.
    m_lostOffered = false;
    fb::Error::setReconnectOffered(false);
}

namespace {
// Gives the noun for a table in the not-saved message: KITAP gives kitap kaydı, and an unknown or
// empty name gives the generic son işlem.
QString tableNoun(const QString &table)
{
    static const QHash<QString, QString> nouns = {
        {QStringLiteral("KITAP"), QStringLiteral("kitap")},        {QStringLiteral("UYELER"), QStringLiteral("üye")},
        {QStringLiteral("ODUNC"), QStringLiteral("ödünç")},        {QStringLiteral("CEZA"), QStringLiteral("ceza")},
        {QStringLiteral("HASARLAYAN"), QStringLiteral("hasar")},   {QStringLiteral("KAYIP"), QStringLiteral("kayıp")},
        {QStringLiteral("KATEGORI"), QStringLiteral("kategori")},  {QStringLiteral("DOLAP"), QStringLiteral("dolap")},
        {QStringLiteral("PARA"), QStringLiteral("para birimi")},   {QStringLiteral("SINIF"), QStringLiteral("sınıf")},
        {QStringLiteral("UNVAN"), QStringLiteral("ünvan")},        {QStringLiteral("KULLANICI"), QStringLiteral("kullanıcı")},
        {QStringLiteral("IZLER"), QStringLiteral("giriş")},        {QStringLiteral("AYARLAR"), QStringLiteral("kütüphane bilgileri")},
        {QStringLiteral("TEMPB"), QStringLiteral("etiket")},       {QStringLiteral("TEMPM"), QStringLiteral("kimlik kartı")},
        {QStringLiteral("ARSIV"), QStringLiteral("arşiv")}};
    const QString noun = nouns.value(table.toUpper());
    return noun.isEmpty() ? QStringLiteral("son işlem") : noun + QStringLiteral(" kaydı");
}
}

// Tries a fresh attach after a lost connection. Returns false, with the engine's message in
// failure, when it fails; returns true after reopening the lists and reporting what was not saved.
bool TDM::reconnect(QString *failure)
{
    QStringList notSaved;
    // Input still being entered: its statements belong to the lost connection.
    for (data::Dataset *ds : m_datasets)
        if (ds->isEditing()) {
            notSaved << tableNoun(ds->table());
            try {
                // cancel may fail on the dead connection; the table is reported either way.
                ds->cancel();
            } catch (const std::exception &) {
            }
        }
    // The datasets to open again, each on its current row.
    struct Reopen { data::Dataset *ds; QVariant key; };
    QList<Reopen> reopen;
    const QList<data::Dataset *> startup = startupDatasets();
    // Start-up datasets are reopened even if closed; other closed datasets stay closed.
    for (data::Dataset *ds : m_datasets) {
        if (!ds->isActive() && !startup.contains(ds))
            continue;
        QVariant key;
        // The key is read only from an open dataset on a real row with a key field; without one,
        // the dataset reopens without a locate.
        if (ds->isActive() && !ds->keyField().isEmpty() && ds->recNo() >= 0) {
            try {
                key = ds->field(ds->keyField());
            } catch (const std::exception &) {
            }
        }
        reopen.append({ds, key});
    }
    closeAll();
    try {
        IBEvents1.unregister();
    } catch (const std::exception &) {
    }
    // The old handles are abandoned, not committed or detached, since their line is gone.
    IBTransaction.abandon();
    IBDB.abandon();
    // Cleared so that connectionLostSeen ignores errors of the attempt below.
    m_wasConnected = false;
    try {
        IBDB.attach(DatabaseFullName, params());
        IBTransaction.start();
        IBEvents1.registerEvents(IBDB, kEvents);
    } catch (const fb::Error &e) {
        if (failure)
            *failure = e.message();
        IBTransaction.abandon();
        IBDB.abandon();
        // With no connection left, this flag lets later errors reach connectionLostSeen, so the
        // operator is asked again.
        m_reconnectWanted = true;
        return false;
    }
    m_wasConnected = true;
    m_reconnectWanted = false;
    // Posts whose commit the connection took: a new row that is there after all was
    // committed before the line went; anything else was not saved.
    for (const Unsaved &u : std::as_const(m_unsaved)) {
        bool ok = false;
        const qlonglong key = u.key.toLongLong(&ok);
        // Only inserts with a numeric key can be checked. Example: a new member with UYEID 42 is
        // looked up by SELECT 1 FROM UYELER WHERE UYEID = 42, and a row found means the commit
        // reached the database. Edits, deletes and failed checks are always reported.
        if (u.ds && u.state == data::State::Insert && ok) {
            try {
                data::Query check(IBTransaction, QStringLiteral("check"),
                                  QStringLiteral("SELECT 1 FROM %1 WHERE %2 = %3").arg(u.ds->table(), u.ds->keyField()).arg(key));
                check.open();
                if (check.rowCount() > 0)
                    continue;
            } catch (const std::exception &) {
            }
        }
        notSaved << tableNoun(u.ds ? u.ds->table() : QString());
    }
    m_unsaved.clear();
    // Reopened only after the check, and each is put back on its old row with locate.
    for (const Reopen &r : std::as_const(reopen)) {
        try {
            r.ds->open();
            if (!r.key.isNull())
                r.ds->locate(r.ds->keyField(), r.key);
        } catch (const std::exception &) {
            // a window's text that no longer runs stays closed, as at start-up
        }
    }
    // Several losses from one table give one noun.
    notSaved.removeDuplicates();
    if (!notSaved.isEmpty())
        msg::warning(notSavedText(notSaved), QStringLiteral("Kaydedilmedi"));
    return true;
}

// Unlike the destructor, a failure here abandons the handles. m_wasConnected is cleared first so
// errors during the shutdown offer no reconnect.
void TDM::shutdown()
{
    m_wasConnected = false;
    try {
        closeAll();
        IBEvents1.unregister();
        if (IBTransaction.isActive())
            IBTransaction.commit();   // as at every end: pending work is committed
        IBDB.detach();
    } catch (const std::exception &) {
        IBTransaction.abandon();
        IBDB.abandon();
    }
}

// Takes an exclusive, non-blocking flock on a side file next to the database, so a second instance
// on this machine sees the database in use. Returns false only when another process holds that
// lock; a file that cannot be opened, or any other flock error, lets the attach go on. The same
// path held again changes nothing; a new path releases the old lock first.
bool TDM::holdFile(const QString &path)
{
#ifdef Q_OS_UNIX
    if (m_holdFd >= 0 && m_heldPath == path)
        return true;
    releaseFile();
    const QByteArray name = QFile::encodeName(path + QStringLiteral(".kilit"));
    // Mode 0666 lets other users open the file; O_CLOEXEC keeps the descriptor out of child
    // processes.
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);   // another user's lock file
    if (fd < 0)
        return true;   // a folder we cannot write: the engine's own lock is all there is
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is read before close, which may change it.
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return !held;
    }
    // The descriptor stays open until releaseFile; the lock lasts as long as it does.
    m_holdFd = fd;
    m_heldPath = path;
#else
    Q_UNUSED(path);
#endif
    return true;
}

void TDM::releaseFile()
{
#ifdef Q_OS_UNIX
    if (m_holdFd >= 0)
        ::close(m_holdFd);   // the lock goes with it
#endif
    m_holdFd = -1;
    m_heldPath.clear();
}

// Commit-retains the shared transaction. On a lost connection, the change is queued in m_unsaved
// with its dataset, its last edit state (Edit when unknown) and its key. The error is then
// rethrown, so the action that posted still fails.
void TDM::commitRetaining()
{
    try {
        IBTransaction.commitRetaining();
    } catch (const fb::Error &e) {
        if (e.isConnectionLost()) {
            // Remembered for the reconnect, which tells whether it reached the database.
            auto *ds = qobject_cast<data::Dataset *>(sender());
            Unsaved u{ds, ds ? m_lastEdit.value(ds, data::State::Edit) : data::State::Edit, {}};
            if (ds && !ds->keyField().isEmpty()) {
                try {
                    u.key = ds->field(ds->keyField());
                } catch (const std::exception &) {
                }
            }
            m_unsaved.append(u);
        }
        throw;
    }
}

// Runs one statement on QSil and commits it. Returns false on any error; only text the character
// set cannot hold gets a warning here.
bool TDM::sorgula(const QString &sql)
{
    try {
        QSil->setSql(sql);
        QSil->execute();
        // Committed at once: a return or cancellation must survive a crash and reach
        // the other workstations now, not at the next post.
        commitRetaining();
        return true;
    } catch (const fb::UnstorableText &e) {
        // text the database cannot hold is refused aloud, never stored as '?'
        msg::warning(e.message(), QStringLiteral("Uyarı"));
        return false;
    } catch (const std::exception &) {
        return false;
    }
}

// Counts by fetching every row, so the cost grows with the result. It returns 0 both for no rows
// and for a failure, which also shows the statement with the cause.
int TDM::CountRows(const QString &sql)
{
    try {
        QKontrol->setSql(sql);
        QKontrol->open();
        QKontrol->fetchAll();
        return QKontrol->rowCount();
    } catch (const fb::UnstorableText &e) {
        msg::warning(e.message(), QStringLiteral("Uyarı"));
        return 0;
    } catch (const std::exception &e) {
        msg::showMessage(sql + QStringLiteral(" sorgusu çalıştırılamadı...\n\n") + dberr::describe(e));
        return 0;
    }
}

// Reads the first column of the first row as an int; no row, a null or a non-numeric value gives
// 0. The key value is quoted through SqlEscape, while the column and table names go in as given.
// Errors from open reach the caller.
int TDM::LookupValue(const QString &keyColumn, const QString &keyValue, const QString &resultColumn, const QString &tableName)
{
    QSQL->setSql(QStringLiteral("SELECT ") + resultColumn + QStringLiteral(" FROM ") + tableName + QStringLiteral(" WHERE ")
                 + keyColumn + QStringLiteral("='") + SqlEscape(keyValue) + QStringLiteral("'"));
    QSQL->open();
    if (QSQL->rowCount() == 0)
        return 0;
    const QVariant v = QSQL->value(0, 0);
    return v.isNull() ? 0 : v.toInt();
}

// Skipped while closed or editing, so input being entered is never thrown away.
void TDM::requeryKeepingRow(data::Dataset *ds, const QString &key)
{
    if (!ds->isActive() || ds->isEditing())
        return;
    const int row = ds->recNo();
    // The key is read only on a real row that has the field; otherwise only the position is
    // restored.
    const QVariant id = row >= 0 && ds->hasField(key) ? ds->field(key) : QVariant();
    ds->requery();
    // The operator stays on his row; when it has gone, on the row that took its place.
    // locate fetches only as far as the row: a long due list is not read to its end on
    // every loan any desk makes.
    if (id.isNull() || !ds->locate(key, id))
        ds->setRecNo(qMin(row, ds->rowCount() - 1));
}

// Reacts to a change event from any workstation by re-reading the datasets that show that table;
// names without a branch do nothing.
void TDM::IBEvents1EventAlert(const QString &eventName)
{
    using P = data::Dataset::Pending;
    // Event names are trimmed before they are compared.
    const QString name = eventName.trimmed();
    // A reaction that fails (a window left an invalid text) leaves that dataset as it was.
    // Each step on its own: one that fails leaves the others to run.
    auto quietly = [](auto &&step) {
        try {
            step();
        } catch (const std::exception &) {
        }
    };
    auto run = [&](data::Dataset *ds, P what) { quietly([&] { ds->deferOrRun(what); }); };
    if (name == QLatin1String("KITAP")) {
        run(QKitapp, P::Requery);
        // QKitap is only closed; it is read again when a window opens it.
        quietly([&] { QKitap->close(); });
        run(TKitap, P::RefreshRow);
    } else if (name == QLatin1String("KATEGORI")) {
        run(QKategori, P::Requery);
    } else if (name == QLatin1String("DOLAP")) {
        run(TDolap, P::RefreshRow);
    } else if (name == QLatin1String("UNVAN")) {
        run(TUnvan, P::RefreshRow);
    } else if (name == QLatin1String("PARA")) {
        // While editing, the requery is only passed to deferOrRun. Otherwise the row's PARA_ID is
        // read first and located after deferOrRun returns.
        if (TPara->isEditing()) {
            run(TPara, P::Requery);
        } else {
            quietly([&] {
                const QVariant id = TPara->isActive() && TPara->recNo() >= 0 ? TPara->field(QStringLiteral("PARA_ID")) : QVariant();
                TPara->deferOrRun(P::Requery);
                if (!id.isNull())
                    TPara->locate(QStringLiteral("PARA_ID"), id);
            });
        }
    } else if (name == QLatin1String("SINIF")) {
        // A class change also refreshes the member row, whose select carries the class name.
        run(TSinif, P::RefreshRow);
        run(Tuyeler, P::RefreshRow);
    } else if (name == QLatin1String("IZLER")) {
        run(Tizler, P::RefreshRow);
    } else if (name == QLatin1String("KULLANICI")) {
        run(TUser, P::RefreshRow);
    } else if (name == QLatin1String("ODUNC")) {
        run(TOdunc, P::RefreshRow);
        run(QOdunc, P::Requery);
        // The open-loan lists follow too, so a loan returned on another desk leaves them
        // without a new search. Closed lists stay closed until their window searches.
        for (data::Dataset *list : {QOVer, QOver2, QFBodunc})
            quietly([&] { requeryKeepingRow(list, QStringLiteral("ODUNCID")); });
    } else if (name == QLatin1String("UYELER")) {
        // A member change refreshes the member table's row and requeries QUye.
        run(Tuyeler, P::RefreshRow);
        run(QUye, P::Requery);
    }
}
