/*
 * Qt windows over two shared datasets held by DM: TUser for operator rows and Tizler for the login
 * log. The accounts window lists operators and opens the add and change-password dialogs. Those
 * dialogs validate the typed fields, write through TUser and commit the row with postUser. The
 * change dialog records the selected row's id in FormShow and finds that row again by id in save.
 * Rights come from the text of currentSession().level: "100" may touch administrator rows, and
 * "99" may not clear the log.
 */
#include "Accounts.h"
#include "common/Cp1254.h"
#include "common/Digest.h"
#include "common/Messages.h"
#include "common/Session.h"
#include "data/TDM.h"
#include "shell/ListHabits.h"
#include "shell/WindowRule.h"
#include "widgets/Application.h"
#include "widgets/DBControls.h"
#include "widgets/DBGrid.h"
#include "widgets/WindowKit.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A masked entry; the mask character is set through the style sheet rather than by the echo mode
// alone.
QLineEdit *passwordBox(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setEchoMode(QLineEdit::Password);
    e->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    return e;
}

QLineEdit *textBox(QWidget *parent, const char *name, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    // The column's width: longer text could not be stored as typed.
    e->setMaxLength(maxLength);
    return e;
}

// Returns 0 when TUser is closed or has no current row (recNo below 0). Callers treat 0 as
// "nothing selected".
int selectedId()
{
    data::Dataset *u = DM->TUser;
    return u->isActive() && u->recNo() >= 0 ? u->field(QStringLiteral("KULLANICIID")).toInt() : 0;
}

// Writes the row the operator typed; a failure is shown and the row given back.
bool postUser()
{
    data::Dataset *u = DM->TUser;
    try {
        u->post();
        return true;
    } catch (const fb::UnstorableText &e) {
        // Text the database cannot store gets a plain warning with the exception's own message;
        // any other exception goes to the application-wide error display.
        msg::warning(e.message(), QStringLiteral("Uyarı"));
    } catch (const std::exception &e) {
        Application::showException(e);
    }
    // Both failure paths end here. A row left in insert or edit state is cancelled so TUser does
    // not keep the unposted values.
    if (u->isEditing())
        u->cancel();
    return false;
}
}

bool passwordStorable(const QString &password, QLineEdit *focus)
{
    const QString bad = cp1254::unencodable(password);
    if (bad.isEmpty())
        return true;
    msg::warning(cp1254::refusalText(bad), QStringLiteral("Uyarı"));
    // focus may be null, in which case only the warning is shown.
    if (focus)
        focus->setFocus();
    return false;
}

// ------------------------------------------------------------------ accounts window

AccountsWindow::AccountsWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFuser"));
    setWindowTitle(QStringLiteral("Kullanıcı Hesapları"));
    resize(435, 317);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    addEntryHeader(this, lay, QStringLiteral(":/img/tb_hesap.svg"), QStringLiteral("Kullanıcı Hesapları Yönetimi"));

    m_grid = new widgets::DBGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    using widgets::col;
    using widgets::hidden;
    m_grid->setDataset(DM->TUser, {col("KULLANICIAD", QStringLiteral("Kullanıcı Adı"), 100),
                                   col("KULLANICITAMADI", QStringLiteral("Tam Adı"), 120),
                                   col("ACIKLAMA", QStringLiteral("Açıklama"), 150), hidden("KULLANICIID"),
                                   hidden("PAROLA"), hidden("YETKI")});
    lay->addWidget(m_grid, 1);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(6, 4, 6, 4);
    // Each button gets this window as parent and is appended to the row in call order, so the
    // order of the four calls below is the order on screen.
    auto button = [this, row](const char *name, const QString &caption, const QString &hint, const char *icon) {
        auto *b = new QPushButton(QIcon(QStringLiteral(":/img/") + QLatin1String(icon)), caption, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        row->addWidget(b);
        return b;
    };
    m_add = button("bekle", QStringLiteral("Ekle"), QStringLiteral("Kayıt Ekle"), "ic_ekle.svg");
    m_change = button("bsifredegis", QStringLiteral("Şifre Değiş"), QStringLiteral("Kaydı Düzelt"), "ic_duzelt.svg");
    m_delete = button("bsil", QStringLiteral("Sil"), QStringLiteral("Kaydı Sil"), "ic_sil.svg");
    m_close = button("bkapat", QStringLiteral("Kapat"), QStringLiteral("Formu Kapat"), "ic_kapat.svg");
    lay->addLayout(row);
    auto *sb = new QStatusBar(this);
    sb->setObjectName(QStringLiteral("StatusBar1"));
    sb->setSizeGripEnabled(false);
    lay->addWidget(sb);

    connect(m_add, &QPushButton::clicked, this, &AccountsWindow::addOperator);
    connect(m_change, &QPushButton::clicked, this, &AccountsWindow::changePassword);
    connect(m_delete, &QPushButton::clicked, this, &AccountsWindow::deleteOperator);
    connect(m_close, &QPushButton::clicked, this, [this] { widgets::closeWindow(this); });
}

void AccountsWindow::FormShow()
{
    // Opened only when closed, so a dataset already open elsewhere is not reopened here.
    if (!DM->TUser->isActive())
        DM->TUser->open();
    widgets::centerOnScreen(this);
}

bool AccountsWindow::mayChangeSelected()
{
    data::Dataset *u = DM->TUser;
    // YETKI 100 is the level save gives to the first account kind, the one with all rights.
    const bool adminRow = u->isActive() && u->recNo() >= 0 && u->field(QStringLiteral("YETKI")).toInt() == 100;
    // The session level is text and the row level is a number. A session at "99" on a row with
    // YETKI 100 gets the warning and false. A "100" session, or any session on a non-administrator
    // row, gets true.
    if (currentSession().level != QLatin1String("100") && adminRow) {
        msg::warning(noRightText(), QStringLiteral("İzin Aşımı"));
        return false;
    }
    return true;
}

void AccountsWindow::addOperator()
{
    // The check uses whatever row is current, so adding is refused to a non-100 session while the
    // cursor sits on an administrator row.
    if (mayChangeSelected())
        openWindow<AddOperatorDialog>(false);
}

void AccountsWindow::changePassword()
{
    // With no current operator there is nothing to change, so no dialog opens.
    if (selectedId() == 0)
        return;
    if (mayChangeSelected())
        openWindow<ChangePasswordDialog>(false);
}

void AccountsWindow::deleteOperator()
{
    data::Dataset *u = DM->TUser;
    // An empty or closed list, or no current row, ends here before any question is asked.
    if (!u->isActive() || u->rowCount() == 0 || u->recNo() < 0)
        return;
    if (!msg::question(QStringLiteral("Silmek istediğinizden emin misiniz?"), QStringLiteral("Uyarı")))
        return;
    const int id = selectedId();
    // Ids 1 to 3 are the built-in accounts named in the message. The check runs after the
    // confirmation, so the user confirms first and is then told the row stays.
    if (id >= 1 && id <= 3) {
        msg::showMessage(QStringLiteral("Yönetici, Misafir ve Ödünç Veren kullanıcı hesaplarını silemezsiniz!"));
        return;
    }
    try {
        // When QKUsermi finds any row for this id, the operator is kept and the warning explains
        // why.
        DM->QKUsermi->setParam(QStringLiteral("KULLANICIID"), id);
        DM->QKUsermi->execute();
        if (DM->QKUsermi->found()) {
            msg::warning(QStringLiteral("Bu kullanıcı ODUNC kitap vermis, sadece Kullanici Adini degisebilirsiniz!"),
                         QStringLiteral("Uyarı"));
            return;
        }
        // Deletes the current TUser row, the same one whose id was checked above.
        u->remove();
    } catch (const std::exception &e) {
        Application::showException(e);
    }
}

// ------------------------------------------------------------------ add operator

AddOperatorDialog::AddOperatorDialog(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TFSEkle"));
    setWindowTitle(QStringLiteral("Yeni Hesap Ekle "));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 8);
    addEntryHeader(this, lay, QStringLiteral(":/img/tb_hesap.svg"), QStringLiteral("Yeni Hesap Açılışı"));
    auto *form = new QFormLayout;
    form->setContentsMargins(12, 8, 12, 4);
    m_level = new QComboBox(this);
    m_level->setObjectName(QStringLiteral("CByetki"));
    // Lengths 10 and 25 are the widths of the name and full-name columns.
    m_name = textBox(this, "eduser", 10);
    m_fullName = textBox(this, "EDTAM", 25);
    m_password = passwordBox(this, "edyeni");
    m_repeat = passwordBox(this, "edtyeni");
    form->addRow(QStringLiteral("Hesap Türü"), m_level);
    form->addRow(QStringLiteral("Kullanıcı Adı"), m_name);
    form->addRow(QStringLiteral("Kullanıcı Tam Adı"), m_fullName);
    form->addRow(QStringLiteral("Yeni Şifre "), m_password);
    form->addRow(QStringLiteral("Yeni Şifre (Tekrar)"), m_repeat);
    lay->addLayout(form);
    QHBoxLayout *buttons = saveCancelRow(this, m_save, QStringLiteral("bkaydet"), m_cancel);
    buttons->setContentsMargins(12, 0, 12, 0);
    lay->addLayout(buttons);
    resize(360, 250);
    enterMovesFocus(this, m_cancel);
    connect(m_save, &QPushButton::clicked, this, &AddOperatorDialog::save);
    connect(m_cancel, &QPushButton::clicked, this, [this] { close(); });
}

void AddOperatorDialog::FormShow()
{
    // The item order must match the kinds table in save: index 0 is level 100, 1 is 99 and 2 is
    // 98.
    m_level->clear();
    m_level->addItems({QStringLiteral("YÖNETİCİ"), QStringLiteral("SINIRLI"), QStringLiteral("ÖDÜNÇVEREN")});
    m_level->setCurrentIndex(0);
    m_name->clear();
    m_password->clear();
    m_repeat->clear();
    // Centred on the main window (on the screen where there is none).
    if (mdiArea())
        move(mdiArea()->window()->geometry().center() - rect().center());
    else
        widgets::centerOnScreen(this);
    m_name->setFocus();
}

void AddOperatorDialog::save()
{
    const QString name = m_name->text();
    const QString password = m_password->text();
    // A name left empty and passwords that differ share one message.
    if (password != m_repeat->text() || name.isEmpty()) {
        msg::warning(mismatchText(), QStringLiteral("Uyarı"));
        return;
    }
    // Counts characters of the typed text: "1234" passes, "abc" is refused.
    if (password.size() < 4) {
        msg::warning(shortText(), QStringLiteral("Uyarı"));
        return;
    }
    // Checked after the length, so only a long-enough password is tested for cp1254 characters.
    if (!passwordStorable(password, m_password))
        return;
    static const struct { int level; const char *text; } kinds[] = {
        {100, "Tüm haklara sahiptir."}, {99, "Sınırlı yetkiye sahiptir."}, {98, "Sadece Ödünç verir."}};
    // Clamped to 0..2, so an index of -1 (nothing selected) picks the first kind, level 100.
    const auto &kind = kinds[qBound(0, m_level->currentIndex(), 2)];
    data::Dataset *u = DM->TUser;
    try {
        // The name is looked up before appending, so a taken name leaves TUser untouched.
        DM->QKUser->setParam(QStringLiteral("USERNAME"), name);
        DM->QKUser->execute();
        if (DM->QKUser->found()) {
            msg::warning(takenText(), QStringLiteral("Uyarı"));
            return;
        }
        if (!u->isActive())
            u->open();
        u->append();
        u->setField(QStringLiteral("KULLANICIAD"), name);
        // The digest is stored, never the typed password. ChangePasswordDialog::save compares
        // against this same digest.
        u->setField(QStringLiteral("PAROLA"), PasswordDigest(password));
        u->setField(QStringLiteral("YETKI"), kind.level);
        u->setField(QStringLiteral("ACIKLAMA"), QString::fromUtf8(kind.text));
        u->setField(QStringLiteral("KULLANICITAMADI"), m_fullName->text());
    } catch (const fb::UnstorableText &e) {
        // Drops the half-filled appended row so TUser leaves insert state before the warning.
        if (u->isEditing())
            u->cancel();
        msg::warning(e.message(), QStringLiteral("Uyarı"));
        return;
    } catch (const std::exception &e) {
        if (u->isEditing())
            u->cancel();
        Application::showException(e);
        return;
    }
    // The dialog closes only after a successful post. On failure postUser has already cancelled
    // the row, and the dialog stays open with its fields for another try.
    if (postUser())
        close();
}

// ------------------------------------------------------------------ change password

ChangePasswordDialog::ChangePasswordDialog(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TFSDegis"));
    setWindowTitle(QStringLiteral("Şifre Değiştirme"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(12, 10, 12, 8);
    auto *form = new QFormLayout;
    m_name = textBox(this, "eduser", 10);
    m_old = passwordBox(this, "edeski");
    m_password = passwordBox(this, "edyeni");
    m_repeat = passwordBox(this, "edtyeni");
    form->addRow(QStringLiteral("Kullanıcı Adı"), m_name);
    form->addRow(QStringLiteral("Eski Şifre"), m_old);
    form->addRow(QStringLiteral("Yeni Şifre "), m_password);
    form->addRow(QStringLiteral("Yeni Şifre (Tekrar)"), m_repeat);
    lay->addLayout(form);
    lay->addLayout(saveCancelRow(this, m_save, QStringLiteral("bkaydet"), m_cancel));
    setFixedSize(333, 153);
    enterMovesFocus(this, m_cancel);
    connect(m_save, &QPushButton::clicked, this, &ChangePasswordDialog::save);
    connect(m_cancel, &QPushButton::clicked, this, &ChangePasswordDialog::cancel);
}

void ChangePasswordDialog::FormShow()
{
    data::Dataset *u = DM->TUser;
    m_id = selectedId();
    // Id 1 is the administrator account; its name field is locked and shown in distinct colours.
    const bool first = m_id == 1;
    // The administrator's login name stays as it is.
    m_name->setReadOnly(first);
    m_name->setStyleSheet(first ? QStringLiteral("QLineEdit { background: #000080; color: white; }")
                                : QStringLiteral("QLineEdit { background: white; color: black; }"));
    // With no selection, m_id is 0 and the name field starts empty.
    m_name->setText(m_id ? u->field(QStringLiteral("KULLANICIAD")).toString() : QString());
    for (QLineEdit *e : {m_old, m_password, m_repeat})
        e->clear();
    widgets::centerOnScreen(this);
    (first ? m_old : m_name)->setFocus();
}

void ChangePasswordDialog::save()
{
    const QString password = m_password->text();
    if (password != m_repeat->text()) {
        msg::showMessage(mismatchText());
        m_password->setFocus();
        return;
    }
    if (password.size() < 4) {
        msg::showMessage(shortText());
        m_old->setFocus();
        return;
    }
    // The old password is checked too, because it is digested below to compare with the stored
    // value.
    if (!passwordStorable(m_old->text(), m_old) || !passwordStorable(password, m_password))
        return;
    // Only a non-administrator's name is written back, so only then must it be filled.
    if (m_id != 1 && m_name->text().trimmed().isEmpty()) {
        msg::warning(emptyNameText(), QStringLiteral("Uyarı"));
        m_name->setFocus();
        return;
    }
    data::Dataset *u = DM->TUser;
    // The row chosen when the dialog was shown, even if the list moved since.
    if (!u->isActive() || !u->locate(QStringLiteral("KULLANICIID"), m_id)) {
        msg::showMessage(data::RowDeleted::text());
        close();
        return;
    }
    const QString stored = u->field(QStringLiteral("PAROLA")).toString();
    // An empty old entry stays an empty string, so it matches only a row whose stored PAROLA is
    // empty. Any other entry is digested the same way new passwords are stored.
    const QString old = m_old->text().isEmpty() ? QString() : PasswordDigest(m_old->text());
    if (old != stored) {
        msg::showMessage(wrongOldText());
        m_old->setFocus();
        return;
    }
    try {
        // Edits the row just located. The administrator's name is never written, as FormShow
        // locked it.
        u->edit();
        if (m_id != 1)
            u->setField(QStringLiteral("KULLANICIAD"), m_name->text());
        u->setField(QStringLiteral("PAROLA"), PasswordDigest(password));
    } catch (const fb::UnstorableText &e) {
        // Takes TUser out of edit state so the unstorable values are not kept.
        u->cancel();
        msg::warning(e.message(), QStringLiteral("Uyarı"));
        return;
    }
    if (!postUser())
        return;
    // The name is read back from the posted row, so the message shows what was stored.
    msg::information(u->field(QStringLiteral("KULLANICIAD")).toString()
                         + QStringLiteral(" kullanıcısını şifresi başarıyla değiştirildi!"),
                     QStringLiteral("Tamam"));
    close();
}

void ChangePasswordDialog::cancel()
{
    // Clears all four fields so typed passwords do not stay in the hidden window.
    for (QLineEdit *e : {m_name, m_old, m_password, m_repeat})
        e->clear();
    close();
}

// ------------------------------------------------------------------ login log

LoginLogWindow::LoginLogWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Tfizler"));
    setWindowTitle(QStringLiteral("Programa Giriş Kayıtları"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    m_grid = new widgets::DBGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    using widgets::col;
    using widgets::hidden;
    m_grid->setDataset(DM->Tizler, {col("KULLANICIAD", QStringLiteral("Giren Kullanıcı Adı"), 214),
                                    col("SAAT", QStringLiteral("Giriş Saati"), 65),
                                    col("TARIH", QStringLiteral("Giriş Tarihi"), 65), hidden("IZ_ID")});
    m_grid->setShowGrid(true);
    lay->addWidget(m_grid, 1);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(6, 4, 6, 4);
    auto *nav = new widgets::DBNavigator(this);
    nav->setObjectName(QStringLiteral("DBNavigator1"));
    nav->setDataset(DM->Tizler);
    bar->addWidget(nav);
    bar->addStretch(1);
    m_clear = widgets::barButton(this, QStringLiteral("spSil"), QStringLiteral("Kayıtları Sil"),
                                 QStringLiteral("ic_sil"));
    m_close = widgets::barButton(this, QStringLiteral("spKapat"), QStringLiteral("Kapat"),
                                 QStringLiteral("ic_kapat"));
    bar->addWidget(m_clear);
    bar->addWidget(m_close);
    lay->addLayout(bar);
    connect(m_clear, &QToolButton::clicked, this, &LoginLogWindow::clearLog);
    connect(m_close, &QToolButton::clicked, this, [this] { widgets::closeWindow(this); });
}

void LoginLogWindow::FormShow()
{
    maximiseInFrame(this);
    if (!DM->Tizler->isActive())
        DM->Tizler->open();
    // The limited operator cannot clear the log.
    m_clear->setEnabled(currentSession().level != QLatin1String("99"));
}

void LoginLogWindow::clearLog()
{
    // Checked here as well as by disabling the button in FormShow, so a call that does not come
    // through the button still refuses level 99.
    if (currentSession().level == QLatin1String("99"))
        return;
    if (!msg::warningQuestion(clearQuestion(), QStringLiteral("Uyarı")))
        return;
    try {
        // Committed at once: the cleared log must not come back after a crash.
        DM->QizlerDel->execute();
        // Closing and reopening reloads Tizler, so the grid shows the emptied log.
        DM->Tizler->close();
        DM->Tizler->open();
    } catch (const std::exception &e) {
        Application::showException(e);
    }
}
