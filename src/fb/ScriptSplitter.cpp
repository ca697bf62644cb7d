/*
 * Splits a script into trimmed statements by scanning for the current terminator outside quoted
 * text and comments. Comments are dropped from the output, but quoted text is kept whole. A SET
 * TERM statement is consumed instead of returned and replaces the terminator, so procedure bodies
 * can contain ';'.
 */
#include "ScriptSplitter.h"
#include <QRegularExpression>

namespace fb {

QStringList splitScript(const QString &script)
{
    QStringList out;
    QString term = QStringLiteral(";");
    QString current;
    const qsizetype n = script.size();
    static const QRegularExpression setTerm(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = script[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype end = script.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? n : end + 1;
            current += QStringView(script).mid(i, stop - i);
            i = stop - 1;
        } else if (c == u'-' && i + 1 < n && script[i + 1] == u'-') {
            const qsizetype end = script.indexOf(u'\n', i);
            // A line comment is skipped up to its newline but not including it, so the newline is
            // still added to the statement.
            i = (end < 0 ? n : end) - 1;
        } else if (c == u'/' && i + 1 < n && script[i + 1] == u'*') {
            const qsizetype end = script.indexOf(QStringLiteral("*/"), i + 2);
            i = (end < 0 ? n : end + 2) - 1;
        } else if (QStringView(script).mid(i).startsWith(term)) {
            const QString stmt = current.trimmed();
            current.clear();
            i += term.size() - 1;
            const auto m = setTerm.match(stmt);
            // 'SET TERM ^ ;' ends at ';' as "SET TERM ^" and captures '^'. Statements then end at
            // '^' until another SET TERM switches back.
            if (m.hasMatch()) {
                term = m.captured(1);
                continue;
            }
            if (!stmt.isEmpty())
                out << stmt;
        } else {
            current += c;
        }
    }
    // Text after the last terminator still counts as a statement.
    const QString rest = current.trimmed();
    if (!rest.isEmpty())
        out << rest;
    return out;
}

}
