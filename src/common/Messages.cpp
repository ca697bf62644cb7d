/*
 * Routes every message box either to a test Script or to the installed presenter. With neither, it
 * only logs.
 */
#include "Messages.h"
#include <QDebug>

namespace msg {

// The innermost live Script, or null when none exists.
static Script *g_script = nullptr;

QString &applicationTitle()
{
    static QString title;
    return title;
}

// Scripts nest as a stack: each remembers the one it replaced and restores it when destroyed, so
// they must be destroyed in reverse order of creation.
Script::Script() : m_previous(g_script) { g_script = this; }
Script::~Script() { g_script = m_previous; }

QStringList Script::texts() const
{
    QStringList out;
    for (const Shown &s : m_shown)
        out << s.text;
    return out;
}

// Returns the scripted answer; only meaningful for questions.
bool record(Kind kind, const QString &text, const QString &title, bool defaultNo = false)
{
    // Requires a live Script; every caller checks g_script before calling.
    g_script->m_shown.append({kind, title, text, defaultNo});
    if (kind != Kind::Question)
        return true;
    // Answers are consumed first-in first-out; an exhausted script answers No.
    return g_script->m_answers.isEmpty() ? false : g_script->m_answers.takeFirst();
}

static Presenter g_presenter = nullptr;

void setPresenter(Presenter presenter) { g_presenter = presenter; }

static bool show(Kind kind, const QString &text, const QString &title, bool warningIcon = false)
{
    if (g_presenter)
        return g_presenter(kind, text, title, warningIcon);
    // Without a presenter the box is only logged and the result is false, so a question reads as
    // No.
    qWarning().noquote() << title << ":" << text;
    return false;
}

void showMessage(const QString &text)
{
    if (g_script) {
        // Plain messages always carry the application title rather than a caller's title.
        record(Kind::Plain, text, applicationTitle());
        return;
    }
    show(Kind::Plain, text, applicationTitle());
}

void information(const QString &text, const QString &title)
{
    if (g_script) {
        record(Kind::Information, text, title);
        return;
    }
    show(Kind::Information, text, title);
}

void warning(const QString &text, const QString &title)
{
    if (g_script) {
        record(Kind::Warning, text, title);
        return;
    }
    show(Kind::Warning, text, title);
}

void error(const QString &text, const QString &title)
{
    if (g_script) {
        record(Kind::Error, text, title);
        return;
    }
    show(Kind::Error, text, title);
}

bool question(const QString &text, const QString &title)
{
    if (g_script)
        return record(Kind::Question, text, title);
    return show(Kind::Question, text, title);
}

static bool g_defaultNo = false;

bool presentingDefaultNo() { return g_defaultNo; }

bool questionDefaultNo(const QString &text, const QString &title)
{
    if (g_script)
        return record(Kind::Question, text, title, true);
    // Set only for the duration of show(), so the presenter can ask presentingDefaultNo() which
    // button to make default; it reads false at any other time.
    g_defaultNo = true;
    const bool yes = show(Kind::Question, text, title);
    g_defaultNo = false;
    return yes;
}

bool warningQuestion(const QString &text, const QString &title)
{
    if (g_script)
        return record(Kind::Question, text, title);
    // Scripted warning questions are recorded like ordinary questions; the icon flag exists only
    // on the presenter path.
    return show(Kind::Question, text, title, true);
}
}
