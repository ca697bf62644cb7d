#pragma once
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QWidget;

namespace widgets {

enum class ScanTone { Neutral, Success, Refusal };

// The large status line of a window worked with a scanner: the outcome in words on its
// colour (green done, red refused, blue information), one beep for success and two for
// anything the librarian must look at, when the sound is on.
void showScanStatus(QLabel *line, const QString &text, ScanTone tone, bool sound);

// That status line (`ldurum`): large bold text, centred, wrapping.
QLabel *scanStatusLine(QWidget *parent);

// The scan box of such a window: large bold text on yellow. Enter (the scanner's own
// end of a code) empties it and hands the code to scanned; Esc calls escape, when given.
QLineEdit *scanBox(QWidget *parent, const QString &objectName, std::function<void(const QString &)> scanned,
                   std::function<void()> escape = {});

}
