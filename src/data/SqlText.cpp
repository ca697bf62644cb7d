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

}
