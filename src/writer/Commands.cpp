#include "Commands.h"
#include "WordProcessor.h"
#include "shell/MainWindow.h"
#include <QAction>
#include <QToolButton>

void wireWriterCommands(MainWindow &ana)
{
    auto show = [&ana] {
        WordProcessor *wp = WordProcessor::instance(&ana);
        if (wp->isMinimized() || !wp->isVisible())
            wp->showMaximized();
        wp->raise();
        wp->activateWindow();
    };
    QObject::connect(ana.YazimEditor, &QAction::triggered, &ana, show);
    QObject::connect(ana.beditor, &QToolButton::clicked, &ana, show);
    ana.YazimEditor->setEnabled(true);
    ana.beditor->setEnabled(true);
}
