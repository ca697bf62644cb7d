/*
 * Factory functions that build the standard parts of list and entry windows: bar buttons, a
 * left-packed button bar, navy captions and boxes, picture buttons and radio groups. Alongside
 * them are helpers for shortcuts, centring, closing a window inside or outside an MDI frame, and
 * the pick step, which copies a picker list's key into a row being entered. Each factory gives its
 * widget the parent passed in and returns it. pick reports each refusal through msg::showMessage.
 */
#include "WindowKit.h"
#include "common/Messages.h"
#include "common/Resources.h"
#include "data/Dataset.h"
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QRadioButton>
#include <QPushButton>
#include <QLineEdit>
#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QScreen>

namespace widgets {

QToolButton *barButton(QWidget *parent, const QString &name, const QString &caption, const QString &icon,
                       const QString &hint)
{
    initDavrikResources();
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    // An empty icon name leaves the button with text only.
    if (!icon.isEmpty())
        b->setIcon(QIcon(QStringLiteral(":/img/%1.svg").arg(icon)));
    b->setIconSize(QSize(18, 18));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setToolTip(hint);
    b->setMinimumHeight(30);
    b->setMinimumWidth(72);
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return b;
}

QWidget *buttonBar(QWidget *parent, const QList<QAbstractButton *> &buttons)
{
    auto *bar = new QWidget(parent);
    auto *lay = new QHBoxLayout(bar);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->setSpacing(4);
    for (QAbstractButton *b : buttons)
        lay->addWidget(b);
    // The trailing stretch keeps the buttons packed to the left, whatever the bar's width.
    lay->addStretch();
    return bar;
}

QLabel *headerPanel(QWidget *parent, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumHeight(26);
    l->setStyleSheet(QStringLiteral("QLabel { background: #000080; color: white; font-weight: bold; padding: 3px; }"));
    return l;
}

QLineEdit *navyBox(QWidget *parent, const QString &name, const QString &text)
{
    auto *e = new QLineEdit(text, parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignCenter);
    e->setStyleSheet(QStringLiteral("QLineEdit { background: #000080; color: white; font-weight: bold; }"));
    return e;
}

QPushButton *pictureButton(QWidget *parent, const QString &name, const QString &text, const QString &icon)
{
    auto *b = new QPushButton(QIcon(QStringLiteral(":/img/%1.svg").arg(icon)), text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

void shortcut(QWidget *window, const QKeySequence &key, QAbstractButton *button)
{
    // The action's parent is the window, so the shortcut lives exactly as long as the window.
    auto *a = new QAction(window);
    a->setShortcut(key);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    window->addAction(a);
    // A disabled button is not clicked, so the key does nothing while the button is greyed out.
    QObject::connect(a, &QAction::triggered, button, [button] {
        if (button->isEnabled())
            button->click();
    });
}

void centerOnScreen(QWidget *w)
{
    // The primary screen is used when the widget has no screen yet. With neither screen, the
    // widget stays where it is.
    QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect r = s->availableGeometry();
    // The current size is used, so call this after the widget has its final size. A 400×300 window
    // on a 1920×1040 available area centred at (960,520) moves to (760,370).
    w->move(r.center() - QPoint(w->width() / 2, w->height() / 2));
}

void closeWindow(QWidget *w)
{
    // A window shown inside the MDI area is wrapped in a QMdiSubWindow. Closing that frame closes
    // the window along with it and leaves no empty frame behind.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        sub->close();
    else
        w->close();
}

bool pick(data::Dataset *target, const QString &targetField, data::Dataset *list, const QString &listKey)
{
    // The checks run in this order and the first one that fails shows its message and returns
    // false. The target field is written only when all three pass.
    if (!target->isEditing()) {
        msg::showMessage(QStringLiteral("Şu an veritabanı düzeltme ve silme modunda değil!"));
        return false;
    }
    if (list->isEditing()) {
        // the row on offer is itself still being entered in its dialog
        msg::showMessage(QStringLiteral("Önce açık olan kaydı kaydediniz veya iptal ediniz."));
        return false;
    }
    if (!list->isActive() || list->recNo() < 0) {
        msg::showMessage(QStringLiteral("Seçilecek kayıt bulunamadı."));
        return false;
    }
    target->setField(targetField, list->field(listKey));
    return true;
}

QGroupBox *radioGroup(QWidget *parent, const QString &name, const QString &title, const QStringList &items,
                      QButtonGroup *&group, int columns)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(name);
    auto *lay = new QGridLayout(box);
    lay->setContentsMargins(6, 4, 6, 4);
    lay->setVerticalSpacing(2);
    group = new QButtonGroup(box);
    // rows is the ceiling of items divided by columns. With 5 items in 2 columns, rows is 3, and
    // item i goes to row i % rows and column i / rows, so items 0 to 2 fill the first column and 3
    // to 4 the second.
    const int rows = (int(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto *r = new QRadioButton(items[i], box);
        r->setObjectName(QStringLiteral("%1_%2").arg(name).arg(i));
        // The button id is the item's index, so group->checkedId() returns the chosen item's
        // position in items.
        group->addButton(r, i);
        lay->addWidget(r, i % rows, i / rows);
    }
    group->button(0)->setChecked(true);
    return box;
}

}
