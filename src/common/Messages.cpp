#include "Messages.h"
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

namespace msg {

static Script *g_script = nullptr;

QString &applicationTitle()
{
    static QString title;
    return title;
}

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
bool record(Kind kind, const QString &text, const QString &title)
{
    g_script->m_shown.append({kind, title, text});
    if (kind != Kind::Question)
        return true;
    return g_script->m_answers.isEmpty() ? false : g_script->m_answers.takeFirst();
}

std::unique_ptr<QMessageBox> makeBox(QMessageBox::Icon icon, const QString &text, const QString &title,
                                     QMessageBox::StandardButtons buttons)
{
    auto box = std::make_unique<QMessageBox>(icon, title, text, buttons, QApplication::activeWindow());
    if (buttons & QMessageBox::Yes) {
        box->button(QMessageBox::Yes)->setText(QStringLiteral("&Evet"));
        box->button(QMessageBox::No)->setText(QStringLiteral("&Hayır"));
        box->setDefaultButton(QMessageBox::Yes);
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

static QMessageBox::StandardButton show(QMessageBox::Icon icon, const QString &text, const QString &title,
                                        QMessageBox::StandardButtons buttons)
{
    return static_cast<QMessageBox::StandardButton>(makeBox(icon, text, title, buttons)->exec());
}

void showMessage(const QString &text)
{
    if (g_script) {
        record(Kind::Plain, text, applicationTitle());
        return;
    }
    show(QMessageBox::NoIcon, text, applicationTitle(), QMessageBox::Ok);
}

void information(const QString &text, const QString &title)
{
    if (g_script) {
        record(Kind::Information, text, title);
        return;
    }
    show(QMessageBox::Information, text, title, QMessageBox::Ok);
}

void warning(const QString &text, const QString &title)
{
    if (g_script) {
        record(Kind::Warning, text, title);
        return;
    }
    show(QMessageBox::Warning, text, title, QMessageBox::Ok);
}

void error(const QString &text, const QString &title)
{
    if (g_script) {
        record(Kind::Error, text, title);
        return;
    }
    show(QMessageBox::Critical, text, title, QMessageBox::Ok);
}

bool question(const QString &text, const QString &title)
{
    if (g_script)
        return record(Kind::Question, text, title);
    return show(QMessageBox::Question, text, title, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool warningQuestion(const QString &text, const QString &title)
{
    if (g_script)
        return record(Kind::Question, text, title);
    return show(QMessageBox::Warning, text, title, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}
}
