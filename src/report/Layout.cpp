/*
 * Lays a report template out over named data sources as pages of objects placed in millimetres.
 * The constructor works out the page geometry and the page count; with a group band it plans every
 * page in advance through planGroups, otherwise each page's rows follow from its index. page
 * builds a page on first request through build or buildGrouped and caches it in m_pages. Both
 * builders call place, which positions a band's objects and fills their text through expand; find
 * walks the pages in turn, so searching also lays them out.
 */
#include "report/Layout.h"
#include "common/Text.h"
#include <QRegularExpression>
#include <cmath>

namespace report {
namespace {

// Null gives an empty string; dates and date-times print day first, anything else uses QVariant's
// own string form.
QString display(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    return v.toString();
}

} // namespace

Report::Report(Template t, Sources sources, int startPosition)
    : m_template(std::move(t)), m_sources(std::move(sources)), m_start(startPosition)
{
    if (!m_template.valid)
        return;
    const Template &tp = m_template;
    if (tp.hasMaster) {
        m_master = m_sources.value(tp.master.dataset);
        m_rows = m_master ? m_master->rowCount() : 0;
        const double printWidth = tp.width() - tp.left - tp.right;
        const double available = tp.height() - tp.top - tp.bottom - tp.pageHeader.height - tp.pageFooter.height;
        const int cols = std::max(1, tp.master.columns);
        // A band taller than the room still gets a page of its own.
        const int rowsPerPage = std::max(1, int(std::floor((available + 1e-6) / tp.master.height)));
        // Gaps sit only between columns: print width 190, 3 columns and gap 5 give (190 - 10) / 3
        // = 60 mm per cell.
        m_cellWidth = (printWidth - (cols - 1) * tp.master.columnGap) / cols;
        m_cellsPerPage = cols * rowsPerPage;
        // Start position 5 skips 4 cells, and only on the first page; values outside
        // 1..cellsPerPage are clamped.
        m_skip = std::clamp(startPosition, 1, m_cellsPerPage) - 1;
        // No rows still prints one page: its header and footer say the list is empty.
        m_pageCount = std::max(1, (m_skip + m_rows + m_cellsPerPage - 1) / m_cellsPerPage);
        if (m_rows == 0)
            m_pageCount = 1;
        if (tp.hasGroup && m_rows > 0) {
            m_skip = 0;   // a grouped list starts at its first cell
            planGroups();
            // A grouped list has as many pages as the plan holds, whatever the plain count said.
            m_pageCount = int(m_plan.size());
        }
    } else {
        m_pageCount = 1;
    }
    // Every slot stays empty until page builds it.
    m_pages.resize(m_pageCount);
}

// All slots are filled here, so build never runs on a report whose template is the default one.
std::shared_ptr<Report> Report::fromPages(QList<PreparedPage> pages)
{
    auto r = std::make_shared<Report>();
    r->m_fromFile = true;
    r->m_pageCount = int(pages.size());
    r->m_pages.reserve(pages.size());
    for (PreparedPage &p : pages)
        r->m_pages.emplace_back(std::move(p));
    return r;
}

std::shared_ptr<Report> Report::withTemplate(Template t) const
{
    // The new report recomputes geometry and pages from scratch; only the date has to be carried
    // across by hand.
    auto r = std::make_shared<Report>(std::move(t), m_sources, m_start);
    r->m_date = m_date;
    return r;
}

Report::Match Report::find(const QString &needle, Match after) const
{
    // The needle gets the same folding as each object's text, so the comparison ignores case.
    const QString wanted = TurkishUpper(needle.trimmed()).toUpper();
    if (wanted.isEmpty() || m_pageCount == 0)
        return {};
    const int startPage = after.found() ? std::clamp(after.page, 0, m_pageCount - 1) : 0;
    const int startObject = after.found() ? after.object + 1 : 0;
    // Once round every page, the start page last again for the matches before `after`.
    for (int step = 0; step <= m_pageCount; ++step) {
        const int index = (startPage + step) % m_pageCount;
        const auto &objects = page(index).objects;
        const int from = step == 0 ? startObject : 0;
        const int to = step == m_pageCount ? std::min<int>(startObject, int(objects.size())) : int(objects.size());
        for (int i = from; i < to; ++i)
            if (TurkishUpper(objects[i].text).toUpper().contains(wanted))
                return {index, i};
    }
    return {};
}

const PreparedPage &Report::page(int index) const
{
    // at throws on an index out of range; the slots are mutable so a const report can still cache
    // what it builds.
    auto &slot = m_pages.at(size_t(index));
    if (!slot)
        slot = build(index);
    return *slot;
}

QString Report::expand(const QString &text, int masterRow, int pageNumber) const
{
    // Matches [name."FIELD"], where the field holds no quote or closing bracket, and the three
    // bare words; any other bracketed text is copied through unchanged.
    static const QRegularExpression token(QStringLiteral("\\[(?:(\\w+)\\.\"([^\"\\]]*)\"|(Page|TotalPages|Date))\\]"));
    if (!text.contains(u'['))
        return text;
    QString out;
    qsizetype last = 0;
    auto it = token.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        // Copies the literal text between the previous match and this one.
        out += QStringView(text).mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        if (m.hasCaptured(3)) {
            const QString word = m.captured(3);
            out += word == u"Page" ? QString::number(pageNumber)
                 : word == u"TotalPages" ? QString::number(m_pageCount)
                 : m_date.toString(QStringLiteral("dd.MM.yyyy"));
            continue;
        }
        const auto source = m_sources.value(m.captured(1));
        // A token naming an unknown dataset is dropped from the output.
        if (!source)
            continue;
        const int row = source == m_master ? masterRow : 0;
        out += display(source->value(row, m.captured(2)));
    }
    out += QStringView(text).mid(last);
    return out;
}

void Report::place(PreparedPage &page, const Band &band, QPointF origin, double width, int row,
                   int pageNumber) const
{
    // Objects sit at the band origin plus their own offset; the width passed in plays no part in
    // that.
    Q_UNUSED(width)
    for (const Object &o : band.objects) {
        PreparedObject p;
        p.style = o;
        p.rect = QRectF(origin.x() + o.x, origin.y() + o.y, o.w, o.h);
        // Only text and barcode objects get expanded text; other kinds carry just their style and
        // rectangle.
        if (o.kind == ObjectKind::Text || o.kind == ObjectKind::Barcode)
            p.text = expand(o.text, row, pageNumber);
        page.objects.append(std::move(p));
    }
}

// Flows the rows down the pages as printing would, giving one list of placements per page. A
// changed key closes any part-filled line of cells and starts a header, and inside a group, a line
// of cells that no longer fits opens a page that repeats the group's header.
void Report::planGroups()
{
    const Template &tp = m_template;
    const int cols = std::max(1, tp.master.columns);
    const double top = tp.top + tp.pageHeader.height;
    const double bottom = tp.height() - tp.bottom - tp.pageFooter.height + 1e-6;
    const double rowHeight = tp.master.height, headHeight = tp.group.height;
    double y = top;
    int col = 0, rowsOnPage = 0, groupStart = 0;
    QString previous;
    const auto newPage = [&] {
        m_plan.emplace_back();
        y = top;
        col = 0;
        rowsOnPage = 0;
    };
    const auto header = [&](int row) {
        m_plan.back().push_back({true, row, QPointF(tp.left, y)});
        y += headHeight;
    };
    newPage();
    for (int row = 0; row < m_rows; ++row) {
        // With no group field every key is empty, so only row 0 starts a group.
        const QString key = tp.group.field.isEmpty() ? QString() : display(m_master->value(row, tp.group.field));
        if (row == 0 || key != previous) {
            if (col > 0) {
                y += rowHeight;
                col = 0;
            }
            // A header is never left alone at the foot of a page.
            if (!m_plan.back().empty() && (tp.group.newPage || y + headHeight + rowHeight > bottom))
                newPage();
            groupStart = row;
            header(row);
        } else if (col == 0 && rowsOnPage > 0 && y + rowHeight > bottom) {
            // The group runs on: its header again at the top of the next page.
            newPage();
            header(groupStart);
        }
        m_plan.back().push_back({false, row, QPointF(tp.left + col * (m_cellWidth + tp.master.columnGap), y)});
        ++rowsOnPage;
        if (++col == cols) {
            col = 0;
            y += rowHeight;
        }
        previous = key;
    }
}

PreparedPage Report::buildGrouped(int index) const
{
    const Template &tp = m_template;
    PreparedPage page;
    page.width = tp.width();
    page.height = tp.height();
    const double printWidth = tp.width() - tp.left - tp.right;
    const int pageNumber = index + 1;
    const auto &placements = m_plan.at(size_t(index));
    // Page header and footer read the page's first row.
    const int headerRow = placements.empty() ? 0 : placements.front().row;
    place(page, tp.pageHeader, {tp.left, tp.top}, printWidth, headerRow, pageNumber);
    for (const Placement &p : placements) {
        if (p.group)
            place(page, tp.group, p.origin, printWidth, p.row, pageNumber);
        else
            place(page, tp.master, p.origin, m_cellWidth, p.row, pageNumber);
    }
    place(page, tp.pageFooter, {tp.left, tp.height() - tp.bottom - tp.pageFooter.height}, printWidth,
          headerRow, pageNumber);
    return page;
}

PreparedPage Report::build(int index) const
{
    if (!m_plan.empty())
        return buildGrouped(index);
    const Template &tp = m_template;
    PreparedPage page;
    page.width = tp.width();
    page.height = tp.height();
    const double printWidth = tp.width() - tp.left - tp.right;
    const int pageNumber = index + 1;
    // Page n starts at row n * cellsPerPage - skip: 24 cells with skip 4 start page 1 at row 20.
    const int firstRow = index == 0 ? 0 : index * m_cellsPerPage - m_skip;
    // Clamped to the last row, and 0 when there are no rows.
    const int headerRow = std::min(firstRow, std::max(0, m_rows - 1));
    place(page, tp.pageHeader, {tp.left, tp.top}, printWidth, headerRow, pageNumber);
    if (tp.hasMaster) {
        const int cols = std::max(1, tp.master.columns);
        const int firstCell = index == 0 ? m_skip : 0;
        const double top = tp.top + tp.pageHeader.height;
        // Stops at whichever runs out first, the page's cells or the rows.
        for (int cell = firstCell, row = firstRow; cell < m_cellsPerPage && row < m_rows; ++cell, ++row) {
            const QPointF origin(tp.left + (cell % cols) * (m_cellWidth + tp.master.columnGap),
                                 top + (cell / cols) * tp.master.height);
            place(page, tp.master, origin, m_cellWidth, row, pageNumber);
        }
    }
    place(page, tp.pageFooter, {tp.left, tp.height() - tp.bottom - tp.pageFooter.height}, printWidth,
          headerRow, pageNumber);
    return page;
}

std::shared_ptr<Report> loadReport(const QString &templatePath, Sources sources, int startPosition, QString *problem)
{
    QString why;
    // The report is built even when reading fails, and *problem receives whatever reason
    // readTemplate gave.
    Template t = readTemplate(templatePath, &why);
    if (problem)
        *problem = why;
    return std::make_shared<Report>(std::move(t), std::move(sources), startPosition);
}

} // namespace report
