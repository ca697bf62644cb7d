#include "ReferenceCommon.h"
#include "common/Messages.h"
#include "data/Dataset.h"
#include "data/SqlText.h"
#include <QMdiSubWindow>

namespace refwin {

bool confirmDelete(int id, const QString &protectedText, data::Command *inUse, const data::SqlText &inUseQuery,
                   const QString &inUseText)
{
    if (!msg::question(QStringLiteral("Silmek istediğinizden emin misiniz?"), QStringLiteral("Uyarı")))
        return false;
    if (id == 1) {
        msg::showMessage(protectedText);
        return false;
    }
    data::apply(inUseQuery, inUse);
    inUse->execute();
    if (inUse->found()) {
        msg::warning(inUseText, QStringLiteral("Uyarı"));
        return false;
    }
    return true;
}

bool postEntry(data::Dataset *ds, QWidget *window)
{
    try {
        ds->post();
        return true;
    } catch (const data::RowDeleted &e) {
        msg::warning(e.message(), QStringLiteral("Uyarı"));
        window->close();
        return false;
    } catch (const fb::UnstorableText &e) {
        // nothing written; the row stays in the window as typed, to be put right
        msg::warning(e.message(), QStringLiteral("Uyarı"));
        return false;
    }
}

void focusEntryBox(QWidget *box)
{
    if (!box)
        return;
    // Focus given to a box in a window behind the main window would stay out of sight.
    bringToFront(box->window());
    box->setFocus();
}

void liftAboveModal(QWidget *w)
{
    if (w->isWindow() && w->windowModality() == Qt::ApplicationModal) {
        bringToFront(w);
        return;
    }
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget())) {
        // Taken out of its frame in the main window, which the modal window blocks.
        const QSize size = w->size();
        sub->setWidget(nullptr);
        sub->close();
        w->setParent(nullptr, Qt::Window);
        w->resize(size);
    }
    w->hide();
    w->setWindowModality(Qt::ApplicationModal);
    centerOnScreen(w);
    w->show();
    w->raise();
    w->activateWindow();
}

}
