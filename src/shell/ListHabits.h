#pragma once
#include <QObject>
#include <QString>

class QWidget;
namespace data { class Dataset; }
namespace widgets { class DBGrid; }

// Last sort field and direction of title-click sorting. The first pair is shared by
// the book list and the member list, the second by a member's loans and the loan filter.
struct SortMemory {
    QString field;
    QString direction = QStringLiteral("ASC");
};
SortMemory &sortMemory1();
SortMemory &sortMemory2();

// base + " ORDER BY " + field, and for a repeat of the remembered field the toggled
// direction ("ASC" becomes "DESC", anything else "ASC"). Remembers the field.
QString titleClickSql(const QString &base, const QString &field, SortMemory &memory);

// The whole title click: reload the dataset sorted by the field, paint the titles.
void titleClickSort(widgets::DBGrid *grid, data::Dataset *ds, const QString &base, const QString &field, SortMemory &memory);
// Reopens the dataset on the sorted statement without repainting between, then marks
// the sorted title.
void reopenSorted(widgets::DBGrid *grid, data::Dataset *ds, const QString &sql, const QString &field);

// Keyboard habits. A list window closes on Escape; an entry dialog closes on Escape
// (pressing its cancel button when it has one) and turns Enter into a move to the
// next control. Both see the keys before their controls.
void closeOnEscape(QWidget *window);
void enterMovesFocus(QWidget *dialog, QWidget *cancelButton = nullptr);

// The white band at the top of an entry window: its picture and its bold navy title
// (returned, so the window can change it with the mode).
class QLabel;
class QVBoxLayout;
QLabel *addEntryHeader(QWidget *window, QVBoxLayout *layout, const QString &picture, const QString &title);

// The "Kaydet" and "İptal" buttons of an entry window, right-aligned in a row that the
// window adds to its layout (and may put more into, on the left).
class QHBoxLayout;
class QPushButton;
QHBoxLayout *saveCancelRow(QWidget *window, QPushButton *&save, const QString &saveName, QPushButton *&cancel);
