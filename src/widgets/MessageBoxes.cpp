#include "MessageBoxes.h"
#include "common/Messages.h"
#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace msg {

std::unique_ptr<QMessageBox> makeBox(QMessageBox::Icon icon, const QString &text, const QString &title,
                                     QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    auto box = std::make_unique<QMessageBox>(icon, title, text, buttons, QApplication::activeWindow());
    if (buttons & QMessageBox::Yes) {
        box->button(QMessageBox::Yes)->setText(QStringLiteral("&Evet"));
        box->button(QMessageBox::No)->setText(QStringLiteral("&Hayır"));
        box->setDefaultButton(defaultButton == QMessageBox::No ? QMessageBox::No : QMessageBox::Yes);
    } else {
        box->button(QMessageBox::Ok)->setText(QStringLiteral("Tamam"));
    }
    // The dots of Ü, Ö, İ rise above the font's ascent in common fonts (DejaVu Sans).
    // Selectable text is drawn as a document clipped to its first line's top, so the
    // text is plain (not selectable), and room above the first line keeps them.
    box->setTextInteractionFlags(Qt::NoTextInteraction);
    if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
        const QFontMetrics fm(label->font());
        const int over = -fm.tightBoundingRect(QStringLiteral("ÜÖİÇŞĞÂ")).top() - fm.ascent();
        if (over > 0)
            label->setContentsMargins(0, over + 1, 0, 0);
    }
    return box;
}

static bool present(Kind kind, const QString &text, const QString &title, bool warningIcon)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (kind) {
    case Kind::Plain: icon = QMessageBox::NoIcon; break;
    case Kind::Information: icon = QMessageBox::Information; break;
    case Kind::Warning: icon = QMessageBox::Warning; break;
    case Kind::Error: icon = QMessageBox::Critical; break;
    case Kind::Question: icon = warningIcon ? QMessageBox::Warning : QMessageBox::Question; break;
    }
    const auto buttons = kind == Kind::Question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok;
    return makeBox(icon, text, title, buttons, presentingDefaultNo() ? QMessageBox::No : QMessageBox::Yes)->exec() == QMessageBox::Yes;
}

void installMessageBoxes() { setPresenter(present); }

}
