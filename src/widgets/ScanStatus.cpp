/*
 * Builds the scanner parts of a window: a large status label, and a yellow line edit whose event
 * filter treats Enter as the end of a scanned code and Esc as a call to an optional callback.
 * showScanStatus recolours the label by tone and, when sound is on, beeps once for success and
 * twice for a refusal.
 */
#include "ScanStatus.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace widgets {

namespace {
// The filter's QObject parent is the box it watches, so it is destroyed with the box.
class ScanKeys : public QObject {
public:
    ScanKeys(QLineEdit *box, std::function<void(const QString &)> scanned, std::function<void()> escape)
        : QObject(box), m_box(box), m_scanned(std::move(scanned)), m_escape(std::move(escape))
    {
    }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Other objects and other event types pass through unfiltered.
        if (o != m_box || e->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const QString text = m_box->text();
            // The box is emptied before the callback runs, so the handler starts with a clear box
            // and the next scan does not append to the old code.
            m_box->clear();
            m_scanned(text);
            return true;
        }
        // Without an escape callback, Esc is not consumed and reaches the box's normal handling.
        if (key == Qt::Key_Escape && m_escape) {
            m_escape();
            return true;
        }
        return false;
    }

private:
    QLineEdit *m_box;
    std::function<void(const QString &)> m_scanned;
    std::function<void()> m_escape;
};
}

QLabel *scanStatusLine(QWidget *parent)
{
    auto *line = new QLabel(parent);
    line->setObjectName(QStringLiteral("ldurum"));
    line->setWordWrap(true);
    line->setMinimumHeight(64);
    line->setAlignment(Qt::AlignCenter);
    QFont f = line->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.8);
    line->setFont(f);
    return line;
}

QLineEdit *scanBox(QWidget *parent, const QString &objectName, std::function<void(const QString &)> scanned,
                   std::function<void()> escape)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(objectName);
    QFont big = box->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.6);
    box->setFont(big);
    box->setStyleSheet(QStringLiteral("QLineEdit { background: yellow; }"));
    box->installEventFilter(new ScanKeys(box, std::move(scanned), std::move(escape)));
    return box;
}

void showScanStatus(QLabel *line, const QString &text, ScanTone tone, bool sound)
{
    // Any tone that is neither Success nor Refusal gets the blue background.
    const char *colour = tone == ScanTone::Success ? "#1e7b1e" : tone == ScanTone::Refusal ? "#b01c1c" : "#1c3f7b";
    line->setText(text);
    line->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; padding: 6px; }").arg(QLatin1String(colour)));
    // Neutral never beeps, whatever the sound setting.
    if (tone == ScanTone::Neutral || !sound)
        return;
    QApplication::beep();
    // The second beep follows 180 ms later. With the label as context, it is dropped if the label
    // is destroyed first.
    if (tone == ScanTone::Refusal)
        QTimer::singleShot(180, line, [] { QApplication::beep(); });
}

}
