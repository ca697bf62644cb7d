#include "MemberEntryWindow.h"
#include "catalogue/Pickers.h"
#include "catalogue/ReferenceCommon.h"
#include "common/Barcode.h"
#include "common/Messages.h"
#include "common/Resources.h"
#include "data/TDM.h"
#include "shell/ListHabits.h"
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

MemberEntryWindow::MemberEntryWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TFUyeEkle"));
    initDavrikResources();
    setObjectName(QStringLiteral("FUyeEkle"));
    setWindowTitle(modeTitle);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 6);
    lay->setSpacing(4);

    Baslik = addEntryHeader(this, lay, QStringLiteral(":/img/tb_uyeler.svg"), modeTitle);

    auto *grid = new QGridLayout;
    grid->setContentsMargins(10, 2, 10, 2);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    int row = 0;
    auto edit = [&](const char *name, const QString &label, const QString &field) {
        auto *e = new widgets::DBEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->bind(DM->Tuyeler, field);
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(e, row++, 1, 1, 2);
        return e;
    };
    auto lookup = [&](const char *name, const QString &label, const QString &field, data::Dataset *list,
                      const QString &key, const QString &display, QToolButton **dots, const char *dotsName) {
        auto *c = new widgets::DBLookupComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->bind(DM->Tuyeler, field, list, key, display);
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(dotsName));
        b->setText(QStringLiteral("..."));
        b->setFocusPolicy(Qt::NoFocus);
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(c, row, 1);
        grid->addWidget(b, row++, 2);
        *dots = b;
        return c;
    };
    DBEdit1 = edit("DBEdit1", QStringLiteral("Üye Adı"), QStringLiteral("AD"));
    DBEdit2 = edit("DBEdit2", QStringLiteral("Üye Soyadı"), QStringLiteral("SOYAD"));
    DBEdit3 = edit("DBEdit3", QStringLiteral("Kişi/Öğrenci No"), QStringLiteral("OGRENCINO"));
    DBLookupComboBox1 = lookup("DBLookupComboBox1", QStringLiteral("Sınıfı"), QStringLiteral("SINIFID"), DM->TSinif,
                               QStringLiteral("SINIFID"), QStringLiteral("SINIF"), &SpeedButton1, "SpeedButton1");
    DBEdit4 = edit("DBEdit4", QStringLiteral("TC Kimlik No"), QStringLiteral("TCKIMLIKNO"));
    DBLookupComboBox2 = lookup("DBLookupComboBox2", QStringLiteral("Ünvanı"), QStringLiteral("UNVAN_ID"), DM->TUnvan,
                               QStringLiteral("UNVAN_ID"), QStringLiteral("UNVAN"), &SpeedButton2, "SpeedButton2");
    DBEdit5 = edit("DBEdit5", QStringLiteral("Telefonu"), QStringLiteral("CEPTEL"));
    DBEdit6 = edit("DBEdit6", QStringLiteral("E-Posta Adresi"), QStringLiteral("EPOSTA"));
    DBEdit7 = edit("DBEdit7", QStringLiteral("Adres"), QStringLiteral("ADRES"));
    DBEdit8 = edit("DBEdit8", QStringLiteral("Şehir"), QStringLiteral("SEHIR"));
    DBEdit9 = edit("DBEdit9", QStringLiteral("Barkod No"), QStringLiteral("BARKODNO"));
    DBEdit9->setStyleSheet(QStringLiteral("QLineEdit { background: #d4d0c8; }"));
    DBEdit9->setToolTip(QStringLiteral("Kaydedilirken sınıf ve üye numarasından yeniden hesaplanır."));
    grid->setColumnStretch(1, 1);
    lay->addLayout(grid);
    lay->addStretch();

    QHBoxLayout *buttons = saveCancelRow(this, BitBtn1, QStringLiteral("BitBtn1"), Biptal);
    buttons->setContentsMargins(10, 0, 10, 0);
    lay->addLayout(buttons);

    QWidget *order[] = {DBEdit1, DBEdit2, DBEdit3, DBLookupComboBox1, DBEdit4, DBLookupComboBox2,
                        DBEdit5, DBEdit6,  DBEdit7, DBEdit8,           DBEdit9, BitBtn1, Biptal};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    connect(BitBtn1, &QPushButton::clicked, this, &MemberEntryWindow::BitBtn1Click);
    connect(Biptal, &QPushButton::clicked, this, &MemberEntryWindow::BiptalClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &MemberEntryWindow::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &MemberEntryWindow::SpeedButton2Click);
    enterMovesFocus(this, Biptal);
    setFixedSize(376, 360);
    refwin::centerOnScreen(this);

    // The class and title pickers move the focus on to these boxes.
    memberTcBox() = DBEdit4;
    memberPhoneBox() = DBEdit5;
}

MemberEntryWindow::~MemberEntryWindow()
{
    if (DM && DM->Tuyeler->isEditing())
        DM->Tuyeler->cancel();
}

void MemberEntryWindow::FormShow()
{
    setWindowTitle(modeTitle);
    Baslik->setText(modeTitle);
    if (mode == 1)
        DM->Tuyeler->append();
    else
        DM->Tuyeler->edit();
    DBEdit1->setFocus();
}

void MemberEntryWindow::BitBtn1Click()
{
    data::Dataset *ds = DM->Tuyeler;
    if (!ds->isEditing()) {
        close();
        return;
    }
    if (ds->field(QStringLiteral("AD")).toString().trimmed().isEmpty()
        || ds->field(QStringLiteral("SOYAD")).toString().trimmed().isEmpty()) {
        msg::information(QStringLiteral("Lütfen Üye adını ve Soyadını yazınız!  "), QStringLiteral("Eksik Bilgi Girişi"));
        (ds->field(QStringLiteral("AD")).toString().trimmed().isEmpty() ? DBEdit1 : DBEdit2)->setFocus();
        return;
    }
    if (ds->field(QStringLiteral("SINIFID")).isNull())
        ds->setField(QStringLiteral("SINIFID"), 1);
    if (ds->field(QStringLiteral("UNVAN_ID")).isNull())
        ds->setField(QStringLiteral("UNVAN_ID"), 1);
    // The barcode follows the class: recomputed on every save, whatever the box holds.
    ds->setField(QStringLiteral("BARKODNO"), BarcodeNumber(QString::number(ds->field(QStringLiteral("SINIFID")).toInt()),
                                                         ds->field(QStringLiteral("UYEID")).toLongLong()));
    if (!refwin::postEntry(ds, this))
        return;
    // The joined class and title names of the saved row, for the list.
    try {
        ds->refreshRow();
    } catch (const std::exception &) {
    }
    emit memberSaved();
    close();
}

void MemberEntryWindow::BiptalClick() { close(); }

void MemberEntryWindow::SpeedButton1Click() { openClassList(); }

void MemberEntryWindow::SpeedButton2Click() { openTitleList(); }

void MemberEntryWindow::closeEvent(QCloseEvent *e)
{
    // No half-entered member is left in insert or edit state for the next window to post.
    if (DM->Tuyeler->isEditing())
        DM->Tuyeler->cancel();
    QWidget::closeEvent(e);
}
