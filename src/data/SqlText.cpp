/*
 * Puts an SqlText onto a dataset or a command and builds the fragments the query modules use for
 * prefix searches the engine can answer from an index. prefixLike pairs STARTING WITH on the fixed
 * part with the full LIKE. upperPrefixBounds turns an upper-case prefix into a lower/upper range
 * that withinBounds and bindBounds write as :LO and :HI.
 */
#include "SqlText.h"
#include "Dataset.h"
#include "common/Text.h"

namespace data {

void apply(const SqlText &text, Dataset *ds)
{
    // Only a changed text goes through setSql; an unchanged one is closed, so its prepared
    // statement is kept and the new parameters take effect at the next open.
    if (ds->sql() != text.sql)
        ds->setSql(text.sql);
    else
        ds->close();
    for (const auto &[name, value] : text.params)
        ds->setParam(name, value);
}

// Unlike the dataset overload, the text is set every time, with no comparison and no close.
void apply(const SqlText &text, Command *c)
{
    c->setSql(text.sql);
    for (const auto &[name, value] : text.params)
        c->setParam(name, value);
}

QString prefixLike(const QString &expr)
{
    // Example: prefixLike("K.KITAPADI") gives (K.KITAPADI STARTING WITH :P AND K.KITAPADI LIKE :T
    // || '%').
    return QStringLiteral("(%1 STARTING WITH :P AND %1 LIKE :T || '%')").arg(expr);
}

QString likeFixedPart(const QString &text)
{
    // For "AB%C" the fixed part is "AB"; a text without wildcards comes back whole, and "%X" gives
    // an empty prefix.
    qsizetype end = 0;
    while (end < text.size() && text[end] != u'%' && text[end] != u'_')
        ++end;
    return text.left(end);
}

std::optional<PrefixBounds> upperPrefixBounds(const QString &upperText, int columnLength)
{
    if (upperText.isEmpty() || upperText.size() > columnLength || likeFixedPart(upperText) != upperText)
        return std::nullopt;
    const QString &lower = TurkishAlphabet(false);
    const QString &upper = TurkishAlphabet(true);
    QString from;
    // Each upper-case letter is replaced by the lower-case letter at the same position in the
    // other alphabet, so "AB" starts the range as "ab".
    for (QChar c : upperText) {
        if (const qsizetype p = upper.indexOf(c); p >= 0)
            from += lower[p];
        else if (c.isLetter())
            return std::nullopt;   // é, ß and the like: their case partners may weigh apart
        else
            from += c;   // a mark or a digit matches only itself
    }
    // the next letter or digit; after z and 9 the collation puts [ and :
    const QChar last = from.back();
    // The last character is stepped: "ab" gives "ac". The alphabet's last letter steps to "[" and
    // 9 steps to ":", so "a9" gives the range "a9" to "a:". A space, a mark or any other last
    // character gives none.
    QChar next;
    if (const qsizetype p = lower.indexOf(last); p >= 0)
        next = p + 1 < lower.size() ? lower[p + 1] : QChar(u'[');
    else if (last >= u'0' && last <= u'9')
        next = last == u'9' ? QChar(u':') : QChar(last.unicode() + 1);
    else
        return std::nullopt;
    return PrefixBounds{from, from.chopped(1) + next};
}

QString withinBounds(const QString &column)
{
    return QStringLiteral("(%1 >= :LO AND %1 < :HI)").arg(column);
}

void bindBounds(SqlText &s, const PrefixBounds &b)
{
    s.bind(QStringLiteral("LO"), b.from);
    s.bind(QStringLiteral("HI"), b.below);
}

}
