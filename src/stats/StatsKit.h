#pragma once
#include <QList>
#include <QString>
#include <QToolButton>

class QAbstractButton;
class QTableWidget;
class QWidget;

// Pieces the statistics windows share.
namespace stats {

// Centres a window of its own on the main window (on the screen when there is none).
void centreOnMainWindow(QWidget *w);
// The "Kapat" button of a list window ("Formu Kapat").
QToolButton *closeButton(QWidget *window);
// The bottom bar: the given controls on the left, the close button held 20 pixels from
// the window's right edge however the window is sized.
QWidget *bottomBar(QWidget *parent, const QList<QWidget *> &left, QAbstractButton *close);
// A read-only text grid with a fixed first row and column (the position numbers).
QTableWidget *textGrid(QWidget *parent, const QString &name, const QStringList &titles, const QList<int> &widths);
// Empties the data rows and gives the grid rows of them.
void resetGrid(QTableWidget *grid, int rows);
void setCell(QTableWidget *grid, int row, int column, const QString &text);

}
