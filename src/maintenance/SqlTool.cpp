/*
 * Builds the read-only SQL window, a result model that fills itself as the grid scrolls, and a
 * dialog that writes statement templates. A run goes from bdeneClick to QueryRunner::run.
 * columnsReady resets QueryModel, each rowsReady appends a batch and updates the status panels,
 * and idle re-enables the buttons. Scrolling the grid calls canFetchMore and fetchMore, which pull
 * the next batch only while the runner is idle and not at its end. TemplateTool is a single dialog
 * that lists user tables and columns, builds statement text from chosen columns, and saves it or
 * appends it to the query window.
 */
#include "SqlTool.h"
#include "Commands.h"
#include "common/Messages.h"
#include "data/TDM.h"
#include "shell/WindowRule.h"
#include "widgets/WindowKit.h"
#include <QCloseEvent>
#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QSaveFile>
#include <QScrollBar>
#include <QTextStream>
#include <QTime>
#include <QVBoxLayout>

// ------------------------------------------------------------------ model

QueryModel::QueryModel(QueryRunner *runner, QObject *parent) : QAbstractTableModel(parent), m_runner(runner)
{
    // A new result resets the model and drops the old rows, so rows of the previous query never
    // mix with the new columns.
    connect(runner, &QueryRunner::columnsReady, this, [this](const QStringList &columns) {
        beginResetModel();
        m_columns = columns;
        m_rows.clear();
        endResetModel();
    });
    connect(runner, &QueryRunner::rowsReady, this, [this](const QList<QVariantList> &rows, bool) {
        // An empty batch is skipped, because beginInsertRows would otherwise get a last row below
        // the first.
        if (rows.isEmpty())
            return;
        // Rows go at the end: with 200 held and a batch of 150, rows 200 to 349 are inserted.
        beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + rows.size() - 1));
        m_rows << rows;
        endInsertRows();
    });
}

void QueryModel::clear()
{
    beginResetModel();
    m_columns.clear();
    m_rows.clear();
    endResetModel();
}

// Flat table: a valid parent has no children.
int QueryModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }
int QueryModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QVariant QueryModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    // value() gives an empty QVariant when a row has fewer fields than there are columns, so such
    // a cell shows blank.
    const QVariant v = m_rows.at(index.row()).value(index.column());
    // Dates and times get fixed day-first and 24-hour text; every other value is shown as the
    // runner delivered it.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    if (v.typeId() == QMetaType::QTime)
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    return v;
}

QVariant QueryModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Column headers are the result's column names; row headers count from 1.
    return o == Qt::Horizontal ? QVariant(m_columns.value(section)) : QVariant(section + 1);
}

bool QueryModel::canFetchMore(const QModelIndex &parent) const
{
    // No columns means no result yet, and a busy runner already has a batch on the way.
    return !parent.isValid() && !m_columns.isEmpty() && !m_runner->atEnd() && !m_runner->busy();
}

void QueryModel::fetchMore(const QModelIndex &parent)
{
    if (canFetchMore(parent))
        m_runner->fetchMore();
}

// ------------------------------------------------------------------ query window

QueryWindow::QueryWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFdene"));
    setWindowTitle(QStringLiteral("Tornavix Query Maker"));
    resize(760, 540);
    m_runner = new QueryRunner(this);
    m_model = new QueryModel(m_runner, this);
    auto *lay = new QVBoxLayout(this);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo->setMaximumHeight(150);
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    m_memo->setFont(mono);
    lay->addWidget(m_memo);
    auto *buttons = new QHBoxLayout;
    // Each button takes its icon from the same resource folder and joins the one row in creation
    // order.
    auto button = [this, buttons](const char *name, const QString &caption, const char *icon) {
        auto *b = new QPushButton(QIcon(QStringLiteral(":/img/") + QLatin1String(icon)), caption, this);
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b);
        return b;
    };
    m_run = button("bdene", QStringLiteral("Sorgu Çalıştır"), "ic_ara.svg");
    m_clear = button("btemiz", QStringLiteral("Sorguyu Temizle"), "ic_sil.svg");
    m_sample = button("BitBtn2", QStringLiteral("Örnek Sorgu"), "tb_kitap.svg");
    m_tool = button("BitBtn3", QStringLiteral("Tornavix Kvarto"), "ic_duzelt.svg");
    m_cancel = button("bIptal", QStringLiteral("İptal"), "ic_iptal.svg");
    buttons->addStretch(1);
    m_close = button("BitBtn1", QStringLiteral("Kapat"), "ic_kapat.svg");
    m_cancel->setToolTip(QStringLiteral("Çalışan sorguyu durdurur"));
    // Cancel stays off until setRunning(true), and idle turns it off again.
    m_cancel->setEnabled(false);
    lay->addLayout(buttons);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    // The grid stays hidden until a run or the sample button shows it.
    m_grid->hide();
    lay->addWidget(m_grid, 1);
    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("sb1"));
    m_status->setSizeGripEnabled(false);
    for (int i = 0; i < 4; ++i) {
        m_panels[i] = new QLabel(m_status);
        m_panels[i]->setObjectName(QStringLiteral("sbPanel%1").arg(i));
        // Odd panels hold the numbers and are narrower than the even caption panels.
        m_panels[i]->setMinimumWidth(i % 2 ? 80 : 150);
        m_status->addWidget(m_panels[i]);
    }
    lay->addWidget(m_status);

    connect(m_run, &QPushButton::clicked, this, &QueryWindow::bdeneClick);
    connect(m_sample, &QPushButton::clicked, this, &QueryWindow::BitBtn2Click);
    connect(m_clear, &QPushButton::clicked, m_memo, &QPlainTextEdit::clear);
    connect(m_cancel, &QPushButton::clicked, this, &QueryWindow::cancelQuery);
    connect(m_tool, &QPushButton::clicked, this, [] { TemplateTool::instance()->exec(); });
    connect(m_close, &QPushButton::clicked, this, [this] { widgets::closeWindow(this); });
    // showCounts takes no arguments; Qt drops the signal's rows and atEnd.
    connect(m_runner, &QueryRunner::rowsReady, this, &QueryWindow::showCounts);
    connect(m_runner, &QueryRunner::idle, this, [this] { setRunning(false); });
    // A refusal arrives with an empty detail and shows only the refusal text. Other failures add
    // the engine's text after a blank line, and a cancel shows its own message instead.
    connect(m_runner, &QueryRunner::failed, this, [this](const QString &detail, bool cancelled) {
        showCounts();
        if (cancelled)
            msg::warning(QueryRunner::cancelledText(), QStringLiteral("Uyarı"));
        else
            msg::warning(QueryRunner::refusalText() + (detail.isEmpty() ? QString() : QStringLiteral("\n\n") + detail),
                         QStringLiteral("Uyarı"));
    });
}

// The runner is a child and is destroyed after this body; cancelling here keeps its destructor
// from waiting on a long statement.
QueryWindow::~QueryWindow() { m_runner->cancel(); }

void QueryWindow::FormShow() { m_grid->hide(); }

void QueryWindow::setRunning(bool on)
{
    m_cancel->setEnabled(on);
    m_run->setEnabled(!on);
    m_sample->setEnabled(!on);
}

void QueryWindow::showCounts()
{
    const int n = m_model->rowCount();
    m_panels[0]->setText(QStringLiteral("Toplam Satir Sayısı:"));
    // Rows are fetched as the grid scrolls: a "+" says there are more to come.
    m_panels[1]->setText(QString::number(n) + (m_runner->atEnd() ? QString() : QStringLiteral("+")));
    m_panels[2]->setText(QStringLiteral("Etkilenen Satır Sayısı:"));
    m_panels[3]->setText(QStringLiteral("Yok"));   // the read-only statement changes nothing
}

void QueryWindow::bdeneClick()
{
    m_grid->show();
    // A non-administrator sees the grid appear, but nothing runs.
    if (!administrator())
        return;
    const QString sql = m_memo->toPlainText();
    if (sql.trimmed().isEmpty()) {
        msg::warning(emptyText(), QStringLiteral("Uyarı"));
        return;
    }
    // A run while one is pending is ignored without a message; Cancel is the way out.
    if (m_runner->busy())
        return;
    // The old result is cleared before the run, so a failure leaves an empty grid.
    m_model->clear();
    setRunning(true);
    // Runs against the program's current database path, which the runner attaches to on its own
    // thread.
    m_runner->run(DM->DatabaseFullName, sql);
}

void QueryWindow::BitBtn2Click()
{
    m_grid->show();
    // The sample is appended to what the box already holds, and the whole box is then run.
    m_memo->appendPlainText(QStringLiteral("select * from kitap"));
    bdeneClick();
}

void QueryWindow::cancelQuery()
{
    // With nothing pending there is no statement to stop, so the runner is left alone.
    if (m_runner->busy())
        m_runner->cancel();
}

void QueryWindow::appendLines(const QStringList &lines)
{
    for (const QString &l : lines)
        m_memo->appendPlainText(l);
}

void QueryWindow::closeEvent(QCloseEvent *e)
{
    // Cancel first, then close: close waits for the thread's current step, and the cancel cuts a
    // running statement short.
    m_runner->cancel();
    m_runner->close();
    QWidget::closeEvent(e);
}

// ------------------------------------------------------------------ template tool

TemplateTool::TemplateTool(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFTool"));
    setWindowTitle(QStringLiteral("Tornavix- Kvarto"));
    resize(620, 520);
    auto *lay = new QVBoxLayout(this);
    auto *top = new QGridLayout;
    m_database = new QLineEdit(this);
    m_database->setObjectName(QStringLiteral("Edit1"));
    auto *pick = new QPushButton(QStringLiteral("..."), this);
    pick->setObjectName(QStringLiteral("bSec"));
    m_tables = new QComboBox(this);
    m_tables->setObjectName(QStringLiteral("cbtablo"));
    auto *connectButton = new QPushButton(QStringLiteral("Bağlan"), this);
    connectButton->setObjectName(QStringLiteral("bbaglan"));
    auto *closeButton = new QPushButton(QStringLiteral("Kapat"), this);
    closeButton->setObjectName(QStringLiteral("bCikis"));
    top->addWidget(new QLabel(QStringLiteral("Veritabanı")), 0, 0);
    top->addWidget(m_database, 0, 1);
    top->addWidget(pick, 0, 2);
    top->addWidget(connectButton, 0, 3);
    top->addWidget(new QLabel(QStringLiteral("Tablo")), 1, 0);
    top->addWidget(m_tables, 1, 1, 1, 2);
    top->addWidget(closeButton, 1, 3);
    lay->addLayout(top);

    auto *lists = new QGridLayout;
    m_columns = new QListWidget(this);
    m_columns->setObjectName(QStringLiteral("lbdbgetir"));
    m_chosen = new QListWidget(this);
    m_chosen->setObjectName(QStringLiteral("lbdbsecim"));
    auto *all = new QPushButton(QStringLiteral("Hepsini Seç >>"), this);
    all->setObjectName(QStringLiteral("bhepsi"));
    auto *one = new QPushButton(QStringLiteral("Seçileni Aktar >"), this);
    one->setObjectName(QStringLiteral("baktar"));
    auto *wipe = new QPushButton(QStringLiteral("Temizle"), this);
    wipe->setObjectName(QStringLiteral("bTemizle"));
    auto *middle = new QVBoxLayout;
    middle->addStretch(1);
    middle->addWidget(all);
    middle->addWidget(one);
    middle->addWidget(wipe);
    middle->addStretch(1);
    lists->addWidget(new QLabel(QStringLiteral("Seçelen Tablonun Alanları ")), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Sorguda Kullanılacak Alanlar")), 0, 2);
    lists->addWidget(m_columns, 1, 0);
    lists->addLayout(middle, 1, 1);
    lists->addWidget(m_chosen, 1, 2);
    lay->addLayout(lists, 1);

    m_output = new QPlainTextEdit(this);
    m_output->setObjectName(QStringLiteral("msonuc"));
    m_output->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_output->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #C0DCC0; }"));
    lay->addWidget(m_output, 1);
    auto *bottom = new QHBoxLayout;
    for (const char *kind : {"Insert", "Update", "Delete", "Select"}) {
        auto *b = new QPushButton(QLatin1String(kind), this);
        b->setObjectName(kind[0] == 'D' ? QStringLiteral("BDelete") : QStringLiteral("b") + QLatin1String(kind));
        bottom->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, kind] { write(QLatin1String(kind)); });
    }
    bottom->addStretch(1);
    auto *save = new QPushButton(QIcon(QStringLiteral(":/img/ic_kaydet.svg")), QStringLiteral("Kaydet"), this);
    save->setObjectName(QStringLiteral("bkaydet"));
    auto *toQuery = new QPushButton(QStringLiteral("Query Maker'a Aktar"), this);
    toQuery->setObjectName(QStringLiteral("bQuery"));
    bottom->addWidget(save);
    bottom->addWidget(toQuery);
    lay->addLayout(bottom);

    m_database->setText(DM ? DM->DatabaseFullName : QString());
    connect(pick, &QPushButton::clicked, this, [this] {
        const QString f = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                       QStringLiteral("FireBird Veritabanı (*.FDB);;Interbase Veritabanı (*.GDB)"));
        if (!f.isEmpty())
            m_database->setText(f);
    });
    connect(connectButton, &QPushButton::clicked, this, &TemplateTool::bbaglanClick);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::hide);
    connect(m_tables, &QComboBox::currentIndexChanged, this, &TemplateTool::cbtabloChange);
    connect(all, &QPushButton::clicked, this, &TemplateTool::bhepsiClick);
    connect(one, &QPushButton::clicked, this, &TemplateTool::baktarClick);
    connect(wipe, &QPushButton::clicked, m_chosen, &QListWidget::clear);
    connect(save, &QPushButton::clicked, this, [this] {
        const QString f = QFileDialog::getSaveFileName(this, QString(), QString(),
                                                       QStringLiteral("Text Dosyası (*.TXT);;SQL Dosyası (*.SQL)"));
        if (!f.isEmpty())
            saveTo(f);
    });
    connect(toQuery, &QPushButton::clicked, this, &TemplateTool::bQueryClick);
}

TemplateTool *TemplateTool::instance()
{
    // A weak static: if the dialog has been deleted, the next call builds a new one.
    static QPointer<TemplateTool> tool;
    if (!tool)
        tool = new TemplateTool(mdiArea() ? mdiArea()->window() : nullptr);
    return tool;
}

void TemplateTool::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Each showing starts with empty output and empty lists.
    FormShow();
}

void TemplateTool::FormShow()
{
    m_output->clear();
    m_columns->clear();
    m_chosen->clear();
    if (m_tables->count())
        m_tables->setCurrentIndex(0);
}

void TemplateTool::bbaglanClick()
{
    // The path is only checked for being non-empty; the query below does not use it.
    if (m_database->text().trimmed().isEmpty()) {
        msg::showMessage(QStringLiteral("Veritabanını seçiniz!"));
        return;
    }
    // The tables are read through the program's own connection, which stays as it is.
    QStringList tables;
    try {
        // User tables only: a system flag of 0 or null, and no view BLR, which leaves out views.
        // Names are trimmed because the catalogue pads them with blanks.
        data::Query q(DM->IBTransaction, QStringLiteral("tables"),
                      QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                                     "AND RDB$VIEW_BLR IS NULL ORDER BY 1"));
        q.open();
        q.fetchAll();
        for (int r = 0; r < q.rowCount(); ++r)
            tables << q.value(r, 0).toString();
    } catch (const std::exception &e) {
        msg::warning(QStringLiteral("Bağlantı kurulamadı.\n\n") + QString::fromUtf8(e.what()), QStringLiteral("Bağlantı Durumu"));
        return;
    }
    msg::information(QStringLiteral("Bağlantı başarılı!   "), QStringLiteral("Bağlantı Durumu"));
    // Blocked so that clearing and filling the box does not run cbtabloChange on each change; it
    // is called once at the end.
    const QSignalBlocker block(m_tables);
    m_tables->clear();
    m_tables->addItems(tables);
    // -1 leaves no table chosen, which cbtabloChange treats as nothing to list.
    m_tables->setCurrentIndex(tables.isEmpty() ? -1 : 0);
    cbtabloChange();
}

void TemplateTool::cbtabloChange()
{
    m_columns->clear();
    if (m_tables->currentIndex() < 0)
        return;
    try {
        data::Query q(DM->IBTransaction, QStringLiteral("columns"),
                      QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :T ORDER BY 1"));
        // The table name goes in as a parameter, not pasted into the text.
        q.setParam(QStringLiteral("T"), m_tables->currentText());
        q.open();
        q.fetchAll();
        for (int r = 0; r < q.rowCount(); ++r)
            m_columns->addItem(q.value(r, 0).toString());
    } catch (const std::exception &e) {
        // A failure leaves the column list empty.
        msg::warning(QString::fromUtf8(e.what()), QStringLiteral("Uyarı"));
    }
}

void TemplateTool::bhepsiClick()
{
    // Replaces the chosen list with every column, in catalogue order.
    m_chosen->clear();
    for (int i = 0; i < m_columns->count(); ++i)
        m_chosen->addItem(m_columns->item(i)->text());
}

void TemplateTool::baktarClick()
{
    QListWidgetItem *item = m_columns->currentItem();
    // The current item must also be selected; a current but deselected item counts as no choice.
    // The same column may be added twice.
    if (!item || !item->isSelected()) {
        msg::warning(QStringLiteral("Önce bir seçim yapmalısınız. "), QStringLiteral("Seçim Yapınız"));
        return;
    }
    m_chosen->addItem(item->text());
}

void TemplateTool::write(const QString &kind)
{
    m_output->clear();
    const QString t = m_tables->currentText();
    QStringList c;
    for (int i = 0; i < m_chosen->count(); ++i)
        c << m_chosen->item(i)->text();
    const QListWidgetItem *sel = m_chosen->currentItem();
    // The selected chosen column, if any, becomes the key of the WHERE clause.
    const QString s = sel && sel->isSelected() ? sel->text() : QString();
    // Example: columns ID and AD give "ID=:ID, AD=:AD" with ", " and "ID=:ID AND AD=:AD" with "
    // AND ".
    auto pairs = [&c](const QString &sep) {
        QStringList out;
        for (const QString &x : c)
            out << x + QStringLiteral("=:") + x;
        return out.join(sep);
    };
    QStringList lines;
    // With table KITAP, columns ID and AD, and ID selected, Select writes "SELECT ID,AD" and "FROM
    // KITAP WHERE ID=:ID;".
    if (kind == QLatin1String("Select")) {
        lines << QStringLiteral("SELECT ") + c.join(u',')
              << QStringLiteral("FROM ") + t + (s.isEmpty() ? QString() : QStringLiteral(" WHERE ") + s + QStringLiteral("=:") + s)
                     + u';';
    } else if (kind == QLatin1String("Insert")) {
        // Of the four kinds, only Insert refuses an empty column list.
        if (c.isEmpty()) {
            msg::showMessage(QStringLiteral("Bir hata oluştu !"));
            return;
        }
        lines << QStringLiteral("    INSERT INTO ") + t + QStringLiteral(" ( ")
              << QStringLiteral("    ") + c.join(u',') + QStringLiteral(")") + QStringLiteral(" VALUES (")
              << QStringLiteral("    ") + c.join(u',') + QStringLiteral(");");
    } else if (kind == QLatin1String("Update")) {
        // In the same example, Update gives "UPDATE KITAP", "SET ID=:ID, AD=:AD ", "WHERE ID=:ID"
        // and ";".
        lines << QStringLiteral("UPDATE ") + t << QStringLiteral("SET ") + pairs(QStringLiteral(", ")) + u' ';
        if (!s.isEmpty())
            lines << QStringLiteral("WHERE ") + s + QStringLiteral("=:") + s;
        lines << QStringLiteral(";");
    } else if (kind == QLatin1String("Delete")) {
        // Delete uses every chosen column as a condition, joined by AND, and ignores the
        // selection.
        lines << QStringLiteral("DELETE FROM ") + t << QStringLiteral("WHERE ") + pairs(QStringLiteral(" AND ")) + u';';
    }
    m_output->setPlainText(lines.join(u'\n'));
}

QStringList TemplateTool::output() const
{
    const QString text = m_output->toPlainText();
    // Empty output gives an empty list rather than one empty line, so nothing is appended or
    // written.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

bool TemplateTool::saveTo(QString fileName)
{
    // .TXT is appended to whatever the dialog returned: "notes" is written as "notes.TXT".
    fileName += QStringLiteral(".TXT");
    // QSaveFile writes beside the target and replaces it only on commit, so a failed write leaves
    // any old file as it was.
    QSaveFile f(fileName);
    if (f.open(QIODevice::WriteOnly | QIODevice::Text)) {
        QTextStream out(&f);
        for (const QString &l : output())
            out << l << '\n';
        out.flush();
        // Both an open failure and a failed commit fall through to the warning.
        if (f.commit())
            return true;
    }
    msg::warning(QStringLiteral("Dosya yazılamadı: %1").arg(fileName), QStringLiteral("Uyarı"));
    return false;
}

void TemplateTool::bQueryClick()
{
    // With the query window closed, it opens to take the lines.
    QueryWindow *w = windowRef<QueryWindow>() ? windowRef<QueryWindow>() : openWindow<QueryWindow>(true);
    // The lines go below whatever the query box already holds, one line each.
    w->appendLines(output());
}
