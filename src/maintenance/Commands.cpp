/*
 * Connects each maintenance menu action and toolbar button to the window it opens and enables it.
 * It also reports whether the session is an administrator's and makes the SQL tool let go of its
 * attachment. closeOwnAttachments acts only on a query window that is already open.
 */
#include "Commands.h"
#include "Accounts.h"
#include "BackupWindow.h"
#include "ClearingWindow.h"
#include "SqlTool.h"
#include "common/Messages.h"
#include "common/Session.h"
#include "shell/MainWindow.h"
#include "shell/WindowRule.h"
#include <QAction>

// The level is compared as text, so only the exact string "100" counts.
bool administrator() { return currentSession().level == QLatin1String("100"); }

void wireMaintenanceCommands(MainWindow &ana)
{
    QObject::connect(ana.HesapListesi1, &QAction::triggered, [] { openWindow<AccountsWindow>(false); });
    QObject::connect(ana.bhesap, &QToolButton::clicked, [] { openWindow<AccountsWindow>(false); });
    QObject::connect(ana.ProgramaGirisKayitlari1, &QAction::triggered, [] { openWindow<LoginLogWindow>(true); });
    for (QAction *a : {ana.HesapListesi1, ana.ProgramaGirisKayitlari1})
        a->setEnabled(true);
    ana.bhesap->setEnabled(true);

    QObject::connect(ana.VeritabanYedekleme1, &QAction::triggered, [] { BackupWindow::showPage(0); });
    QObject::connect(ana.VeritabanGeriykleme1, &QAction::triggered, [] { BackupWindow::showPage(1); });
    QObject::connect(ana.byedek, &QToolButton::clicked, [] { BackupWindow::showPage(0); });
    for (QAction *a : {ana.VeritabanYedekleme1, ana.VeritabanGeriykleme1})
        a->setEnabled(true);
    ana.byedek->setEnabled(true);

    // The shell has set the clearing mode before these run.
    for (QAction *a : {ana.SnfSil1, ana.KitapTablosunuBoaltma1, ana.myeleriSilme1, ana.mVeritabannBoaltma1}) {
        // All four actions open the same window type, so the action itself carries no page choice.
        QObject::connect(a, &QAction::triggered, [] { openWindow<ClearingWindow>(true); });
        a->setEnabled(true);
    }
    QObject::connect(ana.KtphaneBilgileri1, &QAction::triggered, [] { openWindow<LibraryInfoWindow>(false); });
    ana.KtphaneBilgileri1->setEnabled(true);
    QObject::connect(ana.Aquery, &QAction::triggered, [] { openWindow<QueryWindow>(true); });
    ana.Aquery->setEnabled(true);
}

void closeOwnAttachments()
{
    // With no query window open, no runner holds an attachment and nothing happens.
    if (QueryWindow *w = windowRef<QueryWindow>()) {
        // Cancelling first matters: close blocks until the thread's current step ends, and a
        // running statement would otherwise hold it up.
        w->runner()->cancel();
        w->runner()->close();
    }
}
