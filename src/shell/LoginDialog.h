#pragma once
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The login window. Lists the operators of KULLANICI, checks the typed password against
// the stored digest (level "99" is not checked), fills the current session and writes
// the login into IZLER. Created only by the main window, inside its creation.
// documented as Tfrmsifre
class LoginDialog : public QDialog {
    Q_OBJECT
public:
    // What the window does when it is asked to close.
    enum Result { NotLoggedIn = 0, LoggedIn = 2, AttemptRejected = 3 };

    explicit LoginDialog(QWidget *parent = nullptr);

    void FormShow();
    void cbuyeChange();
    void btnTamamClick();
    void btnVazgecClick();

    int resultCode() const { return m_result; }
    // Set when the window closed without a login: the program is to end.
    bool terminated() const { return m_terminated; }

    static QString wrongPasswordText();
    static QString noOperatorText();

    QLineEdit *EdPass;
    QPushButton *btnVazgec, *btnTamam;
    QComboBox *cbuye, *cbpass, *cbyetki, *cbuserid;
    QLabel *Label1, *Label2, *Image1;

protected:
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void reject() override;

private:
    int m_result = NotLoggedIn;
    bool m_terminated = false;
    bool m_shown = false;
};
