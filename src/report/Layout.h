#pragma once
#include "report/DataSource.h"
#include "report/Template.h"
#include <QDate>
#include <QImage>
#include <QRectF>
#include <memory>
#include <optional>
#include <vector>

namespace report {

// An object placed on a page: its final text and its rectangle in mm from the page's
// top left corner.
struct PreparedObject {
    Object style;
    QRectF rect;
    QString text;
    QImage image;   // picture: the image itself when the report was opened from a file
};

struct PreparedPage {
    double width = 0, height = 0;   // mm, as oriented
    QList<PreparedObject> objects;
};

// Where find stopped: a page and an object on it.
struct FindMatch {
    int page = -1, object = -1;
    bool found() const { return page >= 0; }
};

using Sources = QHash<QString, std::shared_ptr<const DataSource>>;

// A template laid out over named data sources. Pages are built on request and kept, so
// the first page of a long list is ready at once. One master band per row of the master
// dataset, filled left to right, then down; a label sheet may start at a later cell.
class Report {
public:
    Report() = default;   // the empty report: no pages
    // An invalid template gives the empty report; its file and the sources are kept, so the
    // report can be prepared again once the template is mended.
    Report(Template t, Sources sources, int startPosition = 1);
    // A report opened from a file: its pages as they were laid out, no template, no data.
    static std::shared_ptr<Report> fromPages(QList<PreparedPage> pages);
    // The same data and start position laid out with another template.
    std::shared_ptr<Report> withTemplate(Template t) const;
    QString templateFile() const { return m_template.file; }
    QStringList sourceNames() const { return m_sources.keys(); }
    bool isPrepared() const { return m_fromFile; }   // opened from a file: no template to change

    using Match = FindMatch;
    // The next object whose text contains needle (Turkish letters, case ignored) after
    // `after`, wrapping round to the first page; pages are laid out as the search reaches them.
    Match find(const QString &needle, Match after = {}) const;

    bool isEmpty() const { return pageCount() == 0; }
    int pageCount() const { return m_pageCount; }
    const PreparedPage &page(int index) const;   // 0-based, index < pageCount()
    int rowCount() const { return m_rows; }      // master rows laid out
    int cellsPerPage() const { return m_cellsPerPage; }
    const Template &layout() const { return m_template; }
    void setDate(const QDate &d) { m_date = d; }  // for [Date]; today by default

    // Replaces [dataset."FIELD"], [Page], [TotalPages] and [Date]; a field of a dataset other
    // than the master is read from its first row.
    QString expand(const QString &text, int masterRow, int pageNumber) const;

private:
    PreparedPage build(int index) const;
    PreparedPage buildGrouped(int index) const;
    void planGroups();
    void place(PreparedPage &page, const Band &band, QPointF origin, double width, int row, int pageNumber) const;

    Template m_template;
    Sources m_sources;
    int m_start = 1;
    bool m_fromFile = false;
    std::shared_ptr<const DataSource> m_master;
    int m_skip = 0, m_rows = 0, m_cellsPerPage = 1, m_pageCount = 0;
    double m_cellWidth = 0;
    QDate m_date = QDate::currentDate();
    mutable std::vector<std::optional<PreparedPage>> m_pages;
    // With a group band the pages are planned once over the rows: what goes where.
    struct Placement {
        bool group = false;   // the group header (of row), else the master band of row
        int row = 0;
        QPointF origin;
    };
    std::vector<std::vector<Placement>> m_plan;
};

// Reads the template file and lays it out over the sources. An unreadable file gives the
// empty report (its file kept, so the preview can still open the designer on it) and the
// reason in *problem.
std::shared_ptr<Report> loadReport(const QString &templatePath, Sources sources, int startPosition = 1,
                                   QString *problem = nullptr);

} // namespace report
