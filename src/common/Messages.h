#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// Every message box of the program goes through here, so tests can answer them
// from a script and read back what was shown instead of waiting on a modal box.
namespace msg {

enum class Kind { Plain, Information, Warning, Question, Error };

// The application title: the caption of plain messages. Kept here rather than as Qt's
// display name, which the window system would append to every window's caption.
QString &applicationTitle();

struct Shown {
    Kind kind;
    QString title;
    QString text;
    bool defaultNo = false;   // a question whose Enter answers No
};

// Plain message with an OK button and the application title.
void showMessage(const QString &text);
void information(const QString &text, const QString &title = QString());
void warning(const QString &text, const QString &title = QString());
void error(const QString &text, const QString &title = QString());
// Yes/No with the question icon; true only on Yes.
bool question(const QString &text, const QString &title = QString());
// Yes/No with the warning icon (a few questions carry it); true only on Yes.
bool warningQuestion(const QString &text, const QString &title = QString());
// Yes/No with No as the default button: a question a scanner's Enter may reach must
// not start anything that writes.
bool questionDefaultNo(const QString &text, const QString &title = QString());
// True while the question being presented has No as its default (for the presenter).
bool presentingDefaultNo();

// Shows one box and returns true only on Yes. The data layer has no widgets, so the
// widgets layer installs the real boxes at start (msg::installMessageBoxes); until then
// a box is written to the error output and a question is answered No.
// warningIcon: a question with the warning icon instead of the question mark.
using Presenter = bool (*)(Kind kind, const QString &text, const QString &title, bool warningIcon);
void setPresenter(Presenter presenter);

// While a Script exists, boxes are recorded and questions take the next scripted
// answer (No when the script has none left) instead of showing anything.
class Script {
public:
    Script();
    ~Script();
    Script(const Script &) = delete;
    Script &operator=(const Script &) = delete;
    void answer(bool yes) { m_answers.append(yes); }
    const QList<Shown> &shown() const { return m_shown; }
    QStringList texts() const;
    QString lastText() const { return m_shown.isEmpty() ? QString() : m_shown.last().text; }
    void clear() { m_shown.clear(); m_answers.clear(); }

private:
    friend bool record(Kind, const QString &, const QString &, bool);
    QList<bool> m_answers;
    QList<Shown> m_shown;
    Script *m_previous;
};

}
