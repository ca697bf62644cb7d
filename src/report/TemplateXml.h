#pragma once
#include "report/Template.h"
#include <QRectF>

class QXmlStreamReader;
class QXmlStreamWriter;

// The object element shared by templates and saved prepared reports.
namespace report::xml {

// Thrown by the reader at the first fault; the text says what.
struct Fault {
    QString text;
};

// Reads the object element the reader stands on (throws Fault).
Object readObject(QXmlStreamReader &r);
// Writes o as one element, with at as its x, y, w, h.
void writeObject(QXmlStreamWriter &w, const Object &o, const QRectF &at);

} // namespace report::xml
