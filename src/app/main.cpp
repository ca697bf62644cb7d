// DAVRIK start-up: splash, data module, main window with the login inside its creation,
// the windows of the whole run, then the message loop with the main window maximised.
#include "common/Application.h"
#include "common/Messages.h"
#include "common/Resources.h"
#include "data/Database.h"
#include "data/TDM.h"
#include "fb/Error.h"
#include "shell/TfrmAna.h"
#include "shell/Tlogoform.h"
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

const char kHelp[] =
    "DAVRIK Kütüphane Otomasyon Sistemi\n"
    "\n"
    "  davrik                           programı başlatır\n"
    "  davrik --create-database YOL     YOL'da boş bir veritabanı oluşturur ve çıkar\n"
    "                                   (sunucuda: host:/klasor/DAVRIKDB.FDB)\n"
    "  davrik --help                    bu metni gösterir\n"
    "\n"
    "Ortam değişkenleri:\n"
    "  DAVRIK_ROOT            programın klasörü (Sunucu.TXT, Data/, Rapor/)\n"
    "  DAVRIK_EXIT_AT_LOGIN=1 giriş penceresi hazır olunca çıkar (ölçüm için)\n";

// The switches need no display; they run before the GUI exists.
int runSwitches(int argc, char **argv, bool *handled)
{
    *handled = false;
    if (argc < 2)
        return 0;
    *handled = true;
    if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (!std::strcmp(argv[1], "--create-database")) {
        if (argc < 3) {
            std::fputs("davrik: --create-database bir dosya yolu ister\n", stderr);
            return 2;
        }
        QString path = QString::fromLocal8Bit(argv[2]);
        const bool local = !path.contains(u':') || QFileInfo(path).isAbsolute();   // else host:path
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
    std::fprintf(stderr, "davrik: bilinmeyen seçenek %s (davrik --help)\n", argv[1]);
    return 2;
}
}

int main(int argc, char **argv)
{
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
    initDavrikResources();
    app.setWindowIcon(QIcon(QStringLiteral(":/img/app.svg")));

    // 1. The splash, visible while the database connects.
    auto *splash = new Tlogoform;
    splash->show();
    splash->repaint();
    app.processEvents();

    // 2., 3. The application title (the caption of plain message boxes).
    msg::applicationTitle() = QStringLiteral("DAVRIK Kütüphane Otomasyon Sistemi");

    // 4. The data module: connects and opens the shared datasets; reports its own failures.
    TDM dm;
    dm.Yukle();
    if (dm.databaseInUse()) {
        // another copy holds the embedded file; Yukle has said so, and a login could only be cancelled
        delete splash;
        return 1;
    }

    // 5. The main window; its creation destroys the splash and runs the login.
    TfrmAna ana;
    if (!ana.FormCreate(splash))
        return 0;   // login cancelled: nothing more is created or written

    // 6. The windows of the whole run, hidden.
    createWholeRunWindows(ana);

    // 7. The message loop, the main window maximised (its show step applies the authority).
    QObject::connect(&ana, &TfrmAna::programEnding, &app, &QApplication::quit, Qt::QueuedConnection);
    // Covers the screen also where no window manager maximises it.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        ana.setGeometry(screen->availableGeometry());
    ana.showMaximized();
    return app.exec();
}
