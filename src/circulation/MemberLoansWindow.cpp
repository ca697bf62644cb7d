/*
 * Shows every loan of one member from the shared DM->QOduncFiltre dataset in a grid whose GELDIMI
 * column is drawn as a picture, under a white title bar and above a legend and a close button.
 * showMember takes the member current in DM->Tuyeler, keeps its UYEID in m_uyeId, sets the caption
 * and runs the first sort. Each title click goes to sortByTitle, which applies the member's loan
 * query to QOduncFiltre again and hands its SQL to titleClickSort with the clicked column.
 * FormShow centres the window before showing the member.
 */
#include "MemberLoansWindow.h"
#include "catalogue/ReferenceCommon.h"
#include "widgets/Application.h"
#include "common/Resources.h"
#include "data/TDM.h"
#include "members/MemberQueries.h"
#include "shell/ListHabits.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using widgets::col;
using widgets::hidden;

namespace {
// Builds one picture of the legend at 15x15, the same size the grid draws its state icons, so the
// legend matches the grid.
QLabel *picture(QWidget *parent, const QString &name)
{
    auto *l = new QLabel(parent);
    l->setPixmap(QIcon(QStringLiteral(":/img/%1.svg").arg(name)).pixmap(15, 15));
    return l;
}
}

MemberLoansWindow::MemberLoansWindow(QWidget *parent) : QWidget(parent)
{
    initDavrikResources();
    setObjectName(QStringLiteral("TFOdunc2"));
    setWindowTitle(QStringLiteral("Üyenin Ödünç Aldığı Kitaplar"));
    resize(761, 500);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    auto *top = new QWidget(this);
    top->setAutoFillBackground(true);
    top->setStyleSheet(QStringLiteral("background: white;"));
    auto *tl = new QHBoxLayout(top);
    auto *icon = new QLabel(top);
    icon->setPixmap(QIcon(QStringLiteral(":/img/tb_kitapver.svg")).pixmap(32, 32));
    tl->addWidget(icon);
    auto *title = new QLabel(QStringLiteral("Ödünç Alınan Kitaplar Listesi"), top);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    title->setFont(f);
    tl->addWidget(title);
    tl->addStretch();
    lay->addWidget(top);

    m_grid = new widgets::DBGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setDataset(DM->QOduncFiltre,
                        {col("GELDIMI", QStringLiteral("D"), 21), col("KITAPADI", QStringLiteral("Kitap Adı"), 200),
                         col("YAZAR", QStringLiteral("Yazar")), col("YAYINEVI", QStringLiteral("Yayınevi")),
                         col("ALISTAR", QStringLiteral("Alış Tarihi")), col("GELISTAR", QStringLiteral("Geliş Tarihi")),
                         col("YAZAR2", QStringLiteral("Yazar (2)")), col("YAZAR3", QStringLiteral("Yazar (3)")),
                         col("DEMIRBASNO", QStringLiteral("DemirbaşNo")), col("BASKI", QStringLiteral("Baskı")),
                         col("CILT", QStringLiteral("Cilt")), col("BARKODNO", QStringLiteral("Barkod No"), 110), hidden("AD"),
                         hidden("SOYAD"), hidden("ISBN"), hidden("KITAPID"), hidden("UYEID"), hidden("ODUNCID"),
                         hidden("KULLANICIID"), col("SAYFASAY", QStringLiteral("Sayfa Sayısı"), 80)});
    // The loan's state as a picture: still with the member, or back in the library.
    const QIcon withMember(QStringLiteral(":/img/ic_uyede.svg")), inLibrary(QStringLiteral(":/img/ic_kutuphanede.svg"));
    // Called for each cell; only the GELDIMI column gets a picture. The row number indexes
    // DM->QOduncFiltre directly, the dataset the grid was given above.
    m_grid->datasetModel()->setIconProvider([withMember, inLibrary](int row, const QString &field) -> QIcon {
        if (field != QLatin1String("GELDIMI"))
            return {};
        data::Dataset *ds = DM->QOduncFiltre;
        const QVariant v = ds->value(row, ds->fieldIndex(QStringLiteral("GELDIMI")));
        // Only a GELDIMI of exactly 0 counts as still with the member; 1, any other number or NULL
        // shows the in-library picture. For example GELDIMI 0 gives ic_uyede and a NULL gives
        // ic_kutuphanede.
        return !v.isNull() && v.toInt() == 0 ? withMember : inLibrary;
    });
    // Matches the 15x15 pixmaps of the legend below.
    m_grid->setIconSize(QSize(15, 15));
    lay->addWidget(m_grid, 1);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(6, 4, 6, 4);
    bottom->addWidget(picture(this, QStringLiteral("ic_kutuphanede")));
    bottom->addWidget(new QLabel(QStringLiteral("Kütüphanede"), this));
    bottom->addSpacing(12);
    bottom->addWidget(picture(this, QStringLiteral("ic_uyede")));
    bottom->addWidget(new QLabel(QStringLiteral("Üyede"), this));
    bottom->addStretch();
    m_close = new QPushButton(QIcon(QStringLiteral(":/img/ic_kapat.svg")), QStringLiteral("Kapat"), this);
    m_close->setObjectName(QStringLiteral("btnKapat"));
    bottom->addWidget(m_close);
    lay->addLayout(bottom);

    connect(m_grid, &widgets::DBGrid::titleClicked, this, &MemberLoansWindow::sortByTitle);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    enterMovesFocus(this, m_close);
}

void MemberLoansWindow::FormShow()
{
    refwin::centerOnScreen(this);
    showMember();
}

void MemberLoansWindow::showMember()
{
    data::Dataset *members = DM->Tuyeler;
    // With no open member list or no current record the window keeps its previous member, caption
    // and rows.
    if (!members->isActive() || members->recNo() < 0)
        return;
    // Kept for sortByTitle, which builds the loan query from this id on every title click.
    m_uyeId = members->field(QStringLiteral("UYEID")).toInt();
    setWindowTitle(members->field(QStringLiteral("AD")).toString() + u' ' + members->field(QStringLiteral("SOYAD")).toString()
                   + QStringLiteral(" tarafından Ödünç Alınan Kitaplar"));
    // The remembered sort is preset to KITAPADI descending before the KITAPADI title is sorted
    // below, so each member shown starts from the same preset instead of the order left by the
    // previous member's clicks.
    sortMemory2().field = QStringLiteral("KITAPADI");
    sortMemory2().direction = QStringLiteral("DESC");
    sortByTitle(QStringLiteral("KITAPADI"));
}

void MemberLoansWindow::sortByTitle(const QString &field)
{
    // An empty field name leaves the grid as it is.
    if (field.isEmpty())
        return;
    try {
        // The query is rebuilt from m_uyeId each time; before any showMember found a member
        // m_uyeId is 0.
        const data::SqlText loans = members::queries::memberLoans(m_uyeId);
        data::apply(loans, DM->QOduncFiltre);
        // The base SQL is passed separately so titleClickSort can order the member's query by the
        // clicked column; any exception from building, applying or sorting is shown and the grid
        // keeps what it had.
        titleClickSort(m_grid, DM->QOduncFiltre, loans.sql, field, sortMemory2());
    } catch (const std::exception &e) {
        Application::showException(e);
    }
}
