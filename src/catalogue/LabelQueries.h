#pragma once
#include "data/SqlText.h"
#include <QString>

// The statements behind the barcode labels. No widgets. Every row carries the book's
// KITAP (or TEMPB) columns and the category code KOD, which the label prints; the
// operator's barcode travels as a parameter.
namespace labelq {

// The books with exactly this barcode (a blank before or after is part of the text).
data::SqlText oneBarcode(const QString &barcode);
// Every book of one category.
data::SqlText category(int categoryId);
// The label list, one label per row, in the order the rows were added.
data::SqlText labelList();

}
