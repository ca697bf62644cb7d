#include "TitleEntryDialog.h"
#include "ReferenceCommon.h"
#include "common/Messages.h"
#include "common/Resources.h"
#include "common/Text.h"
#include "data/TDM.h"
#include "fb/Types.h"
#include "shell/ListHabits.h"
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
// Loan period and book limit are SMALLINT columns.
constexpr int kSmallIntMax = 32767;
}

TitleEntryDialog::TitleEntryDialog(QWidget *parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("TFUnvanEkle"));
    initDavrikResources();
    setObjectName(QStringLiteral("FUnvanEkle"));
    setWindowTitle(QStringLiteral("Ünvan Ekleme"));
    auto *lay = new QVBoxLayout(this);
    auto *box = new QGroupBox(this);
    auto *grid = new QGridLayout(box);
    DBEdit1 = new widgets::DBEdit(box);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setMinimumWidth(200);
    DBEdit2 = new widgets::DBEdit(box);
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    DBEdit4 = new widgets::DBEdit(box);
    DBEdit4->setObjectName(QStringLiteral("DBEdit4"));
    DBEdit3 = new widgets::DBEdit(box);
    DBEdit3->setObjectName(QStringLiteral("DBEdit3"));
    // Whole numbers of 0 or more, and an amount of 0 or more: no sign can be typed.
    const QRegularExpression whole(QStringLiteral("\\d{0,5}"));
    DBEdit2->setValidator(new QRegularExpressionValidator(whole, DBEdit2));
    DBEdit4->setValidator(new QRegularExpressionValidator(whole, DBEdit4));
    DBEdit3->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,14}([,.]\\d{0,4})?")), DBEdit3));
    for (widgets::DBEdit *e : {DBEdit2, DBEdit4, DBEdit3}) {
        e->setFixedWidth(90);
        e->setAlignment(Qt::AlignRight);
    }
    DBEdit1->bind(DM->TUnvan, QStringLiteral("UNVAN"));
    DBEdit2->bind(DM->TUnvan, QStringLiteral("SURE"));
    DBEdit4->bind(DM->TUnvan, QStringLiteral("MAKSKITAP"));
    DBEdit3->bind(DM->TUnvan, QStringLiteral("GUNBASCEZA"));
    grid->addWidget(new QLabel(QStringLiteral("Ünvan Adı"), box), 0, 0);
    grid->addWidget(DBEdit1, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Ödünç  Süresi (Gün)"), box), 1, 0);
    grid->addWidget(DBEdit2, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Alacağı Maks. Kitap"), box), 2, 0);
    grid->addWidget(DBEdit4, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Gün Başına Ceza Bedeli"), box), 3, 0);
    grid->addWidget(DBEdit3, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("YTL"), box), 3, 2);
    grid->setColumnStretch(2, 1);
    lay->addWidget(box);
    setTabOrder(DBEdit1, DBEdit2);
    setTabOrder(DBEdit2, DBEdit4);
    setTabOrder(DBEdit4, DBEdit3);

    QHBoxLayout *buttons = saveCancelRow(this, BitBtn1, QStringLiteral("BitBtn1"), Biptal);
    lay->addLayout(buttons);
    lay->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(DBEdit3, BitBtn1);
    setTabOrder(BitBtn1, Biptal);

    connect(BitBtn1, &QPushButton::clicked, this, &TitleEntryDialog::BitBtn1Click);
    connect(Biptal, &QPushButton::clicked, this, &TitleEntryDialog::BiptalClick);
    enterMovesFocus(this, Biptal);
    adjustSize();
    refwin::centerOnScreen(this);
}

void TitleEntryDialog::FormShow()
{
    setWindowTitle(modeTitle);
    if (mode == 1)
        DM->TUnvan->append();
    else
        DM->TUnvan->edit();
    DBEdit1->setFocus();
    DBEdit1->selectAll();
}

bool TitleEntryDialog::refuse(widgets::DBEdit *box, const QString &text)
{
    msg::warning(text, QStringLiteral("Hatalı Bilgi Girişi"));
    box->setFocus();
    box->selectAll();
    return false;
}

void TitleEntryDialog::BitBtn1Click()
{
    data::Dataset *ds = DM->TUnvan;
    if (!ds->isEditing()) {
        close();
        return;
    }
    // The boxes are read rather than the row: a half-typed number is held as empty there.
    const QString name = DBEdit1->text(), sure = DBEdit2->text().trimmed(), maks = DBEdit4->text().trimmed(),
                  fine = DBEdit3->text().trimmed();
    if (name.trimmed().isEmpty() || maks.isEmpty() || sure.isEmpty() || fine.isEmpty()) {
        msg::information(QStringLiteral("Lütfen Ünvan Adı, Ödünç Süresi, Alacağı Mak.Kitap, Ceza Bedeli alanlarını giriniz!  "),
                         QStringLiteral("Eksik Bilgi Girişi"));
        return;
    }
    auto wholeNumber = [](const QString &t, int *out) {
        if (!IsAllDigits(t) || t.size() > 5)
            return false;
        *out = t.toInt();
        return *out <= kSmallIntMax;
    };
    int loanDays = 0, maxBooks = 0;
    if (!wholeNumber(sure, &loanDays))
        return void(refuse(DBEdit2, QStringLiteral("Ödünç süresi 0 ile %1 arasında bir tam sayı (gün) olmalıdır.").arg(kSmallIntMax)));
    if (!wholeNumber(maks, &maxBooks))
        return void(refuse(DBEdit4, QStringLiteral("Alacağı en fazla kitap sayısı 0 ile %1 arasında bir tam sayı olmalıdır.").arg(kSmallIntMax)));
    bool ok = false;
    const fb::Money perDay = fb::Money::parse(fine, &ok);
    if (!ok || perDay < fb::Money())
        return void(refuse(DBEdit3, QStringLiteral("Gün başına ceza bedeli 0 veya daha büyük bir tutar olmalıdır (örnek: 0,50).")));

    ds->setField(QStringLiteral("SURE"), loanDays);
    ds->setField(QStringLiteral("MAKSKITAP"), maxBooks);
    ds->setField(QStringLiteral("GUNBASCEZA"), QVariant::fromValue(perDay));
    if (!refwin::postEntry(ds, this))
        return;
    close();
}

void TitleEntryDialog::BiptalClick() { close(); }

void TitleEntryDialog::closeEvent(QCloseEvent *e)
{
    if (DM->TUnvan->isEditing())
        DM->TUnvan->cancel();
    QWidget::closeEvent(e);
}
