/*
 * Builds the dialog that edits the current row of the shared DM->Tuyeler. Each box is bound to one
 * field. The class and title boxes look up DM->TSinif and DM->TUnvan, and each has a button that
 * opens its list. save checks the name and surname, puts 1 into an empty class or title id,
 * recomputes the barcode, posts through refwin::postEntry, refreshes the row, then emits
 * memberSaved and closes. open() lifts the window above a modal window that was already up, so the
 * dialog can be reached from inside one.
 */
#include "MemberEntryWindow.h"
#include "catalogue/Pickers.h"
#include "catalogue/ReferenceCommon.h"
#include "common/Barcode.h"
#include "common/Messages.h"
#include "common/Resources.h"
#include "data/TDM.h"
#include "shell/ListHabits.h"
#include "shell/WindowRule.h"
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

widgets::EntryMode MemberEntryWindow::adding() { return widgets::EntryMode::adding(QStringLiteral("Yeni Üye Ekleme")); }

widgets::EntryMode MemberEntryWindow::editing() { return widgets::EntryMode::edit(QStringLiteral("Üye Bilgilerini Düzeltme")); }

MemberEntryWindow *MemberEntryWindow::open(const widgets::EntryMode &mode)
{
    // The modal check runs before opening, so the lift happens only when a modal window was up at
    // the moment of the call.
    const bool modal = QApplication::activeModalWidget() != nullptr;
    MemberEntryWindow *w = openWindow<MemberEntryWindow>(false, mode);
    if (modal)
        refwin::liftAboveModal(w);
    return w;
}

MemberEntryWindow::MemberEntryWindow(const widgets::EntryMode &mode, QWidget *parent)
    : widgets::EntryWindow(DM->Tuyeler, mode, parent)
{
    setObjectName(QStringLiteral("TFUyeEkle"));
    initDavrikResources();
    setObjectName(QStringLiteral("FUyeEkle"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 6);
    lay->setSpacing(4);

    setHeader(addEntryHeader(this, lay, QStringLiteral(":/img/tb_uyeler.svg"), mode.title));

    auto *grid = new QGridLayout;
    grid->setContentsMargins(10, 2, 10, 2);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    int row = 0;
    // Each call puts a label in column 0 and the box across columns 1–2 of the next row, then
    // advances row. The order of the calls is therefore the order on screen.
    auto edit = [&](const char *name, const QString &label, const QString &field) {
        auto *e = new widgets::DBEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->bind(DM->Tuyeler, field);
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(e, row++, 1, 1, 2);
        return e;
    };
    // The lookup combo takes column 1 and its "..." button column 2 of the same row. The button is
    // handed back through dots, and because it has no focus, Tab skips it.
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
    m_firstName = edit("DBEdit1", QStringLiteral("Üye Adı"), QStringLiteral("AD"));
    m_surname = edit("DBEdit2", QStringLiteral("Üye Soyadı"), QStringLiteral("SOYAD"));
    m_studentNo = edit("DBEdit3", QStringLiteral("Kişi/Öğrenci No"), QStringLiteral("OGRENCINO"));
    m_class = lookup("DBLookupComboBox1", QStringLiteral("Sınıfı"), QStringLiteral("SINIFID"), DM->TSinif,
                               QStringLiteral("SINIFID"), QStringLiteral("SINIF"), &m_pickClass, "SpeedButton1");
    m_idNumber = edit("DBEdit4", QStringLiteral("TC Kimlik No"), QStringLiteral("TCKIMLIKNO"));
    m_title = lookup("DBLookupComboBox2", QStringLiteral("Ünvanı"), QStringLiteral("UNVAN_ID"), DM->TUnvan,
                               QStringLiteral("UNVAN_ID"), QStringLiteral("UNVAN"), &m_pickTitle, "SpeedButton2");
    m_phone = edit("DBEdit5", QStringLiteral("Telefonu"), QStringLiteral("CEPTEL"));
    m_email = edit("DBEdit6", QStringLiteral("E-Posta Adresi"), QStringLiteral("EPOSTA"));
    m_address = edit("DBEdit7", QStringLiteral("Adres"), QStringLiteral("ADRES"));
    m_city = edit("DBEdit8", QStringLiteral("Şehir"), QStringLiteral("SEHIR"));
    m_barcode = edit("DBEdit9", QStringLiteral("Barkod No"), QStringLiteral("BARKODNO"));
    // Whatever is typed here is overwritten by save; the grey background marks the box as not
    // really editable.
    m_barcode->setStyleSheet(QStringLiteral("QLineEdit { background: #d4d0c8; }"));
    m_barcode->setToolTip(QStringLiteral("Kaydedilirken sınıf ve üye numarasından yeniden hesaplanır."));
    // Only column 1 stretches, so the boxes widen with the dialog while the "..." column keeps its
    // width.
    grid->setColumnStretch(1, 1);
    lay->addLayout(grid);
    lay->addStretch();

    QHBoxLayout *buttons = saveCancelRow(this, m_save, QStringLiteral("BitBtn1"), m_cancel);
    buttons->setContentsMargins(10, 0, 10, 0);
    lay->addLayout(buttons);

    // The tab order follows the grid's rows, then Save and Cancel. Each adjacent pair is linked,
    // so 13 widgets need 12 setTabOrder calls.
    QWidget *order[] = {m_firstName, m_surname, m_studentNo, m_class, m_idNumber, m_title,
                        m_phone, m_email,  m_address, m_city,           m_barcode, m_save, m_cancel};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    connect(m_save, &QPushButton::clicked, this, &MemberEntryWindow::save);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(m_pickClass, &QToolButton::clicked, this, [] { openClassList(); });
    connect(m_pickTitle, &QToolButton::clicked, this, [] { openTitleList(); });
    enterMovesFocus(this, m_cancel);
    // Fixed size, then centred on the screen rather than placed relative to a parent.
    setFixedSize(376, 360);
    refwin::centerOnScreen(this);

    // The class and title pickers move the focus on to these boxes.
    memberTcBox() = m_idNumber;
    memberPhoneBox() = m_phone;
    setFirstBox(m_firstName);
}

// With Tuyeler not in edit there is nothing to post, so the dialog just closes.
void MemberEntryWindow::save()
{
    data::Dataset *ds = DM->Tuyeler;
    if (!ds->isEditing()) {
        close();
        return;
    }
    // Trimming makes a name of only spaces count as empty. Focus goes to the first empty box: AD
    // filled and SOYAD "  " puts it on the surname.
    if (ds->field(QStringLiteral("AD")).toString().trimmed().isEmpty()
        || ds->field(QStringLiteral("SOYAD")).toString().trimmed().isEmpty()) {
        msg::information(QStringLiteral("Lütfen Üye adını ve Soyadını yazınız!  "), QStringLiteral("Eksik Bilgi Girişi"));
        (ds->field(QStringLiteral("AD")).toString().trimmed().isEmpty() ? m_firstName : m_surname)->setFocus();
        return;
    }
    // Empty class and title ids become 1. This has to happen before the barcode line, which reads
    // SINIFID; with no class chosen, the barcode is built from "1".
    if (ds->field(QStringLiteral("SINIFID")).isNull())
        ds->setField(QStringLiteral("SINIFID"), 1);
    if (ds->field(QStringLiteral("UNVAN_ID")).isNull())
        ds->setField(QStringLiteral("UNVAN_ID"), 1);
    // The barcode follows the class: recomputed on every save, whatever the box holds.
    ds->setField(QStringLiteral("BARKODNO"), BarcodeNumber(QString::number(ds->field(QStringLiteral("SINIFID")).toInt()),
                                                         ds->field(QStringLiteral("UYEID")).toLongLong()));
    // If posting fails, the dialog stays open so the entry can be corrected and saved again.
    if (!refwin::postEntry(ds, this))
        return;
    // The joined class and title names of the saved row, for the list.
    try {
        // A failed refresh is swallowed: the row is already posted, so the save still counts.
        ds->refreshRow();
    } catch (const std::exception &) {
    }
    // memberSaved is emitted before close, so addMemberThroughEntryDialog records the save before
    // the destroyed signal ends its loop.
    emit memberSaved();
    close();
}
