/*
 * Gathers habits shared by the list and entry windows: sorting a grid's dataset by a clicked
 * column title, Escape and Enter handling, and the standard header band and Kaydet/İptal row.
 * Title-click sorting builds the statement with titleClickSql, which updates a SortMemory, then
 * reopenSorted swaps it into the dataset. The keyboard habits are an application-wide event filter
 * owned by the window, so it goes away with the window.
 */
#include "ListHabits.h"
#include "widgets/DBGrid.h"
#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>

SortMemory &sortMemory1()
{
    // A function-local static, created on first use and shared by every caller for the rest of the
    // run.
    static SortMemory m;
    return m;
}

SortMemory &sortMemory2()
{
    static SortMemory m;
    return m;
}

QString titleClickSql(const QString &base, const QString &field, SortMemory &memory)
{
    QString sql = base + QStringLiteral(" ORDER BY ") + field;
    // Example: with memory {AD, ASC}, a click on AD gives "base ORDER BY AD DESC" and stores DESC;
    // a click on SOYAD gives "base ORDER BY SOYAD" with no direction and leaves the stored
    // direction as it was.
    if (field == memory.field) {
        memory.direction = memory.direction == QLatin1String("ASC") ? QStringLiteral("DESC") : QStringLiteral("ASC");
        sql += u' ' + memory.direction;
    }
    memory.field = field;
    return sql;
}

void titleClickSort(widgets::DBGrid *grid, data::Dataset *ds, const QString &base, const QString &field, SortMemory &memory)
{
    reopenSorted(grid, ds, titleClickSql(base, field, memory), field);
}

void reopenSorted(widgets::DBGrid *grid, data::Dataset *ds, const QString &sql, const QString &field)
{
    // Painting is held off so the grid never draws the closed, empty dataset between close and
    // open.
    if (grid)
        grid->setUpdatesEnabled(false);
    ds->close();
    ds->setSql(sql);
    try {
        ds->open();
    } catch (...) {
        if (grid)
            grid->setUpdatesEnabled(true);
        throw;
    }
    if (grid) {
        grid->setUpdatesEnabled(true);
        grid->setSortedField(field);
    }
}

namespace {

class KeyHabits : public QObject {
public:
    // Parented to the window, so the filter is destroyed with it, and Qt removes a destroyed
    // object from the application's filters.
    KeyHabits(QWidget *window, bool enterMoves, QWidget *cancel)
        : QObject(window), m_window(window), m_enterMoves(enterMoves), m_cancel(cancel) {}

    bool eventFilter(QObject *obj, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto *w = qobject_cast<QWidget *>(obj);
        // Only keys meant for this window: child windows of the main window share one
        // top-level window, so the test is on the widget tree, not on window().
        if (!w || (w != m_window && !m_window->isAncestorOf(w)))
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        // Escape is consumed whatever the control would do with it: the cancel button comes first,
        // then the enclosing MDI frame, then the window itself.
        if (k->key() == Qt::Key_Escape) {
            if (auto *b = qobject_cast<QAbstractButton *>(m_cancel.data()))
                b->click();
            else if (auto *sub = qobject_cast<QMdiSubWindow *>(m_window->parentWidget()))
                sub->close();   // closing only the inner window would leave an empty frame
            else
                m_window->close();
            return true;
        }
        // Multi-line editors keep Enter for their new lines.
        if (m_enterMoves && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            && !qobject_cast<QTextEdit *>(w) && !qobject_cast<QPlainTextEdit *>(w)) {
            // Enter on a push button presses it ("Kaydet" reached with Enter saves).
            if (auto *b = qobject_cast<QPushButton *>(w)) {
                b->click();
                return true;
            }
            // Walks the focus chain to the next control that takes Tab focus, is visible and
            // enabled and shares w's top-level window; if none qualifies the walk returns to w and
            // the focus stays put.
            QWidget *next = w->nextInFocusChain();
            while (next != w && !((next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(m_window)
                                  && next->isEnabled() && next->window() == w->window()))
                next = next->nextInFocusChain();
            next->setFocus(Qt::TabFocusReason);
            return true;
        }
        return false;
    }

private:
    QWidget *m_window;
    bool m_enterMoves;
    // A guarded pointer: once the cancel button is deleted, data() gives null and Escape falls
    // through to closing the window.
    QPointer<QWidget> m_cancel;
};

void install(QWidget *window, bool enterMoves, QWidget *cancel)
{
    // Installed on the application while the window lives, so the window sees keys first.
    auto *f = new KeyHabits(window, enterMoves, cancel);
    qApp->installEventFilter(f);
}
}

void closeOnEscape(QWidget *window) { install(window, false, nullptr); }

void enterMovesFocus(QWidget *dialog, QWidget *cancelButton) { install(dialog, true, cancelButton); }

QLabel *addEntryHeader(QWidget *window, QVBoxLayout *layout, const QString &picture, const QString &title)
{
    auto *header = new QWidget(window);
    header->setObjectName(QStringLiteral("Panel1"));
    header->setAutoFillBackground(true);
    QPalette pal = header->palette();
    pal.setColor(QPalette::Window, Qt::white);
    header->setPalette(pal);
    header->setFixedHeight(44);
    auto *hl = new QHBoxLayout(header);
    hl->setContentsMargins(8, 4, 8, 4);
    auto *image = new QLabel(header);
    image->setPixmap(QIcon(picture).pixmap(32, 32));
    image->setFixedSize(32, 32);
    hl->addWidget(image);
    auto *caption = new QLabel(title, header);
    caption->setObjectName(QStringLiteral("Baslik"));
    QFont f = caption->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.25);
    caption->setFont(f);
    caption->setStyleSheet(QStringLiteral("color: #000080;"));
    hl->addWidget(caption, 1);
    // The band goes into the caller's layout at the point of the call, so calling this first puts
    // it at the top.
    layout->addWidget(header);
    return caption;
}

QHBoxLayout *saveCancelRow(QWidget *window, QPushButton *&save, const QString &saveName, QPushButton *&cancel)
{
    save = new QPushButton(QIcon(QStringLiteral(":/img/ic_kaydet.svg")), QStringLiteral("Kaydet"), window);
    save->setObjectName(saveName);
    cancel = new QPushButton(QIcon(QStringLiteral(":/img/ic_iptal.svg")), QStringLiteral("İptal"), window);
    cancel->setObjectName(QStringLiteral("Biptal"));
    // The row has no parent until the caller adds it to a layout; the stretch in front pushes the
    // two buttons to the right.
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(save);
    row->addWidget(cancel);
    return row;
}
