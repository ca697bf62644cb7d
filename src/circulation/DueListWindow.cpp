/*
 * Shows the open loans that are due today, or due up to today, from the data module's shared
 * QFBodunc dataset, under a heading that names the date. The grid is bound to that dataset once in
 * the constructor. Each list button builds its query from the circulation queries and reopens the
 * dataset through load. The return button hands the dataset to the shared return routine. The
 * notice button asks for a kind and a class, then prepares and previews the notices report.
 * FormShow fills the frame and loads today's list.
 */
#include "DueListWindow.h"
#include "DeskQueries.h"
#include "Lending.h"
#include "NoticeDialog.h"
#include "common/Messages.h"
#include "report/Layout.h"
#include "report/PreviewWindow.h"
#include "Returns.h"
#include "catalogue/ReferenceCommon.h"
#include "widgets/Application.h"
#include "data/TDM.h"
#include "shell/WindowRule.h"
#include <QVBoxLayout>

using widgets::col;
using widgets::hidden;

DueListWindow::DueListWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFBOdunc"));
    setWindowTitle(QStringLiteral("Bugün Gelecek Kitaplar"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    m_heading = refwin::headerPanel(this, QString());
    m_heading->setObjectName(QStringLiteral("Panel2"));
    lay->addWidget(m_heading);
    m_grid = new widgets::DBGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    // The grid binds columns by field name, so the two due queries give the same layout even
    // though they select their columns in a different order. The key and state columns are listed
    // as hidden rather than left out.
    m_grid->setDataset(DM->QFBodunc,
                        {col("GELISTAR", QStringLiteral("Geliş Tarihi"), 95), col("BARKODNO", QStringLiteral("Barkod No"), 120),
                         col("KITAPADI", QStringLiteral("Kitap Adı"), 175), col("AD", QStringLiteral("Üye Adı"), 120),
                         col("SOYAD", QStringLiteral("Üye Soyadı"), 120), col("OGRENCINO", QStringLiteral("Öğrenci No")),
                         col("TCKIMLIKNO", QStringLiteral("TC Kimlik No")), col("SINIF", QStringLiteral("Sınıf")),
                         col("ISBN", QStringLiteral("Kitap ISBN"), 150), col("CILT", QStringLiteral("Cilt no"), 50),
                         col("YAZAR", QStringLiteral("Yazar (1)"), 150), col("YAZAR2", QStringLiteral("Yazar (2)"), 150),
                         col("YAZAR3", QStringLiteral("Yazar (3)"), 150), col("YAYINEVI", QStringLiteral("Yayınevi"), 150),
                         col("DEMIRBASNO", QStringLiteral("Demirbaş No"), 100), hidden("KITAPID"),
                         col("BASKI", QStringLiteral("Baskısı")), hidden("UYEID"), col("ALISTAR", QStringLiteral("Alış Tarihi")),
                         hidden("GELDIMI"), hidden("KULLANICIID"), hidden("ODUNCID")});
    lay->addWidget(m_grid, 1);
    m_dueToday = refwin::barButton(this, QStringLiteral("bbugun"), QStringLiteral("Bugün Gelecekler"), QStringLiteral("tb_bugun"));
    m_dueSoFar = refwin::barButton(this, QStringLiteral("btum"), QStringLiteral("Gelmesi Gerekenler"), QStringLiteral("ic_uyede"));
    m_giveBack = refwin::barButton(this, QStringLiteral("bGeriAl"), QStringLiteral("Rafa Geri  Al"), QStringLiteral("ic_kutuphanede"));
    m_notices = refwin::barButton(this, QStringLiteral("bihtar"), QStringLiteral("İhtar Yazdır"), QStringLiteral("ic_yazdir"),
                                  QStringLiteral("Gecikmiş kitaplar için üyelere veya sınıf öğretmenlerine ihtar"));
    m_close = refwin::barButton(this, QStringLiteral("bkapat"), QStringLiteral("Kapat"), QStringLiteral("ic_kapat"), QStringLiteral("Formu Kapat"));
    lay->addWidget(refwin::buttonBar(this, {m_dueToday, m_dueSoFar, m_giveBack, m_notices, m_close}));

    connect(m_dueToday, &QToolButton::clicked, this, &DueListWindow::showDueToday);
    connect(m_dueSoFar, &QToolButton::clicked, this, &DueListWindow::showDueSoFar);
    connect(m_giveBack, &QToolButton::clicked, this, &DueListWindow::returnSelected);
    connect(m_notices, &QToolButton::clicked, this, &DueListWindow::askNotices);
    connect(m_close, &QToolButton::clicked, this, [this] { refwin::closeWindow(this); });
}

void DueListWindow::FormShow()
{
    // Today's list is loaded on every show, so the window always opens on due-today rather than on
    // the list last viewed.
    maximiseInFrame(this);
    showDueToday();
}

// Both lists share one dataset, so each load replaces whatever was shown before. On failure the
// dataset is closed, so the grid shows no rows, and the error is reported here instead of being
// thrown to the button.
void DueListWindow::load(const QString &heading, const data::SqlText &query)
{
    m_heading->setText(heading);
    data::Dataset *q = DM->QFBodunc;
    try {
        data::apply(query, q);
        // The first screen at once; the grid fetches the rest as it scrolls.
        q->open();
    } catch (const std::exception &e) {
        q->close();
        Application::showException(e);
    }
}

void DueListWindow::showDueToday()
{
    // The heading and the query take the same day value, so the date in the heading is the date
    // filtered. For example, a day of 5 March 2024 gives "Bugün (05.03.2024) …".
    const QDate day = circulation::today();
    load(QStringLiteral("Bugün (") + day.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(") Gelmesi Gereken Ödünç Kitapların Listesi"),
         circulation::queries::dueOn(day));
}

void DueListWindow::showDueSoFar()
{
    // dueBy includes the day itself (GELISTAR <= day) and orders by due date, so the
    // longest-overdue loans come first.
    const QDate day = circulation::today();
    load(QStringLiteral("Bugüne kadar (") + day.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(") Gelmesi Gereken Ödünç Kitapların Listesi"),
         circulation::queries::dueBy(day));
}

void DueListWindow::returnSelected()
{
    circulation::returnWithOptionalFine(DM->QFBodunc);
}

void DueListWindow::askNotices()
{
    const QDate day = circulation::today();
    // A modal dialog on the stack. Only an accepted dialog prints, using the kind and class chosen
    // in it.
    NoticeDialog dialog(day, this);
    if (dialog.exec() == QDialog::Accepted)
        printNotices(dialog.kind(), dialog.sinifId());
}

// Returns false both when preparing throws (the error is shown) and when nothing is overdue (a
// message is shown). Only a prepared report reaches the preview.
bool DueListWindow::printNotices(circulation::notices::Kind kind, int sinifId)
{
    namespace notices = circulation::notices;
    notices::Prepared p;
    try {
        p = notices::prepare(*DM, kind, circulation::today(), sinifId);
    } catch (const std::exception &e) {
        Application::showException(e);
        return false;
    }
    // A null report means no overdue loan matched. The message names the class case whenever
    // sinifId is non-zero.
    if (!p.report) {
        msg::showMessage(sinifId ? QStringLiteral("Bu sınıfta teslim tarihi geçmiş ödünç kitap yok; yazdırılacak ihtar bulunmadı.")
                                 : QStringLiteral("Teslim tarihi geçmiş ödünç kitap yok; yazdırılacak ihtar bulunmadı."));
        return false;
    }
    // The caption's counts depend on the kind. For example, a per-member run with 3 members and 5
    // loans gives "Gecikme İhtarları (3 üye, 5 kitap)"; a class run uses the class count instead.
    const QString caption = kind == notices::Kind::PerMember
                                ? QStringLiteral("Gecikme İhtarları (%1 üye, %2 kitap)").arg(p.members).arg(p.loans)
                                : QStringLiteral("Sınıf Gecikme Listeleri (%1 sınıf, %2 kitap)").arg(p.classes).arg(p.loans);
    // p.problem goes to the preview together with the report.
    report::showPreview(p.report, caption, p.problem);
    return true;
}
