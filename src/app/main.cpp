// DAVRIK start-up: splash, data module, main window with the login inside its creation,
// the windows of the whole run, then the message loop with the main window maximised.
#include "Areas.h"
#include "common/Messages.h"
#include "common/Paths.h"
#include "common/Resources.h"
#include "data/Database.h"
#include "data/DemoDatabase.h"
#include "data/TDM.h"
#include "exchange/CommandLine.h"
#include "fb/Statement.h"
#include "fb/Error.h"
#include "report/DefaultTemplates.h"
#include "shell/MainWindow.h"
#include "shell/SplashWindow.h"
#include "widgets/Application.h"
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <memory>
#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

const char kHelp[] =
    "DAVRIK Kütüphane Otomasyon Sistemi\n"
    "\n"
    "  davrik                           programı başlatır\n"
    "  davrik BELGE.rtf                 programı başlatır; kelime işlemci belgeyi açar\n"
    "  davrik --create-database YOL     YOL'da boş bir veritabanı oluşturur ve çıkar\n"
    "                                   (sunucuda: host:/klasor/DAVRIKDB.FDB ya da\n"
    "                                    host/port:/klasor/DAVRIKDB.FDB)\n"
    "  davrik --demo-database YOL       YOL'da örnek bir okul kütüphanesi oluşturur ve çıkar\n"
    "                                   (kitaplar, sınıflar, öğrenciler, bir dönemin ödünçleri)\n"
    "  davrik --version                 sürümü yazar\n"
    "  davrik --help                    bu metni gösterir\n";

const char kHelpEnvironment[] =
    "\n"
    "Ortam değişkenleri:\n"
    "  DAVRIK_ROOT            programın klasörü (Sunucu.TXT, Data/, Rapor/)\n"
    "  DAVRIK_EXIT_AT_LOGIN=1 giriş penceresi hazır olunca çıkar (ölçüm için)\n"
    "  FIREBIRD_LOCK          Firebird kilit klasörü (verilmezse kullanıcıya ait bir klasör)\n";

// The switches need no display; they run before the GUI exists.
int runSwitches(int argc, char **argv, bool *handled)
{
    *handled = false;
    if (argc < 2)
        return 0;
    // A document to open in the word processor: the program starts as usual.
    if (argv[1][0] != '-' && QFileInfo(QString::fromLocal8Bit(argv[1])).isFile())
        return 0;
    *handled = true;
    if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        std::fputs(kHelp, stdout);
        std::fputs(exchange::commandLineHelp(), stdout);
        std::fputs(kHelpEnvironment, stdout);
        return 0;
    }
    if (!std::strcmp(argv[1], "--create-database")) {
        if (argc < 3) {
            std::fputs("davrik: --create-database bir dosya yolu ister\n", stderr);
            return 2;
        }
        QString path = QString::fromLocal8Bit(argv[2]);
        const bool local = !fb::isRemoteName(path);   // else host:path or host/port:path
        if (local)
            path = QFileInfo(path).absoluteFilePath();
        if (local && QFileInfo::exists(path)) {
            std::fprintf(stderr, "davrik: %s zaten var; üzerine yazılmadı\n", qPrintable(path));
            return 1;
        }
        try {
            initDavrikResources();
            database::create(path);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "davrik: veritabanı oluşturulamadı: %s\n", e.what());
            return 1;
        }
        std::printf("%s oluşturuldu\n", qPrintable(path));
        return 0;
    }
    // The demo school for trying the program, and the version for the package check.
    if (!std::strcmp(argv[1], "--version")) {
        std::puts("DAVRIK " DAVRIK_VERSION);
        return 0;
    }
    if (!std::strcmp(argv[1], "--demo-database")) {
        if (argc < 3) {
            std::fputs("davrik: --demo-database bir dosya yolu ister\n", stderr);
            return 2;
        }
        QString path = QString::fromLocal8Bit(argv[2]);
        if (!fb::isRemoteName(path))
            path = QFileInfo(path).absoluteFilePath();
        try {
            initDavrikResources();
            const demo::Summary s = demo::createDemoDatabase(path);
            std::printf("%s oluşturuldu: %d kitap (%d eser), %d üye, %d ödünç (%d gecikmiş), %d ceza\n",
                        qPrintable(path), s.copies, s.titles, s.members, s.loans, s.overdue, s.fines);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "davrik: örnek veritabanı oluşturulamadı: %s\n", e.what());
            return 1;
        }
        return 0;
    }
    {
        // Bulk loads and lists for the IT staff: no windows, no display.
        QStringList args;
        for (int i = 1; i < argc; ++i)
            args << QString::fromLocal8Bit(argv[i]);
        bool ours = false;
        const int code = exchange::runCommandLine(args, &ours);
        if (ours)
            return code;
    }
    std::fprintf(stderr, "davrik: bilinmeyen seçenek %s (davrik --help)\n", argv[1]);
    return 2;
}

// The engine keeps its lock files in /tmp/firebird, which a Firebird server package
// makes its own user's; an ordinary user then cannot open even a private database.
// The program takes a lock folder of its own, unless one is given.
void useOwnLockFolder()
{
    if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        return;
    const QString dir = Paths::engineLockFolder();
    if (!dir.isEmpty())
        qputenv("FIREBIRD_LOCK", QFile::encodeName(dir));
}

#ifdef Q_OS_UNIX
// SIGTERM (logout, shutdown) and SIGINT end the program: the handler only writes the
// signal into a pipe; the GUI thread reads it between two actions, closes the
// attachment (committing pending work, as at every end) and leaves, asking nothing.
int g_signalPipe[2] = {-1, -1};

void onSignal(int sig)
{
    const int saved = errno;
    const char c = char(sig);
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &c, 1);
    errno = saved;
}

void installSignalHandlers()
{
    if (g_signalPipe[1] < 0)
        return;   // no pipe: the default action (ending at once) is the safer one
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
}

void watchSignals(QObject *parent)
{
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, parent);
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char c;
        while (::read(g_signalPipe[0], &c, 1) > 0) {
        }
        if (DM)
            DM->shutdown();
        std::fflush(stdout);
        std::fflush(stderr);
        // Straight out: no question, no backup reminder, no window's own close step
        // (a modal box may be open; unwinding through it would run more database work).
        ::_exit(0);
    });
    installSignalHandlers();
}
#endif
}

int main(int argc, char **argv)
{
    useOwnLockFolder();
    bool handled = false;
    const int rc = runSwitches(argc, argv, &handled);
    if (handled)
        return rc;

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Without a display Qt would abort with a message of its own.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fputs("davrik: ekran bulunamadı (DISPLAY tanımlı değil). Programı bir masaüstü oturumunda, "
                   "ya da xvfb-run -a davrik ile başlatınız.\n", stderr);
        return 1;
    }
#endif
    Application app(argc, argv);
#ifdef Q_OS_UNIX
    watchSignals(&app);
#endif
    initDavrikResources();
    installAreas();
    app.setWindowIcon(QIcon(QStringLiteral(":/img/app.svg")));

    // 1. The splash, visible while the database connects.
    auto *splash = new SplashWindow;
    splash->show();
    splash->repaint();
    app.processEvents();

    // 2., 3. The application title (the caption of plain message boxes).
    msg::applicationTitle() = QStringLiteral("DAVRIK Kütüphane Otomasyon Sistemi");

    // 4. The data module: connects and opens the shared datasets; reports its own failures.
    TDM dm;
    dm.Yukle();
#ifdef Q_OS_UNIX
    // The client library sets handlers of its own for these on its first attachment;
    // ours must stay the ones that run.
    installSignalHandlers();
#endif
    if (dm.databaseInUse() || dm.databaseIncomplete()) {
        // another copy holds the embedded file, or the file lacks the program's tables:
        // Yukle has said so, and a login could only be cancelled
        delete splash;
        return 1;
    }
    // Shipped templates go into R/Rapor/ where a file is missing, so labels and cards print
    // from the first run; one that cannot be written shows up as the empty report later.
    {
        QString error;
        report::installDefaultTemplates({}, &error);
        if (!error.isEmpty())
            std::fprintf(stderr, "davrik: %s\n", qPrintable(error));
    }

    // 5. The main window; its creation destroys the splash and runs the login.
    MainWindow ana;
    // Tests: say when the login window is up, and stay there.
    if (qEnvironmentVariable("DAVRIK_EXIT_AT_LOGIN") == QLatin1String("wait"))
        QTimer::singleShot(0, [] {
            std::fputs("DAVRIK login ready\n", stdout);
            std::fflush(stdout);
        });
    if (!ana.FormCreate(splash))
        return 0;   // login cancelled: nothing more is created or written

    // 6. The windows of the whole run, hidden.
    createWholeRunWindows(ana);

    // 7. The message loop, the main window maximised (its show step applies the authority).
    QObject::connect(&ana, &MainWindow::programEnding, &app, &QApplication::quit, Qt::QueuedConnection);
    // Covers the screen also where no window manager maximises it.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        ana.setGeometry(screen->availableGeometry());
    ana.showMaximized();
    return app.exec();
}
