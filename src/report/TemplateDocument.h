#pragma once
#include "report/Layout.h"
#include "report/Template.h"
#include <QObject>
#include <QRectF>

namespace report {

enum class BandKind { PageHeader, Master, PageFooter, GroupHeader };

// An object of the template being designed (index -1: the band itself).
struct ObjectRef {
    BandKind band = BandKind::Master;
    int index = -1;
    bool isObject() const { return index >= 0; }
    bool operator==(const ObjectRef &) const = default;
};

// The template the designer edits, without widgets: every change the canvas and the
// property panel make goes through here, lengths in mm, positions snapped to 1 mm.
class TemplateDocument : public QObject {
    Q_OBJECT
public:
    explicit TemplateDocument(QObject *parent = nullptr);

    // Reads the file; a missing or unreadable one gives the empty template (one data band
    // of dataset) and the reason in *problem. Saving then writes a sound file in its place.
    void load(const QString &path, const QString &dataset = {}, QString *problem = nullptr);
    const Template &layout() const { return m_template; }
    QString path() const { return m_path; }
    bool isModified() const { return m_modified; }
    bool save(QString *error = nullptr);

    bool hasBand(BandKind kind) const;
    const Band &band(BandKind kind) const;
    // Where the band is drawn on the designed page (the data band: its first cell, under the
    // group header when there is one).
    QRectF bandRect(BandKind kind) const;
    double columnWidth() const;
    const Object *object(const ObjectRef &ref) const;
    QRectF objectRect(const ObjectRef &ref) const;   // on the page
    // The topmost object under a point of the page, else the band there (index -1); a point
    // on no band gives {Master, -2}.
    ObjectRef hit(QPointF pageMm) const;
    // The designed page as the engine paints it: expressions shown as written.
    PreparedPage designPage() const;

    ObjectRef add(BandKind band, ObjectKind kind);
    bool remove(const ObjectRef &ref);
    void setObject(const ObjectRef &ref, const Object &o);    // every property, as given (the panel)
    void setGeometry(const ObjectRef &ref, const QRectF &mm);  // band coordinates, snapped (the mouse)
    void setText(const ObjectRef &ref, const QString &text);
    void setBarcodeType(const ObjectRef &ref, BarcodeType type);

    void setBandHeight(BandKind kind, double mm);
    void setPageHeader(bool on);
    void setPageFooter(bool on);
    void setGroupHeader(bool on);
    void setGroupField(const QString &field);
    void setGroupNewPage(bool on);
    void setColumns(int columns);
    void setColumnGap(double mm);
    void setColumnWidth(double mm);   // shares the rest of the printable width out as gaps
    void setDataset(const QString &name);

    static double snap(double mm);

signals:
    void changed();
    void saved(const QString &path);

private:
    Band *bandOf(BandKind kind);
    void touch();

    Template m_template;
    QString m_path;
    bool m_modified = false;
};

} // namespace report
