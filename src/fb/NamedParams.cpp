/*
 * Rewrites SQL so that each :NAME placeholder becomes a positional '?', and records one
 * upper-cased name per placeholder in order, with an empty name for each '?' already present. A
 * single left-to-right scan copies quoted text and both comment styles through unchanged, so
 * colons and question marks inside them add no names.
 */
#include "NamedParams.h"

namespace fb {

QString convertNamedParams(const QString &sql, QList<QString> &names)
{
    // names is reset so that its positions start at 0 and line up with the placeholders found
    // outside quotes and comments.
    names.clear();
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype end = sql.indexOf(c, i + 1);
            // An unterminated quote runs to the end of the text. Otherwise i lands on the closing
            // quote, so the loop's ++i steps past it.
            const qsizetype stop = end < 0 ? n : end + 1;
            out += QStringView(sql).mid(i, stop - i);
            i = stop - 1;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            const qsizetype end = sql.indexOf(u'\n', i);
            const qsizetype stop = end < 0 ? n : end;
            out += QStringView(sql).mid(i, stop - i);
            i = stop - 1;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            out += QStringView(sql).mid(i, stop - i);
            i = stop - 1;
        } else if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
            qsizetype j = i + 1;
            // ':a$1' yields the name A$1. A name can't begin with a digit or '$', so ':1' is
            // copied literally.
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_' || sql[j] == u'$'))
                ++j;
            names.append(sql.mid(i + 1, j - i - 1).toUpper());
            out += u'?';
            i = j - 1;
        } else if (c == u'?') {
            names.append(QString());
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

}
