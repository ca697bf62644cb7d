#include "ScanStatus.h"
#include <QApplication>
#include <QLabel>
#include <QTimer>

namespace widgets {

void showScanStatus(QLabel *line, const QString &text, ScanTone tone, bool sound)
{
    const char *colour = tone == ScanTone::Success ? "#1e7b1e" : tone == ScanTone::Refusal ? "#b01c1c" : "#1c3f7b";
    line->setText(text);
    line->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; padding: 6px; }").arg(QLatin1String(colour)));
    if (tone == ScanTone::Neutral || !sound)
        return;
    QApplication::beep();
    if (tone == ScanTone::Refusal)
        QTimer::singleShot(180, line, [] { QApplication::beep(); });
}

}
