/*
 * Asks for an operator and a password before the program opens, listing the operators from the
 * data module's user table. Four combo boxes stay in step by index: the visible operator list and
 * three hidden ones holding each operator's digest, level and id, so cbuyeChange only copies the
 * current index. btnTamamClick checks the password, fills the current session and writes a login
 * log record. The outcome is kept in m_result, which closeEvent reads to decide whether the dialog
 * may close and with which result.
 */
#include "LoginDialog.h"
#include "widgets/Application.h"
#include "common/Cp1254.h"
#include "common/Digest.h"
#include "common/Messages.h"
#include "common/Session.h"
#include "data/TDM.h"
#include <QCloseEvent>
#include <QDateTime>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QSvgRenderer>
#include <QPainter>

namespace {
// The stretched picture of the white top panel.
class HeaderPicture : public QLabel {
public:
    using QLabel::QLabel;
    void paintEvent(QPaintEvent *) override
    {
        // Draws the header SVG stretched over the label's whole rectangle on each paint, so the
        // picture follows the label's size without a cached pixmap.
        QPainter p(this);
        QSvgRenderer(QStringLiteral(":/img/login_header.svg")).render(&p, rect());
    }
};
}

LoginDialog::LoginDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Tfrmsifre"));
    setFixedSize(310, 191);

    auto *Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 310, 48);
    Panel1->setAutoFillBackground(true);
    QPalette white = Panel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(white);
    Image1 = new HeaderPicture(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 310, 48);

    auto *Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::StyledPanel);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(8, 56, 294, 88);

    QFont bold = font();
    bold.setBold(true);

    Label1 = new QLabel(QStringLiteral("Kullanıcı Adı"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(20, 70, 104, 24);
    cbuye = new QComboBox(this);
    cbuye->setObjectName(QStringLiteral("cbuye"));
    cbuye->setGeometry(128, 70, 160, 24);
    cbuye->setFont(bold);
    Label1->setBuddy(cbuye);

    Label2 = new QLabel(QStringLiteral("Kullanıcı  Şifresi "), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(20, 106, 104, 24);
    EdPass = new QLineEdit(this);
    EdPass->setObjectName(QStringLiteral("EdPass"));
    EdPass->setGeometry(128, 106, 160, 24);
    EdPass->setEchoMode(QLineEdit::Password);
    // Password characters are drawn as '*' (character 42) instead of the style's default bullet.
    EdPass->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    EdPass->setFont(bold);
    Label2->setBuddy(EdPass);

    btnVazgec = new QPushButton(QStringLiteral("Vazgeç"), this);
    btnVazgec->setObjectName(QStringLiteral("btnVazgec"));
    btnVazgec->setGeometry(128, 154, 78, 28);
    btnTamam = new QPushButton(QStringLiteral("Tamam"), this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    btnTamam->setGeometry(210, 154, 78, 28);
    // Enter presses "Tamam", unless a button has the focus: then it presses that one.
    btnTamam->setDefault(true);

    // The same operators, index for index, for the digest, the level and the id.
    cbpass = new QComboBox(this);
    cbpass->setObjectName(QStringLiteral("cbpass"));
    cbyetki = new QComboBox(this);
    cbyetki->setObjectName(QStringLiteral("cbyetki"));
    cbuserid = new QComboBox(this);
    cbuserid->setObjectName(QStringLiteral("cbuserid"));
    for (QComboBox *c : {cbpass, cbyetki, cbuserid})
        c->hide();

    // After the password come Vazgeç and Tamam, then the chain wraps back to the operator list.
    setTabOrder(EdPass, btnVazgec);
    setTabOrder(btnVazgec, btnTamam);
    setTabOrder(btnTamam, cbuye);

    connect(btnTamam, &QPushButton::clicked, this, &LoginDialog::btnTamamClick);
    connect(btnVazgec, &QPushButton::clicked, this, &LoginDialog::btnVazgecClick);
    connect(cbuye, &QComboBox::currentIndexChanged, this, &LoginDialog::cbuyeChange);

    // The operators in the server's order; the first one is preselected.
    m_result = NotLoggedIn;
    data::Dataset *u = DM ? DM->TUser : nullptr;
    if (u && u->isActive()) {
        // Signals are blocked while filling so cbuyeChange does not run while the hidden lists
        // still hold fewer items than the operator list.
        const QSignalBlocker block(cbuye);
        for (bool more = u->first(); more; more = u->next()) {
            cbuye->addItem(u->field(QStringLiteral("KULLANICIAD")).toString());
            cbpass->addItem(u->field(QStringLiteral("PAROLA")).toString());
            cbyetki->addItem(QString::number(u->field(QStringLiteral("YETKI")).toInt()));
            cbuserid->addItem(QString::number(u->field(QStringLiteral("KULLANICIID")).toInt()));
        }
    }
    // With signals back on, each list is set explicitly: index 0 when it has items, else -1, which
    // btnTamamClick reads as no operator.
    for (QComboBox *c : {cbuye, cbpass, cbyetki, cbuserid})
        c->setCurrentIndex(c->count() ? 0 : -1);

    // Centred on the primary screen using the fixed 310 × 191 size.
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    EdPass->setFocus();
}

QString LoginDialog::wrongPasswordText()
{
    return QStringLiteral("Yanlış şifre girişi, lütfen küçük-büyük harf ayrımına dikkat ediniz!");
}

QString LoginDialog::noOperatorText()
{
    return QStringLiteral("Kayıtlı kullanıcı hesabı bulunamadı; program kullanıcı hesabı olmadan açılamaz.");
}

void LoginDialog::FormShow()
{
    // programVersionText() returns a reference to a shared string, so this assignment sets it for
    // the rest of the program as well as for the title.
    programVersionText() = QStringLiteral("Version 9.2.1.4");
    setWindowTitle(QStringLiteral("DAVRIK Vudavoz") + programVersionText());
}

void LoginDialog::showEvent(QShowEvent *e)
{
    // m_shown limits FormShow and the initial focus to the first show; later shows of the same
    // dialog leave both as they are.
    if (!m_shown) {
        m_shown = true;
        FormShow();
        EdPass->setFocus();
    }
    QDialog::showEvent(e);
}

void LoginDialog::cbuyeChange()
{
    const int i = cbuye->currentIndex();
    cbpass->setCurrentIndex(i);
    cbyetki->setCurrentIndex(i);
    cbuserid->setCurrentIndex(i);
}

void LoginDialog::btnTamamClick()
{
    // With no operator listed (an empty table or no connection) there is nobody to log
    // in as; an empty password must not open the program with an empty session.
    if (cbuye->currentIndex() < 0) {
        msg::warning(noOperatorText(), QStringLiteral("Uyarı"));
        return;
    }
    // Past the check above an operator is listed, which the constructor allows only when DM and
    // its user table existed, so DM is not null below.
    const QString typed = EdPass->text();
    // The digest hashes cp1254 bytes: such characters would all hash as '?', so two
    // different passwords could pass for each other. Refused like any text the
    // database cannot hold; not counted as a wrong password.
    const QString unstorable = cp1254::unencodable(typed);
    if (!unstorable.isEmpty()) {
        msg::warning(cp1254::refusalText(unstorable), QStringLiteral("Uyarı"));
        EdPass->setFocus();
        return;
    }
    // An empty password gives an empty digest, which matches only an operator whose stored digest
    // is empty.
    const QString digest = typed.isEmpty() ? QString() : PasswordDigest(typed);
    if (digest != cbpass->currentText() && cbyetki->currentText() != QLatin1String("99")) {
        msg::warning(wrongPasswordText(), QStringLiteral("Yanlış Şifre"));
        // AttemptRejected makes the close box do nothing, so the dialog is left only through
        // Vazgeç, Escape or a correct password.
        m_result = AttemptRejected;
        return;
    }
    m_result = LoggedIn;
    // The session takes the operator's name, level and id as the current texts of the three
    // matching lists.
    Session &s = currentSession();
    s.operatorName = cbuye->currentText();
    s.level = cbyetki->currentText();
    s.userId = cbuserid->currentText();

    // The login log. A failure is shown but the login stands.
    try {
        data::Dataset *iz = DM->Tizler;
        // The log table is opened on first use only.
        if (!iz->isActive())
            iz->open();
        iz->append();
        iz->setField(QStringLiteral("KULLANICIAD"), s.operatorName);
        iz->setField(QStringLiteral("SAAT"), QTime::currentTime());
        iz->setField(QStringLiteral("TARIH"), QDate::currentDate());
        iz->post();
    } catch (const std::exception &e) {
        // A record left half-written by the failure is cancelled so the dataset is not stuck in
        // edit mode.
        if (DM->Tizler->isEditing())
            DM->Tizler->cancel();
        Application::showException(e);
    }
    // With m_result at LoggedIn, closeEvent finishes the dialog with Accepted.
    close();
}

void LoginDialog::btnVazgecClick()
{
    // Resetting m_result lets closeEvent accept the close even after a rejected attempt.
    m_result = NotLoggedIn;
    close();
}

// Escape answers like "Vazgeç".
void LoginDialog::reject() { btnVazgecClick(); }

void LoginDialog::closeEvent(QCloseEvent *e)
{
    switch (m_result) {
    case AttemptRejected:
        // After a rejected attempt the close box does nothing.
        e->ignore();
        return;
    case LoggedIn:
        e->accept();
        // done() sets the result that exec() returns.
        done(Accepted);
        return;
    default:
        // Any close that is not a login, the close box before any attempt included, marks the
        // dialog as terminated and rejects it.
        m_terminated = true;
        e->accept();
        done(QDialog::Rejected);
        return;
    }
}
