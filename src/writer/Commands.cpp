#include "Commands.h"
#include "WordProcessor.h"
#include "shell/MainWindow.h"
#include "shell/WindowRule.h"
#include <QAction>
#include <QEvent>
#include <QToolButton>

namespace {
// The main window's close ends the program and would take an unsaved letter with it:
// the word processor asks first, and Cancel keeps the program running.
class AskBeforeTheEnd : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::Close) {
            WordProcessor *wp = windowRef<WordProcessor>();
            if (wp && !wp->mayEnd()) {
                e->ignore();
                return true;
            }
        }
        return QObject::eventFilter(watched, e);
    }
};
}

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
    ana.installEventFilter(new AskBeforeTheEnd(&ana));
}
