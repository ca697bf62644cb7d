#pragma once
#include <QLineEdit>
#include <QComboBox>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QWidget>

namespace widgets { class DBGrid; }

// The operators (KULLANICI through the shared TUser): list, add, change a password.
// documented as TFuser
class AccountsWindow : public QWidget {
    Q_OBJECT
public:
    explicit AccountsWindow(QWidget *parent = nullptr);
    void FormShow();
    void addOperator();       // "Ekle"
    void changePassword();    // "Şifre Değiş"
    void deleteOperator();    // "Sil"
    static QString noRightText() { return QStringLiteral("Değiştirme yetkiniz yok!"); }

private:
    // Levels other than 100 may not touch an administrator row.
    bool mayChangeSelected();
    widgets::DBGrid *m_grid;
    QPushButton *m_add, *m_change, *m_delete, *m_close;
};

// documented as TFSEkle
class AddOperatorDialog : public QWidget {
    Q_OBJECT
public:
    explicit AddOperatorDialog(QWidget *parent = nullptr);
    void FormShow();
    void save();   // "Kaydet"
    static QString mismatchText() { return QStringLiteral("Şifreler uyuşmuyor veya kullanıcı adı boş geçilmiş, kontrol ediniz!"); }
    static QString shortText() { return QStringLiteral("Şifre en az 4 karakter olmalıdır, kontrol ediniz!"); }
    static QString takenText() { return QStringLiteral("Bu Kullanıcı Adı daha önce tanımlanmış!"); }

private:
    QComboBox *m_level;
    QLineEdit *m_name, *m_fullName, *m_password, *m_repeat;
    QPushButton *m_save, *m_cancel;
};

// Works on the operator selected in the accounts window when it is shown.
// documented as TFSDegis
class ChangePasswordDialog : public QWidget {
    Q_OBJECT
public:
    explicit ChangePasswordDialog(QWidget *parent = nullptr);
    void FormShow();
    void save();     // "Kaydet"
    void cancel();   // "İptal"
    static QString mismatchText() { return QStringLiteral("Yeni Şifre ve Yeni Şifre(Tekrar ) alanları uyuşmuyor!"); }
    static QString shortText() { return QStringLiteral("Şifre alanları boş geçilemez ve 4 karakterden küçük olamaz!"); }
    static QString wrongOldText() { return QStringLiteral("Eski şifre yanlış girildi!"); }
    static QString emptyNameText() { return QStringLiteral("Kullanıcı adı boş geçilemez, kontrol ediniz!"); }

private:
    QLineEdit *m_name, *m_old, *m_password, *m_repeat;
    QPushButton *m_save, *m_cancel;
    int m_id = 0;
};

// The log of logins (IZLER through the shared Tizler).
// documented as Tfizler
class LoginLogWindow : public QWidget {
    Q_OBJECT
public:
    explicit LoginLogWindow(QWidget *parent = nullptr);
    void FormShow();
    void clearLog();   // spSil
    static QString clearQuestion() { return QStringLiteral("Tüm kayıtları silmek istediğinize emin misiniz?"); }

private:
    widgets::DBGrid *m_grid;
    QToolButton *m_clear, *m_close;
};

// A password's characters must all have a cp1254 byte: the digest hashes those bytes,
// so any other character would hash as '?'. Shows the refusal; false then.
bool passwordStorable(const QString &password, QLineEdit *focus);
