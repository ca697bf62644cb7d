#pragma once
#include <QMessageBox>
#include <memory>

namespace msg {

// The box exactly as msg:: shows it (tests render it).
std::unique_ptr<QMessageBox> makeBox(QMessageBox::Icon icon, const QString &text, const QString &title,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton = QMessageBox::Yes);

// From now on every msg:: box that no Script records is a real modal box.
// The program's Application does this when it is constructed.
void installMessageBoxes();

}
