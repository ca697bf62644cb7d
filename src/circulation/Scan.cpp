/*
 * Handles the express desk's scanned or typed input and its undo steps. recognise tries the text
 * as a copy's barcode first, then as member searches in a fixed order, and tags the Result
 * CopyOut, CopyIn, FoundMember, Ambiguous or Unknown. loanById, openLoansOf and finesOf serve the
 * desk's display of a loan or member. undoLoan and undoReturn each run in inTransaction: they lock
 * the ODUNC row, check its state, and either change rows and commit or roll back with the reason
 * in *why.
 */
#include "Scan.h"
#include "Lending.h"
#include "data/ErrorText.h"
#include "data/TDM.h"
#include "fb/Statement.h"
#include "members/MemberQueries.h"

namespace circulation::scan {

namespace {
using fb::runOne;

// Runs body in a transaction of its own; body returns false (with *why) to roll back.
template <class Body>
UndoResult inTransaction(TDM &dm, QString *why, Body body)
{
    // The transaction runs on dm.IBDB, separate from whatever transaction the desk's lists use, so
    // its commit or rollback touches only this body's work.
    fb::Transaction tr(dm.IBDB);
    try {
        tr.start();
        // A body that returns false has found the loan changed; everything it did is rolled back
        // and Touched is returned.
        if (!body(tr)) {
            tr.rollback();
            return UndoResult::Touched;
        }
        tr.commit();
        return UndoResult::Done;
    } catch (const std::exception &e) {
        // On any exception the reason is described first, then rolled back inside its own try, so
        // a failing rollback cannot replace the first error; the result is Failed.
        if (why)
            *why = dberr::describe(e);
        try {
            tr.rollback();
        } catch (const std::exception &) {
        }
        return UndoResult::Failed;
    }
}
}

bool looksLikeBarcode(const QString &text)
{
    // Only text of at least 13 characters starting with 869 and made only of the ASCII digits 0 to
    // 9 passes. For example "8691234567890" is true, "869123" is too short and "8691234567890 "
    // fails on the space.
    if (text.size() < 13 || !text.startsWith(QLatin1String("869")))
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

Result recognise(TDM &dm, const QString &input)
{
    Result r;
    // Surrounding spaces from the scanner or keyboard are dropped; empty text returns with
    // Result's default kind and nothing searched.
    r.text = input.trimmed();
    if (r.text.isEmpty())
        return r;
    // FIRST 1 takes one copy even if a barcode repeats; ACIK is the highest open loan id of that
    // copy, or NULL when none is open.
    data::Command *c = deskCommand(dm, QStringLiteral("qHizliKitap"),
                               data::SqlText{// no ORDER BY: it would walk the key's index past the barcode's
                               QStringLiteral("SELECT FIRST 1 K.KITAP_ID, K.KITAPADI, K.YAZAR, K.BARKODNO, "
                                              "(SELECT MAX(O.ODUNCID) FROM ODUNC O WHERE O.KITAPID=K.KITAP_ID AND O.GELDIMI=0) AS ACIK "
                                              "FROM KITAP K WHERE K.BARKODNO=:T"),
                                             {}}
                                   .bind(QStringLiteral("T"), r.text));
    if (c->found()) {
        r.copy.kitapId = c->field(QStringLiteral("KITAP_ID")).toInt();
        r.copy.kitapAdi = c->field(QStringLiteral("KITAPADI")).toString();
        r.copy.yazar = c->field(QStringLiteral("YAZAR")).toString();
        r.copy.barkodNo = c->field(QStringLiteral("BARKODNO")).toString();
        r.oduncId = c->field(QStringLiteral("ACIK")).toInt();
        // A NULL ACIK gives 0 from toInt, so the copy counts as in the library.
        r.kind = r.oduncId ? Result::CopyOut : Result::CopyIn;
        return r;
    }
    // member barcode, then the numbers typed by hand; commands of the data module, so a
    // reconnect prepares them again
    for (int item : {4, 0, 1}) {
        const data::SqlText q = members::queries::memberSearch(item, r.text);
        data::Command *m = deskCommand(dm, QStringLiteral("qHizliUye%1").arg(item), q);
        if (!m->found())
            continue;
        // The same search is wrapped as a subquery with the same bindings; more than one match
        // stops with Ambiguous and no member fields filled.
        data::SqlText count = q;
        count.sql = QStringLiteral("SELECT COUNT(*) AS SAYI FROM (") + q.sql + QStringLiteral(")");
        if (deskCommand(dm, QStringLiteral("qHizliUyeSay%1").arg(item), count)->field(QStringLiteral("SAYI")).toInt() > 1) {
            r.kind = Result::Ambiguous;
            return r;
        }
        m = deskCommand(dm, QStringLiteral("qHizliUye%1").arg(item), q);
        r.member.uyeId = m->field(QStringLiteral("UYEID")).toInt();
        r.member.ad = m->field(QStringLiteral("AD")).toString();
        r.member.soyad = m->field(QStringLiteral("SOYAD")).toString();
        r.member.barkodNo = m->field(QStringLiteral("BARKODNO")).toString();
        r.member.sure = m->field(QStringLiteral("SURE")).toInt();
        r.member.maksKitap = m->field(QStringLiteral("MAKSKITAP")).toInt();
        r.kind = Result::FoundMember;
        return r;
    }
    r.kind = Result::Unknown;
    return r;
}

// Left joins keep a loan whose book or member row is gone; its KITAPADI, AD and SOYAD then come
// back NULL.
data::SqlText loanById(int oduncId)
{
    return data::SqlText{QStringLiteral("SELECT O.ODUNCID, O.UYEID, O.KITAPID, O.GELISTAR, O.ALISTAR, O.GELDIMI, O.BARKODNO, K.KITAPADI, U.AD, U.SOYAD "
                                        "FROM ODUNC O LEFT JOIN KITAP K ON K.KITAP_ID=O.KITAPID LEFT JOIN UYELER U ON U.UYEID=O.UYEID "
                                        "WHERE O.ODUNCID=:ODUNCID"),
                         {}}
        .bind(QStringLiteral("ODUNCID"), oduncId);
}

// Only open loans, earliest due first.
data::SqlText openLoansOf(int uyeId)
{
    return data::SqlText{QStringLiteral("SELECT O.BARKODNO, K.KITAPADI, O.ALISTAR, O.GELISTAR FROM ODUNC O LEFT JOIN KITAP K ON K.KITAP_ID=O.KITAPID "
                                        "WHERE O.UYEID=:UYEID AND O.GELDIMI=0 ORDER BY O.GELISTAR"),
                         {}}
        .bind(QStringLiteral("UYEID"), uyeId);
}

fb::Money finesOf(TDM &dm, int uyeId)
{
    data::Command *c = deskCommand(dm, QStringLiteral("qHizliCeza"),
                               data::SqlText{QStringLiteral("SELECT SUM(TOPLAM) AS TOPLAM FROM CEZA WHERE UYEID=:UYEID"), {}}
                                   .bind(QStringLiteral("UYEID"), uyeId));
    // No row or a NULL sum, as when the member has no fines, gives a zero Money.
    const QVariant v = c->found() ? c->field(QStringLiteral("TOPLAM")) : QVariant();
    return v.isNull() ? fb::Money{} : v.value<fb::Money>();
}

UndoResult undoLoan(TDM &dm, int oduncId, QString *why)
{
    return inTransaction(dm, why, [&](fb::Transaction &tr) {
        const QVariantList row = runOne(tr, QStringLiteral("SELECT GELDIMI FROM ODUNC WHERE ODUNCID=:ODUNCID WITH LOCK"),
                                        {{QStringLiteral("ODUNCID"), oduncId}});
        // WITH LOCK holds the loan row until commit or rollback. Only a GELDIMI of exactly 0 can
        // be undone; a missing row and a returned or NULL state are refused with different
        // reasons.
        if (row.isEmpty() || row[0].isNull() || row[0].toInt() != 0) {
            if (why)
                *why = row.isEmpty() ? QStringLiteral("Bu ödünç kaydı artık yok.")
                                     : QStringLiteral("Kitap bu arada geri alınmış.");
            return false;
        }
        // The loan row itself is deleted, while the lock taken above is still held.
        runOne(tr, QStringLiteral("DELETE FROM ODUNC WHERE ODUNCID=:ODUNCID"), {{QStringLiteral("ODUNCID"), oduncId}});
        return true;
    });
}

UndoResult undoReturn(TDM &dm, int oduncId, int kitapId, const ReturnIds &ids, ReturnRecord record, QString *why)
{
    return inTransaction(dm, why, [&](fb::Transaction &tr) {
        auto refuse = [why](const QString &text) {
            if (why)
                *why = text;
            return false;
        };
        const QVariantList row = runOne(tr, QStringLiteral("SELECT GELDIMI FROM ODUNC WHERE ODUNCID=:ODUNCID WITH LOCK"),
                                        {{QStringLiteral("ODUNCID"), oduncId}});
        if (row.isEmpty())
            return refuse(QStringLiteral("Bu ödünç kaydı artık yok."));
        // Only a GELDIMI of exactly 1, a returned loan, can be reopened.
        if (row[0].isNull() || row[0].toInt() != 1)
            return refuse(QStringLiteral("Ödünç kaydı bu arada değiştirilmiş."));
        // Any loan of the same copy with a higher ODUNCID refuses the undo, so reopening this loan
        // never sits beside a later loan of that copy.
        const QVariantList later = runOne(tr, QStringLiteral("SELECT COUNT(*) FROM ODUNC WHERE KITAPID=:KITAPID AND ODUNCID>:ODUNCID"),
                                          {{QStringLiteral("KITAPID"), kitapId}, {QStringLiteral("ODUNCID"), oduncId}});
        if (later.value(0).toInt() > 0)
            return refuse(QStringLiteral("Kitap bu arada yeniden ödünç verilmiş."));
        qint64 n = 0;
        // A cezaId of 0 means the return wrote no fine. The delete must hit exactly one row, else
        // the whole undo rolls back.
        if (ids.cezaId) {
            runOne(tr, QStringLiteral("DELETE FROM CEZA WHERE CEZAID=:ID"), {{QStringLiteral("ID"), ids.cezaId}}, &n);
            if (n != 1)
                return refuse(QStringLiteral("Bu iadenin cezası bu arada silinmiş."));
        }
        // The record id is deleted from HASARLAYAN or KAYIP according to the kind the return
        // wrote, again requiring exactly one row.
        if (ids.recordId && record != ReturnRecord::None) {
            const bool damaged = record == ReturnRecord::Damaged;
            runOne(tr, damaged ? QStringLiteral("DELETE FROM HASARLAYAN WHERE HASARID=:ID") : QStringLiteral("DELETE FROM KAYIP WHERE KAYIPID=:ID"),
                   {{QStringLiteral("ID"), ids.recordId}}, &n);
            if (n != 1)
                return refuse(damaged ? QStringLiteral("Bu iadenin hasar kaydı bu arada silinmiş.")
                                      : QStringLiteral("Bu iadenin kayıp kaydı bu arada silinmiş."));
        }
        // The loan is reopened last, after both deletions succeeded; any refusal above rolls the
        // deletions back with it.
        runOne(tr, QStringLiteral("UPDATE ODUNC SET GELDIMI=0 WHERE ODUNCID=:ODUNCID"), {{QStringLiteral("ODUNCID"), oduncId}});
        return true;
    });
}

}
