#pragma once
#include <QWidget>

// The splash window: borderless, 410 × 138, centred on the desktop, one picture.
// Shown while the data module connects; the main window destroys it.
// documented as Tlogoform
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *e) override;
};
