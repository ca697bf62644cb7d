#include "SqlText.h"
#include "Dataset.h"

namespace data {

void apply(const SqlText &text, Dataset *ds)
{
    if (ds->sql() != text.sql)
        ds->setSql(text.sql);
    else
        ds->close();
    for (const auto &[name, value] : text.params)
        ds->setParam(name, value);
}

void apply(const SqlText &text, Command *c)
{
    c->setSql(text.sql);
    for (const auto &[name, value] : text.params)
        c->setParam(name, value);
}

QString prefixLike(const QString &expr)
{
    return QStringLiteral("(%1 STARTING WITH :P AND %1 LIKE :T || '%')").arg(expr);
}

QString likeFixedPart(const QString &text)
{
    qsizetype end = 0;
    while (end < text.size() && text[end] != u'%' && text[end] != u'_')
        ++end;
    return text.left(end);
}

}
