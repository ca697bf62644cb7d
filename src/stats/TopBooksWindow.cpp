/*
 * Lists the books read most from the counts held by QEKitap, which FormShow reads again on each
 * showing. Each counted row gives a book id in column 0 and its count in column 1, and fill looks
 * up the book's own fields through QKGetir, one query per row. The opening shows at most twenty
 * rows; fetchNumber then redraws the grid for the number typed, from the counts already read, and
 * never for more rows than QEKitap holds.
 */
#include "TopBooksWindow.h"
#include "StatsKit.h"
#include "common/Messages.h"
#include "data/TDM.h"
#include "shell/WindowRule.h"
#include "widgets/Application.h"
#include "widgets/WindowKit.h"
#include <QGuiApplication>
#include <QIntValidator>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// On opening the list shows at most this many books.
constexpr int kFirstRows = 20;
}

TopBooksWindow::TopBooksWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFECKitap"));
    setWindowTitle(QStringLiteral("En Çok Okunan Kitaplar"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    m_grid = stats::textGrid(this, QStringLiteral("sg"),
                             {QString(), QStringLiteral("Barkod No"), QStringLiteral("Kitap Adı"), QStringLiteral("Yayınevi"),
                              QStringLiteral("1.Yazar"), QStringLiteral("Okunma Sayısı")},
                             {30, 100, 270, 120, 120, 90});
    lay->addWidget(m_grid, 1);

    auto *caption = new QLabel(QStringLiteral("En Çok Okunan İlk"), this);
    m_number = new QLineEdit(QStringLiteral("10"), this);
    m_number->setObjectName(QStringLiteral("Edit1"));
    m_number->setMaximumWidth(70);
    // only a whole number of books can be asked for
    m_number->setValidator(new QIntValidator(0, 99999999, m_number));
    m_fetch = widgets::barButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Kitabı Getir"), QStringLiteral("ic_ara"));
    m_close = stats::closeButton(this);
    lay->addWidget(stats::bottomBar(this, {caption, m_number, m_fetch}, m_close));

    connect(m_fetch, &QToolButton::clicked, this, &TopBooksWindow::fetchNumber);
    // Pressing Enter in the number box acts as a press of "Kitabı Getir".
    connect(m_number, &QLineEdit::returnPressed, m_fetch, &QToolButton::click);
    connect(m_close, &QToolButton::clicked, this, [this] { widgets::closeWindow(this); });
}

void TopBooksWindow::FormShow()
{
    maximiseInFrame(this);
    data::Dataset *q = DM->QEKitap;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        q->close();
        q->open();
        // All rows are fetched so that rowCount is the full number of counted books, which
        // fetchNumber uses as its upper limit.
        q->fetchAll();
    } catch (const std::exception &e) {
        // The dataset is left closed, so fetchNumber then sees it inactive and takes the total as
        // zero.
        q->close();
        stats::resetGrid(m_grid, 0);
        QGuiApplication::restoreOverrideCursor();
        Application::showException(e);
        return;
    }
    QGuiApplication::restoreOverrideCursor();
    // Example: 35 counted books show 20 rows on opening; 12 counted books show all 12.
    fill(std::min(q->rowCount(), kFirstRows));
}

void TopBooksWindow::fetchNumber()
{
    bool whole = false;
    // Text that is not a whole number, or a negative one, is ignored without a message; 0 gives an
    // empty grid.
    const int n = m_number->text().trimmed().toInt(&whole);
    if (!whole || n < 0)
        return;
    // After a failed opening the dataset is closed, so any number above zero is refused with a
    // total of 0.
    const int counted = DM->QEKitap->isActive() ? DM->QEKitap->rowCount() : 0;
    // Example: with 35 counted books, 40 is refused with "Zaten Toplam:35 …" while 35 fills every
    // row.
    if (n > counted) {
        msg::showMessage(QStringLiteral("Zaten Toplam:") + QString::number(counted) +
                         QStringLiteral(" kitap var bu sayıdan fazla kayıt girilemez!"));
        return;
    }
    fill(n);
}

void TopBooksWindow::fill(int rows)
{
    // The grid gets all the requested rows before any lookup, so the rows of skipped books stay
    // blank.
    stats::resetGrid(m_grid, rows);
    data::Dataset *q = DM->QEKitap;
    data::Dataset *book = DM->QKGetir;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        int gridRow = 0;
        // A counted book that is no longer in KITAP keeps its position number; its row
        // stays empty at the end of the grid.
        for (int r = 0; r < rows && r < q->rowCount(); ++r) {
            // The lookup is closed and reopened for each book id, since one dataset serves every
            // row.
            book->close();
            book->setParam(QStringLiteral("KITAPID"), q->value(r, 0));
            book->open();
            if (book->isEmpty())
                continue;
            // Example: if the third counted book is not found, grid row 2 shows position 4.
            stats::setCell(m_grid, gridRow, 0, QString::number(r + 1));
            stats::setCell(m_grid, gridRow, 1, book->field(QStringLiteral("BARKODNO")).toString());
            stats::setCell(m_grid, gridRow, 2, book->field(QStringLiteral("KITAPADI")).toString());
            stats::setCell(m_grid, gridRow, 3, book->field(QStringLiteral("YAYINEVI")).toString());
            stats::setCell(m_grid, gridRow, 4, book->field(QStringLiteral("YAZAR")).toString());
            // The count cell is built here rather than through setCell so it can be right-aligned.
            auto *count = new QTableWidgetItem(q->value(r, 1).toString());
            count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(gridRow, 5, count);
            ++gridRow;
        }
        book->close();
    } catch (const std::exception &e) {
        // On an error the rows filled before it stay in the grid.
        book->close();
        QGuiApplication::restoreOverrideCursor();
        Application::showException(e);
        return;
    }
    QGuiApplication::restoreOverrideCursor();
}
