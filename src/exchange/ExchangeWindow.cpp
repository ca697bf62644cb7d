/*
 * Builds the windows that import a book or member list from a spreadsheet into the database and
 * export it back to .xlsx. ListExchangeWindow keeps the file's data rows in m_fileRows and copies
 * them into an editable grid. sendToDatabase checks and sends the grid's text, not the file,
 * through Importer. The export tab writes the list with writeQuery on the data module's
 * transaction. The subclasses set names and the starting tab, and the member window adds a preview
 * grid over the member query, which its FormShow reloads. Each window is made once by instance()
 * and is hidden rather than destroyed when closed.
 */
#include "ExchangeWindow.h"
#include "Export.h"
#include "SheetReader.h"
#include "common/Messages.h"
#include "data/Dataset.h"
#include "data/TDM.h"
#include "shell/ProgressWindow.h"
#include "widgets/Application.h"
#include "widgets/DBGrid.h"
#include "widgets/WindowKit.h"
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace exchange {

namespace {
// Background for cells that have a problem; markProblems sets it, and both markProblems and
// clearGrid reset it to the default brush.
const QColor kProblemColour(255, 199, 206);

QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QLabel *note(QWidget *parent, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

// The windows of the whole run live beside the main window, hidden between uses.
QWidget *owner() { return QApplication::activeWindow(); }
}

// The grid starts with 4 empty rows and one column per exchangeColumns(kind) entry, so grid column
// c matches file column c and Problem.column c.
ListExchangeWindow::ListExchangeWindow(ListKind kind, QWidget *parent) : QWidget(parent, Qt::Window), m_kind(kind)
{
    const bool books = kind == ListKind::Books;
    resize(900, 560);
    auto *lay = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    lay->addWidget(m_pages);

    // Import page.
    auto *import = new QWidget(m_pages);
    import->setObjectName(QStringLiteral("TBimport"));
    auto *il = new QVBoxLayout(import);
    il->addWidget(widgets::headerPanel(import, books ? QStringLiteral("Excel'den Kitap Listesi Aktarma")
                                                     : QStringLiteral("Excel'den Üye Listesi Aktarma")));
    auto *countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(QStringLiteral("Aktarılacak satır sayısını giriniz:"), import));
    m_rowCount = new QLineEdit(import);
    m_rowCount->setObjectName(QStringLiteral("esay"));
    // 1048576 is the largest count that can be typed; setRowCountFromBox also clamps the count to
    // the number of rows read.
    m_rowCount->setValidator(new QIntValidator(0, 1048576, m_rowCount));
    m_rowCount->setMaximumWidth(90);
    countRow->addWidget(m_rowCount);
    countRow->addStretch(1);
    il->addLayout(countRow);

    const QList<ExchangeColumn> &cols = exchangeColumns(kind);
    m_grid = new QTableWidget(4, int(cols.size()), import);
    m_grid->setObjectName(QStringLiteral("sg"));
    QStringList headings;
    for (const ExchangeColumn &c : cols)
        headings << c.gridHeading;
    m_grid->setHorizontalHeaderLabels(headings);
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    m_grid->setColumnWidth(0, 150);
    m_grid->setColumnWidth(1, 150);
    il->addWidget(m_grid, 1);

    m_headingRow = new QCheckBox(QStringLiteral("Excel dosyasının ilk satırda sütün başlıkları var."), import);
    m_headingRow->setObjectName(QStringLiteral("ckSutunBaslik"));
    // Checked by default, so importFile drops the file's first row.
    m_headingRow->setChecked(true);
    il->addWidget(m_headingRow);
    // Only the book window has this box. For members m_autoBarcode stays null, which
    // sendToDatabase tests before reading it.
    if (books) {
        m_autoBarcode = new QCheckBox(QStringLiteral("Veritabanına gönderilirken Barkod No yoksa otomatik ver."), import);
        m_autoBarcode->setObjectName(QStringLiteral("ckbarkodver"));
        m_autoBarcode->setChecked(true);
        il->addWidget(m_autoBarcode);
    }
    il->addWidget(note(import, QStringLiteral("NOT: Excel tablonuzdaki veriler yukarıdaki sütun sırasında olmalıdır.")));
    il->addWidget(note(import, QStringLiteral("NOT: İlk önce Excel'den Aktar tıklanıp, veriler doğru ise Veritabanına "
                                              "Gönder butonuna tıklanmalıdır.")));
    auto *bar = new QHBoxLayout;
    QPushButton *read = button(import, QStringLiteral("btnAktar"), QStringLiteral("Excel'den Aktar"));
    QPushButton *send = button(import, QStringLiteral("btnGonder"), QStringLiteral("Veritabanına Gönder"));
    QPushButton *clear = button(import, QStringLiteral("btnSil"), QStringLiteral("Tümünü Sil"));
    QPushButton *close1 = button(import, QStringLiteral("btncikis"), QStringLiteral("Kapat"));
    for (QPushButton *b : {read, send, clear})
        bar->addWidget(b);
    bar->addStretch(1);
    bar->addWidget(close1);
    il->addLayout(bar);
    m_pages->addTab(import, QStringLiteral("Excel'den Aktar"));

    // Export page.
    m_exportPage = new QWidget(m_pages);
    m_exportPage->setObjectName(QStringLiteral("Tbexport"));
    auto *el = new QVBoxLayout(m_exportPage);
    el->addWidget(widgets::headerPanel(m_exportPage, books ? QStringLiteral("Excel'e Kitap Listesi Gönderme")
                                                           : QStringLiteral("Excel'e Üye Listesi Gönderme")));
    auto *ebar = new QHBoxLayout;
    QPushButton *write = button(m_exportPage, QStringLiteral("btnExcele"), QStringLiteral("Excel dosyasına aktar"));
    QPushButton *close2 = button(m_exportPage, QStringLiteral("BitBtn4"), QStringLiteral("Kapat"));
    ebar->addWidget(write);
    ebar->addStretch(1);
    ebar->addWidget(close2);
    el->addStretch(1);
    el->addLayout(ebar);
    m_pages->addTab(m_exportPage, QStringLiteral("Excel'e  Gönder"));

    connect(read, &QPushButton::clicked, this, &ListExchangeWindow::chooseFile);
    connect(send, &QPushButton::clicked, this, [this] { sendToDatabase(); });
    connect(clear, &QPushButton::clicked, this, &ListExchangeWindow::clearGrid);
    connect(write, &QPushButton::clicked, this, [this] { exportList(); });
    connect(close1, &QPushButton::clicked, this, &QWidget::close);
    connect(close2, &QPushButton::clicked, this, &QWidget::close);
    // editingFinished fires on Enter or loss of focus, and only when the validator accepts the
    // text.
    connect(m_rowCount, &QLineEdit::editingFinished, this, &ListExchangeWindow::setRowCountFromBox);
}

void ListExchangeWindow::closeEvent(QCloseEvent *e)
{
    // Ignoring the close keeps the object alive, so the static QPointer in instance() stays set
    // and the grid keeps its rows until FormShow runs on the next show from hidden.
    hide();     // kept for the whole run
    e->ignore();
}

QString ListExchangeWindow::doneCaption() const
{
    return m_kind == ListKind::Books ? QStringLiteral("İşlam Tamam") : QStringLiteral("İşlem Tamam");
}

void ListExchangeWindow::FormShow()
{
    // Forgets the last file and returns the import tab to four empty rows.
    m_fileRows.clear();
    m_grid->clearContents();
    m_grid->setRowCount(4);
    m_rowCount->clear();
}

void ListExchangeWindow::clearGrid()
{
    // Blanks the existing cells but keeps the row count and m_fileRows, so setRowCountFromBox only
    // refills rows added beyond the current count.
    for (int r = 0; r < m_grid->rowCount(); ++r)
        for (int c = 0; c < m_grid->columnCount(); ++c)
            if (QTableWidgetItem *it = m_grid->item(r, c)) {
                it->setText(QString());
                it->setBackground(QBrush());
                it->setToolTip(QString());
            }
}

void ListExchangeWindow::chooseFile()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Aç"), QString(),
                                                      QStringLiteral("Hesap Tabloları (*.xlsx *.xls *.ods *.XLSX *.XLS *.ODS)"));
    if (!path.isEmpty())
        importFile(path);
}

bool ListExchangeWindow::importFile(const QString &path)
{
    const ReadResult r = readSheet(path);
    // On a read error the grid and m_fileRows are left as they were.
    if (!r.ok) {
        msg::warning(QStringLiteral("Dosyadan veriler alınırken bir hata oluştu...\n\n%1\n%2").arg(path, r.error),
                     QStringLiteral("Veri Alımı"));
        return false;
    }
    // The heading box is read at import time; changing it later does not re-split rows already
    // shown.
    const int first = m_headingRow->isChecked() ? 1 : 0;
    m_fileRows.clear();
    for (int i = first; i < r.sheet.rowCount(); ++i)
        m_fileRows << r.sheet.rows.at(i);
    const int columns = m_grid->columnCount();
    progressWindow()->begin(int(m_fileRows.size()));
    // Repaints are paused while one item per cell is created, and resumed after the loop.
    m_grid->setUpdatesEnabled(false);
    m_grid->clearContents();
    m_grid->setRowCount(int(m_fileRows.size()));
    for (int i = 0; i < m_fileRows.size(); ++i) {
        for (int c = 0; c < columns; ++c)
            m_grid->setItem(i, c, new QTableWidgetItem(m_fileRows.at(i).value(c).trimmed()));
        FBAR->step();
    }
    m_grid->setUpdatesEnabled(true);
    FBAR->close();
    // For example, a sheet of 121 rows with a heading row shows 120 here.
    m_rowCount->setText(QString::number(m_fileRows.size()));
    return true;
}

// The operator may lower the count: the grid shows that many of the file's rows.
void ListExchangeWindow::setRowCountFromBox()
{
    bool ok = false;
    const int n = m_rowCount->text().toInt(&ok);
    // Nothing happens before a file has been read or when the text is not a number.
    if (!ok || m_fileRows.isEmpty())
        return;
    // Example: with 500 rows read, typing 800 shows 500. Lowering it to 20 drops rows 20 onward
    // along with any edits. Raising it back to 50 refills rows 20 to 49 from the file, not from
    // the edited text.
    const int shown = std::clamp(n, 0, int(m_fileRows.size()));
    const int before = m_grid->rowCount();
    m_grid->setRowCount(shown);
    for (int i = before; i < shown; ++i)
        for (int c = 0; c < m_grid->columnCount(); ++c)
            m_grid->setItem(i, c, new QTableWidgetItem(m_fileRows.at(i).value(c).trimmed()));
    m_rowCount->setText(QString::number(shown));
}

QList<QStringList> ListExchangeWindow::gridRows() const
{
    QList<QStringList> rows;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m_grid->columnCount(); ++c)
            cells << (m_grid->item(r, c) ? m_grid->item(r, c)->text() : QString());
        rows << cells;
    }
    return rows;
}

void ListExchangeWindow::markProblems(const QList<Problem> &problems)
{
    // Several reasons for the same cell are joined into one tooltip, one per line.
    QHash<QPair<int, int>, QStringList> reasons;
    for (const Problem &p : problems)
        reasons[{p.row, p.column}] << p.reason;
    // Every cell is visited so that marks left by an earlier check are cleared wherever the new
    // list has none.
    for (int r = 0; r < m_grid->rowCount(); ++r)
        for (int c = 0; c < m_grid->columnCount(); ++c) {
            QTableWidgetItem *it = m_grid->item(r, c);
            const auto found = reasons.constFind({r, c});
            if (found == reasons.constEnd()) {
                if (it) {
                    it->setBackground(QBrush());
                    it->setToolTip(QString());
                }
                continue;
            }
            // A problem on an empty cell has no item yet, so one is created to carry the colour
            // and tooltip.
            if (!it)
                m_grid->setItem(r, c, it = new QTableWidgetItem);
            it->setBackground(kProblemColour);
            it->setToolTip(found->join(QLatin1Char('\n')));
        }
}

int ListExchangeWindow::sendToDatabase()
{
    const QList<QStringList> rows = gridRows();
    // filled counts the rows that isEmptyRow does not reject; the later good and bad figures are
    // computed from it.
    int filled = 0;
    for (const QStringList &r : rows)
        filled += isEmptyRow(r) ? 0 : 1;
    if (!filled) {
        msg::showMessage(QStringLiteral("Gönderilecek satır yok: önce Excel'den Aktar ile dosyayı okuyunuz."));
        return 0;
    }
    // Uses the data module's connection DM->IBDB, not a separate attachment as on the command
    // line.
    Importer importer(DM->IBDB, m_kind);
    const bool autoBarcode = m_autoBarcode && m_autoBarcode->isChecked();
    QList<Problem> problems;
    try {
        // If check throws, the error is shown and nothing is sent; the old marks stay because
        // markProblems has not run yet.
        problems = importer.check(rows, autoBarcode);
    } catch (const std::exception &e) {
        Application::showException(e);
        return 0;
    }
    markProblems(problems);

    ImportOptions options;
    options.autoBarcode = autoBarcode;
    if (!problems.isEmpty()) {
        int tooLong = 0;
        for (const Problem &p : problems)
            tooLong += p.tooLong ? 1 : 0;
        // Only cells flagged tooLong lead to this question. The answer goes into the send options
        // and into problemRows, which decides which rows are left out.
        if (tooLong)
            options.cutLongTexts = msg::question(
                QStringLiteral("%1 hücredeki metin sütununa sığmayacak kadar uzun (işaretli hücreler).\n\n"
                               "Uzun metinler sütun boyunda kesilerek gönderilsin mi?")
                    .arg(tooLong),
                QStringLiteral("Veritabanına Gönder"));
        options.skipRows = Importer::problemRows(problems, options.cutLongTexts);
        // Example: 10 filled rows with problems in 3 give bad 3 and good 7, and the user is asked
        // whether to send the 7. If all 10 are bad, nothing is sent.
        const int bad = int(options.skipRows.size());
        const int good = filled - bad;
        if (bad && !good) {
            msg::warning(QStringLiteral("%1 satırın hepsinde sorun var (işaretli hücreler; nedeni hücrenin üzerinde "
                                        "görünür). Hiçbir kayıt gönderilmedi.").arg(filled),
                         QStringLiteral("Veritabanına Gönder"));
            return 0;
        }
        if (bad && !msg::question(QStringLiteral("%1 satırda sorun var (işaretli hücreler; nedeni hücrenin üzerinde "
                                                 "görünür).\n\nSorunsuz %2 satır gönderilsin mi?\n"
                                                 "Hayır derseniz hiçbir kayıt gönderilmez.")
                                      .arg(bad).arg(good),
                                  QStringLiteral("Veritabanına Gönder")))
            return 0;
    }

    // The progress total is the number of rows to write, 7 in the example above.
    const int toSend = filled - int(options.skipRows.size());
    progressWindow()->begin(toSend);
    ImportResult result;
    try {
        // The callback advances the bar once per written row. On any exception the bar is closed
        // and the exception is passed on.
        result = importer.send(rows, options, [](int) { FBAR->step(); });
    } catch (...) {
        FBAR->close();
        throw;
    }
    FBAR->close();
    if (!result.ok) {
        // The failed row is marked in its first column. This call also clears the earlier marks,
        // because markProblems resets every cell it is not given.
        if (result.failedRow >= 0)
            markProblems({{result.failedRow, 0, QStringLiteral("Veritabanı bu satırı kabul etmedi")}});
        msg::warning(result.error, QStringLiteral("Veritabanına Gönder"));
        return 0;
    }
    // What was sent leaves the grid; the rows left out stay, marked, to be mended.
    QList<int> sent;
    // Every row not in skipRows is treated as sent, including blank ones.
    for (int r = 0; r < rows.size(); ++r)
        if (!options.skipRows.contains(r))
            sent << r;
    // Rows are removed from the highest index down, so each removal leaves the indexes still to
    // remove unchanged.
    for (auto it = sent.crbegin(); it != sent.crend(); ++it)
        m_grid->removeRow(*it);
    // After removal m_fileRows no longer matches the grid, so it is dropped; setRowCountFromBox
    // does nothing until another file is read.
    m_fileRows.clear();
    m_rowCount->setText(QString::number(m_grid->rowCount()));
    msg::information(QStringLiteral("%1 kayıt veritabanına başarıyla aktarıldı.").arg(result.written), doneCaption());
    return result.written;
}

bool ListExchangeWindow::exportList()
{
    const ListExport e = listExport(m_kind);
    return exportWithDialog(this, [&](const QString &path) {
        // Uses the shared DM->IBTransaction; no progress argument is passed, so writeQuery's
        // declared default applies.
        return writeQuery(DM->IBTransaction, e.sql, e.layout, path);
    });
}

BookExchangeWindow::BookExchangeWindow(QWidget *parent) : ListExchangeWindow(ListKind::Books, parent)
{
    setObjectName(QStringLiteral("TFKitapAktar"));
    setWindowTitle(QStringLiteral("Excel'den Kitap Listesi Alma"));
    // The book window opens on the export tab, while the member window opens on the import tab.
    m_pages->setCurrentWidget(m_exportPage);
}

BookExchangeWindow *BookExchangeWindow::instance()
{
    // QPointer becomes null if the window is destroyed, so the next call builds a new one; its
    // parent is whatever window is active at that moment.
    static QPointer<BookExchangeWindow> w;
    if (!w)
        w = new BookExchangeWindow(owner());
    return w;
}

MemberExchangeWindow::MemberExchangeWindow(QWidget *parent) : ListExchangeWindow(ListKind::Members, parent)
{
    setObjectName(QStringLiteral("TFuyeaktar"));
    setWindowTitle(QStringLiteral("Üye Listesi Al/Ver"));
    m_preview = new widgets::DBGrid(m_exportPage);
    m_preview->setObjectName(QStringLiteral("DBGrid1"));
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->setDataset(DM->QSQLUYE,
                          {widgets::col("UNVAN", QStringLiteral("Ünvan")), widgets::col("AD", QStringLiteral("Adı")),
                           widgets::col("SOYAD", QStringLiteral("Soyadı")), widgets::col("SINIF", QStringLiteral("Sınıf")),
                           widgets::col("OGRENCINO", QStringLiteral("No")), widgets::col("CEPTEL", QStringLiteral("Cep Tel.")),
                           widgets::col("TCKIMLIKNO", QStringLiteral("TC Kimlik No")),
                           widgets::col("EPOSTA", QStringLiteral("E-posta")), widgets::col("ADRES", QStringLiteral("Adres")),
                           widgets::col("SEHIR", QStringLiteral("Şehir"))});
    // The page layout holds the header panel, a stretch and the button row, so index 1 places the
    // preview above the stretch and stretch factor 1 gives it the spare height.
    static_cast<QVBoxLayout *>(m_exportPage->layout())->insertWidget(1, m_preview, 1);
    m_pages->setCurrentIndex(0);
}

MemberExchangeWindow *MemberExchangeWindow::instance()
{
    static QPointer<MemberExchangeWindow> w;
    if (!w)
        w = new MemberExchangeWindow(owner());
    return w;
}

void MemberExchangeWindow::FormShow()
{
    // Reloads the member query before the base reset. On failure the dataset is left closed and
    // the error is shown, and the import grid is still reset.
    data::Dataset *q = DM->QSQLUYE;
    try {
        q->close();
        q->setSql(memberExportSql());
        q->open();
    } catch (const std::exception &e) {
        q->close();
        Application::showException(e);
    }
    ListExchangeWindow::FormShow();
}

}
