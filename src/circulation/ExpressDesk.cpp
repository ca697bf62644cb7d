/*
 * A single-scan desk for lending and returns. Each scanned value goes to the scan recogniser,
 * which reports one of these: a copy out on loan (returned at once), a copy on the shelf (held as
 * the waiting copy), or a member (lent the waiting copy, or else shown with their open loans and
 * fines). Lends and returns are logged in one process-wide list of the day's operations, shared by
 * every desk window and cleared when the day changes; the newest live entry can be undone. Two
 * toggle buttons mark the next return as damaged or lost and are reset after each return attempt.
 * The scan, undo and option handlers put focus back on the scan box.
 */
#include "ExpressDesk.h"
#include "LendFlow.h"
#include "LoanReceipt.h"
#include "Returns.h"
#include "Scan.h"
#include "common/Messages.h"
#include "common/Resources.h"
#include "data/ErrorText.h"
#include "data/TDM.h"
#include "shell/WindowRule.h"
#include "widgets/Application.h"
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using circulation::Copy;
using circulation::Member;

namespace {
// Each call opens a fresh QSettings on the same organisation and application names, so a value
// written through one is read through the next.
QSettings settings()
{
    return QSettings(QStringLiteral("Tornavix"), QStringLiteral("DAVRIK"));
}

// trimmed drops the separating space when a part is empty. For example, ad "Ali" with an empty
// soyad gives "Ali".
QString fullName(const Member &m) { return (m.ad + QLatin1Char(' ') + m.soyad).trimmed(); }

// A read-only table that selects whole rows, used for both the member's loans and the day's log.
// The rows are filled by hand. NoFocus keeps keyboard focus on the scan box.
QTableWidget *table(QWidget *parent, const QString &name, const QStringList &headers)
{
    auto *t = new QTableWidget(0, int(headers.size()), parent);
    t->setObjectName(name);
    t->setHorizontalHeaderLabels(headers);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setFocusPolicy(Qt::NoFocus);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    t->setAlternatingRowColors(true);
    return t;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    // The scanner's Enter belongs to the scan box, never to a button.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
}

ExpressDesk::ExpressDesk(QWidget *parent) : QWidget(parent)
{
    initDavrikResources();
    setObjectName(QStringLiteral("TFHizliMasa"));
    setWindowTitle(QStringLiteral("Hızlı Ödünç Masası"));
    // The window's own datasets on the data module's transaction: m_loan reads one loan for a
    // return, and m_memberOpen lists a member's open loans.
    m_loan = new data::Dataset(DM->IBTransaction, QStringLiteral("qHizliOdunc"), QString(), this);
    m_memberOpen = new data::Dataset(DM->IBTransaction, QStringLiteral("qHizliUyeOdunc"), QString(), this);
    auto *lay = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    auto *scanBox = new QGroupBox(QStringLiteral(" Kitap barkodu, üye kartı, öğrenci/kişi no veya TC kimlik no okutunuz "), this);
    scanBox->setObjectName(QStringLiteral("gbokut"));
    auto *sl = new QHBoxLayout(scanBox);
    // The first callback handles a finished scan. The second drops the waiting copy: an empty Copy
    // has kitapId 0, which showWaiting reads as no copy waiting. The waiting text offers this
    // action as Esc.
    m_scan = widgets::scanBox(scanBox, QStringLiteral("eokut"), [this](const QString &text) { scan(text); }, [this] {
        m_copy = {};
        showWaiting();
        status(QStringLiteral("Bekleyen kitap bırakıldı. Barkodu okutunuz."), Tone::Neutral);
    });
    sl->addWidget(m_scan);
    top->addWidget(scanBox, 1);
    auto *modes = new QVBoxLayout;
    m_damaged = button(this, QStringLiteral("bhasarli"), QStringLiteral("Sıradaki İade Hasarlı"));
    m_lost = button(this, QStringLiteral("bkayip"), QStringLiteral("Sıradaki İade Kayıp"));
    for (QPushButton *b : {m_damaged, m_lost}) {
        b->setCheckable(true);
        modes->addWidget(b);
    }
    // The two modes exclude each other: turning one on turns the other off, whose own
    // toggled(false) only refocuses. Both may be off.
    connect(m_damaged, &QPushButton::toggled, this, [this](bool on) {
        if (on)
            m_lost->setChecked(false);
        readyForScan();
    });
    connect(m_lost, &QPushButton::toggled, this, [this](bool on) {
        if (on)
            m_damaged->setChecked(false);
        readyForScan();
    });
    top->addLayout(modes);
    auto *opts = new QVBoxLayout;
    m_confirm = new QCheckBox(QStringLiteral("Ödünç vermeden önce sor"), this);
    m_confirm->setObjectName(QStringLiteral("cbsor"));
    m_sound = new QCheckBox(QStringLiteral("Sesli uyarı"), this);
    m_sound->setObjectName(QStringLiteral("cbses"));
    m_receipt = new QCheckBox(QStringLiteral("Ödünç fişi yazdır"), this);
    m_receipt->setObjectName(QStringLiteral("cbfis"));
    m_receipt->setToolTip(QStringLiteral("Her ödünç vermeden sonra bu bilgisayarın yazıcısına soru sormadan bir fiş yazdırılır."));
    for (QCheckBox *c : {m_confirm, m_sound, m_receipt}) {
        c->setFocusPolicy(Qt::NoFocus);
        opts->addWidget(c);
    }
    // The boxes are set before their toggled signals are connected, so these initial values are
    // not written back to the settings.
    m_confirm->setChecked(confirmsLend());
    m_sound->setChecked(soundOn());
    m_receipt->setChecked(circulation::receipt::enabled());
    connect(m_confirm, &QCheckBox::toggled, this, [this](bool on) { setConfirmsLend(on); readyForScan(); });
    connect(m_sound, &QCheckBox::toggled, this, [this](bool on) { setSoundOn(on); readyForScan(); });
    connect(m_receipt, &QCheckBox::toggled, this, [this](bool on) { circulation::receipt::setEnabled(on); readyForScan(); });
    top->addLayout(opts);
    lay->addLayout(top);

    m_status = widgets::scanStatusLine(this);
    lay->addWidget(m_status);

    m_waiting = new QLabel(this);
    m_waiting->setObjectName(QStringLiteral("lbekleyen"));
    lay->addWidget(m_waiting);

    m_memberCaption = new QLabel(this);
    m_memberCaption->setObjectName(QStringLiteral("luye"));
    lay->addWidget(m_memberCaption);
    m_memberLoans = table(this, QStringLiteral("tuyekitap"), {QStringLiteral("Barkod No"), QStringLiteral("Kitap Adı"),
                                                             QStringLiteral("Alış Tarihi"), QStringLiteral("Geliş Tarihi")});
    m_memberLoans->setMaximumHeight(150);
    lay->addWidget(m_memberLoans);

    auto *listCaption = new QLabel(QStringLiteral("Bugünkü işlemler"), this);
    QFont lf = listCaption->font();
    lf.setBold(true);
    listCaption->setFont(lf);
    lay->addWidget(listCaption);
    m_list = table(this, QStringLiteral("tislemler"), {QStringLiteral("Saat"), QStringLiteral("İşlem"), QStringLiteral("Barkod No"),
                                                      QStringLiteral("Kitap Adı"), QStringLiteral("Üye"), QStringLiteral("Ayrıntı")});
    lay->addWidget(m_list, 1);

    auto *bar = new QHBoxLayout;
    m_undo = button(this, QStringLiteral("bsongeri"), QStringLiteral("Son İşlemi Geri Al"));
    m_undo->setIcon(QIcon(QStringLiteral(":/img/ic_iptal.svg")));
    m_close = button(this, QStringLiteral("bkapat"), QStringLiteral("Formu Kapat"));
    m_close->setIcon(QIcon(QStringLiteral(":/img/ic_kapat.svg")));
    bar->addWidget(m_undo);
    bar->addStretch();
    bar->addWidget(m_close);
    lay->addLayout(bar);
    connect(m_undo, &QPushButton::clicked, this, &ExpressDesk::undoLast);
    connect(m_close, &QPushButton::clicked, this, [this] {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->close();
        else
            close();
    });

    // refreshList shows entries already logged today, including those logged by an earlier desk
    // window, because the list is static.
    status(QStringLiteral("Barkodu okutunuz."), Tone::Neutral);
    showWaiting();
    refreshList();
}

void ExpressDesk::FormShow()
{
    maximiseInFrame(this);
    readyForScan();
}

// A function-local static, shared by every desk window and kept until the process exits. It is
// cleared lazily: on the first access after midnight, the oldest entry's date differs from today,
// so the whole list goes.
QList<ExpressDesk::Entry> &ExpressDesk::entries()
{
    static QList<Entry> list;
    // a new day starts a new list
    if (!list.isEmpty() && list.first().when.date() != circulation::today())
        list.clear();
    return list;
}

// Both the confirm and sound options default to on when nothing is stored.
bool ExpressDesk::confirmsLend() { return settings().value(QStringLiteral("HizliMasa/OduncSor"), true).toBool(); }
void ExpressDesk::setConfirmsLend(bool on) { settings().setValue(QStringLiteral("HizliMasa/OduncSor"), on); }
bool ExpressDesk::soundOn() { return settings().value(QStringLiteral("HizliMasa/Ses"), true).toBool(); }
void ExpressDesk::setSoundOn(bool on) { settings().setValue(QStringLiteral("HizliMasa/Ses"), on); }

// selectAll makes the next scan replace the previous text instead of appending to it.
void ExpressDesk::readyForScan()
{
    m_scan->setFocus();
    m_scan->selectAll();
}

void ExpressDesk::status(const QString &text, Tone tone)
{
    widgets::showScanStatus(m_status, text, tone, soundOn());
}

void ExpressDesk::showWaiting()
{
    m_waiting->setText(m_copy.kitapId ? QStringLiteral("Bekleyen kitap: %1 — %2   (üye kartını okutunuz; bırakmak için Esc)")
                                            .arg(m_copy.barkodNo, m_copy.kitapAdi)
                                      : QStringLiteral("Bekleyen kitap yok."));
}

// Refocus's destructor runs on every return path below, including the one after an exception, so
// the scan box always gets focus back.
void ExpressDesk::scan(const QString &text)
{
    struct Refocus {
        ExpressDesk *d;
        ~Refocus() { d->readyForScan(); }
    } refocus{this};
    circulation::scan::Result r;
    try {
        // If recognise throws, nothing has been written, and the waiting copy stays as it was.
        r = circulation::scan::recognise(*DM, text);
    } catch (const std::exception &e) {
        status(QStringLiteral("Okutulan değer aranamadı, hiçbir kayıt yapılmadı."), Tone::Refusal);
        Application::showException(e);
        return;
    }
    switch (r.kind) {
    case circulation::scan::Result::Empty:
        return;
    case circulation::scan::Result::CopyOut:
        // A loaned copy is returned whether or not another copy is waiting. returnCopy leaves
        // m_copy alone.
        returnCopy(r.oduncId, r.copy);
        return;
    case circulation::scan::Result::CopyIn:
        // A shelf copy replaces any copy already waiting, without a message about the one it
        // replaced.
        m_copy = r.copy;
        showWaiting();
        status(QStringLiteral("%1 — verilecek üyenin kartını okutunuz.").arg(r.copy.kitapAdi), Tone::Neutral);
        return;
    case circulation::scan::Result::FoundMember:
        // A member scan lends only when a copy is waiting (kitapId non-zero). Otherwise it just
        // shows the member.
        if (m_copy.kitapId)
            lendTo(r.member);
        else
            showMember(r.member);
        return;
    case circulation::scan::Result::Ambiguous:
        // Ambiguous and unknown scans change nothing: the waiting copy stays for the next member
        // scan.
        status(QStringLiteral("'%1' birden fazla üyede kayıtlı; üyenin kartını okutunuz. Hiçbir kayıt yapılmadı.").arg(r.text), Tone::Refusal);
        return;
    case circulation::scan::Result::Unknown:
        status(QStringLiteral("'%1' ile kayıtlı kitap ya da üye bulunamadı. Hiçbir kayıt yapılmadı.").arg(r.text), Tone::Refusal);
        return;
    }
}

void ExpressDesk::lendTo(const Member &member)
{
    // The confirm option decides whether lendWithChecks asks before writing.
    const circulation::LendOutcome out = circulation::lendWithChecks(m_copy, member, confirmsLend());
    switch (out.kind) {
    case circulation::LendOutcome::Lent: {
        Entry e;
        // The date comes from circulation::today, the same day that entries() compares against
        // when it clears the list.
        e.when = QDateTime(circulation::today(), QTime::currentTime());
        e.lend = true;
        e.copy = m_copy;
        e.member = fullName(member);
        e.oduncId = out.oduncId;
        // Display only. The due date is recomputed here by dueDate from today and member.sure.
        e.detail = QStringLiteral("Geliş tarihi %1").arg(circulation::dueDate(circulation::today(), member.sure).toString(QStringLiteral("dd.MM.yyyy")));
        addEntry(e);
        QString text = QStringLiteral("VERİLDİ: %1 → %2 (%3)").arg(m_copy.kitapAdi, e.member, e.detail);
        // The loan is written whatever the printer does; a slip that cannot be printed is
        // only said, without a box in the scanner's way.
        QString why;
        // The receipt is tried only after the loan is logged, and only when enabled. A failure
        // adds its reason to the status line.
        if (circulation::receipt::enabled() && !circulation::receipt::print(*DM, out.oduncId, &why))
            text += QStringLiteral("\nFiş yazdırılamadı: ") + why;
        status(text, Tone::Success);
        // The waiting copy is cleared only on success, so the next member scan shows that member
        // instead of lending again.
        m_copy = {};
        break;
    }
    // A declined confirmation keeps the copy waiting, so the same member or another can be scanned
    // again.
    case circulation::LendOutcome::Declined:
        status(QStringLiteral("Ödünç verilmedi (onaylanmadı). Kitap bekliyor."), Tone::Neutral);
        break;
    case circulation::LendOutcome::Refused:
    case circulation::LendOutcome::Failed:
        // Only the first line of the outcome text fits the status line.
        status(QStringLiteral("VERİLMEDİ: ") + out.text.section(QLatin1Char('\n'), 0, 0), Tone::Refusal);
        // the member's limit leaves the copy waiting for another member
        if (out.refusal != circulation::Check::Limit)
            m_copy = {};
        break;
    }
    showWaiting();
}

void ExpressDesk::returnCopy(int oduncId, const Copy &copy)
{
    // The loan row is read by id into m_loan. The member's name is taken from it before the row is
    // handed to the return routine.
    data::Dataset *loan = m_loan;
    QString who;
    try {
        data::apply(circulation::scan::loanById(oduncId), loan);
        loan->open();
        who = (loan->field(QStringLiteral("AD")).toString() + QLatin1Char(' ') + loan->field(QStringLiteral("SOYAD")).toString()).trimmed();
    } catch (const std::exception &e) {
        loan->close();
        loan->unprepare();   // prepared anew by the next scan (after a reconnect, say)
        Application::showException(e);
        status(QStringLiteral("Kitap geri alınamadı, hiçbir kayıt yapılmadı."), Tone::Refusal);
        return;
    }
    // Both mode flags are read once. Lost takes priority if both are set, and both are cleared
    // below whatever the outcome, so a mode covers exactly one return attempt.
    const bool damaged = m_damaged->isChecked(), lost = m_lost->isChecked();
    circulation::ReturnOutcome out;
    if (damaged || lost)
        out = circulation::damagedOrLostReturn(loan, lost ? circulation::Record::Lost : circulation::Record::Damaged,
                                               circulation::Form::MemberPage);
    else
        out = circulation::returnWithOptionalFine(loan);
    m_damaged->setChecked(false);
    m_lost->setChecked(false);
    // A return that wrote nothing is not logged, so there is nothing for undo to reverse.
    if (!out.written) {
        status(QStringLiteral("GERİ ALINMADI: %1").arg(copy.kitapAdi), Tone::Refusal);
        return;
    }
    Entry e;
    e.when = QDateTime(circulation::today(), QTime::currentTime());
    e.lend = false;
    e.copy = copy;
    e.member = who;
    e.oduncId = oduncId;
    // ids and record are what undoReturn receives to remove the rows this return wrote.
    e.ids = out.ids;
    e.record = out.write.record;
    QStringList detail;
    // For example, a fined, damaged return of 3 days with an amount of 4.5 gives the detail "3 gün
    // gecikme, ceza 4,50, hasarlı".
    if (out.write.fine)
        detail << QStringLiteral("%1 gün gecikme, ceza %2").arg(out.write.days).arg(out.write.amount.toFixed(2, u','));
    if (e.record == circulation::ReturnRecord::Damaged)
        detail << QStringLiteral("hasarlı");
    if (e.record == circulation::ReturnRecord::Lost)
        detail << QStringLiteral("kayıp");
    e.detail = detail.join(QStringLiteral(", "));
    addEntry(e);
    status(QStringLiteral("GERİ ALINDI: %1 (%2)%3").arg(copy.kitapAdi, who, e.detail.isEmpty() ? QString() : QStringLiteral(" — ") + e.detail),
           Tone::Success);
}

void ExpressDesk::showMember(const Member &member)
{
    // The table is emptied first, so a failed read leaves it empty rather than showing the
    // previous member's loans.
    m_memberLoans->setRowCount(0);
    try {
        data::Dataset *ds = m_memberOpen;
        data::apply(circulation::scan::openLoansOf(member.uyeId), ds);
        ds->open();
        // Every row is fetched, so rowCount below counts all open loans and not only the first
        // fetch.
        ds->fetchAll();
        const QDate day = circulation::today();
        int late = 0;
        for (int r = 0; r < ds->rowCount(); ++r) {
            m_memberLoans->insertRow(r);
            const QDate due = ds->value(r, ds->fieldIndex(QStringLiteral("GELISTAR"))).toDate();
            // A loan is late only when its due date is valid and before today; a loan due today is
            // not late. The bool adds as 0 or 1.
            late += due.isValid() && due < day;
            const QStringList cells = {ds->value(r, ds->fieldIndex(QStringLiteral("BARKODNO"))).toString(),
                                       ds->value(r, ds->fieldIndex(QStringLiteral("KITAPADI"))).toString(),
                                       ds->value(r, ds->fieldIndex(QStringLiteral("ALISTAR"))).toDate().toString(QStringLiteral("dd.MM.yyyy")),
                                       due.toString(QStringLiteral("dd.MM.yyyy"))};
            for (int c = 0; c < cells.size(); ++c) {
                auto *item = new QTableWidgetItem(cells[c]);
                if (due.isValid() && due < day)
                    item->setForeground(QColor(0xb0, 0x1c, 0x1c));
                m_memberLoans->setItem(r, c, item);
            }
        }
        m_memberLoans->resizeColumnsToContents();
        const fb::Money fines = circulation::scan::finesOf(*DM, member.uyeId);
        // For example: "Ali Veli: 2 kitap üzerinde (1 gecikmiş), ceza toplamı 0,00". The bracket
        // is left out when no loan is late.
        const QString summary = QStringLiteral("%1: %2 kitap üzerinde%3, ceza toplamı %4")
                                    .arg(fullName(member))
                                    .arg(ds->rowCount())
                                    .arg(late ? QStringLiteral(" (%1 gecikmiş)").arg(late) : QString())
                                    .arg(fines.toFixed(2, u','));
        m_memberCaption->setText(summary);
        status(summary, Tone::Neutral);
    } catch (const std::exception &e) {
        // The dataset is unprepared so the next member prepares it anew. The caption keeps showing
        // the previous member.
        m_memberOpen->close();
        m_memberOpen->unprepare();
        Application::showException(e);
    }
}

void ExpressDesk::addEntry(const Entry &e)
{
    entries().append(e);
    refreshList();
}

// Row i shows entry size-1-i. For example, with 3 entries, row 0 shows list[2], the newest.
void ExpressDesk::refreshList()
{
    const QList<Entry> &list = entries();
    m_list->setRowCount(int(list.size()));
    // newest first
    for (int i = 0; i < list.size(); ++i) {
        const Entry &e = list[list.size() - 1 - i];
        const QStringList cells = {e.when.time().toString(QStringLiteral("HH:mm")),
                                   (e.lend ? QStringLiteral("Verildi") : QStringLiteral("Geri alındı"))
                                       + (e.undone ? QStringLiteral(" (iptal edildi)") : QString()),
                                   e.copy.barkodNo, e.copy.kitapAdi, e.member, e.detail};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            if (e.undone) {
                QFont f = item->font();
                f.setStrikeOut(true);
                item->setFont(f);
            }
            m_list->setItem(i, c, item);
        }
    }
    m_list->resizeColumnsToContents();
    // Only the newest entry can be undone. After one undo the button stays off until a new
    // operation is logged.
    const bool any = !list.isEmpty() && !list.last().undone;
    m_undo->setEnabled(any);
}

void ExpressDesk::undoLast()
{
    struct Refocus {
        ExpressDesk *d;
        ~Refocus() { d->readyForScan(); }
    } refocus{this};
    QList<Entry> &list = entries();
    // Cancelling the question below returns without changing the status line.
    if (list.isEmpty() || list.last().undone) {
        status(QStringLiteral("Geri alınacak bir işlem yok."), Tone::Refusal);
        return;
    }
    Entry &e = list.last();
    const QString what = e.lend ? QStringLiteral("ödünç verme") : QStringLiteral("geri alma");
    if (!msg::questionDefaultNo(QStringLiteral("Son işlem (%1: %2 — %3) geri alınsın mı?").arg(what, e.copy.kitapAdi, e.member),
                                QStringLiteral("Geri Al")))
        return;
    QString why;
    // A lend is undone by its loan id. A return is undone using the copy, the ids it wrote and its
    // record kind.
    const circulation::scan::UndoResult r = e.lend ? circulation::scan::undoLoan(*DM, e.oduncId, &why)
                                                   : circulation::scan::undoReturn(*DM, e.oduncId, e.copy.kitapId, e.ids, e.record, &why);
    if (r == circulation::scan::UndoResult::Done) {
        e.undone = true;
        refreshList();
        status(QStringLiteral("İŞLEM GERİ ALINDI: %1 (%2)").arg(e.copy.kitapAdi, what), Tone::Success);
        return;
    }
    // Touched gets its reason inline, while other failures put the reason after a blank line. The
    // status shows only the first line, and the warning box shows the full text.
    const QString text = r == circulation::scan::UndoResult::Touched
                             ? QStringLiteral("Son işlem geri alınamaz: %1 Hiçbir kayıt değiştirilmedi.").arg(why)
                             : QStringLiteral("Son işlem geri alınamadı, hiçbir kayıt değiştirilmedi.\n\n") + why;
    status(text.section(QLatin1Char('\n'), 0, 0), Tone::Refusal);
    msg::warning(text, QStringLiteral("Uyarı"));
}
