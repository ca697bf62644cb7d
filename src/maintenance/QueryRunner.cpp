/*
 * Runs SELECT statements on a worker thread that owns its own attachment, and hands results back
 * to the GUI thread through signals. Each public call posts a step to the context object living on
 * that thread. The step works on the shared Worker, then posts a result lambda back that clears
 * m_busy and always ends with idle. m_busy and m_atEnd are written only on the GUI thread and
 * decide whether fetchMore posts anything.
 */
#include "QueryRunner.h"
#include "data/ErrorText.h"
#include "data/TDM.h"
#include "fb/Attachment.h"
#include "fb/Cursor.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include <QMetaObject>
#include <QPointer>
#include <mutex>

// What the thread holds. The mutex guards the attachment against a cancel that comes
// from the GUI thread while the thread attaches or lets go.
struct QueryRunner::Worker {
    std::mutex lock;
    fb::Attachment att;
    std::unique_ptr<fb::Transaction> tr;
    std::unique_ptr<fb::Statement> stmt;
    std::unique_ptr<fb::Cursor> cursor;
    QString database;

    void release()
    {
        // Cursor, then statement, then transaction: each is made from the next one, so it goes
        // first.
        cursor.reset();
        stmt.reset();
        if (tr) {
            try {
                tr->rollback();   // read-only: nothing to keep
            } catch (const std::exception &) {
                // A failed rollback falls back to abandon, so the rollback error itself is not
                // passed on.
                tr->abandon();
            }
            tr.reset();
        }
    }
    void detach()
    {
        release();
        // The lock covers only the attachment, so a cancel from the GUI thread never meets it half
        // detached.
        std::lock_guard g(lock);
        try {
            att.detach();
        } catch (const std::exception &) {
            att.abandon();
        }
        database.clear();
    }
};

// Every queued step holds a copy of m_worker, so a step still in flight keeps the Worker alive.
QueryRunner::QueryRunner(QObject *parent) : QObject(parent), m_worker(std::make_shared<Worker>())
{
    m_context = new QObject;
    // Lambdas invoked on m_context run on the thread, one at a time, in the order they were
    // posted.
    m_context->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
    m_thread.setObjectName(QStringLiteral("SQL aracı"));
    m_thread.start();
}

QueryRunner::~QueryRunner()
{
    cancel();
    close();
    m_thread.quit();
    m_thread.wait();
}

namespace {
QList<QVariantList> fetchRows(fb::Cursor &c, int n, bool &atEnd)
{
    QList<QVariantList> rows;
    QByteArray row;
    atEnd = false;
    // Stops at n rows or when the cursor runs dry. atEnd is set only when a fetch returns nothing,
    // so with n = 200 and exactly 200 rows it stays false, and the next fetchMore returns an empty
    // batch with atEnd true.
    while (rows.size() < n) {
        if (!c.fetch(row)) {
            atEnd = true;
            break;
        }
        rows << fb::row::fields(row, c.columns());
    }
    return rows;
}

bool cancelledError(const std::exception &e)
{
    // Only fb::Error carries an engine code; any other exception counts as a plain failure.
    const auto *fe = dynamic_cast<const fb::Error *>(&e);
    return fe && (fe->hasCode(335544794L /* isc_cancelled */));
}
}

void QueryRunner::run(const QString &database, const QString &sql, int firstRows)
{
    // Set before posting, so a second click or a model fetch sees the runner busy at once.
    m_busy = true;
    m_atEnd = false;
    auto w = m_worker;
    QPointer<QueryRunner> self(this);
    QMetaObject::invokeMethod(m_context, [w, self, database, sql, firstRows] {
        QStringList columns;
        QList<QVariantList> rows;
        bool atEnd = false;
        QString failure;
        bool cancelled = false;
        bool refused = false;
        try {
            w->release();
            // The same path reuses the attachment; a first or different path detaches and attaches
            // anew with the program's parameters.
            if (w->database != database) {
                w->detach();
                std::lock_guard g(w->lock);
                w->att.attach(database, TDM::params());
                w->database = database;
            }
            w->tr = std::make_unique<fb::Transaction>(w->att);
            w->tr->start(fb::Transaction::Access::ReadOnly);
            w->stmt = std::make_unique<fb::Statement>(*w->tr);
            // The text goes as typed: named parameters are not the tool's business.
            w->stmt->prepare(sql, false);
            // Anything but a SELECT is refused without opening a cursor, and it reaches the window
            // as failed with an empty detail.
            if (!w->stmt->isSelect()) {
                refused = true;
                w->release();
            } else {
                w->cursor = w->stmt->openCursor();
                for (const fb::Column &c : w->cursor->columns())
                    columns << c.name;
                rows = fetchRows(*w->cursor, firstRows, atEnd);
            }
        } catch (const std::exception &e) {
            cancelled = cancelledError(e);
            failure = dberr::describe(e);
            w->release();
        }
        QMetaObject::invokeMethod(self, [self, columns, rows, atEnd, failure, cancelled, refused] {
            if (!self)
                return;
            self->m_busy = false;
            if (refused || !failure.isEmpty()) {
                // Marking the end on failure keeps canFetchMore from asking for more of a result
                // that is gone.
                self->m_atEnd = true;
                emit self->failed(refused ? QString() : failure, cancelled);
            } else {
                self->m_atEnd = atEnd;
                // columnsReady comes before rowsReady, so the model resets before the first batch
                // is inserted.
                emit self->columnsReady(columns);
                emit self->rowsReady(rows, atEnd);
            }
            emit self->idle();
        }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}

void QueryRunner::fetchMore(int n)
{
    // A fetch while one is pending, or after the last row, posts nothing.
    if (m_busy || m_atEnd)
        return;
    m_busy = true;
    auto w = m_worker;
    QPointer<QueryRunner> self(this);
    QMetaObject::invokeMethod(m_context, [w, self, n] {
        QList<QVariantList> rows;
        // Starts true so that, with no cursor left, the answer is an empty batch that ends the
        // result.
        bool atEnd = true;
        QString failure;
        bool cancelled = false;
        try {
            if (w->cursor)
                rows = fetchRows(*w->cursor, n, atEnd);
            // Once the rows run out, the transaction is released at once rather than at the next
            // run.
            if (atEnd)
                w->release();
        } catch (const std::exception &e) {
            cancelled = cancelledError(e);
            failure = dberr::describe(e);
            w->release();
        }
        QMetaObject::invokeMethod(self, [self, rows, atEnd, failure, cancelled] {
            if (!self)
                return;
            self->m_busy = false;
            self->m_atEnd = atEnd || !failure.isEmpty();
            if (!failure.isEmpty())
                emit self->failed(failure, cancelled);
            else
                emit self->rowsReady(rows, atEnd);
            emit self->idle();
        }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}

void QueryRunner::cancel()
{
    std::lock_guard g(m_worker->lock);
    m_worker->att.cancelOperation();
}

void QueryRunner::close()
{
    auto w = m_worker;
    // Blocking: the attachment must be gone when this returns (a restore follows).
    QMetaObject::invokeMethod(m_context, [w] { w->detach(); }, Qt::BlockingQueuedConnection);
    m_busy = false;
    m_atEnd = true;
}
