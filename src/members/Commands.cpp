#include "TFUyeList.h"
#include "shell/TfrmAna.h"
#include "shell/WindowRule.h"
#include <QAction>

void wireMemberCommands(TfrmAna &ana)
{
    QObject::connect(ana.Yeniye1, &QAction::triggered, [] { openWindow<TFUyeList>(true); });
    QObject::connect(ana.buye, &QToolButton::clicked, [] { openWindow<TFUyeList>(true); });
    ana.Yeniye1->setEnabled(true);
    ana.buye->setEnabled(true);
}
