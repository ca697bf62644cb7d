/*
 * Holds the desk's lending rules and writes, run against the shared data module. checkLend runs
 * the refusals in a fixed order, writeLoan locks the copy and inserts the loan through TOdunc, and
 * writeReturn does a return in a transaction of its own. deskCommand creates the statements the
 * desk runs by name once, as children of the data module, and reuses them afterwards. A date
 * pinned with setToday replaces the clock for the loan and return dates written here.
 */
#include "Lending.h"
#include "DeskQueries.h"
#include "data/ErrorText.h"
#include "data/TDM.h"
#include "fb/Error.h"

namespace circulation {

namespace {
// An invalid date (the default) means the clock is used, so setToday(QDate()) goes back to it.
QDate g_today;

// Prepares the SQL, binds every named parameter of q and executes, all on the statement's own
// transaction.
void run(fb::Statement &st, const data::SqlText &q)
{
    st.prepare(q.sql);
    for (const auto &[name, value] : q.params)
        st.setParam(name, value);
    st.execute();
}

// A column the result set lacks gives an empty string, so copyFrom and memberFrom also work on
// searches that do not select it.
QString text(data::Dataset *ds, const char *field)
{
    return ds->hasField(QLatin1String(field)) ? ds->field(QLatin1String(field)).toString() : QString();
}
}

data::Command *deskCommand(TDM &dm, const QString &name, const data::SqlText &q)
{
    // Searches direct children only, by object name. The first call creates the command on the
    // module's IBTransaction, parented to dm, and every call then applies q to it and runs it.
    auto *c = dm.findChild<data::Command *>(name, Qt::FindDirectChildrenOnly);
    if (!c)
        c = new data::Command(dm.IBTransaction, name, q.sql, &dm);
    data::apply(q, c);
    c->execute();
    return c;
}

QDate today() { return g_today.isValid() ? g_today : QDate::currentDate(); }
void setToday(const QDate &date) { g_today = date; }

Copy copyFrom(data::Dataset *books)
{
    Copy c;
    // toInt gives 0 for a null value, so a row without a key yields kitapId 0.
    c.kitapId = books->field(QStringLiteral("KITAP_ID")).toInt();
    c.kitapAdi = text(books, "KITAPADI");
    c.yazar = text(books, "YAZAR");
    c.barkodNo = text(books, "BARKODNO");
    return c;
}

Member memberFrom(data::Dataset *members)
{
    Member m;
    m.uyeId = members->field(QStringLiteral("UYEID")).toInt();
    m.ad = text(members, "AD");
    m.soyad = text(members, "SOYAD");
    m.barkodNo = text(members, "BARKODNO");
    // A null SURE or MAKSKITAP becomes 0, and maksKitap 0 makes the limit step refuse every lend,
    // because openLoans >= 0.
    m.sure = members->field(QStringLiteral("SURE")).toInt();
    m.maksKitap = members->field(QStringLiteral("MAKSKITAP")).toInt();
    return m;
}

Check checkLend(TDM &dm, const Copy &copy, const Member &member)
{
    Check c;
    // Closed before the parameter changes, so open() runs the count again for this member instead
    // of keeping the last member's row.
    dm.QMKontrol->close();
    dm.QMKontrol->setParam(QStringLiteral("UYEID"), member.uyeId);
    dm.QMKontrol->open();
    dm.QMKontrol->fetchAll();
    // No row counts as zero open loans. The count is taken first, so the Limit text can quote it.
    c.openLoans = dm.QMKontrol->rowCount() ? dm.QMKontrol->field(QStringLiteral("ODUNCSAY")).toInt() : 0;

    // Run as a command: found() means the copy already has an open loan.
    dm.qkkontrol->setParam(QStringLiteral("KITAP_ID"), copy.kitapId);
    dm.qkkontrol->execute();
    if (dm.qkkontrol->found()) {
        c.refusal = Check::AlreadyLent;
        c.text = QStringLiteral("Bu kitap başka kullanıcıya verilmiş!");
        c.title = QStringLiteral("Uyarı");
        return c;
    }
    // A failed look stops the lend (the caller reports it) rather than passing the copy.
    if (deskCommand(dm, QStringLiteral("qKayipVarmi"), queries::lostRecord(copy.kitapId))->found()) {
        c.refusal = Check::Lost;
        c.text = QStringLiteral("Bu Eser (") + copy.kitapAdi + QStringLiteral("), KAYIP Listesinde kayıtlı, ödünç veremezsiniz!");
        c.title = QStringLiteral("Dikkat!");
        return c;
    }
    // The lost list is looked at first, so a copy on both lists is refused as Lost.
    if (deskCommand(dm, QStringLiteral("qHasarVarmi"), queries::damageRecord(copy.kitapId))->found()) {
        c.refusal = Check::Damaged;
        c.text = QStringLiteral("Bu Eser (") + copy.kitapAdi + QStringLiteral("), HASARLANAN Listesinde kayıtlı, ödünç veremezsiniz!");
        c.title = QStringLiteral("Dikkat!");
        return c;
    }
    // With maksKitap 3, three open loans refuse with "… 3 olabilir, şu an 3 kitap almış." and two
    // pass.
    if (c.openLoans >= member.maksKitap) {
        c.refusal = Check::Limit;
        c.text = QStringLiteral("Bu üyenin alacağı maksimum kitap sayısı %1 olabilir, şu an %2 kitap almış.")
                     .arg(member.maksKitap)
                     .arg(c.openLoans);
        c.title = QStringLiteral("Uyarı");
    }
    return c;
}

// sure is added as whole days: a lend on day d with sure 15 is due on d + 15.
QDate dueDate(const QDate &lent, int sure) { return lent.addDays(sure); }

QString confirmationText(const Copy &copy, const Member &member)
{
    // The lines of the confirmation box are joined with CR LF.
    const QString nl = QStringLiteral("\r\n");
    return QStringLiteral("Kitap Adı      : ") + copy.kitapAdi + nl + QStringLiteral("Yazar(1)       : ") + copy.yazar + nl
         + QStringLiteral("Üye Adı         : ") + member.ad + nl + QStringLiteral("Üye Soyadı   : ") + member.soyad + nl
         + QStringLiteral("Üye BarkodNo   : ") + member.barkodNo + nl + QStringLiteral("Barkod No     : ") + copy.barkodNo
         + nl + nl + QStringLiteral("Ödünç verme işlemini onaylıyor musunuz? ");
}

WriteResult writeLoan(TDM &dm, const Copy &copy, const Member &member, int operatorId, QString *error, int *oduncId)
{
    // o is declared outside the try, so the catch can cancel an insert left half made.
    data::Dataset *o = dm.TOdunc;
    try {
        // The lock lasts until the loan's commit; a desk that holds it makes this one
        // fail at once (no wait), one that has committed is seen by the look below.
        data::Command *lock = deskCommand(dm, QStringLiteral("qKitapKilit"), queries::lockCopy(copy.kitapId));
        // No row means the copy's record is missing. The retaining commit closes the lock's work
        // before Failed is returned.
        if (!lock->found()) {
            dm.commitRetaining();
            if (error)
                *error = QStringLiteral("Kitap kaydı bulunamadı.");
            return WriteResult::Failed;
        }
        // This second look, made under the lock, sees a loan another desk committed after
        // checkLend ran, and returns AlreadyLent instead of inserting.
        dm.qkkontrol->setParam(QStringLiteral("KITAP_ID"), copy.kitapId);
        dm.qkkontrol->execute();
        if (dm.qkkontrol->found()) {
            dm.commitRetaining();
            return WriteResult::AlreadyLent;
        }
        // One date feeds both ALISTAR and GELISTAR, so the due date is exactly sure days after the
        // lend date.
        const QDate day = today();
        o->append();
        o->setField(QStringLiteral("UYEID"), member.uyeId);
        o->setField(QStringLiteral("KITAPID"), copy.kitapId);
        o->setField(QStringLiteral("GELISTAR"), dueDate(day, member.sure));
        o->setField(QStringLiteral("UBARKODNO"), member.barkodNo);
        o->setField(QStringLiteral("ALISTAR"), day);
        // 0 marks the loan open. loanState and writeReturn treat only a non-null 0 as open.
        o->setField(QStringLiteral("GELDIMI"), 0);
        o->setField(QStringLiteral("BARKODNO"), copy.barkodNo);
        o->setField(QStringLiteral("KULLANICIID"), operatorId);
        o->post();   // the retaining commit follows and releases the lock
        // Read after post. If the key is still null, toInt leaves *oduncId at 0.
        if (oduncId)
            *oduncId = o->field(QStringLiteral("ODUNCID")).toInt();
        return WriteResult::Written;
    } catch (const std::exception &e) {
        if (error)
            *error = dberr::describe(e);
        // Cleanup has its own try, so a second failure cannot escape and the caller still gets
        // Failed with the first error's text.
        try {
            if (o->isEditing())
                o->cancel();
            dm.commitRetaining();   // releases the lock; the failed insert left nothing
        } catch (const std::exception &) {
        }
        return WriteResult::Failed;
    }
}

int lateDays(const QDate &due, const QDate &day)
{
    // An invalid due date, or one on or after day, gives 0. Due on the 10th and checked on the
    // 13th gives 3.
    if (!due.isValid() || due >= day)
        return 0;
    return int(due.daysTo(day));
}

fb::Money fineFor(TDM &dm, int uyeId, int days)
{
    dm.QCezaTop->close();
    dm.QCezaTop->setParam(QStringLiteral("UYEID"), uyeId);
    dm.QCezaTop->open();
    // A member with no row returns a default Money.
    if (dm.QCezaTop->rowCount() == 0)
        return {};
    // A daily fine of 0.50 for 4 days gives 2.00.
    return dm.QCezaTop->field(QStringLiteral("GUNBASCEZA")).value<fb::Money>() * days;
}

ReturnResult loanState(TDM &dm, int oduncId)
{
    data::Command *c = deskCommand(dm, QStringLiteral("qOduncAcikmi"), queries::loanState(oduncId));
    if (!c->found())
        return ReturnResult::Gone;
    const QVariant geldi = c->field(QStringLiteral("GELDIMI"));
    // No row gives Gone, a null or non-zero GELDIMI gives NotOpen, and only a 0 gives Written.
    return !geldi.isNull() && geldi.toInt() == 0 ? ReturnResult::Written : ReturnResult::NotOpen;
}

ReturnResult writeReturn(TDM &dm, const ReturnWrite &w, QString *error, bool *conflict, ReturnIds *ids)
{
    ReturnIds written;
    // Reset first, so after any result it is true only when the catch found a lock conflict.
    if (conflict)
        *conflict = false;
    // A transaction of its own: a failure rolls back exactly this return and leaves the
    // shared datasets of the data module's transaction open.
    fb::Transaction tr(dm.IBDB);
    try {
        tr.start();
        const QDate day = today();
        {
            fb::Statement lock(tr);
            run(lock, queries::lockLoan(w.oduncId));
            const QVariantList row = lock.outputs();
            // Same open test as loanState, and each rejected case rolls back before returning. An
            // empty row gives Gone, anything else NotOpen.
            if (row.isEmpty() || row[0].isNull() || row[0].toInt() != 0) {
                lock.unprepare();
                tr.rollback();
                return row.isEmpty() ? ReturnResult::Gone : ReturnResult::NotOpen;
            }
            // The fine and record rows go in before the loan is marked, all in tr, so a failure at
            // any step leaves the loan open and nothing written.
            if (w.fine) {
                fb::Statement ins(tr);
                run(ins, queries::insertFine(w.uyeId, QVariant::fromValue(w.amount), w.days, day));
                // The new row's key is the statement's first output. It is 0 when there is none.
                written.cezaId = ins.outputs().value(0).toInt();
            }
            if (w.record != ReturnRecord::None) {
                fb::Statement ins(tr);
                // true writes the damage row and false the loss row.
                run(ins, queries::insertRecord(w.record == ReturnRecord::Damaged, w.uyeId, w.kitapId, day));
                written.recordId = ins.outputs().value(0).toInt();
            }
            fb::Statement mark(tr);
            run(mark, queries::markReturned(w.oduncId));
        }
        tr.commit();
        // Set only after the commit succeeds, so a failed return leaves the caller's ReturnIds as
        // they were.
        if (ids)
            *ids = written;
        return ReturnResult::Written;
    } catch (const std::exception &e) {
        if (error)
            *error = dberr::describe(e);
        if (conflict)
            if (const auto *fe = dynamic_cast<const fb::Error *>(&e))
                *conflict = fe->isLockConflict();
        // A failing rollback is swallowed, so Failed and the first error's text still reach the
        // caller.
        try {
            tr.rollback();
        } catch (const std::exception &) {
        }
        return ReturnResult::Failed;
    }
}

}
