/*
 * A single window that lists loans still out with a due date on or before a given day, and writes
 * them to an Excel sheet. overdueQuery builds the bound statement; FormShow applies it to the
 * shared DM->QFBodunc dataset, opens it and fetches every row. The grid shows that dataset, and
 * the export button writes it with overdueLayout through the save dialog. instance() creates the
 * window once, and closing only hides it, so the same window and dataset are reused for the rest
 * of the run.
 */
#include "OverdueExportWindow.h"
#include "circulation/Lending.h"
#include "data/Dataset.h"
#include "data/TDM.h"
#include "widgets/Application.h"
#include "widgets/DBGrid.h"
#include "widgets/WindowKit.h"
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace exchange {

// Loans with GELDIMI=0 and GELISTAR on or before the day, earliest due first. Inner joins drop
// loans whose book, member or class row is missing; the LEFT JOIN keeps loans without a KULLANICI
// row.
data::SqlText overdueQuery(const QDate &day)
{
    return data::SqlText{
        QStringLiteral(
            "select K.KITAPADI, S.SINIF, U.AD, O.ODUNCID, U.SOYAD, U.OGRENCINO, U.TCKIMLIKNO, K.YAZAR, K.YAZAR2, "
            "K.YAZAR3, K.YAYINEVI, K.DEMIRBASNO, K.CILT, K.BASKI, K.ISBN, O.KITAPID, O.UYEID, O.BARKODNO, O.GELISTAR, "
            "O.ALISTAR, O.GELDIMI, O.KULLANICIID from ODUNC O JOIN KITAP K ON O.KITAPID=K.KITAP_ID "
            "JOIN UYELER U ON O.UYEID=U.UYEID JOIN SINIF S ON U.SINIFID=S.SINIFID "
            "LEFT JOIN KULLANICI KU ON KU.KULLANICIID=O.KULLANICIID "
            "WHERE O.GELDIMI=0 AND O.GELISTAR<=:GELISTAR ORDER BY O.GELISTAR"),
        {}}
        .bind(QStringLiteral("GELISTAR"), day);
}

SheetLayout overdueLayout()
{
    SheetLayout l;
    l.title = QStringLiteral("DAVRIK Getirmeyen Üyeler");
    l.colourIndex = 34;
    // Index 5 is BARKODNO, the sixth column below.
    l.barcodeColumn = 5;
    l.columns = {{QStringLiteral("AD"), QStringLiteral("Adı"), 20},
                 {QStringLiteral("SOYAD"), QStringLiteral("Soyadı"), 20},
                 {QStringLiteral("OGRENCINO"), QStringLiteral("Öğrenci No"), 30},
                 {QStringLiteral("TCKIMLIKNO"), QStringLiteral("TC Kimlik No"), 30},
                 {QStringLiteral("SINIF"), QStringLiteral("Sınıf"), 35},
                 {QStringLiteral("BARKODNO"), QStringLiteral("Barkod No"), 35},
                 {QStringLiteral("KITAPADI"), QStringLiteral("Kitap Adı"), 30},
                 {QStringLiteral("YAZAR"), QStringLiteral("Yazar"), 30},
                 {QStringLiteral("YAYINEVI"), QStringLiteral("Yayınevi"), 30},
                 {QStringLiteral("DEMIRBASNO"), QStringLiteral("Demirbaş No"), 30},
                 {QStringLiteral("CILT"), QStringLiteral("Cilt"), 0},
                 {QStringLiteral("BASKI"), QStringLiteral("Baskı"), 0},
                 {QStringLiteral("ALISTAR"), QStringLiteral("Alış Tarihi"), 0},
                 {QStringLiteral("GELISTAR"), QStringLiteral("Geliş Tarihi"), 0}};
    return l;
}

// Qt::Window makes it a top-level window even though it has a parent.
OverdueExportWindow::OverdueExportWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TFoduncaktar"));
    setWindowTitle(QStringLiteral("Ödünç Alıp Getirmeyenler Listesi"));
    resize(1000, 520);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(widgets::headerPanel(this, QStringLiteral("Kitap Getirmeyenler Listesi")));
    m_grid = new widgets::DBGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    // The grid is read-only; rows change only by reloading the dataset.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont bold = m_grid->horizontalHeader()->font();
    bold.setBold(true);
    m_grid->horizontalHeader()->setFont(bold);
    using widgets::col;
    m_grid->setDataset(DM->QFBodunc,
                       {col("AD", QStringLiteral("Üye Adı ")), col("SOYAD", QStringLiteral("Soyadı")),
                        col("OGRENCINO", QStringLiteral("Öğrenci No")), col("TCKIMLIKNO", QStringLiteral("TC Kimlik No")),
                        col("SINIF", QStringLiteral("Sınıf")), col("BARKODNO", QStringLiteral("Barkod No"), 115),
                        col("KITAPADI", QStringLiteral("Kitap Adı"), 175), col("YAZAR", QStringLiteral("Yazar"), 120),
                        col("YAYINEVI", QStringLiteral("Yayınevi")), col("DEMIRBASNO", QStringLiteral("Demirbaş No")),
                        col("CILT", QStringLiteral("Cilt")), col("BASKI", QStringLiteral("Baskı")),
                        col("ALISTAR", QStringLiteral("Alış Tarihi")), col("GELISTAR", QStringLiteral("Geliş Tarihi"))});
    lay->addWidget(m_grid, 1);
    auto *bar = new QHBoxLayout;
    auto *write = new QPushButton(QStringLiteral("Excel dosyasına aktar"), this);
    write->setObjectName(QStringLiteral("btnExcele"));
    auto *close = new QPushButton(QStringLiteral("Kapat"), this);
    close->setObjectName(QStringLiteral("btnKapat"));
    bar->addWidget(write);
    bar->addStretch(1);
    bar->addWidget(close);
    lay->addLayout(bar);
    connect(write, &QPushButton::clicked, this, [this] { exportList(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

OverdueExportWindow *OverdueExportWindow::instance()
{
    // QPointer turns null if the window is ever deleted, and the next call then builds a new one,
    // parented to whatever window is active at that moment.
    static QPointer<OverdueExportWindow> w;
    if (!w)
        w = new OverdueExportWindow(QApplication::activeWindow());
    return w;
}

void OverdueExportWindow::closeEvent(QCloseEvent *e)
{
    hide();     // kept for the whole run
    // Ignoring the event keeps the widget alive, so instance() keeps returning this same window.
    e->ignore();
}

void OverdueExportWindow::FormShow()
{
    data::Dataset *q = DM->QFBodunc;
    try {
        data::apply(overdueQuery(circulation::today()), q);
        q->open();
        // Fetching every row up front lets the grid show the whole list at once.
        q->fetchAll();
    } catch (const std::exception &e) {
        // On failure the dataset is closed, so the grid shows no stale rows, and the error is
        // shown.
        q->close();
        Application::showException(e);
    }
}

bool OverdueExportWindow::exportList()
{
    // Returns whether the file was written; the layout's fields must match the columns of the
    // query above.
    return exportDatasetWithDialog(this, *DM->QFBodunc, overdueLayout());
}

}
