#pragma once
#include <QString>

// "869" + group code (4 places, "0000" when empty, longer kept whole) + record number
// (5 places, longer kept whole) + check digit. A non-digit throws ConversionError.
QString BarcodeNumber(const QString &groupCode, qint64 recordNumber);

// GS1 mod-10: rightmost digit weight 3, alternating towards the left.
QString CheckDigitAppend(const QString &digits);
