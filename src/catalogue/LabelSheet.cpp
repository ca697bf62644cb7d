/*
 * Prepares and previews label reports whose printing can start at any cell of a partly used sheet
 * and can be shifted to suit this computer's printer. The start cell and the X/Y offsets are kept
 * per computer in the "Etiket" settings group. `preview` loads them, asks where to start through a
 * replaceable asker (a `SheetDialog` by default), builds the report with shifted margins, then
 * saves the cell after the last one printed so the next run continues the sheet. Data reach the
 * report as copied `TableSource` snapshots. `editPrinterOffset` changes only the offsets.
 */
#include "LabelSheet.h"
#include "LabelQueries.h"
#include "common/Paths.h"
#include "data/TDM.h"
#include "report/PreviewWindow.h"
#include <QApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace labels {
namespace {

// The printer offset stays within what a label sheet can be off by.
constexpr double kMaxOffset = 20;

// The asker lives in a function-local static so `setSheetAsker` can swap it. It returns false on
// cancel; on accept it copies the dialog's values into `s`.
std::function<bool(SheetSettings &, int)> &asker()
{
    static std::function<bool(SheetSettings &, int)> ask = [](SheetSettings &s, int cells) {
        SheetDialog d(s, cells, QApplication::activeWindow());
        if (d.exec() != QDialog::Accepted)
            return false;
        s = d.settings();
        return true;
    };
    return ask;
}

} // namespace

SheetSettings loadSettings()
{
    QSettings s(QStringLiteral("Tornavix"), QStringLiteral("DAVRIK"));
    s.beginGroup(QStringLiteral("Etiket"));
    SheetSettings out;
    // Only a lower bound is known here, because the sheet's cell count depends on the template.
    // `preview` clamps to that count.
    out.start = std::max(1, s.value(QStringLiteral("Baslangic"), 1).toInt());
    // Stored offsets are held to ±20 mm, so a saved 35 reads back as 20.
    out.offsetX = std::clamp(s.value(QStringLiteral("KaydirmaX"), 0.0).toDouble(), -kMaxOffset, kMaxOffset);
    out.offsetY = std::clamp(s.value(QStringLiteral("KaydirmaY"), 0.0).toDouble(), -kMaxOffset, kMaxOffset);
    return out;
}

void saveSettings(const SheetSettings &sheet)
{
    QSettings s(QStringLiteral("Tornavix"), QStringLiteral("DAVRIK"));
    s.beginGroup(QStringLiteral("Etiket"));
    s.setValue(QStringLiteral("Baslangic"), sheet.start);
    s.setValue(QStringLiteral("KaydirmaX"), sheet.offsetX);
    s.setValue(QStringLiteral("KaydirmaY"), sheet.offsetY);
    s.endGroup();
    // `sync` writes to storage now, without waiting for the QSettings object to go away.
    s.sync();
}

// Returns where the next label would fall. For example, with 24 cells, start 20 and 7 printed: (19
// + 7) % 24 + 1 = 3, the third cell of the next sheet. A negative count acts as 0, and with one
// cell or fewer the answer is 1.
int nextStart(int start, int printed, int cells)
{
    if (cells <= 1)
        return 1;
    start = std::clamp(start, 1, cells);
    return (start - 1 + std::max(0, printed)) % cells + 1;
}

// Each offset moves both opposite margins. A dx of 2 mm adds 2 to the left and takes 2 from the
// right, so the width stays the same and the print moves right. dy moves it down in the same way.
report::Template shifted(report::Template t, double dx, double dy)
{
    t.left += dx;
    t.right -= dx;
    t.top += dy;
    t.bottom -= dy;
    return t;
}

int cellsPerSheet(const report::Template &t)
{
    // An invalid template, or one with no master band, counts as one cell, which turns off the
    // start-cell question.
    if (!t.valid || !t.hasMaster)
        return 1;
    // Builds a report with no data only to read how many cells its layout holds.
    return report::Report(t, {}).cellsPerPage();
}

// Opens the dataset if needed and fetches every row, then copies each row into a hash keyed by
// upper-cased column name. The report then reads fixed data that later cursor moves do not change.
std::shared_ptr<report::TableSource> snapshot(data::Dataset &ds)
{
    if (!ds.isActive())
        ds.open();
    ds.fetchAll();
    auto out = std::make_shared<report::TableSource>();
    const fb::Columns &cols = ds.columns();
    for (int r = 0; r < ds.rowCount(); ++r) {
        QHash<QString, QVariant> row;
        for (int c = 0; c < cols.size(); ++c)
            row.insert(cols[c].name.toUpper(), ds.value(r, c));
        out->append(row);
    }
    return out;
}

report::Sources sourcesWithSettings(const QString &name, data::Dataset &rows)
{
    // Each report also gets the settings table Tayarlar under the name frxAyarlar.
    return {{name, snapshot(rows)}, {QStringLiteral("frxAyarlar"), snapshot(*DM->Tayarlar)}};
}

std::shared_ptr<report::TableSource> labelListRows()
{
    // A local dataset on IBTransaction, needed only until its rows are copied into the snapshot.
    data::Dataset list(DM->IBTransaction, QStringLiteral("frxTempB"), labelq::labelList().sql);
    list.open();
    return snapshot(list);
}

// Template read problems are returned in `out.problem` for the preview to show.
Prepared prepare(const QString &file, report::Sources sources, const SheetSettings &sheet)
{
    Prepared out;
    const QString path = Paths::reportDir() + file;
    report::Template t = report::readTemplate(path, &out.problem);
    if (!t.valid) {
        // the empty report that still knows its file, so the preview can open the designer on it
        out.report = report::loadReport(path, std::move(sources), sheet.start);
        return out;
    }
    // The offsets are applied to the template's margins, and the start cell is passed to the
    // report.
    out.report = std::make_shared<report::Report>(shifted(std::move(t), sheet.offsetX, sheet.offsetY), std::move(sources),
                                                  sheet.start);
    return out;
}

void preview(const QString &file, report::Sources sources, const QString &caption, QWidget *parent)
{
    Q_UNUSED(parent)
    SheetSettings sheet = loadSettings();
    QString problem;
    const report::Template t = report::readTemplate(Paths::reportDir() + file, &problem);
    const int cells = cellsPerSheet(t);
    // The master dataset named by the template is looked up among the sources. Its row count
    // decides whether the question is asked.
    const auto master = t.valid && t.hasMaster ? sources.value(t.master.dataset) : nullptr;
    const int rows = master ? master->rowCount() : 0;
    // A partly used sheet: ask where to start, only when there is something to print on it.
    if (rows > 0 && cells > 1) {
        // A stored start greater than this template's cell count is brought back within range
        // before it is offered.
        sheet.start = std::clamp(sheet.start, 1, cells);
        if (!asker()(sheet, cells))
            return;
    }
    const Prepared p = prepare(file, std::move(sources), sheet);
    // The next start is saved only when the question was asked. A cancel has already returned,
    // leaving the stored settings unchanged.
    if (rows > 0 && cells > 1) {
        SheetSettings next = sheet;
        next.start = nextStart(sheet.start, rows, cells);
        saveSettings(next);
    }
    report::showPreview(p.report, caption, p.problem);
}

void setSheetAsker(std::function<bool(SheetSettings &, int)> ask) { asker() = std::move(ask); }

SheetDialog::SheetDialog(const SheetSettings &s, int cells, QWidget *parent) : QDialog(parent), m_cells(cells)
{
    setObjectName(QStringLiteral("TFEtiketSayfa"));
    setWindowTitle(QStringLiteral("Etiket Sayfası"));
    setMinimumWidth(380);
    // The Turkish locale makes the offset boxes use a decimal comma.
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    auto *lay = new QVBoxLayout(this);
    // The start box exists only for sheets with several cells. `editPrinterOffset` passes 0, so
    // only the offsets appear.
    if (cells > 1) {
        auto *form = new QFormLayout;
        m_start = new QSpinBox(this);
        m_start->setObjectName(QStringLiteral("seBaslangic"));
        m_start->setRange(1, cells);
        m_start->setValue(std::clamp(s.start, 1, cells));
        form->addRow(QStringLiteral("Yazdırmaya başlanacak etiket (1–%1):").arg(cells), m_start);
        lay->addLayout(form);
        auto *hint = new QLabel(QStringLiteral("Etiketler soldan sağa, sonra aşağı doğru sayılır; "
                                               "kısmen kullanılmış bir sayfada ilk boş etiketin sırasını giriniz."), this);
        hint->setWordWrap(true);
        lay->addWidget(hint);
    }
    auto *offset = new QGroupBox(QStringLiteral("Yazıcı kaydırması (mm, bu bilgisayar için)"), this);
    auto *grid = new QFormLayout(offset);
    auto spin = [&](const QString &name, double value) {
        auto *b = new QDoubleSpinBox(offset);
        b->setObjectName(name);
        b->setLocale(turkish);
        b->setRange(-kMaxOffset, kMaxOffset);
        b->setDecimals(1);
        b->setSingleStep(0.5);
        b->setSuffix(QStringLiteral(" mm"));
        b->setValue(value);
        return b;
    };
    m_x = spin(QStringLiteral("seKaydirmaX"), s.offsetX);
    m_y = spin(QStringLiteral("seKaydirmaY"), s.offsetY);
    grid->addRow(QStringLiteral("Sağa:"), m_x);
    grid->addRow(QStringLiteral("Aşağı:"), m_y);
    auto *sign = new QLabel(QStringLiteral("Eksi değer baskıyı sola veya yukarı kaydırır."), offset);
    sign->setWordWrap(true);
    grid->addRow(sign);
    lay->addWidget(offset);
    auto *buttons = new QDialogButtonBox(this);
    // The accept button reads "Yazdır" when asking before a print, and "Kaydet" when only offsets
    // are edited.
    QPushButton *ok = buttons->addButton(cells > 1 ? QStringLiteral("Yazdır") : QStringLiteral("Kaydet"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnTamam"));
    buttons->addButton(QStringLiteral("İptal"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnIptal"));
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    lay->addWidget(buttons);
}

SheetSettings SheetDialog::settings() const
{
    SheetSettings s;
    // Without a start box the start is 1.
    s.start = m_start ? m_start->value() : 1;
    s.offsetX = m_x->value();
    s.offsetY = m_y->value();
    return s;
}

void editPrinterOffset(QWidget *parent)
{
    SheetSettings s = loadSettings();
    SheetDialog d(s, 0, parent);
    if (d.exec() != QDialog::Accepted)
        return;
    const SheetSettings set = d.settings();
    // The stored start cell is kept; only the two offsets are replaced.
    s.offsetX = set.offsetX;
    s.offsetY = set.offsetY;
    saveSettings(s);
}

}
