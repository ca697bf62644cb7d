/*
 * Runs a book stocktake on screen: choosing, starting, scanning into, watching and closing counts,
 * with a dialog that gathers a new count's name, date, mode and limits. The constructor wires
 * everything, subscribes to database events, then calls fillCounts, which ends in selectCount;
 * selectCount loads m_count, refills the shelf list within its limits, enables widgets through
 * showCount and reads the totals. Each scan goes to stocktake::scan with the chosen shelf and host
 * name, and the totals follow through a single-shot timer shared with the event listener.
 * m_filling mutes the count box while it is filled in code, and m_sheets keep the last lists read
 * for the tables, the printout, the spreadsheet and the closing message.
 */
#include "StocktakeWindow.h"
#include "circulation/Lending.h"
#include "common/Messages.h"
#include "common/Paths.h"
#include "common/Resources.h"
#include "common/Session.h"
#include "data/ErrorText.h"
#include "data/TDM.h"
#include "fb/Error.h"
#include "fb/Events.h"
#include "report/DataSource.h"
#include "report/Layout.h"
#include "report/PreviewWindow.h"
#include "shell/SheetExport.h"
#include "shell/WindowRule.h"
#include "widgets/WindowKit.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSysInfo>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

using stocktake::List;

namespace {
// Each call builds its own QSettings on the same organisation and application names, so soundOn
// and setSoundOn read and write the same stored key.
QSettings settings() { return QSettings(QStringLiteral("Tornavix"), QStringLiteral("DAVRIK")); }

// One unchecked, checkable item per choice, with the id kept in Qt::UserRole for ticked to read
// back; empty choices give an empty list, which the dialog still shows.
QListWidget *tickList(QWidget *parent, const QString &name, const stocktake::Choices &choices)
{
    auto *l = new QListWidget(parent);
    l->setObjectName(name);
    for (const auto &[id, text] : choices) {
        auto *item = new QListWidgetItem(text, l);
        item->setData(Qt::UserRole, id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    return l;
}

// Ids of the checked items in list order; nothing ticked gives an empty list, which in Limits
// means no restriction on that side.
QList<int> ticked(const QListWidget *l)
{
    QList<int> ids;
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->checkState() == Qt::Checked)
            ids << l->item(i)->data(Qt::UserRole).toInt();
    return ids;
}

// Timestamps and dates come out day first, as the rest of the window shows them; everything else
// goes through QVariant::toString, so a missing cell (value past the row's end) becomes an empty
// string.
QString cellText(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    return v.toString();
}

// QString-style toInt gives 0 when the session's user id is not a number, so such a session scans
// and starts counts as operator 0.
int operatorId() { return currentSession().userId.toInt(); }
}

// A failure reading categories or shelves only warns; the lists stay empty and the dialog still
// opens, so such a count can only cover the whole library.
NewCountDialog::NewCountDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFSayimYeni"));
    setWindowTitle(QStringLiteral("Yeni Sayım"));
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("esayimadi"));
    m_name->setMaxLength(50);
    // The suggested name is built from the year of circulation::today(), not the machine clock.
    m_name->setText(QStringLiteral("%1 Yılı Sayımı").arg(circulation::today().year()));
    form->addRow(QStringLiteral("Sayım Adı:"), m_name);
    m_date = new QDateEdit(circulation::today(), this);
    m_date->setObjectName(QStringLiteral("dtarih"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    form->addRow(QStringLiteral("Tarih:"), m_date);
    lay->addLayout(form);
    m_byShelf = new QCheckBox(QStringLiteral("Dolap dolap sayılacak (yanlış dolaptaki kitaplar listelenir)"), this);
    m_byShelf->setObjectName(QStringLiteral("cbdolapbazli"));
    // By-shelf is the default, so wrong-shelf copies are tracked unless the user unticks it.
    m_byShelf->setChecked(true);
    lay->addWidget(m_byShelf);
    auto *lists = new QHBoxLayout;
    stocktake::Choices cats, shelves;
    try {
        cats = stocktake::categories(DM->IBDB);
        shelves = stocktake::shelves(DM->IBDB);
    } catch (const std::exception &e) {
        msg::warning(dberr::describe(e), QStringLiteral("Uyarı"));
    }
    auto *gc = new QGroupBox(QStringLiteral(" Kategoriler (hiçbiri seçilmezse hepsi) "), this);
    auto *gcl = new QVBoxLayout(gc);
    m_categories = tickList(gc, QStringLiteral("lkategori"), cats);
    gcl->addWidget(m_categories);
    auto *gs = new QGroupBox(QStringLiteral(" Dolaplar (hiçbiri seçilmezse hepsi) "), this);
    auto *gsl = new QVBoxLayout(gs);
    m_shelves = tickList(gs, QStringLiteral("ldolap"), shelves);
    gsl->addWidget(m_shelves);
    lists->addWidget(gc);
    lists->addWidget(gs);
    lay->addLayout(lists, 1);
    auto *ok = widgets::pictureButton(this, QStringLiteral("bbaslat"), QStringLiteral("Sayımı Başlat"), QStringLiteral("ic_kaydet"));
    auto *cancel = widgets::pictureButton(this, QStringLiteral("biptal"), QStringLiteral("İptal"), QStringLiteral("ic_iptal"));
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(ok);
    bar->addWidget(cancel);
    lay->addLayout(bar);
    // Only an empty trimmed name is stopped here; a name that is too long or a limit naming
    // nothing is rejected later by stocktake::start, whose error startCount shows after the dialog
    // has closed.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (m_name->text().trimmed().isEmpty()) {
            msg::warning(QStringLiteral("Sayıma bir ad veriniz."), QStringLiteral("Uyarı"));
            m_name->setFocus();
            return;
        }
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(640, 460);
}

// Trimmed like the check on OK, so the stored name never has leading or trailing spaces.
QString NewCountDialog::name() const { return m_name->text().trimmed(); }
QDate NewCountDialog::date() const { return m_date->date(); }
bool NewCountDialog::byShelf() const { return m_byShelf->isChecked(); }
// Nothing ticked on either list gives an empty Limits, which stocktake treats as the whole
// library.
stocktake::Limits NewCountDialog::limits() const { return {ticked(m_categories), ticked(m_shelves)}; }

StocktakeWindow::StocktakeWindow(QWidget *parent) : QWidget(parent)
{
    initDavrikResources();
    setObjectName(QStringLiteral("TFSayim"));
    setWindowTitle(QStringLiteral("Kitap Sayımı"));
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(widgets::headerPanel(this, QStringLiteral("Kitap Sayımı")));

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Sayım:"), this));
    m_counts = new QComboBox(this);
    m_counts->setObjectName(QStringLiteral("cbsayim"));
    m_counts->setFocusPolicy(Qt::NoFocus);
    top->addWidget(m_counts, 1);
    m_new = widgets::barButton(this, QStringLiteral("byeni"), QStringLiteral("Yeni Sayım"), QStringLiteral("ic_ekle"));
    m_close = widgets::barButton(this, QStringLiteral("bsayimkapat"), QStringLiteral("Sayımı Kapat"), QStringLiteral("ic_kaydet"));
    top->addWidget(m_new);
    top->addWidget(m_close);
    lay->addLayout(top);
    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("lbilgi"));
    m_info->setWordWrap(true);
    lay->addWidget(m_info);

    auto *scanRow = new QHBoxLayout;
    auto *shelfBox = new QGroupBox(QStringLiteral(" Okutulan Dolap "), this);
    auto *shl = new QHBoxLayout(shelfBox);
    m_shelf = new QComboBox(shelfBox);
    m_shelf->setObjectName(QStringLiteral("cbdolap"));
    m_shelf->setMinimumWidth(200);
    shl->addWidget(m_shelf);
    scanRow->addWidget(shelfBox);
    auto *scanBox = new QGroupBox(QStringLiteral(" Kitabın barkodunu okutunuz "), this);
    auto *sl = new QHBoxLayout(scanBox);
    // Every text the scan box hands over goes straight to scan; nothing is checked here first.
    m_scan = widgets::scanBox(scanBox, QStringLiteral("eokut"), [this](const QString &text) { scan(text); });
    sl->addWidget(m_scan);
    scanRow->addWidget(scanBox, 1);
    lay->addLayout(scanRow);

    m_status = widgets::scanStatusLine(this);
    lay->addWidget(m_status);

    auto *totals = new QHBoxLayout;
    // The names, captions and the values array in refreshTotals share one order (scanned,
    // expected, missing, unknown, wrong shelf); changing one without the others puts numbers in
    // the wrong boxes.
    const char *names[5] = {"eokunan", "ebeklenen", "eeksik", "ebilinmeyen", "eyanlis"};
    const QString captions[5] = {QStringLiteral("Okunan"), QStringLiteral("Beklenen"), QStringLiteral("Eksik (şimdilik)"),
                                 QStringLiteral("Bilinmeyen"), QStringLiteral("Yanlış Dolapta")};
    for (int i = 0; i < 5; ++i) {
        totals->addWidget(new QLabel(captions[i] + u':', this));
        m_totalBoxes[i] = widgets::navyBox(this, QLatin1String(names[i]), QStringLiteral("0"));
        m_totalBoxes[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_totalBoxes[i]->setMaximumWidth(90);
        totals->addWidget(m_totalBoxes[i]);
        totals->addSpacing(12);
    }
    totals->addStretch();
    lay->addLayout(totals);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pclisteler"));
    m_tabs->setFocusPolicy(Qt::NoFocus);
    // The tables are created in List order, so tab index i, m_tables[i] and m_sheets[i] all mean
    // List(i); shownList, showList and closeCount depend on this.
    const char *tableNames[3] = {"teksik", "tyanlis", "tbilinmeyen"};
    for (int i = 0; i < 3; ++i) {
        auto *t = new QTableWidget(0, 0, m_tabs);
        t->setObjectName(QLatin1String(tableNames[i]));
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->setSelectionBehavior(QAbstractItemView::SelectRows);
        t->setFocusPolicy(Qt::NoFocus);
        t->verticalHeader()->hide();
        t->horizontalHeader()->setStretchLastSection(true);
        t->setAlternatingRowColors(true);
        t->setStyleSheet(QStringLiteral("QTableWidget { alternate-background-color: rgb(240, 235, 174); }"));
        m_tables[i] = t;
        m_tabs->addTab(t, stocktake::listTitle(List(i)));
    }
    lay->addWidget(m_tabs, 1);

    m_refresh = widgets::barButton(this, QStringLiteral("blistele"), QStringLiteral("Listeleri Yenile"), QStringLiteral("ic_ara"));
    m_print = widgets::barButton(this, QStringLiteral("byazdir"), QStringLiteral("Yazdır"), QStringLiteral("ic_yazdir"));
    m_export = widgets::barButton(this, QStringLiteral("bexcel"), QStringLiteral("Excel'e Aktar"), QStringLiteral("ic_excel"));
    m_lost = widgets::barButton(this, QStringLiteral("bkayipisle"), QStringLiteral("Eksikleri Kayıp Olarak İşaretle"), QStringLiteral("ic_sil"));
    m_quit = widgets::barButton(this, QStringLiteral("bkapat"), QStringLiteral("Formu Kapat"), QStringLiteral("ic_kapat"));
    m_sound = new QCheckBox(QStringLiteral("Sesli uyarı"), this);
    m_sound->setObjectName(QStringLiteral("cbses"));
    m_sound->setChecked(soundOn());
    auto *bar = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{m_refresh, m_print, m_export, m_lost, m_sound})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(m_quit);
    lay->addLayout(bar);
    // The scanner's Enter belongs to the scan box, never to a button.
    for (QWidget *w : std::initializer_list<QWidget *>{m_new, m_close, m_refresh, m_print, m_export, m_lost, m_quit, m_sound})
        w->setFocusPolicy(Qt::NoFocus);

    // Single-shot and restarted by each start, so a burst of scans or events less than 300 ms
    // apart reads the totals once, 300 ms after the last one.
    m_refreshSoon = new QTimer(this);
    m_refreshSoon->setSingleShot(true);
    m_refreshSoon->setInterval(300);
    connect(m_refreshSoon, &QTimer::timeout, this, &StocktakeWindow::refreshTotals);

    // Filling the box in code fires this signal for every clear, add and index change; m_filling
    // stops those from each loading a count.
    connect(m_counts, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            selectCount(m_counts->currentData().toInt());
    });
    // Choosing a shelf sends focus back to the scan box so the scanner's next read lands there.
    connect(m_shelf, &QComboBox::currentIndexChanged, this, [this] { readyForScan(); });
    connect(m_new, &QToolButton::clicked, this, &StocktakeWindow::newCount);
    connect(m_close, &QToolButton::clicked, this, &StocktakeWindow::closeCount);
    // For an open count this button, besides print, export and the loss marking, is the only thing
    // that reads the lists; selectCount leaves them empty.
    connect(m_refresh, &QToolButton::clicked, this, [this] {
        refreshTotals();
        refreshLists();
        readyForScan();
    });
    connect(m_print, &QToolButton::clicked, this, &StocktakeWindow::printList);
    connect(m_export, &QToolButton::clicked, this, [this] { exportList(); });
    connect(m_lost, &QToolButton::clicked, this, &StocktakeWindow::markMissingLost);
    connect(m_sound, &QCheckBox::toggled, this, [this](bool on) {
        setSoundOn(on);
        readyForScan();
    });
    connect(m_quit, &QToolButton::clicked, this, [this] { widgets::closeWindow(this); });

    // With m_count still empty, fillShelves lists every shelf; fillCounts then selects a count and
    // refills them within its limits.
    listen();
    fillShelves();
    fillCounts(0);
    // Written after fillCounts, so it replaces the count message selectCount may have shown.
    status(QStringLiteral("Bir sayım seçiniz ya da yeni bir sayım başlatınız."), Tone::Neutral);
}

StocktakeWindow::~StocktakeWindow() = default;

// Focus goes to the scan box once the window is shown, so the first scan needs no click.
void StocktakeWindow::FormShow()
{
    maximiseInFrame(this);
    readyForScan();
}

// Sound is on when the key has never been written.
bool StocktakeWindow::soundOn() { return settings().value(QStringLiteral("Sayim/Ses"), true).toBool(); }
void StocktakeWindow::setSoundOn(bool on) { settings().setValue(QStringLiteral("Sayim/Ses"), on); }

void StocktakeWindow::listen()
{
    // Scans and closings of every workstation, this one's included, move the totals. The
    // data module's listener carries them, and registers again after a reconnect.
    if (!DM)
        return;
    // Names are trimmed before comparing; an event with no count selected is ignored, and both
    // names only restart the shared timer, so other workstations' scans are merged with this
    // one's.
    connect(&DM->IBEvents1, &fb::EventListener::eventAlert, this, [this](const QString &name) {
        const QString n = name.trimmed();
        if (m_count.id && (n == QLatin1String("SAYIM") || n == QLatin1String("SAYIM_OKUMA")))
            m_refreshSoon->start();
    });
}

// Selecting the old text lets the next scanner read replace it instead of appending to it.
void StocktakeWindow::readyForScan()
{
    m_scan->setFocus();
    m_scan->selectAll();
}

void StocktakeWindow::status(const QString &text, Tone tone)
{
    widgets::showScanStatus(m_status, text, tone, soundOn());
}

// Only the count's limited shelves are offered (all when none are limited); the previous shelf
// stays chosen if still offered, else the first. Example: shelf 7 chosen, count limited to shelves
// 3 and 5 gives the first of those two; no shelves at all leave index -1, so scan passes shelf 0.
void StocktakeWindow::fillShelves()
{
    const int current = m_shelf->currentData().toInt();
    m_shelf->clear();
    try {
        for (const auto &[id, name] : stocktake::shelves(DM->IBDB))
            if (m_count.limits.shelves.isEmpty() || m_count.limits.shelves.contains(id))
                m_shelf->addItem(name, id);
    } catch (const std::exception &e) {
        status(QStringLiteral("Dolaplar okunamadı. ") + dberr::describe(e), Tone::Refusal);
    }
    const int at = m_shelf->findData(current);
    m_shelf->setCurrentIndex(at >= 0 ? at : (m_shelf->count() ? 0 : -1));
}

// A failed read leaves the list empty, so the window ends with no count selected.
void StocktakeWindow::fillCounts(int selectId)
{
    QList<stocktake::Count> all;
    try {
        all = stocktake::counts(DM->IBDB);
    } catch (const std::exception &e) {
        status(QStringLiteral("Sayımlar okunamadı. ") + dberr::describe(e), Tone::Refusal);
    }
    // m_filling keeps the clearing and adding below from reaching selectCount; it runs once, at
    // the end.
    m_filling = true;
    m_counts->clear();
    for (const stocktake::Count &c : all)
        m_counts->addItem(QStringLiteral("%1 — %2%3").arg(c.name, c.date.toString(QStringLiteral("dd.MM.yyyy")),
                                                          c.closed ? QStringLiteral(" (kapalı)") : QString()),
                          c.id);
    // An open count is continued where it was left; a closed one only shows its lists.
    int at = m_counts->findData(selectId);
    // With no matching id, the first entry is taken only when it is open; the core lists open
    // counts first, so a closed first entry means none is open and nothing is selected.
    if (at < 0 && !all.isEmpty() && !all.first().closed)
        at = 0;
    m_counts->setCurrentIndex(at);
    m_filling = false;
    // Index -1 means no count, and selectCount(0) resets the window to that state.
    selectCount(at >= 0 ? m_counts->itemData(at).toInt() : 0);
}

// A failed load clears m_count as if nothing were chosen, and the window is set up for that empty
// count.
void StocktakeWindow::selectCount(int id)
{
    try {
        m_count = id ? stocktake::load(DM->IBDB, id) : stocktake::Count{};
    } catch (const std::exception &e) {
        m_count = {};
        status(QStringLiteral("Sayım okunamadı. ") + dberr::describe(e), Tone::Refusal);
    }
    // Keeps the combo in step with what was loaded; after a failed load findData(0) finds nothing
    // and the combo shows no entry.
    if (m_counts->currentData().toInt() != m_count.id) {
        m_filling = true;
        m_counts->setCurrentIndex(m_counts->findData(m_count.id));
        m_filling = false;
    }
    fillShelves();
    showCount();
    refreshTotals();
    // The lists of an open count are read on request: on a large library the missing
    // list runs to tens of thousands of copies until the shelves are done.
    if (m_count.closed)
        refreshLists();
    else
        clearLists();
    if (m_count.id)
        status(m_count.closed ? QStringLiteral("Bu sayım kapatılmış; listeleri yazdırabilir ya da aktarabilirsiniz.")
                              : QStringLiteral("Sayım: %1 — barkodları okutunuz.").arg(m_count.name),
               Tone::Neutral);
    readyForScan();
}

// An id not among the offered shelves leaves the current choice unchanged.
void StocktakeWindow::selectShelf(int dolapId)
{
    const int at = m_shelf->findData(dolapId);
    if (at >= 0)
        m_shelf->setCurrentIndex(at);
}

// Scanning needs an open count, the shelf box also a by-shelf one; closing needs an open count and
// loss marking a closed one. The wrong-shelf tab stays enabled with no count selected so the empty
// window does not grey it.
void StocktakeWindow::showCount()
{
    const bool open = m_count.id && !m_count.closed;
    if (!m_count.id) {
        m_info->setText(QStringLiteral("Açık sayım yok."));
    } else {
        QString limits;
        try {
            // A failed read leaves the scope blank rather than stopping the window.
            limits = stocktake::limitsText(DM->IBDB, m_count.limits);
        } catch (const std::exception &) {
        }
        m_info->setText(QStringLiteral("Tarih: %1    Kapsam: %2    %3    %4")
                            .arg(m_count.date.toString(QStringLiteral("dd.MM.yyyy")), limits,
                                 m_count.byShelf ? QStringLiteral("Dolap dolap sayım") : QStringLiteral("Dolap ayrımı yok"),
                                 m_count.closed ? QStringLiteral("KAPALI (%1)").arg(m_count.closedOn.toString(QStringLiteral("dd.MM.yyyy")))
                                                : QStringLiteral("AÇIK")));
    }
    m_scan->setEnabled(open);
    m_shelf->setEnabled(open && m_count.byShelf);
    m_close->setEnabled(open);
    m_lost->setEnabled(m_count.id && m_count.closed);
    for (QWidget *w : std::initializer_list<QWidget *>{m_refresh, m_print, m_export})
        w->setEnabled(m_count.id != 0);
    m_tabs->setTabEnabled(int(List::WrongShelf), m_count.byShelf || !m_count.id);
}

void StocktakeWindow::newCount()
{
    NewCountDialog d(this);
    // A cancelled dialog writes nothing and only hands focus back to scanning.
    if (d.exec() != QDialog::Accepted) {
        readyForScan();
        return;
    }
    startCount(d.name(), d.date(), d.byShelf(), d.limits());
}

// Returns whether the count was started; on success fillCounts(c.id) reloads the list and selects
// the new count, on failure the core's message is shown and nothing changes.
bool StocktakeWindow::startCount(const QString &name, const QDate &date, bool byShelf, const stocktake::Limits &limits)
{
    try {
        const stocktake::Count c = stocktake::start(DM->IBDB, name, date, byShelf, limits, operatorId());
        fillCounts(c.id);
        status(QStringLiteral("Sayım başladı: %1 — %2").arg(c.name, byShelf ? QStringLiteral("dolabı seçip barkodları okutunuz.")
                                                                              : QStringLiteral("barkodları okutunuz.")),
               Tone::Neutral);
        readyForScan();
        return true;
    } catch (const std::exception &e) {
        msg::warning(dberr::describe(e), QStringLiteral("Uyarı"));
        readyForScan();
        return false;
    }
}

// Counts that are not by shelf always pass shelf 0; the host name tells the core which workstation
// made the scan.
void StocktakeWindow::scan(const QString &text)
{
    const int shelf = m_count.byShelf ? m_shelf->currentData().toInt() : 0;
    const stocktake::ScanResult r = stocktake::scan(DM->IBDB, m_count, text, shelf, operatorId(), QSysInfo::machineHostName());
    Tone tone = Tone::Refusal;
    switch (r.kind) {
    case stocktake::ScanKind::Counted:
        // A counted copy with a remark (wrong shelf, on loan, lost) gets the neutral tone, a plain
        // one the success tone; Unknown, Outside and Refused fall to default and keep the refusal
        // tone.
        tone = (r.wrongShelf || r.onLoan || r.lost) ? Tone::Neutral : Tone::Success;
        break;
    case stocktake::ScanKind::Again:
    case stocktake::ScanKind::UnknownAgain:
        tone = Tone::Neutral;
        break;
    default:
        break;
    }
    status(r.text, tone);
    // The totals follow a moment later (a burst of scans reads them once); the event
    // does the same on the other workstations.
    if (r.kind == stocktake::ScanKind::Counted || r.kind == stocktake::ScanKind::Unknown)
        m_refreshSoon->start();
    readyForScan();
}

// With no count the boxes show zeros; a failed read keeps the previous numbers and returns before
// the closed check.
void StocktakeWindow::refreshTotals()
{
    if (!m_count.id) {
        m_totals = {};
    } else {
        try {
            m_totals = stocktake::totals(DM->IBDB, m_count);
        } catch (const std::exception &) {
            return;   // the next scan or event reads them again
        }
    }
    const int values[5] = {m_totals.scanned, m_totals.expected, m_totals.missing, m_totals.unknown, m_totals.wrongShelf};
    for (int i = 0; i < 5; ++i)
        m_totalBoxes[i]->setText(QString::number(values[i]));
    // Closed on another workstation: stop scanning here too.
    if (m_count.id && !m_count.closed) {
        try {
            const stocktake::Count now = stocktake::load(DM->IBDB, m_count.id);
            if (now.closed) {
                m_count = now;
                showCount();
                refreshLists();
                status(QStringLiteral("Bu sayım başka bir istasyonda kapatıldı."), Tone::Neutral);
            }
        } catch (const std::exception &) {
        }
    }
}

// Drops the rows and the counts in the tab titles without touching the database.
void StocktakeWindow::clearLists()
{
    for (int i = 0; i < 3; ++i) {
        m_sheets[i].rows.clear();
        m_tables[i]->setRowCount(0);
        m_tabs->setTabText(i, stocktake::listTitle(List(i)));
    }
}

// Each list is read afresh; a failed read leaves headers empty, and the placeholder below keeps
// the title so printing and exporting still find a sheet for that tab.
void StocktakeWindow::refreshLists()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (int i = 0; i < 3; ++i) {
        QTableWidget *t = m_tables[i];
        t->setUpdatesEnabled(false);
        t->setRowCount(0);
        stocktake::Sheet &sheet = m_sheets[i];
        sheet = {};
        if (m_count.id) {
            try {
                sheet = stocktake::list(DM->IBDB, m_count, List(i));
            } catch (const std::exception &e) {
                status(QStringLiteral("Liste okunamadı. ") + dberr::describe(e), Tone::Refusal);
            }
        }
        if (sheet.headers.isEmpty())
            sheet = stocktake::Sheet{stocktake::listTitle(List(i)), {}, {}, {}, 0, {}};
        t->setColumnCount(int(sheet.headers.size()));
        t->setHorizontalHeaderLabels(sheet.headers);
        t->setRowCount(int(sheet.rows.size()));
        for (int r = 0; r < sheet.rows.size(); ++r)
            for (int c = 0; c < sheet.headers.size(); ++c)
                t->setItem(r, c, new QTableWidgetItem(cellText(sheet.rows[r].value(c))));
        for (int c = 0; c < sheet.widths.size(); ++c)
            t->setColumnWidth(c, int(sheet.widths[c] * 6.5));
        // a barcode is read whole
        if (t->rowCount()) {
            // Column 0 is widened to its content but never narrowed: a width of 13 characters sets
            // 84 pixels, and content needing 110 makes it 110.
            const int w = t->columnWidth(0);
            t->resizeColumnToContents(0);
            t->setColumnWidth(0, std::max(w, t->columnWidth(0)));
        }
        t->setUpdatesEnabled(true);
        // The tab shows the row count, e.g. a title followed by "(125)".
        m_tabs->setTabText(i, QStringLiteral("%1 (%2)").arg(stocktake::listTitle(List(i))).arg(sheet.rows.size()));
    }
    QApplication::restoreOverrideCursor();
}

// Valid only because the tabs stay in List order.
List StocktakeWindow::shownList() const { return List(m_tabs->currentIndex()); }
void StocktakeWindow::showList(List which) { m_tabs->setCurrentIndex(int(which)); }

void StocktakeWindow::closeCount()
{
    if (!m_count.id || m_count.closed)
        return;
    // Read first so the question quotes the numbers as the database holds them now.
    refreshTotals();
    const QString question = QStringLiteral("\"%1\" sayımı kapatılacak; kapatılan sayıma kitap okutulamaz.\n\n"
                                            "Okunan: %2, beklenen: %3, eksik: %4, bilinmeyen barkod: %5.\n\nEmin misiniz?")
                                 .arg(m_count.name)
                                 .arg(m_totals.scanned)
                                 .arg(m_totals.expected)
                                 .arg(m_totals.missing)
                                 .arg(m_totals.unknown);
    if (!msg::questionDefaultNo(question, QStringLiteral("Sayımı Kapat"))) {
        readyForScan();
        return;
    }
    QString why;
    // A failed close is reported, but the counts are reloaded either way so the window shows the
    // count's real state.
    if (!stocktake::close(DM->IBDB, m_count.id, circulation::today(), &why))
        msg::warning(why, QStringLiteral("Uyarı"));
    fillCounts(m_count.id);
    showList(List::Missing);
    // For a closed count fillCounts has just read the lists through selectCount, so these row
    // counts are the final ones.
    status(QStringLiteral("Sayım kapatıldı: %1 eksik, %2 yanlış dolapta, %3 bilinmeyen barkod.")
               .arg(m_sheets[0].rows.size())
               .arg(m_sheets[1].rows.size())
               .arg(m_sheets[2].rows.size()),
           Tone::Neutral);
}

void StocktakeWindow::markMissingLost()
{
    if (!m_count.id)
        return;
    // Read first so the number asked about matches the database now, not an older list.
    refreshLists();
    const qsizetype n = m_sheets[int(List::Missing)].rows.size();
    // The missing list leaves out copies already lost, so zero means none are missing or all are
    // already on the loss list.
    if (n == 0) {
        msg::information(QStringLiteral("Kayıp olarak işaretlenecek eksik kitap yok; eksiklerin hepsi zaten kayıp listesinde ya da eksik yok."),
                         QStringLiteral("Bilgi"));
        readyForScan();
        return;
    }
    if (!msg::questionDefaultNo(QStringLiteral("Eksik listesindeki %1 kitap KAYBEDİLENLER listesine eklenecek ve ödünç verilemeyecek.\n\n"
                                               "Emin misiniz?")
                                    .arg(n),
                                QStringLiteral("Kayıp Olarak İşaretle"))) {
        readyForScan();
        return;
    }
    QString why;
    // The number written can differ from n if the database changed since the list was read; -1
    // means nothing was written and why holds the reason.
    const int written = stocktake::markMissingLost(DM->IBDB, m_count, circulation::today(), &why);
    if (written < 0)
        msg::warning(why, QStringLiteral("Uyarı"));
    else
        msg::information(QStringLiteral("%1 kitap kayıp olarak işaretlendi.").arg(written), QStringLiteral("Bilgi"));
    refreshTotals();
    refreshLists();
    readyForScan();
}

// Rows go to the report keyed by the sheet's field names with cells formatted as on screen, and a
// one-row info source carries the count's name, date, list title, scope and row count.
void StocktakeWindow::printList()
{
    if (!m_count.id)
        return;
    refreshLists();   // as the database holds it now
    const int i = m_tabs->currentIndex();
    const stocktake::Sheet &sheet = m_sheets[i];
    auto rows = std::make_shared<report::TableSource>();
    for (const QVariantList &r : sheet.rows) {
        QHash<QString, QVariant> row;
        for (int c = 0; c < sheet.fields.size(); ++c)
            row.insert(sheet.fields[c], cellText(r.value(c)));
        rows->append(row);
    }
    auto info = std::make_shared<report::TableSource>();
    QString limits;
    try {
        limits = stocktake::limitsText(DM->IBDB, m_count.limits);
    } catch (const std::exception &) {
    }
    info->append({{QStringLiteral("SAYIMADI"), m_count.name},
                  {QStringLiteral("TARIH"), m_count.date.toString(QStringLiteral("dd.MM.yyyy"))},
                  {QStringLiteral("LISTE"), sheet.title},
                  {QStringLiteral("KAPSAM"), limits},
                  {QStringLiteral("ADET"), QString::number(sheet.rows.size())}});
    report::Sources sources{{QStringLiteral("frxSayim"), rows}, {QStringLiteral("frxSayimBilgi"), info}};
    // The settings dataset is added only when the data module has one, and is opened first if
    // closed.
    if (DM->Tayarlar) {
        if (!DM->Tayarlar->isActive())
            DM->Tayarlar->open();
        sources.insert(QStringLiteral("frxAyarlar"), std::make_shared<report::DatasetSource>(*DM->Tayarlar));
    }
    QString problem;
    // Any load problem goes to the preview, which shows it instead of failing silently here.
    auto prepared = report::loadReport(Paths::reportDir() + QStringLiteral("fsayim.fr3"), sources, 1, &problem);
    report::showPreview(prepared, QStringLiteral("Sayım — ") + sheet.title, problem);
}

// Exports the list on the current tab as just reread; the button calls it with no path and the
// path is passed through unchanged.
void StocktakeWindow::exportList(const QString &path)
{
    if (!m_count.id)
        return;
    refreshLists();
    const stocktake::Sheet &sheet = m_sheets[m_tabs->currentIndex()];
    // The title is cut to 31 characters, the longest sheet name spreadsheet programs accept.
    sheet::Layout layout{sheet.title.left(31), 44, sheet.headers, sheet.widths, sheet.barcodeColumn};
    // Rows are handed over one index at a time from m_sheets, borrowed by reference for the length
    // of the call.
    sheet::exportRows(this, layout, int(sheet.rows.size()), [&sheet](int r) { return sheet.rows[r]; }, path);
    readyForScan();
}
