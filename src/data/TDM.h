#pragma once
#include "Dataset.h"
#include "fb/Statement.h"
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

    // Editable datasets (table and key; posts write the table).
    data::Dataset *Tayarlar;     // AYARLAR: the program's settings rows
    data::Dataset *TCeza;        // CEZA: fines
    data::Dataset *THasarlayan;  // HASARLAYAN: books returned damaged, by whom
    data::Dataset *TKayip;       // KAYIP: books lost, by whom
    data::Dataset *TPara;        // PARA: currencies (reference table)
    data::Dataset *TKitap;       // KITAP with its category, shelf and currency names: the book list and entry
    data::Dataset *Tuyeler;      // UYELER with class and title names: the member list and entry
    data::Dataset *TOdunc;       // ODUNC: loans; the desk appends a loan through it
    data::Dataset *TSinif;       // SINIF: classes (reference table)
    data::Dataset *TUnvan;       // UNVAN: member titles with loan period, fine per day, book limit
    data::Dataset *TTempB;       // TEMPB: the books picked for label printing
    data::Dataset *TUser;        // KULLANICI: operators and their levels (login)
    data::Dataset *Tizler;       // IZLER: the log of logins
    data::Dataset *TDolap;       // DOLAP: shelves (reference table)
    data::Dataset *TKategori;    // KATEGORI: categories with their codes (reference table)
    data::Dataset *TTempM;       // TEMPM with class and title names: the members picked for cards
    data::Dataset *TArsiv;       // ARSIV: books taken out of the collection, kept as an archive
    data::Dataset *QKitapp;      // KITAP as stored: the book edit window's search results
    // Read-only queries.
    data::Query *QKitap;         // books with shelf, currency and category names: book search
    data::Query *QUye;           // members with their title's loan rules
    data::Query *QMKontrol;      // how many books a member has out (:UYEID)
    data::Query *QOdunc;         // open loans with book, member and operator
    data::Query *QOVer;          // open loans: the desk's return-by-book list
    data::Query *QOver2;         // open loans: the desk's return-by-member list
    data::Query *QCezaTop;       // a member's fine per day (:UYEID)
    data::Query *QCeza;          // the fines list, newest first
    data::Query *QHasar;         // the damaged-books list, newest first
    data::Query *QKayip;         // the lost-books list, newest first
    data::Query *QFBodunc;       // open loans due on a date (:GELISTAR): the due list
    data::Query *QOduncFiltre;   // loans with book, member, class, title, category: a member's loans
    data::Query *QKSor;          // books of one title (:KITAPADI): similar titles at entry
    data::Query *QKategori;      // categories by code
    data::Query *QRapor;         // books, for the label reports
    data::Query *qKODBUL;        // a category's code (:KATEGORIID)
    data::Query *QKitapAra;      // books with their loans, category and shelf: book search
    data::Query *QAyBarkod;      // books whose barcode another book shares
    data::Query *QKGetir;        // one book's barcode, title, publisher, authors (:KITAPID)
    data::Query *QEKitap;        // the most read books, returned loans per book (statistics)
    data::Query *QCOkuyan;       // the members who read most (statistics)
    data::Query *QSinif;         // returned loans per class (statistics)
    data::Query *QSinifBul;      // a class's name (:SINIFID)
    data::Query *Qkate;          // returned loans per category (statistics)
    data::Query *Quyee;          // members with class and title names: members to pick for cards
    data::Query *QSQL;           // LookupValue's statement (a name to an id, at import)
    data::Query *QSQLUYE;        // member fields for the member list export
    data::Query *QKontrol;       // CountRows' statement
    data::Query *QDene;          // the SQL tool's statement
    // One-statement commands; those that delete commit at once.
    data::Command *qkkontrol;    // whether a book is lent now (:KITAP_ID)
    data::Command *OduncSil;     // deletes a loan (:ODUNCID)
    data::Command *QCezaSil;     // deletes a fine (:CEZAID)
    data::Command *QKayipSil;    // deletes a loss record (:KAYIPID)
    data::Command *QHasarSil;    // deletes a damage record (:HASARID)
    data::Command *QBarkod;      // whether a book barcode is taken (:BARKODNO)
    data::Command *QDemirbasno;  // whether an inventory number is taken (:DEMIRBASNO)
    data::Command *QKATBUL;      // whether a category code is taken (:KOD)
    data::Command *QKatSil;      // deletes a category (:KATEGORIID)
    data::Command *QKKategori;   // whether a category is in use by a book
    data::Command *QKDolap;      // whether a shelf is in use by a book
    data::Command *QKPara;       // whether a currency is in use by a book
    data::Command *QKSinif;      // whether a class is in use by a member
    data::Command *QKUnvan;      // whether a title is in use by a member
    data::Command *QKKOduncmu;   // whether a book was ever lent (:KITAPID)
    data::Command *DELTempB;     // empties the label list TEMPB
    data::Command *QKUOdunc;     // whether a member has a book out (:UYEID)
    data::Command *QKUser;       // whether an operator name is taken (:USERNAME)
    data::Command *QKUsermi;     // whether an operator has lent books (:KULLANICIID)
    data::Command *QizlerDel;    // empties the login log IZLER
    data::Command *QSil;         // sorgula's statement
    data::Command *SP_SAY;       // the procedure SP_SAY: the statistics window's eight counts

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
