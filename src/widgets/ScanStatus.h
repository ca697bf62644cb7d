#pragma once
#include <QString>

class QLabel;

namespace widgets {

enum class ScanTone { Neutral, Success, Refusal };

// The large status line of a window worked with a scanner: the outcome in words on its
// colour (green done, red refused, blue information), one beep for success and two for
// anything the librarian must look at, when the sound is on.
void showScanStatus(QLabel *line, const QString &text, ScanTone tone, bool sound);

}
