/*
 * Turns a grid title click into a sorted statement and reopens the list with it, keeping the
 * toggle state in the caller's SortMemory.
 */
#include "SortedList.h"
#include "data/Dataset.h"
#include "widgets/DBGrid.h"

QString titleClickSql(const SortedSql &sorted, const QString &field, SortMemory &memory)
{
    // The toggle of titleClickSql(base, …): a repeat of the remembered field flips it.
    QString direction;
    // Example: a click on a new field passes "" but leaves memory.direction as it was, so the next
    // click on that field flips that stored direction.
    if (field == memory.field) {
        memory.direction = memory.direction == QLatin1String("ASC") ? QStringLiteral("DESC") : QStringLiteral("ASC");
        direction = memory.direction;
    }
    memory.field = field;
    return sorted(field, direction);
}

void titleClickSort(widgets::DBGrid *grid, data::Dataset *ds, const SortedSql &sorted, const QString &field,
                    SortMemory &memory)
{
    reopenSorted(grid, ds, titleClickSql(sorted, field, memory), field);
}
