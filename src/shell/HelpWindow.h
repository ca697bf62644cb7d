#pragma once
#include <QWidget>

class QTextEdit;
class QToolButton;

// The help window: the program's help text, white on navy, under a white header.
// documented as TFyardim
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);
    void FormShow();

    // The help text as it stands in the window (plain text with line breaks).
    static QString helpText();

    QToolButton *spKapat;
    QTextEdit *RichEdit1;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    QWidget *m_header;
};
