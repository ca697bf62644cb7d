#pragma once
#include <QList>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <QVariantList>
#include <memory>

// Runs the SQL tool's statement on a thread and an attachment of its own, in a
// read-only transaction: nothing typed can change the database, and a statement that
// runs away can be cancelled while the window stays usable. Rows come in batches, as the
// grid asks for them.
class QueryRunner : public QObject {
    Q_OBJECT
public:
    explicit QueryRunner(QObject *parent = nullptr);
    ~QueryRunner() override;

    // Runs a statement that returns rows; only SELECTs are accepted.
    void run(const QString &database, const QString &sql, int firstRows = 200);
    void fetchMore(int rows = 200);
    // Stops the statement being run or fetched (the engine's cancel of the attachment).
    void cancel();
    // Lets go of the attachment (waits for the thread's current step).
    void close();
    bool busy() const { return m_busy; }
    bool atEnd() const { return m_atEnd; }

    static QString refusalText()
    {
        return QStringLiteral("Sorgunuzda hata olabilir, UPDATE-INSERT-DELETE çalışmaz, kontrol ediniz");
    }
    static QString cancelledText() { return QStringLiteral("Sorgu iptal edildi."); }

signals:
    void columnsReady(const QStringList &columns);
    void rowsReady(const QList<QVariantList> &rows, bool atEnd);
    void failed(const QString &detail, bool cancelled);
    void idle();

private:
    struct Worker;
    std::shared_ptr<Worker> m_worker;
    QThread m_thread;
    QObject *m_context;   // lives in the thread; the steps run through it
    bool m_busy = false;
    bool m_atEnd = true;
};
