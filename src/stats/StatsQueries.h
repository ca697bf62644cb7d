#pragma once
#include "data/SqlText.h"
#include <QString>

// The statements of the reading statistics (no widgets).
namespace stats::queries {

// The members who read most. On show every loan counts; "Getir" counts returned loans
// only, of every class (classId 0) or of one class (:SINIFID).
data::SqlText topReadersOnShow();
data::SqlText topReaders(int classId);

// What a chart is saved as: the file name the operator chose and the type picked in
// the dialog (an empty or unknown filter means BMP).
struct ChartFile {
    QString path;
    QByteArray format;   // "BMP", "PNG" or "PDF"
};
// A name ending in .png or .pdf keeps its type; any other name is a bitmap and gets
// ".BMP" unless its last three letters already read BMP (in any case) — or, when
// PNG or PDF was picked in the dialog, gets that ending instead.
ChartFile chartFile(const QString &chosen, const QString &filter = QString());
QString chartFilters();
QString bmpFilter();
QString pngFilter();
QString pdfFilter();

}
