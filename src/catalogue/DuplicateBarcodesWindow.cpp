/*
 * Lists in a read-only grid the rows that `bookq::duplicateBarcodes` puts into QAyBarkod.
 * `FormShow` maximises the window in its frame, applies the statement and opens it, then places
 * the close button. A resize keeps that button at the panel's right edge. Closing goes through
 * `refwin::closeWindow`.
 */
#include "DuplicateBarcodesWindow.h"
#include "BookQueries.h"
#include "ReferenceCommon.h"
#include "data/TDM.h"
#include "shell/WindowRule.h"
#include <QVBoxLayout>

DuplicateBarcodesWindow::DuplicateBarcodesWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFAyBarkod"));
    setWindowTitle(QStringLiteral("Aynı Barkodu Alanların Listesi"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    m_list = new widgets::DBGrid(this);
    m_list->setObjectName(QStringLiteral("DBGrid1"));
    using widgets::col;
    // BARKODNO comes first and is centred, so books sharing a barcode read as a block.
    m_list->setDataset(DM->QAyBarkod, {col("BARKODNO", QStringLiteral("Barkod Numarası"), 120, Qt::AlignCenter),
                                        col("KITAPADI", QStringLiteral("Kitap Adı"), 220),
                                        col("CILT", QStringLiteral("Cilt No"), 55),
                                        col("DEMIRBASNO", QStringLiteral("Demirbaş No"), 100),
                                        col("YAZAR", QStringLiteral("Yazar (1)"), 130),
                                        col("YAZAR2", QStringLiteral("Yazar (2)"), 110),
                                        col("YAZAR3", QStringLiteral("Yazar (3)"), 110),
                                        col("YAYINEVI", QStringLiteral("Yayınevi"), 120),
                                        col("SAYFASAY", QStringLiteral("Sayfa Sayısı"), 80),
                                        col("ISBN", QStringLiteral("ISBN Numarası"), 120)});
    lay->addWidget(m_list, 1);
    m_buttonPanel = new QWidget(this);
    m_buttonPanel->setObjectName(QStringLiteral("Panel1"));
    // The panel is 41 high and the button 29, so y = 6 centres it: (41 − 29) / 2.
    m_buttonPanel->setFixedHeight(41);
    m_close = new QPushButton(QIcon(QStringLiteral(":/img/ic_kapat.svg")), QStringLiteral("Kapat"), m_buttonPanel);
    m_close->setObjectName(QStringLiteral("bkapat"));
    m_close->setFixedSize(113, 29);
    // Only y matters here. x is set by `placeClose` once the width is known.
    m_close->move(0, 6);
    lay->addWidget(m_buttonPanel);
    connect(m_close, &QPushButton::clicked, this, &DuplicateBarcodesWindow::closeList);
}

void DuplicateBarcodesWindow::FormShow()
{
    maximiseInFrame(this);
    // The list as the books are now; it is not refreshed while open.
    data::Dataset *q = DM->QAyBarkod;
    // The statement is applied again on each show, so reopening the window picks up books changed
    // in the meantime.
    data::apply(bookq::duplicateBarcodes(), q);
    q->open();
    placeClose();
}

// For example, width 1000 and button width 113 give x = 1000 − 113 − 20 = 867.
void DuplicateBarcodesWindow::placeClose() { m_close->move(width() - m_close->width() - 20, m_close->y()); }

void DuplicateBarcodesWindow::resizeEvent(QResizeEvent *e)
{
    // The base handles the event first, then the button is moved to the new width.
    QWidget::resizeEvent(e);
    placeClose();
}

void DuplicateBarcodesWindow::closeList() { refwin::closeWindow(this); }
