/*
 * Title entry dialog with four DBEdit boxes bound to TUnvan's UNVAN, SURE, MAKSKITAP and
 * GUNBASCEZA fields. load starts the bound row, and store reads the box texts rather than the row,
 * requires all four, checks that the two counts fit 0 to 32767 and that the fine is a non-negative
 * Money, writes the three numbers and posts through refwin::postEntry. A failed check warns,
 * focuses and selects the offending box, and returns false.
 */
#include "TitleEntryDialog.h"
#include "ReferenceCommon.h"
#include "common/Messages.h"
#include "common/Text.h"
#include "data/TDM.h"
#include "fb/Types.h"
#include <QGridLayout>
#include <QLabel>
#include <QRegularExpressionValidator>

namespace {
// Loan period and book limit are SMALLINT columns.
constexpr int kSmallIntMax = 32767;
}

TitleEntryDialog::TitleEntryDialog(const EntryMode &mode, QWidget *parent)
    : ReferenceEntryDialog(QStringLiteral("TFUnvanEkle"), QStringLiteral("Ünvan Ekleme"), mode, [] { return DM->TUnvan; }, parent)
{
    auto *grid = new QGridLayout(m_box);
    // Each box is created in m_box and bound to one TUnvan field.
    auto box = [this](const char *name, const QString &field) {
        auto *e = new widgets::DBEdit(m_box);
        e->setObjectName(QString::fromLatin1(name));
        e->bind(DM->TUnvan, field);
        return e;
    };
    // The object names do not follow the grid order: DBEdit4 holds the book limit and DBEdit3
    // holds the fine.
    m_nameBox = box("DBEdit1", QStringLiteral("UNVAN"));
    m_nameBox->setMinimumWidth(200);
    m_loanDaysBox = box("DBEdit2", QStringLiteral("SURE"));
    m_maxBooksBox = box("DBEdit4", QStringLiteral("MAKSKITAP"));
    m_finePerDayBox = box("DBEdit3", QStringLiteral("GUNBASCEZA"));
    // Whole numbers of 0 or more, and an amount of 0 or more: no sign can be typed.
    const QRegularExpression whole(QStringLiteral("\\d{0,5}"));
    // The validator allows up to five digits, so 99999 can be typed; store's range check is what
    // keeps the value at 32767 or below.
    m_loanDaysBox->setValidator(new QRegularExpressionValidator(whole, m_loanDaysBox));
    m_maxBooksBox->setValidator(new QRegularExpressionValidator(whole, m_maxBooksBox));
    // The fine accepts up to 14 whole digits and an optional comma or dot with up to 4 decimals,
    // for example "0,50" or "12.5".
    m_finePerDayBox->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,14}([,.]\\d{0,4})?")), m_finePerDayBox));
    for (widgets::DBEdit *e : {m_loanDaysBox, m_maxBooksBox, m_finePerDayBox}) {
        e->setFixedWidth(90);
        e->setAlignment(Qt::AlignRight);
    }
    grid->addWidget(new QLabel(QStringLiteral("Ünvan Adı"), m_box), 0, 0);
    grid->addWidget(m_nameBox, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Ödünç  Süresi (Gün)"), m_box), 1, 0);
    grid->addWidget(m_loanDaysBox, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Alacağı Maks. Kitap"), m_box), 2, 0);
    grid->addWidget(m_maxBooksBox, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Gün Başına Ceza Bedeli"), m_box), 3, 0);
    grid->addWidget(m_finePerDayBox, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("YTL"), m_box), 3, 2);
    grid->setColumnStretch(2, 1);
    // m_saveButton and m_cancelButton are only linked into the tab order after finish, which is
    // called with the save button's name.
    setTabOrder(m_nameBox, m_loanDaysBox);
    setTabOrder(m_loanDaysBox, m_maxBooksBox);
    setTabOrder(m_maxBooksBox, m_finePerDayBox);
    finish(QStringLiteral("BitBtn1"));
    setTabOrder(m_finePerDayBox, m_saveButton);
    setTabOrder(m_saveButton, m_cancelButton);
}

// The base class starts the row bound to TUnvan and is handed the name box.
void TitleEntryDialog::load() { startBoundRow(m_nameBox); }

// refuse always returns false, so store can return its result directly.
bool TitleEntryDialog::refuse(widgets::DBEdit *box, const QString &text)
{
    msg::warning(text, QStringLiteral("Hatalı Bilgi Girişi"));
    box->setFocus();
    box->selectAll();
    return false;
}

bool TitleEntryDialog::store()
{
    data::Dataset *ds = dataset();
    // When TUnvan is not in edit state, nothing is pending, so store reports success without
    // posting.
    if (!ds->isEditing())
        return true;
    // The boxes are read rather than the row: a half-typed number is held as empty there.
    const QString name = m_nameBox->text(), sure = m_loanDaysBox->text().trimmed(), maks = m_maxBooksBox->text().trimmed(),
                  fine = m_finePerDayBox->text().trimmed();
    // The numbers are trimmed once above, while the name is trimmed only here for the emptiness
    // check.
    if (name.trimmed().isEmpty() || maks.isEmpty() || sure.isEmpty() || fine.isEmpty()) {
        msg::information(QStringLiteral("Lütfen Ünvan Adı, Ödünç Süresi, Alacağı Mak.Kitap, Ceza Bedeli alanlarını giriniz!  "),
                         QStringLiteral("Eksik Bilgi Girişi"));
        return false;
    }
    // A value passes only if it is all digits, at most 5 characters and at most 32767. For
    // example, "40000" passes the first two checks but fails the limit.
    auto wholeNumber = [](const QString &t, int *out) {
        if (!IsAllDigits(t) || t.size() > 5)
            return false;
        *out = t.toInt();
        return *out <= kSmallIntMax;
    };
    int loanDays = 0, maxBooks = 0;
    if (!wholeNumber(sure, &loanDays))
        return refuse(m_loanDaysBox, QStringLiteral("Ödünç süresi 0 ile %1 arasında bir tam sayı (gün) olmalıdır.").arg(kSmallIntMax));
    if (!wholeNumber(maks, &maxBooks))
        return refuse(m_maxBooksBox,
                      QStringLiteral("Alacağı en fazla kitap sayısı 0 ile %1 arasında bir tam sayı olmalıdır.").arg(kSmallIntMax));
    bool ok = false;
    const fb::Money perDay = fb::Money::parse(fine, &ok);
    // A parse failure, or an amount below a default-constructed Money, is refused.
    if (!ok || perDay < fb::Money())
        return refuse(m_finePerDayBox, QStringLiteral("Gün başına ceza bedeli 0 veya daha büyük bir tutar olmalıdır (örnek: 0,50)."));

    // The three numbers are written only after all checks pass, so a refused save leaves these
    // fields as they were.
    ds->setField(QStringLiteral("SURE"), loanDays);
    ds->setField(QStringLiteral("MAKSKITAP"), maxBooks);
    ds->setField(QStringLiteral("GUNBASCEZA"), QVariant::fromValue(perDay));
    // postEntry's result becomes store's result.
    return refwin::postEntry(ds, this);
}
