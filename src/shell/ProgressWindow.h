#pragma once
#include <QProgressBar>
#include <QWidget>

// The progress window that long imports and exports share. It lives for the whole run;
// the operator cannot close it (no caption buttons, closing only hides it).
//
//   FBAR->begin(rows);                      // shows it, bar 0..rows
//   FBAR->step(QString("%1/%2 ...").arg(i).arg(rows));   // once per row
//   FBAR->close();                          // when done or when the work stops
// documented as TFBAR
class ProgressWindow : public QWidget {
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget *parent = nullptr);
    ~ProgressWindow() override;

    void begin(int maximum, const QString &caption = QString());
    // Advances the bar by one and sets the caption when one is given; paints at once,
    // since the work runs on the GUI thread and no event is processed meanwhile.
    void step(const QString &caption = QString());

    QProgressBar *PB1;

protected:
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;
};

// The program-wide reference; created at start-up (or on first use).
extern ProgressWindow *FBAR;
ProgressWindow *progressWindow();
