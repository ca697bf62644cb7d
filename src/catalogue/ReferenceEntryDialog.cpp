/*
 * Base of the reference entry dialogs. A subclass fills m_box and then calls finish to add the
 * buttons. FormShow runs the subclass's load, and "Kaydet" runs store, closing only when it
 * returns true. The dataset is fetched through the stored function on every use. startRow or
 * startBoundRow puts it into append or edit, postRow fills and posts, and closeEvent cancels any
 * edit still open.
 */
#include "ReferenceEntryDialog.h"
#include "ReferenceCommon.h"
#include "common/Messages.h"
#include "common/Resources.h"
#include "data/Dataset.h"
#include "shell/ListHabits.h"
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

ReferenceEntryDialog::ReferenceEntryDialog(const QString &objectName, const QString &caption, EntryMode mode,
                                           std::function<data::Dataset *()> dataset, QWidget *parent)
    : QWidget(parent, Qt::Dialog), m_mode(std::move(mode)), m_dataset(std::move(dataset))
{
    initDavrikResources();
    setObjectName(objectName);
    setWindowTitle(caption);
    auto *lay = new QVBoxLayout(this);
    m_box = new QGroupBox(this);
    lay->addWidget(m_box);
}

void ReferenceEntryDialog::finish(const QString &saveName)
{
    auto *lay = static_cast<QVBoxLayout *>(layout());
    lay->addLayout(saveCancelRow(this, m_saveButton, saveName, m_cancelButton));
    // The dialog takes the size of its boxes and cannot be resized.
    lay->setSizeConstraint(QLayout::SetFixedSize);
    connect(m_saveButton, &QPushButton::clicked, this, &ReferenceEntryDialog::save);
    connect(m_cancelButton, &QPushButton::clicked, this, &ReferenceEntryDialog::cancel);
    enterMovesFocus(this, m_cancelButton);
    adjustSize();
    widgets::centerOnScreen(this);
}

void ReferenceEntryDialog::FormShow()
{
    if (m_captionFollowsMode)
        setWindowTitle(m_mode.title);
    load();
}

void ReferenceEntryDialog::save()
{
    if (store())
        close();
}

void ReferenceEntryDialog::cancel() { close(); }

void ReferenceEntryDialog::closeEvent(QCloseEvent *e)
{
    // No half-entered row is left for another window to post.
    if (dataset()->isEditing())
        dataset()->cancel();
    QWidget::closeEvent(e);
}

bool ReferenceEntryDialog::startRow(const QString &key, const QString &missingText)
{
    data::Dataset *ds = dataset();
    if (m_mode.adds()) {
        ds->append();
        return true;
    }
    // The row shown is the one changed, even if the list has moved on meanwhile; the
    // dataset may not hold it yet when it was added since it was opened.
    bool found = !m_editedId.isNull() && ds->isActive()
                 && (ds->field(key) == m_editedId || ds->locate(key, m_editedId));
    if (!found && !m_editedId.isNull() && ds->isActive()) {
        ds->requery();
        found = ds->locate(key, m_editedId);
    }
    if (!found) {
        msg::showMessage(missingText);
        return false;
    }
    ds->edit();
    return true;
}

void ReferenceEntryDialog::postRow(const std::function<void(data::Dataset *)> &fill)
{
    data::Dataset *ds = dataset();
    try {
        fill(ds);
        ds->post();
    } catch (...) {
        ds->cancel();
        throw;
    }
}

void ReferenceEntryDialog::startBoundRow(QLineEdit *firstBox)
{
    if (m_mode.adds())
        dataset()->append();
    else
        dataset()->edit();
    firstBox->setFocus();
    firstBox->selectAll();
}
