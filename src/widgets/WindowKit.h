#pragma once
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>
#include <QToolButton>

class QAbstractButton;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace data { class Dataset; }

// The general window kit: the pieces every list and entry window is built from.
namespace widgets {

// A bottom-bar button: picture beside the caption.
QToolButton *barButton(QWidget *parent, const QString &name, const QString &caption, const QString &icon,
                       const QString &hint = QString());
// The bottom bar holding the buttons, left to right.
QWidget *buttonBar(QWidget *parent, const QList<QAbstractButton *> &buttons);
// A navy caption strip over a list.
QLabel *headerPanel(QWidget *parent, const QString &text);
// A read-only navy box showing a count or a caption; never takes the focus.
QLineEdit *navyBox(QWidget *parent, const QString &name, const QString &text);
// A titled group of radio buttons named <name>_<i>, filled down the columns, the first
// checked; group gets the buttons with their index as id.
QGroupBox *radioGroup(QWidget *parent, const QString &name, const QString &title, const QStringList &items,
                      QButtonGroup *&group, int columns = 1);
// A dialog's push button with its picture; never the default, so Enter stays with the boxes.
QPushButton *pictureButton(QWidget *parent, const QString &name, const QString &text, const QString &icon);
// Presses the button on the key while the window or one of its controls has the focus.
void shortcut(QWidget *window, const QKeySequence &key, QAbstractButton *button);
void centerOnScreen(QWidget *w);
// Closes a window, or the frame around it when it lives inside the main window.
void closeWindow(QWidget *w);

// "Seç" of a picker list: writes the list's current id into the row being entered
// (a book or a member). Refuses with its message when nothing is being entered, the
// list's own row is still being entered, or the list is empty.
bool pick(data::Dataset *target, const QString &targetField, data::Dataset *list, const QString &listKey);

}
