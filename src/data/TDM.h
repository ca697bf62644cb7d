#pragma once
#include "Dataset.h"
#include "fb/Attachment.h"
#include "fb/Error.h"
#include "fb/Events.h"
#include <QHash>
#include <QObject>
#include <QString>
#include <thread>

// The data module: the one connection, the one transaction, the event listener and
// every shared dataset, query and statement of the program. Exactly one exists (DM).
class TDM : public QObject {
    Q_OBJECT
public:
    explicit TDM(QObject *parent = nullptr);
    ~TDM() override;

    // Opens (or reopens) the connection and the shared datasets.
    void Yukle();
    // Runs one statement that returns no rows and commits it at once.
    // Shows nothing on failure; the result says whether it ran.
    bool sorgula(const QString &sql);
    int CountRows(const QString &sql);
    int LookupValue(const QString &keyColumn, const QString &keyValue, const QString &resultColumn, const QString &table);
    // The commit point after every post and delete.
    void commitRetaining();
    void IBEvents1EventAlert(const QString &name);
    // Re-queries an open list and keeps the current row by its key where it still is.
    static void requeryKeepingRow(data::Dataset *ds, const QString &key);

    bool isConnected() const { return IBDB.isAttached() && IBTransaction.isActive(); }
    // Set when the embedded file is held by another copy of the program on this machine.
    bool databaseInUse() const { return m_inUse; }
    // Set when the database lacks the program's tables (a half-built or foreign file).
    bool databaseIncomplete() const { return m_incomplete; }
    static QString connectionFailedText();
    static QString databaseInUseText();
    static QString incompleteDatabaseText(const QString &name);
    static QString connectionLostText();
    static QString notSavedText(const QStringList &what);

    // After a lost connection: attaches again, registers the events and reopens the
    // shared datasets that were open (on their row); input that the lost connection
    // took with it is reported as not saved. False (and the engine's text) on failure.
    bool reconnect(QString *failure = nullptr);
    // The question after a lost connection: reconnect, or stay without a connection.
    void offerReconnect(QString detail);
    // Closes the attachment at once (pending work committed), asking nothing.
    void shutdown();

    // Database name rules: server file first line → host, optional second line → folder.
    static QString buildDatabaseName(const QString &serverFile, const QString &dataDir, QString *serverName, bool *serverFileExists);

    QString ServerName;
    QString DatabaseFullName;
    static fb::ConnectParams params();

    fb::Attachment IBDB;
    fb::Transaction IBTransaction{IBDB};
    fb::EventListener IBEvents1;

    // editable datasets
    data::Dataset *Tayarlar, *TCeza, *THasarlayan, *TKayip, *TPara, *TKitap, *Tuyeler, *TOdunc, *TSinif, *TUnvan,
        *TTempB, *TUser, *Tizler, *TDolap, *TKategori, *TTempM, *TArsiv, *QKitapp;
    // read-only queries
    data::Query *QKitap, *QUye, *QMKontrol, *QOdunc, *QOVer, *QOver2, *QCezaTop, *QCeza, *QHasar, *QKayip, *QFBodunc,
        *QOduncFiltre, *QKSor, *QKategori, *QRapor, *qKODBUL, *QKitapAra, *QAyBarkod, *QKGetir, *QEKitap, *QCOkuyan,
        *QSinif, *QSinifBul, *Qkate, *Quyee, *QSQL, *QSQLUYE, *QKontrol, *QDene;
    // one-statement components
    data::Command *qkkontrol, *OduncSil, *QCezaSil, *QKayipSil, *QHasarSil, *QBarkod, *QDemirbasno, *QKATBUL, *QKatSil,
        *QKKategori, *QKDolap, *QKPara, *QKSinif, *QKUnvan, *QKKOduncmu, *DELTempB, *QKUOdunc, *QKUser, *QKUsermi,
        *QizlerDel, *QSil, *SP_SAY;
    // data sources (the windows bind to these names)
    data::Dataset *DSAyarlar, *DSCeza, *DSHasarlayan, *DSKayip, *DSPara, *DSKitap, *DSUyeler, *DSOdunc, *DSSinif,
        *DSUnvan, *DSTempB, *DSUser, *DSIzler, *DSDolap, *DSKategori, *DSTempM, *DSArsiv, *DSQKitapp;
    data::Dataset *DQKitap, *DQUye, *DQOdunc, *DSQOver, *dsQOver2, *dsQCEZA, *DSQHasar, *DSQKayip, *DSQFBOdunc,
        *DSOduncFiltre, *DSQKSor, *DSQKategori, *DSKitapAra, *DSAyBarkod, *dsQEKITAP, *DQCOkuyan, *DSQSinif,
        *DSSinifBul, *DSQKate, *DSUyee, *DsSqlUye, *DSDene;

private:
    data::Dataset *table(const QString &name, const QString &sql, const QString &table, const QString &key,
                         const QString &generator = QString(), data::IdMode mode = data::IdMode::None);
    data::Query *query(const QString &name, const QString &sql);
    data::Command *command(const QString &name, const QString &sql, bool commitAfter = false);
    void closeAll();
    QList<data::Dataset *> startupDatasets() const;
    void openStartupDatasets();
    static void connectionLostSeen(const fb::Error &e);

    QList<data::Dataset *> m_datasets;
    bool m_inUse = false;
    bool m_incomplete = false;
    bool m_wasConnected = false;     // a lost connection is offered only once we had one
    bool m_lostOffered = false;
    bool m_reconnectWanted = false;  // a reconnect failed: "not attached" offers it again
    // The last edit state of each dataset, so a post whose commit was lost is known
    // as an insert or an edit; and the posts whose commit the connection took.
    QHash<data::Dataset *, data::State> m_lastEdit;
    struct Unsaved { data::Dataset *ds; data::State state; QVariant key; };
    QList<Unsaved> m_unsaved;
    std::thread m_statistics;
    // Our own hold on an embedded file (a lock file beside it): the engine's own lock
    // misses a second copy that keeps its lock files in another folder.
    bool holdFile(const QString &path);
    void releaseFile();
    int m_holdFd = -1;
    QString m_heldPath;
};

extern TDM *DM;
