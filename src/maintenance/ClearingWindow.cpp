/*
 * Holds two windows: one clears a class with its members, the books, all members or the whole
 * database, and the other edits the library's details row. Each clearing button builds a plan and
 * hands it to clear(), which asks, counts the rows, offers a backup through safetyNet and runs the
 * plan. On success the button reloads the data module and, where classes may have changed, its own
 * class list. The class names and a hidden combo of ids are filled in step from the class dataset,
 * so one index gives both. The information window keeps the settings dataset in edit or append
 * while shown and posts or cancels it on leaving.
 */
#include "ClearingWindow.h"
#include "BackupWindow.h"
#include "Commands.h"
#include "common/Messages.h"
#include "data/TDM.h"
#include "shell/ListHabits.h"
#include "shell/MainWindow.h"
#include "shell/WindowRule.h"
#include "widgets/Application.h"
#include "widgets/DBControls.h"
#include "widgets/WindowKit.h"
#include <QCloseEvent>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

using clearing::Operation;

namespace {
// button is an out parameter that hands the page's delete button back for connecting. extra, when
// given, sits above the red note.
QWidget *page(QTabWidget *tabs, const char *name, const QString &caption, const QString &note, QPushButton *&button,
              const char *buttonName, const QString &buttonCaption, QWidget *extra = nullptr)
{
    auto *w = new QWidget;
    w->setObjectName(QLatin1String(name));
    auto *lay = new QVBoxLayout(w);
    if (extra)
        lay->addWidget(extra);
    auto *n = new QLabel(note, w);
    n->setWordWrap(true);
    n->setStyleSheet(QStringLiteral("color: #800000; font-weight: bold;"));
    lay->addWidget(n);
    lay->addStretch(1);
    button = new QPushButton(QIcon(QStringLiteral(":/img/ic_sil.svg")), buttonCaption, w);
    button->setObjectName(QLatin1String(buttonName));
    lay->addWidget(button, 0, Qt::AlignRight);
    tabs->addTab(w, caption);
    return w;
}
}

ClearingWindow::ClearingWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TfrmAyar"));
    setWindowTitle(QStringLiteral("Ayarlar"));
    resize(520, 300);
    auto *lay = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));

    auto *classBox = new QWidget;
    auto *cl = new QHBoxLayout(classBox);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->addWidget(new QLabel(QStringLiteral("Sınıf Seçiniz"), classBox));
    m_class = new QComboBox(classBox);
    m_class->setObjectName(QStringLiteral("CBSinif"));
    m_classId = new QComboBox(classBox);
    m_classId->setObjectName(QStringLiteral("CBSinifID"));
    m_classId->hide();
    cl->addWidget(m_class, 1);

    QPushButton *one, *books, *members, *all;
    page(m_pages, "ekran1", QStringLiteral("Sınıfı Üyeriyle Silme"),
         QStringLiteral("NOT: Sadece belirtilen sınıf üyeleriyle birlikte silinir, diğer sınıflarda değişiklik olmaz."), one,
         "btnSil", QStringLiteral("Sınıfı ve Üyelerini Sil"), classBox);
    page(m_pages, "ekran3", QStringLiteral("Kitap Tablosunu Sil"),
         QStringLiteral("NOT: Tüm kitaplar tamamıyla silinecektir, bu işlem geri alınamaz."), books, "btnKitap",
         QStringLiteral("Kitap tablosunu boşalt"));
    page(m_pages, "ekran4", QStringLiteral("Tüm Üyeleri Sil"),
         QStringLiteral("NOT: Tüm üyeler tamamıyla silinecektir, bu işlem geri alınamaz..."), members, "btnTumUyeSil",
         QStringLiteral("Üye tablosunu boşalt"));
    page(m_pages, "ekran2", QStringLiteral("Tüm Veritabanını Boşaltma"),
         QStringLiteral("NOT: Tüm üyeler tamamıyla silinecektir, bu işlem geri alınamaz..."), all, "btnTumSil",
         QStringLiteral("Tüm veritabanını boşalt"));
    lay->addWidget(m_pages, 1);
    auto *close = new QPushButton(QIcon(QStringLiteral(":/img/ic_kapat.svg")), QStringLiteral("Tamam"), this);
    close->setObjectName(QStringLiteral("btnKapat"));
    lay->addWidget(close, 0, Qt::AlignRight);

    // Keeps the hidden id combo on the same index as the names. Yenile fills both in the same
    // order, so the index picks the matching id.
    connect(m_class, &QComboBox::currentIndexChanged, m_classId, &QComboBox::setCurrentIndex);
    connect(one, &QPushButton::clicked, this, &ClearingWindow::btnSilClick);
    connect(books, &QPushButton::clicked, this, &ClearingWindow::btnKitapClick);
    connect(members, &QPushButton::clicked, this, &ClearingWindow::btnTumUyeSilClick);
    connect(all, &QPushButton::clicked, this, &ClearingWindow::btnTumSilClick);
    connect(close, &QPushButton::clicked, this, [this] { widgets::closeWindow(this); });
    Yenile();
}

void ClearingWindow::FormShow()
{
    static const char *const pages[] = {"ekran1", "ekran2", "ekran3", "ekran4"};
    const int mode = clearingMode();
    // Modes 1 to 4 match the Operation numbers: ekran1 is one class, ekran2 the whole database,
    // ekran3 the books and ekran4 all members. Any other value shows the all-members page.
    const char *name = mode >= 1 && mode <= 4 ? pages[mode - 1] : "ekran4";
    m_pages->setCurrentWidget(m_pages->findChild<QWidget *>(QLatin1String(name)));
    widgets::centerOnScreen(this);
}

// Closes and reopens the class dataset so that just-deleted classes disappear. On an error the
// combos keep what was filled so far. The first class is selected when there is any; otherwise the
// index is -1, which btnSilClick refuses.
void ClearingWindow::Yenile()
{
    m_class->clear();
    m_classId->clear();
    data::Dataset *s = DM->TSinif;
    try {
        s->close();
        s->open();
        for (bool more = s->first(); more; more = s->next()) {
            m_class->addItem(s->field(QStringLiteral("SINIF")).toString());
            m_classId->addItem(QString::number(s->field(QStringLiteral("SINIFID")).toInt()));
        }
    } catch (const std::exception &e) {
        Application::showException(e);
    }
    m_class->setCurrentIndex(m_class->count() ? 0 : -1);
    m_classId->setCurrentIndex(m_classId->count() ? 0 : -1);
}

// Order: the administrator check, the confirmation, the row count, the safety net, then the plan.
// A counting error stops before any backup is offered or anything is deleted. It returns true only
// when every statement and generator succeeded.
bool ClearingWindow::clear(const clearing::Plan &plan, const QString &question, const QString &what,
                           const QString &failure, const QString &failureTitle)
{
    if (!administrator())
        return false;
    if (!msg::question(question, QStringLiteral("Uyarı")))
        return false;
    qint64 rows = 0;
    try {
        rows = clearing::rowsToDelete(plan);
    } catch (const std::exception &e) {
        Application::showException(e);
        return false;
    }
    // The backup offered is always of the program's database, by the full name the data module
    // holds, whatever the operation deletes.
    if (!safetyNet(what, rows, DM->DatabaseFullName))
        return false;
    const clearing::Outcome o = clearing::run(plan);
    if (!o.ok) {
        msg::warning(clearing::failureText(failure, o), failureTitle);
        // A failure after the commit has emptied the tables: the lists show it.
        if (o.reason.startsWith(QLatin1String("Kayıtlar silindi"))) {
            DM->Yukle();
            Yenile();
        }
        return false;
    }
    return true;
}

bool ClearingWindow::btnSilClick()
{
    const int i = m_class->currentIndex();
    if (i < 0) {
        msg::warning(QStringLiteral("Silinecek sınıfı seçiniz; sınıf listesi boş."), QStringLiteral("Uyarı"));
        return false;
    }
    const QString name = m_class->currentText();
    // The id comes from the hidden combo at the same index as the chosen name.
    const int id = m_classId->itemText(i).toInt();
    const clearing::Plan plan = clearing::plan(Operation::OneClass, id, name);
    const bool keep = clearing::keepsClassRow(id, name);
    // The warning about the default class comes before anything is deleted.
    if (!clear(plan, name + QStringLiteral(" adli sınıfı ve tüm elemanlarını silmek istediğinize emin misiniz?"),
               QStringLiteral("%1 sınıfı ve üyeleri silinecek.").arg(name), QStringLiteral("Silinemedi bir hata oluştu..."),
               QStringLiteral("Dikkat!")))
        return false;
    if (keep)
        msg::warning(QStringLiteral("GENEL sınıfı silinemez ama altındaki üyeler silinebilir, üyeler siliniyor..."),
                     QStringLiteral("GENEL Sınfı"));
    // Reloads the data module and the class list, so the removed class and members disappear from
    // the lists.
    DM->Yukle();
    Yenile();
    msg::information(QStringLiteral("Başarıyla sınıf ve altındaki üyeler silindi..."), QStringLiteral("Tamam!"));
    return true;
}

bool ClearingWindow::btnKitapClick()
{
    if (!clear(clearing::plan(Operation::Books),
               QStringLiteral("KİTAP tablosunu silerseniz, ÖDÜNÇ, HASARLAYANLAR, KAYIP tabloları da silinir, silmek "
                              "istediğinize emin misiniz?"),
               QStringLiteral("Kitaplar, ödünç, hasar ve kayıp kayıtları silinecek."),
               QStringLiteral("Silinemedi, bir sorun oluştu."), QStringLiteral("Dikkat!")))
        return false;
    // Only the data module is reloaded here; books have nothing to do with the class list.
    DM->Yukle();
    msg::information(QStringLiteral("Kitap tablosu ödünç, hasar ve kayıp kayıtlarıyla birlikte boşaltıldı."),
                     QStringLiteral("Tamam!"));
    return true;
}

bool ClearingWindow::btnTumUyeSilClick()
{
    if (!clear(clearing::plan(Operation::AllMembers), QStringLiteral("Tüm üyeleri silmek istediğinize emin misiniz?"),
               QStringLiteral("Tüm üyeler, sınıflar ve ünvanlar silinecek."),
               QStringLiteral("Bir sorun oluştu, kontrol ediniz."), QStringLiteral("Dikkat!")))
        return false;
    DM->Yukle();
    Yenile();
    msg::information(QStringLiteral("Başarıyla Üyeler, sınıf ve ünvanlarıyla birlikte silindi..."), QStringLiteral("Tamam!"));
    return true;
}

bool ClearingWindow::btnTumSilClick()
{
    if (!clear(clearing::plan(Operation::WholeDatabase),
               QStringLiteral("Bütün veritabanını boşaltmak istediğinize emin misiniz?"),
               QStringLiteral("Veritabanının tamamı boşaltılacak."), QStringLiteral("Silinemedi, bir sorun oluştu."),
               QStringLiteral("Dikkat!")))
        return false;
    // The message comes first, then the data module and the class list are reloaded to the seeded
    // state.
    msg::information(QStringLiteral("Bütün veritabanı boşaltıldı, ilk duruma getirildi, programı kapatıp açınız."),
                     QStringLiteral("Tamam!"));
    DM->Yukle();
    Yenile();
    return true;
}

// ------------------------------------------------------------------ library information

LibraryInfoWindow::LibraryInfoWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TfAyarlar"));
    setWindowTitle(QStringLiteral("Kütüphane Bilgileri"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 8);
    addEntryHeader(this, lay, QStringLiteral(":/img/tb_kitap.svg"), QStringLiteral("Kütüphane Bilgileri"));
    auto *form = new QFormLayout;
    form->setContentsMargins(12, 8, 12, 4);
    // Each box is bound to one field of the settings dataset and edits its current record.
    const struct { const char *name, *field; const char *caption; } boxes[] = {
        {"DBEdit1", "KUTUPHANEAD", "Kütüphane Adı"}, {"DBEdit2", "MUDUR", "Müdür Adı"},
        {"DBEdit3", "TELEFON", "Telefon"}, {"DBEdit4", "ADRES", "Adres"}};
    for (const auto &b : boxes) {
        auto *e = new widgets::DBEdit(this);
        e->setObjectName(QLatin1String(b.name));
        e->bind(DM->Tayarlar, QLatin1String(b.field));
        form->addRow(QString::fromUtf8(b.caption), e);
    }
    lay->addLayout(form);
    // saveCancelRow creates both buttons and returns them through m_save and m_cancel.
    QHBoxLayout *row = saveCancelRow(this, m_save, QStringLiteral("bkaydet"), m_cancel);
    row->setContentsMargins(12, 0, 12, 0);
    lay->addLayout(row);
    resize(420, 230);
    enterMovesFocus(this, m_cancel);
    connect(m_save, &QPushButton::clicked, this, &LibraryInfoWindow::save);
    connect(m_cancel, &QPushButton::clicked, this, &LibraryInfoWindow::cancel);
}

void LibraryInfoWindow::FormShow()
{
    data::Dataset *a = DM->Tayarlar;
    try {
        // Opened once if needed. An edit left open from earlier is kept as it is, not restarted.
        if (!a->isActive())
            a->open();
        // The boxes take typing at once; with no row yet the typing starts the first one.
        if (!a->isEditing()) {
            if (a->isEmpty())
                a->append();
            else {
                a->first();
                a->edit();
            }
        }
    } catch (const std::exception &e) {
        Application::showException(e);
    }
    widgets::centerOnScreen(this);
}

void LibraryInfoWindow::save()
{
    data::Dataset *a = DM->Tayarlar;
    // A box still being typed in hands its text over first.
    for (auto *e : findChildren<widgets::DBEdit *>())
        if (!e->acceptInput())
            return;
    // Posting writes the row. An UnstorableText error shows its own message and keeps the window
    // open with the row still in edit, so the text can be corrected; any other error is shown the
    // same way.
    if (a->isEditing()) {
        try {
            a->post();
        } catch (const fb::UnstorableText &e) {
            msg::warning(e.message(), QStringLiteral("Uyarı"));
            return;
        } catch (const std::exception &e) {
            Application::showException(e);
            return;
        }
    }
    widgets::closeWindow(this);
}

// Drops the typed changes before closing, so closeEvent finds nothing left in edit.
void LibraryInfoWindow::cancel()
{
    if (DM->Tayarlar->isEditing())
        DM->Tayarlar->cancel();
    widgets::closeWindow(this);
}

void LibraryInfoWindow::closeEvent(QCloseEvent *e)
{
    // Closed by its frame: what was typed and not saved is dropped.
    if (DM->Tayarlar->isEditing())
        DM->Tayarlar->cancel();
    QWidget::closeEvent(e);
}
