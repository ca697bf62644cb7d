#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

// Backup and restore through the database server, with its verbose lines. Lives for the
// whole run once made; the menu entries and the "Yedek" button show it.
// documented as TFyedekleme
class BackupWindow : public QWidget {
    Q_OBJECT
public:
    explicit BackupWindow(QWidget *parent = nullptr);
    // The one window, made on first use.
    static BackupWindow *instance();
    // Shows the window on a page (0 backup, 1 restore); administrators only.
    static void showPage(int page);

    void FormShow();
    // Both return whether the operation succeeded; every outcome is reported.
    bool bbackbaslaClick();
    bool bresbaslaClick();
    // The safety net's backup: into a name of its own, reported like any backup.
    bool backupTo(const QString &database, const QString &file);
    bool running() const { return m_running; }

    static QString failedBackupText();
    static QString inUseText(const QStringList &who);

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void prepare(const QString &caption);
    void line(const QString &text);
    void finish();
    void saveHistory();

    QPlainTextEdit *m_log;
    QTabWidget *m_pages;
    QLineEdit *m_database, *m_backupName, *m_restoreFrom, *m_restoreTo;
    QPushButton *m_pickDatabase, *m_startBackup, *m_pickBackup, *m_startRestore;
    QLabel *m_where;
    QWidget *m_panel;
    QLabel *m_info;
    QProgressBar *m_bar;
    bool m_running = false;
};

// Before data is destroyed: offers a backup of the database (Yes by default) naming how
// many rows will go, and runs it. After a failed backup it asks again whether to go on.
// False: stop, nothing is to be destroyed.
bool safetyNet(const QString &what, qint64 rows, const QString &databaseName);
