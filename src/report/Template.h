#pragma once
#include <QList>
#include <QString>

// A report template: a page, its bands and their objects. Every length is in millimetres,
// object positions relative to the top left corner of their band.
namespace report {

enum class ObjectKind { Text, Barcode, Frame, Line, Picture };
enum class BarcodeType { Ean13, Code39, Code128 };
enum class Align { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct Object {
    ObjectKind kind = ObjectKind::Text;
    double x = 0, y = 0, w = 0, h = 0;
    QString text;             // text and barcode: fixed text with [dataset."FIELD"] expressions
    QString font = QStringLiteral("DejaVu Sans");
    double size = 10;         // points
    bool bold = false, italic = false, underline = false;
    Align align = Align::Left;
    VAlign valign = VAlign::Top;
    bool wrap = false;        // text: several lines; otherwise one line cut to the width
    BarcodeType barcode = BarcodeType::Ean13;
    bool digits = true;       // barcode: its digits under the bars
    bool dotted = false;      // frame and line
    double radius = 0;        // frame: rounded corners
    double lineWidth = 0.3;   // frame and line
    QString source;           // picture: a file or a resource path (":/…")

    bool operator==(const Object &) const = default;
};

struct Band {
    double height = 0;
    QList<Object> objects;
    bool operator==(const Band &) const = default;
};

struct MasterBand : Band {
    QString dataset;          // named data source; one band per row
    int columns = 1;
    double columnGap = 0;
    bool operator==(const MasterBand &) const = default;
};

// A group header: printed before the first row of each run of rows with the same value of
// field (the master dataset's), and again at the top of a page the group runs on to.
struct GroupBand : Band {
    QString field;            // empty: the whole list is one group
    bool newPage = true;      // each group starts a page of its own
    bool operator==(const GroupBand &) const = default;
};

struct Template {
    double pageWidth = 210, pageHeight = 297;    // portrait size; landscape swaps them
    bool landscape = false;
    double left = 10, top = 10, right = 10, bottom = 10;
    Band pageHeader, pageFooter;
    MasterBand master;
    bool hasMaster = false;
    GroupBand group;
    bool hasGroup = false;    // only with a master band
    bool valid = false;       // false: the empty report (missing or unreadable file)
    QString file;             // where it was read from (kept even when unreadable); not part of the layout

    double width() const { return landscape ? pageHeight : pageWidth; }
    double height() const { return landscape ? pageWidth : pageHeight; }
    // The same layout, wherever it was read from.
    bool operator==(const Template &o) const
    {
        return pageWidth == o.pageWidth && pageHeight == o.pageHeight && landscape == o.landscape && left == o.left
            && top == o.top && right == o.right && bottom == o.bottom && pageHeader == o.pageHeader
            && pageFooter == o.pageFooter && master == o.master && hasMaster == o.hasMaster && group == o.group
            && hasGroup == o.hasGroup && valid == o.valid;
    }
};

// Reads a template from our XML text; on any fault returns an invalid template and puts
// the reason in *error (never throws).
Template parseTemplate(const QByteArray &xml, QString *error);
Template readTemplate(const QString &path, QString *error);
QByteArray writeTemplate(const Template &t);
bool saveTemplate(const Template &t, const QString &path, QString *error);

// The template the designer starts from when a file is missing or unreadable: an A4 page
// with one data band of the given data source.
Template emptyTemplate(const QString &dataset = {});

} // namespace report
