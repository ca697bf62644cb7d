#pragma once
#include "report/Layout.h"

class QPainter;

namespace report {

// Paints a prepared page with its top left corner at the painter's origin, in real
// millimetres worked out from the device's resolution.
void paintPage(QPainter &painter, const PreparedPage &page);

// The symbology actually drawn for a value: an EAN-13 that is not 12 data digits (or 13
// with a correct check digit) becomes Code 128, so every number still gets a readable bar.
BarcodeType effectiveBarcode(BarcodeType wanted, const QString &value);

// Every page into one PDF, fonts embedded.
bool exportPdf(const Report &report, const QString &path, QString *error);

} // namespace report
