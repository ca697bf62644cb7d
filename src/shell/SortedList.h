#pragma once
#include "ListHabits.h"
#include <functional>

// A title click on a list that builds its own sorted statement (a plan per sort order):
// sorted(field, direction) gets the direction the click chose ("" on a field's first
// click), with the same toggling and shared memory as titleClickSort.
using SortedSql = std::function<QString(const QString &field, const QString &direction)>;
QString titleClickSql(const SortedSql &sorted, const QString &field, SortMemory &memory);
void titleClickSort(widgets::DBGrid *grid, data::Dataset *ds, const SortedSql &sorted, const QString &field,
                    SortMemory &memory);
