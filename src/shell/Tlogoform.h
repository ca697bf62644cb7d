#pragma once
#include <QWidget>

// The splash window: borderless, 410 × 138, centred on the desktop, one picture.
// Shown while the data module connects; the main window destroys it.
class Tlogoform : public QWidget {
    Q_OBJECT
public:
    explicit Tlogoform(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *e) override;
};
