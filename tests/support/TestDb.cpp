#include "TestDb.h"
#include "app/Areas.h"
#include "common/Text.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include <QDir>
#include <QFileInfo>
#include <QtTest>

void ensureLockFolder()
{
    // Each test binary gets a lock folder of its own (see tests/CMakeLists.txt), so a
    // stopped test elsewhere on the machine cannot hold up its database.
    const QString lock = qEnvironmentVariable("FIREBIRD_LOCK");
    if (!lock.isEmpty())
        QDir().mkpath(QFileInfo(lock).absolutePath());
}

static QVariant runOnceElsewhere(const QString &database, const QString &sql)
{
    fb::Attachment att;
    att.attach(database, TDM::params());
    QVariant first;
    {
        fb::Transaction tr(att);
        tr.start();
        {
            fb::Statement s(tr);
            s.prepare(sql);
            s.execute();
            first = s.outputs().value(0);
        }
        tr.commit();
    }
    att.detach();
    return first;
}

// The server of the test runs now and then answers an attachment of its own with
// "Invalid clumplet buffer structure" (seen under the full parallel run only); the same
// statement a moment later goes through. What the tests check is never this other
// workstation's own attachment, so it tries again, and says so.
static QVariant runElsewhere(const QString &database, const QString &sql)
{
    for (int attempt = 1;; ++attempt) {
        try {
            return runOnceElsewhere(database, sql);
        } catch (const fb::Error &e) {
            if (attempt == 3 || !e.message().contains(QLatin1String("clumplet")))
                throw;
            qWarning("another workstation's statement tried again after: %s (%s)", qPrintable(e.message()), qPrintable(sql));
        }
    }
}

QVariant scalarElsewhere(const QString &database, const QString &sql) { return runElsewhere(database, sql); }
void execElsewhere(const QString &database, const QString &sql) { runElsewhere(database, sql); }

TestDb::TestDb()
{
    qputenv("DAVRIK_ROOT", m_dir.path().toLocal8Bit());
    ensureLockFolder();
    QDir().mkpath(QStringLiteral("/tmp/davrik-xdg"));
    installAreas();
    m_dm = std::make_unique<TDM>();
    msg::Script silent;
    m_dm->Yukle();
    if (!m_dm->isConnected())
        qFatal("test database could not be opened: %s", qPrintable(silent.lastText()));
}

TestDb::~TestDb() { m_dm.reset(); }

void TestDb::exec(const QString &sql)
{
    data::Command c(m_dm->IBTransaction, QStringLiteral("test"), sql);
    c.execute();
    m_dm->commitRetaining();
}

void TestDb::exec(const QStringList &sql)
{
    for (const QString &s : sql)
        exec(s);
}

QVariant TestDb::scalar(const QString &sql)
{
    data::Query q(m_dm->IBTransaction, QStringLiteral("scalar"), sql);
    q.open();
    return q.rowCount() ? q.value(0, 0) : QVariant();
}

static QString sqlValue(const QString &v) { return v.isNull() ? QStringLiteral("NULL") : SqlQuoted(v); }

void TestDb::addBook(int id, const QString &title, const QString &barcode, const QString &demirbas, int category,
                     int shelf, int currency, const QString &author)
{
    exec(QStringLiteral("INSERT INTO KITAP (KITAP_ID, KITAPADI, BARKODNO, DEMIRBASNO, KATEGORIID, DOLAPID, PARAID, YAZAR) "
                        "VALUES (%1, %2, %3, %4, %5, %6, %7, %8)")
             .arg(id)
             .arg(sqlValue(title), sqlValue(barcode), sqlValue(demirbas))
             .arg(category)
             .arg(shelf)
             .arg(currency)
             .arg(sqlValue(author)));
}

void TestDb::addMember(int id, const QString &ad, const QString &soyad, const QString &no, int title)
{
    exec(QStringLiteral("INSERT INTO UYELER (UYEID, AD, SOYAD, OGRENCINO, BARKODNO, SINIFID, UNVAN_ID) "
                        "VALUES (%1, %2, %3, %4, '%5', 1, %6)")
             .arg(id)
             .arg(SqlQuoted(ad), SqlQuoted(soyad), SqlQuoted(no), QStringLiteral("869000100%1").arg(id, 4, 10, QChar('0')))
             .arg(title));
}

void TestDb::reset()
{
    for (data::Dataset *ds : m_dm->findChildren<data::Dataset *>())
        if (ds->isEditing())
            ds->cancel();
    // One transaction, one commit: the clean-up runs before every case.
    const QStringList cleanUp{
        QStringLiteral("DELETE FROM ODUNC"), QStringLiteral("DELETE FROM CEZA"), QStringLiteral("DELETE FROM HASARLAYAN"),
        QStringLiteral("DELETE FROM KAYIP"), QStringLiteral("DELETE FROM KITAP"), QStringLiteral("DELETE FROM UYELER"),
        QStringLiteral("DELETE FROM TEMPB"), QStringLiteral("DELETE FROM TEMPM"), QStringLiteral("DELETE FROM ARSIV"),
        QStringLiteral("DELETE FROM IZLER"), QStringLiteral("DELETE FROM KATEGORI WHERE KATEGORIID > 1"),
        QStringLiteral("DELETE FROM DOLAP WHERE DOLAPID > 1"), QStringLiteral("DELETE FROM SINIF WHERE SINIFID > 1"),
        QStringLiteral("DELETE FROM UNVAN WHERE UNVAN_ID > 1"), QStringLiteral("DELETE FROM PARA WHERE PARA_ID > 1"),
        QStringLiteral("DELETE FROM KULLANICI WHERE KULLANICIID > 3"),
        QStringLiteral("UPDATE UNVAN SET UNVAN='GENEL', SURE=15, GUNBASCEZA=1, MAKSKITAP=3 WHERE UNVAN_ID=1"),
        // seed rows a case renamed or deleted come back as delivered
        QStringLiteral("UPDATE OR INSERT INTO UNVAN (UNVAN_ID, UNVAN, SURE, GUNBASCEZA, MAKSKITAP) VALUES (1, 'GENEL', 15, 1, 3) MATCHING (UNVAN_ID)"),
        QStringLiteral("UPDATE OR INSERT INTO KATEGORI (KATEGORIID, KATEGORI, KOD) VALUES (1, 'GENEL', '0000') MATCHING (KATEGORIID)"),
        QStringLiteral("UPDATE OR INSERT INTO DOLAP (DOLAPID, DOLAPADI) VALUES (1, 'GENEL') MATCHING (DOLAPID)"),
        QStringLiteral("UPDATE OR INSERT INTO SINIF (SINIFID, SINIF) VALUES (1, 'GENEL') MATCHING (SINIFID)"),
        QStringLiteral("UPDATE OR INSERT INTO PARA (PARA_ID, PARA_KISA, PARA_UZUN) VALUES (1, 'TL', 'Türk Lirası') MATCHING (PARA_ID)")};
    for (const QString &sql : cleanUp) {
        data::Command c(m_dm->IBTransaction, QStringLiteral("reset"), sql);
        c.execute();
    }
    m_dm->commitRetaining();
    // Let the events of the clean-up arrive now, not inside the next case.
    QTest::qWait(50);
    m_dm->Yukle();
}
