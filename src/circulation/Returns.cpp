#include "Returns.h"
#include "Lending.h"
#include "widgets/Application.h"
#include "common/Messages.h"
#include "data/TDM.h"

namespace circulation {

namespace {
struct Loan {
    int oduncId = 0, uyeId = 0, kitapId = 0;
    QDate due;
};

bool hasRow(data::Dataset *list) { return list->isActive() && list->recNo() >= 0; }

Loan loanOf(data::Dataset *list)
{
    Loan l;
    l.oduncId = list->field(QStringLiteral("ODUNCID")).toInt();
    l.uyeId = list->field(QStringLiteral("UYEID")).toInt();
    l.kitapId = list->field(QStringLiteral("KITAPID")).toInt();
    l.due = list->field(QStringLiteral("GELISTAR")).toDate();
    return l;
}

void requery(data::Dataset *ds)
{
    try {
        ds->requery();
    } catch (const std::exception &e) {
        Application::showException(e);
    }
}

// A list kept from an earlier search may still show a loan that was returned (or
// cancelled) since, here or on another desk: say so and show the list as it is now.
bool refuseClosed(ReturnResult state, data::Dataset *list)
{
    if (state == ReturnResult::Written)
        return false;
    msg::warning(state == ReturnResult::Gone
                     ? QStringLiteral("Bu ödünç kaydı artık yok, başka bir bilgisayarda iptal edilmiş olabilir. Liste yenilendi.")
                     : QStringLiteral("Bu kitap daha önce geri alınmış, ödünç kaydı kapalıdır. Tekrar geri alınamaz; liste yenilendi."),
                 QStringLiteral("Uyarı"));
    requery(list);
    return true;
}

// The loan as committed now, before any question is asked.
bool stillOpen(const Loan &loan, data::Dataset *list)
{
    ReturnResult state;
    try {
        state = loanState(*DM, loan.oduncId);
    } catch (const std::exception &e) {
        Application::showException(e);
        return false;
    }
    return !refuseClosed(state, list);
}

// The fine offer of a late copy: the question, the amount and its message. Nothing is
// written here. False when the amount could not be read (the click ends).
bool offerFine(const Loan &loan, ReturnWrite *w)
{
    const int days = lateDays(loan.due, today());
    if (days <= 0)
        return true;
    if (!msg::question(QStringLiteral("Kitabın geliş tarihi %1 gün gecikmiş, bu kişiye ceza yazmak ister misiniz?").arg(days)))
        return true;
    try {
        w->amount = fineFor(*DM, loan.uyeId, days);
    } catch (const std::exception &e) {
        Application::showException(e);
        return false;
    }
    msg::information(QStringLiteral("%1 gün kadar kitap gecikmiş, Toplam Ceza Tutarı:").arg(days) + w->amount.toString(u',')
                     + QStringLiteral(" dır."));
    w->fine = true;
    w->days = days;
    return true;
}

// Writes the return as one transaction and tells the operator what kept it from being
// written. The list is re-queried in every case.
ReturnOutcome writeAndReport(const ReturnWrite &w, data::Dataset *list)
{
    QString error;
    bool conflict = false;
    ReturnOutcome out;
    out.write = w;
    const ReturnResult r = writeReturn(*DM, w, &error, &conflict, &out.ids);
    out.written = r == ReturnResult::Written;
    if (r == ReturnResult::Failed) {
        msg::warning(QStringLiteral("Kitap geri alınamadı, ödünç kaydı açık kalmıştır. ")
                         + (conflict ? QStringLiteral("Bu ödünç kaydı şu anda başka bir bilgisayarda işleniyor. ") : QString())
                         + QStringLiteral("Bu geri alma için hiçbir kayıt (ceza, hasar, kayıp) yazılmadı. Lütfen tekrar deneyiniz.\n\n")
                         + error,
                     QStringLiteral("Uyarı"));
    } else if (refuseClosed(r, list)) {
        return out;
    }
    requery(list);
    return out;
}

ReturnWrite writeFor(const Loan &loan)
{
    ReturnWrite w;
    w.oduncId = loan.oduncId;
    w.uyeId = loan.uyeId;
    w.kitapId = loan.kitapId;
    return w;
}
}

ReturnOutcome returnWithOptionalFine(data::Dataset *list)
{
    if (!hasRow(list))
        return {};
    const Loan loan = loanOf(list);
    if (!stillOpen(loan, list))
        return {};
    ReturnWrite w = writeFor(loan);
    if (!offerFine(loan, &w))
        return {};
    return writeAndReport(w, list);
}

ReturnOutcome damagedOrLostReturn(data::Dataset *list, Record record, Form form)
{
    if (!hasRow(list))
        return {};
    const Loan loan = loanOf(list);
    if (!stillOpen(loan, list))
        return {};
    ReturnWrite w = writeFor(loan);
    if (!offerFine(loan, &w))
        return {};
    const bool damaged = record == Record::Damaged;
    // Both questions come before anything is written, so the fine, the record and the
    // returned mark are stored together.
    if (msg::question(damaged ? QStringLiteral("Kitap HASARLAYANLAR listesine eklenecek emin misiniz?")
                              : QStringLiteral("Bu Kitap KAYBEDİLENLER listesine eklenecek emin misiniz?")))
        w.record = damaged ? ReturnRecord::Damaged : ReturnRecord::Lost;
    // The book page takes the copy back only with a fine or a record.
    if (form == Form::BookPage && !w.fine && w.record == ReturnRecord::None) {
        requery(list);
        return {};
    }
    const ReturnOutcome out = writeAndReport(w, list);
    if (w.record != ReturnRecord::None)
        requery(damaged ? DM->QHasar : DM->QKayip);
    return out;
}

}
