#include "EntryWindow.h"
#include "data/Dataset.h"
#include <QCloseEvent>
#include <QLabel>

namespace widgets {

EntryWindow::EntryWindow(data::Dataset *row, const EntryMode &mode, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint),
      m_row(row), m_mode(mode)
{
    setWindowTitle(mode.title);
}

EntryWindow::~EntryWindow() { cancelRow(); }

void EntryWindow::FormShow()
{
    setWindowTitle(m_mode.title);
    if (m_header)
        m_header->setText(m_mode.title);
    if (m_mode.editing)
        m_row->edit();
    else
        m_row->append();   // a generator id is drawn now
    if (m_firstBox)
        m_firstBox->setFocus();
}

// A new row is dropped and an edited one returns to its stored values, so no
// half-entered row is left for the next window to post.
void EntryWindow::cancelRow()
{
    if (m_row && m_row->isEditing())
        m_row->cancel();
}

void EntryWindow::closeEvent(QCloseEvent *e)
{
    cancelRow();
    QWidget::closeEvent(e);
}

}
