#include "Returns.h"
#include "Lending.h"
#include "common/Application.h"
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

// The fine offer of a late copy. False when writing the fine failed (the click ends).
bool offerFine(const Loan &loan, bool *fined)
{
    *fined = false;
    const int days = lateDays(loan.due, today());
    if (days <= 0)
        return true;
    if (!msg::question(QStringLiteral("Kitabın geliş tarihi %1 gün gecikmiş, bu kişiye ceza yazmak ister misiniz?").arg(days)))
        return true;
    try {
        const fb::Money fine = fineFor(*DM, loan.uyeId, days);
        msg::information(QStringLiteral("%1 gün kadar kitap gecikmiş, Toplam Ceza Tutarı:").arg(days) + fine.toString(u',')
                         + QStringLiteral(" dır."));
        writeFine(*DM, loan.uyeId, fine, days);
    } catch (const std::exception &e) {
        Application::showException(e);
        return false;
    }
    *fined = true;
    return true;
}

// Marks the loan returned; a failure is told to the operator, the loan stays open.
bool markAndReport(const Loan &loan)
{
    QString error;
    if (markReturned(*DM, loan.oduncId, &error))
        return true;
    msg::warning(QStringLiteral("Kitap geri alınamadı, ödünç kaydı açık kalmıştır. Lütfen tekrar deneyiniz.\n\n") + error,
                 QStringLiteral("Uyarı"));
    return false;
}

void requery(data::Dataset *ds)
{
    try {
        ds->requery();
    } catch (const std::exception &e) {
        Application::showException(e);
    }
}
}

void returnWithOptionalFine(data::Dataset *list)
{
    if (!hasRow(list))
        return;
    const Loan loan = loanOf(list);
    bool fined = false;
    if (!offerFine(loan, &fined))
        return;
    markAndReport(loan);
    requery(list);
}

void damagedOrLostReturn(data::Dataset *list, Record record, Form form)
{
    if (!hasRow(list))
        return;
    const Loan loan = loanOf(list);
    bool fined = false;
    if (!offerFine(loan, &fined))
        return;
    if (form == Form::BookPage && fined && !markAndReport(loan)) {
        requery(list);
        return;
    }
    const bool damaged = record == Record::Damaged;
    if (msg::question(damaged ? QStringLiteral("Kitap HASARLAYANLAR listesine eklenecek emin misiniz?")
                              : QStringLiteral("Bu Kitap KAYBEDİLENLER listesine eklenecek emin misiniz?"))) {
        try {
            writeRecord(damaged ? DM->THasarlayan : DM->TKayip, loan.uyeId, loan.kitapId);
        } catch (const std::exception &e) {
            Application::showException(e);
            return;
        }
        requery(damaged ? DM->QHasar : DM->QKayip);
        if (form == Form::BookPage)
            markAndReport(loan);
    }
    if (form == Form::MemberPage)
        markAndReport(loan);
    requery(list);
}

}
