/*
 * Runs the backup and restore window: a history box and two tab pages, with a covering panel that
 * shows the progress lines while backupcore works. instance() keeps one window in a guarded
 * pointer, and showPage, the buttons and safetyNet all reach it through there. prepare, line and
 * finish wrap each operation and set m_running, which turns away a second operation, skips
 * FormShow's refresh and refuses closing. A successful backup adds its file to the log and writes
 * the history file at once. A restore of the database in use has the program let go of it just
 * before the replace, then reload it whether or not the restore succeeded.
 */
#include "BackupWindow.h"
#include "BackupCore.h"
#include "Commands.h"
#include "common/BackupStamp.h"
#include "common/Messages.h"
#include "data/ErrorText.h"
#include "data/TDM.h"
#include "fb/Error.h"
#include "shell/WindowRule.h"
#include "widgets/WindowKit.h"
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLocale>
#include <QPointer>
#include <QVBoxLayout>

using namespace backupcore;

namespace {
// QPointer becomes null when the window is destroyed, so instance() then builds a fresh one
// instead of returning a dangling pointer.
QPointer<BackupWindow> g_window;

// Different servers never match. For the embedded engine both paths are made absolute and compared
// exactly. On a server the path is the server's own and cannot be resolved here, so only the
// separators are unified and case is ignored: "C:\Data\X.FDB" and "c:/data/x.fdb" count as the
// same database.
bool sameDatabase(const Location &a, const Location &b)
{
    if (a.server.compare(b.server, Qt::CaseInsensitive) != 0)
        return false;
    if (a.server.isEmpty())
        return QFileInfo(a.path).absoluteFilePath() == QFileInfo(b.path).absoluteFilePath();
    QString x = a.path, y = b.path;
    x.replace(u'\\', u'/');
    y.replace(u'\\', u'/');
    return x.compare(y, Qt::CaseInsensitive) == 0;
}

// A size of -1 means backup() could not read the file from here, and gives an empty string. Any
// other size gives " (…)" with the size in Turkish formatting, appended to the completion message.
QString sizeText(qint64 size)
{
    return size < 0 ? QString() : QStringLiteral(" (%1)").arg(QLocale(QLocale::Turkish).formattedDataSize(size));
}
}

// Page 0 is backup and page 1 is restore, matching the index showPage takes. The restore fields
// start with the current database as target and a fixed backup name in its folder; FormShow later
// replaces the source with the newest history entry when there is one.
BackupWindow::BackupWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TFyedekleme"));
    setWindowTitle(QStringLiteral("Yedekleme"));
    resize(560, 420);
    auto *lay = new QVBoxLayout(this);
    auto *heading = widgets::headerPanel(this, QStringLiteral("Servis İşlemleri "));
    lay->addWidget(heading);
    m_where = new QLabel(this);
    m_where->setObjectName(QStringLiteral("lyer"));
    m_where->setWordWrap(true);
    lay->addWidget(m_where);
    lay->addWidget(new QLabel(QStringLiteral("Geçmiş Yedeklemeler"), this));
    m_log = new QPlainTextEdit(this);
    m_log->setObjectName(QStringLiteral("mlog"));
    m_log->setReadOnly(true);
    m_log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_log->setMaximumHeight(110);
    lay->addWidget(m_log);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    auto *backupPage = new QWidget;
    backupPage->setObjectName(QStringLiteral("Tbackup"));
    auto *g = new QGridLayout(backupPage);
    m_database = new QLineEdit(backupPage);
    m_database->setObjectName(QStringLiteral("Eyedeklenen"));
    m_database->setReadOnly(true);
    m_pickDatabase = new QPushButton(QStringLiteral("..."), backupPage);
    m_pickDatabase->setObjectName(QStringLiteral("bsec"));
    m_backupName = new QLineEdit(backupPage);
    m_backupName->setObjectName(QStringLiteral("Eyedek"));
    m_startBackup = new QPushButton(QIcon(QStringLiteral(":/img/tb_yedek.svg")), QStringLiteral("Yedeklemeye Başla"), backupPage);
    m_startBackup->setObjectName(QStringLiteral("bbackbasla"));
    g->addWidget(new QLabel(QStringLiteral("Veritabanı")), 0, 0);
    g->addWidget(m_database, 0, 1);
    g->addWidget(m_pickDatabase, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Yedek İsmi")), 1, 0);
    g->addWidget(m_backupName, 1, 1, 1, 2);
    g->addWidget(m_startBackup, 2, 1, 1, 2, Qt::AlignRight);
    g->setRowStretch(3, 1);
    m_pages->addTab(backupPage, QStringLiteral("Yedekleme"));

    auto *restorePage = new QWidget;
    restorePage->setObjectName(QStringLiteral("trestore"));
    auto *r = new QGridLayout(restorePage);
    m_restoreFrom = new QLineEdit(restorePage);
    m_restoreFrom->setObjectName(QStringLiteral("eyedeklenmis"));
    m_restoreFrom->setReadOnly(true);
    m_pickBackup = new QPushButton(QStringLiteral("..."), restorePage);
    m_pickBackup->setObjectName(QStringLiteral("bsecrestore"));
    m_restoreTo = new QLineEdit(restorePage);
    m_restoreTo->setObjectName(QStringLiteral("everi"));
    m_startRestore = new QPushButton(QIcon(QStringLiteral(":/img/ic_kaydet.svg")), QStringLiteral("Geri Yükle"), restorePage);
    m_startRestore->setObjectName(QStringLiteral("bresbasla"));
    r->addWidget(new QLabel(QStringLiteral("Yedek İsmi")), 0, 0);
    r->addWidget(m_restoreFrom, 0, 1);
    r->addWidget(m_pickBackup, 0, 2);
    r->addWidget(new QLabel(QStringLiteral("Veritabanı")), 1, 0);
    r->addWidget(m_restoreTo, 1, 1, 1, 2);
    r->addWidget(m_startRestore, 2, 1, 1, 2, Qt::AlignRight);
    r->setRowStretch(3, 1);
    m_pages->addTab(restorePage, QStringLiteral("Geri Yükleme"));
    lay->addWidget(m_pages, 1);

    // Covers the history and both pages while an operation runs.
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("Panel1"));
    m_panel->setAutoFillBackground(true);
    auto *pl = new QVBoxLayout(m_panel);
    pl->addStretch(1);
    m_info = new QLabel(QStringLiteral("Yedekleme başlıyor..."), m_panel);
    m_info->setObjectName(QStringLiteral("lbilgi"));
    m_info->setWordWrap(true);
    pl->addWidget(m_info);
    m_bar = new QProgressBar(m_panel);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setTextVisible(false);
    pl->addWidget(m_bar);
    pl->addStretch(1);
    // Stays hidden until prepare() lays it over the log and the pages.
    m_panel->hide();

    const Location db = current();
    m_restoreTo->setText(db.path);
    // folderOf keeps the trailing separator, so the file name is appended to it directly.
    m_restoreFrom->setText(folderOf(db.path) + QStringLiteral("DAVRIKDB.FBK"));

    connect(m_pickDatabase, &QPushButton::clicked, this, [this] {
        // The dialog opens in the folder of the field's current text. A cancelled dialog returns
        // an empty name, which leaves the field unchanged.
        const QString f = QFileDialog::getOpenFileName(this, QString(), QFileInfo(m_database->text()).path());
        if (!f.isEmpty())
            m_database->setText(f);
    });
    connect(m_pickBackup, &QPushButton::clicked, this, [this] {
        const QString f = QFileDialog::getOpenFileName(this, QString(), QFileInfo(m_restoreFrom->text()).path());
        if (!f.isEmpty())
            m_restoreFrom->setText(f);
    });
    connect(m_startBackup, &QPushButton::clicked, this, &BackupWindow::bbackbaslaClick);
    connect(m_startRestore, &QPushButton::clicked, this, &BackupWindow::bresbaslaClick);
}

// When the MDI area exists, its top window becomes the parent, so the Qt::Window is owned by the
// main frame. The window is centred on that frame only once, when it is created.
BackupWindow *BackupWindow::instance()
{
    if (!g_window) {
        QWidget *frame = mdiArea() ? mdiArea()->window() : nullptr;
        g_window = new BackupWindow(frame);
        if (frame)
            g_window->move(frame->geometry().center() - g_window->rect().center());
    }
    return g_window;
}

void BackupWindow::showPage(int page)
{
    // The button and the menus are out of reach below level 100; this is the last guard.
    if (!administrator()) {
        msg::warning(QStringLiteral("Yedekleme ve geri yükleme yalnızca yönetici yetkisiyle yapılabilir."),
                     QStringLiteral("İzin Aşımı"));
        return;
    }
    // show() fires showEvent and so FormShow, which refreshes the history and the names unless an
    // operation is still running.
    BackupWindow *w = instance();
    w->m_pages->setCurrentIndex(page);
    w->show();
    w->raise();
    w->activateWindow();
}

QString BackupWindow::failedBackupText()
{
    return QStringLiteral("Yedekleme yapılamadı; son yedekleme tarihi ve yedekleme geçmişi değiştirilmedi.");
}

// With names the message reads "…kullanılıyor: A, B."; with an empty list, as the restore's busy
// error passes, the colon part is left out.
QString BackupWindow::inUseText(const QStringList &who)
{
    return QStringLiteral("Veritabanı şu anda başka bağlantılarca kullanılıyor%1. Geri yüklemeden önce diğer "
                          "bilgisayarlardaki DAVRIK programlarını kapatınız. Veritabanı değiştirilmedi.")
        .arg(who.isEmpty() ? QString() : QStringLiteral(": ") + who.join(QStringLiteral(", ")));
}

void BackupWindow::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    FormShow();
}

// Returns early while running, so a show during a backup neither hides the progress panel nor
// overwrites the fields. Otherwise it reloads the history, proposes its newest entry as the
// restore source and today's default backup name, and resets the backup page's database, which
// drops any path picked there earlier.
void BackupWindow::FormShow()
{
    if (m_running)
        return;
    m_panel->hide();
    const QStringList history = readHistory();
    m_log->setPlainText(history.join(u'\n'));
    if (!history.isEmpty())
        m_restoreFrom->setText(history.last());
    const Location db = current();
    m_backupName->setText(defaultBackupName(db.path, QDate::currentDate()));
    m_database->setText(db.path);
    // An empty server means the embedded engine, so the paths are local. Otherwise the note names
    // the server whose file system the paths refer to.
    m_where->setText(db.server.isEmpty()
                         ? QStringLiteral("Dosya yolları bu bilgisayardaki yollardır.")
                         : QStringLiteral("Dosya yolları veritabanı sunucusundaki (%1) yollardır; yedek dosyası "
                                          "sunucuya yazılır ve sunucudan okunur.")
                               .arg(db.server));
}

void BackupWindow::closeEvent(QCloseEvent *e)
{
    if (m_running) {   // the server is still writing
        e->ignore();
        return;
    }
    // Every accepted close writes the log back to the history file, edits included.
    saveHistory();
    QWidget::closeEvent(e);
}

void BackupWindow::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // The panel is in no layout, so its geometry has to be set by hand to cover the log and the
    // tabs together; prepare() sets it again before showing it.
    m_panel->setGeometry(m_log->geometry().united(m_pages->geometry()));
}

// The log's text is the history itself. An empty log splits into one empty string, which is
// cleared, so an empty list is written instead of one blank entry.
void BackupWindow::saveHistory()
{
    QStringList lines = m_log->toPlainText().split(u'\n');
    if (lines.size() == 1 && lines.first().isEmpty())
        lines.clear();
    if (!writeHistory(lines))
        msg::warning(QStringLiteral("Yedekleme geçmişi yazılamadı."), QStringLiteral("Uyarı"));
}

// The verbose output gives no total, so the bar runs 0 to 10 and line() cycles it. repaint() draws
// the panel at once, before the blocking backup or restore call starts.
void BackupWindow::prepare(const QString &caption)
{
    m_running = true;
    m_bar->setRange(0, 10);
    m_bar->setValue(0);
    m_info->setText(caption);
    m_panel->setGeometry(m_log->geometry().united(m_pages->geometry()));
    m_panel->show();
    m_panel->raise();
    repaint();
}

// Called once for each verbose line during the synchronous backupcore call. processEvents keeps
// the window painting, and any clicks it lets through are turned away by m_running. Example: at 10
// the bar drops to 0 and then goes to 1, so it loops through 1 to 10.
void BackupWindow::line(const QString &text)
{
    m_info->setText(text);
    if (m_bar->value() >= 10)
        m_bar->setValue(0);
    m_bar->setValue(m_bar->value() + 1);
    QApplication::processEvents();
}

void BackupWindow::finish()
{
    m_running = false;
    m_panel->hide();
}

bool BackupWindow::bbackbaslaClick() { return backupTo(m_database->text().trimmed(), m_backupName->text().trimmed()); }

// Used both by the backup page and by safetyNet. The server always comes from the current
// database, so the path given is read as a path on that server.
bool BackupWindow::backupTo(const QString &database, const QString &file)
{
    if (!administrator() || m_running)
        return false;
    if (database.isEmpty() || file.isEmpty()) {
        msg::warning(QStringLiteral("Yedeklenecek veritabanını ve yedek ismini yazınız."), QStringLiteral("Uyarı"));
        return false;
    }
    prepare(QStringLiteral("Yedekleme başlıyor..."));
    qint64 size = -1;
    try {
        size = backup(current().server, database, file, [this](const QString &l) { line(l); });
    } catch (const std::exception &e) {
        // finish() comes before the message box, so the panel is gone and m_running is cleared
        // while the warning shows. The stamp and the history stay as they were.
        finish();
        msg::warning(failedBackupText() + QStringLiteral("\n\n") + dberr::describe(e), QStringLiteral("Dikkat!"));
        return false;
    }
    finish();
    // Only after success: the last-backup stamp first, then the history line and the history file.
    backupStamp::write();
    m_log->appendPlainText(file);
    saveHistory();   // at once: the history must not wait for the window to close
    msg::information(QStringLiteral("Yedekleme tamamlandı: %1%2").arg(file, sizeText(size)), QStringLiteral("Tamam"));
    return true;
}

bool BackupWindow::bresbaslaClick()
{
    if (!administrator() || m_running)
        return false;
    const QString from = m_restoreFrom->text().trimmed();
    const QString to = m_restoreTo->text().trimmed();
    if (from.isEmpty() || to.isEmpty()) {
        msg::warning(QStringLiteral("Geri yüklenecek yedek dosyasını ve veritabanını seçiniz."), QStringLiteral("Uyarı"));
        return false;
    }
    const Location db = current();
    // The target is always on the current database's server; a restore never moves to another
    // server.
    const Location target{db.server, to};
    // Only a local backup file can be checked from here. On a server the file lives on the server,
    // so a missing one surfaces as a restore error.
    if (db.server.isEmpty() && !QFileInfo::exists(from)) {
        msg::warning(QStringLiteral("Yedek dosyası bulunamadı: %1").arg(from), QStringLiteral("Uyarı"));
        return false;
    }
    // inUse means the restore would replace the very database the program has open. It decides
    // both the release in beforeReplace and the check for other attachments.
    const bool inUse = sameDatabase(target, db);
    // What the restore would replace: the rows it holds now, if it is a database at all.
    qint64 rows = -1;
    // Counting needs something to open: the database in use, any target on a server (its file
    // cannot be checked from here), or a local file that exists. rows stays -1 when nothing is
    // there or it is not a program database.
    if (inUse || !db.server.isEmpty() || QFileInfo::exists(to)) {
        try {
            rows = programRows(target.fullName());
        } catch (const std::exception &) {
            rows = -1;   // not there, or not one of ours
        }
    }
    // The safety net is offered whenever something would be replaced, even a local file that is
    // not one of ours, with -1 rows shown as 0. A false answer stops here, before anything is
    // touched.
    if (inUse || rows >= 0 || (db.server.isEmpty() && QFileInfo::exists(to))) {
        if (!safetyNet(QStringLiteral("Geri yükleme %1 veritabanının yerine yedekteki bilgileri koyacak.").arg(to),
                       qMax<qint64>(rows, 0), target.fullName()))
            return false;
    }
    // Other workstations reach a database only through a server; on this machine our
    // own lock keeps a second copy of the program out.
    if (inUse && !db.server.isEmpty()) {
        // A failed read of the monitoring tables leaves the list empty and the restore goes on; a
        // busy database then fails in the restore and is reported below as in use.
        QStringList others;
        try {
            others = otherAttachments();
        } catch (const std::exception &) {
        }
        if (!others.isEmpty()) {
            msg::warning(inUseText(others), QStringLiteral("Dikkat!"));
            return false;
        }
    }
    // Set only inside beforeReplace, so a failure before the replace does not reload a database
    // that was never let go.
    bool released = false;
    prepare(QStringLiteral("Geri yükleme başlıyor..."));
    try {
        backupcore::restore(db.server, from, to, [this](const QString &l) { line(l); }, [&] {
            if (inUse) {
                // The program lets go of the database; it attaches again afterwards.
                closeOwnAttachments();
                DM->shutdown();
                released = true;
            }
        });
    } catch (const std::exception &e) {
        finish();
        // The program reattaches after a failure as well, since restore leaves the target as it
        // was.
        if (released)
            DM->Yukle();
        // An in-use failure is recognised by its kind, a lock conflict or the engine's "in use"
        // text. It gets the close-the-other-programs message without names, instead of the generic
        // failure text.
        const auto *fe = dynamic_cast<const fb::Error *>(&e);
        const bool busy = fe && (fe->kind() == fb::Error::Kind::InUse || fe->isLockConflict()
                                 || fe->message().contains(QLatin1String("in use"), Qt::CaseInsensitive));
        msg::warning(busy ? inUseText({})
                          : QStringLiteral("Geri yükleme yapılamadı; veritabanı (%1) olduğu gibi bırakıldı.\n\n%2")
                                .arg(to, dberr::describe(e)),
                     QStringLiteral("Dikkat!"));
        return false;
    }
    finish();
    // The program reattaches to the restored database only if it let go of it.
    if (released)
        DM->Yukle();
    msg::information(QStringLiteral("Geri yükleme tamamlandı: %1").arg(to), QStringLiteral("Tamam"));
    return true;
}

// A No to the backup question means go on without a backup, and returns true. A Yes shows the
// backup window and backs the database up under a timed name, so the file being restored is never
// overwritten. Only a failed backup leads to the second question. locate() supplies the path as
// the server reads it, and backupTo passes it on.
bool safetyNet(const QString &what, qint64 rows, const QString &databaseName)
{
    const QString question = what + QStringLiteral("\nBu işlemle %1 kayıt silinecek.\n\nÖnce veritabanının yedeğini "
                                                   "almak ister misiniz?")
                                        .arg(QLocale(QLocale::Turkish).toString(rows));
    if (!msg::question(question, QStringLiteral("Yedekleme")))
        return true;
    const Location l = locate(databaseName);
    BackupWindow *w = BackupWindow::instance();
    w->show();
    if (w->backupTo(l.path, safetyBackupName(l.path, QDateTime::currentDateTime())))
        return true;
    return msg::warningQuestion(QStringLiteral("Yedek alınamadı. Yedek almadan devam etmek istiyor musunuz?"),
                                QStringLiteral("Dikkat!"));
}
