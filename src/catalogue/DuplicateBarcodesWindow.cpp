#include "DuplicateBarcodesWindow.h"
#include "ReferenceCommon.h"
#include "data/TDM.h"
#include <QMdiSubWindow>
#include <QVBoxLayout>

// The server compares texts with trailing blanks ignored ('869…' = '869… '), and empty
// texts are equal to each other: both would be listed as shared barcodes. The test
// here is exact (same text, same length) and leaves empty barcodes out.
QString DuplicateBarcodesWindow::sql()
{
    return QStringLiteral(
        "SELECT K.BARKODNO, K.KITAPADI, K.CILT, K.DEMIRBASNO, K.YAZAR, K.YAZAR2, K.YAZAR3, K.YAYINEVI, K.ISBN, K.SAYFASAY "
        "FROM KITAP K WHERE K.BARKODNO <> '' AND EXISTS (SELECT 1 FROM KITAP K2 WHERE K2.BARKODNO = K.BARKODNO "
        "AND CHAR_LENGTH(K2.BARKODNO) = CHAR_LENGTH(K.BARKODNO) AND K2.KITAP_ID <> K.KITAP_ID) "
        "ORDER BY K.BARKODNO, CHAR_LENGTH(K.BARKODNO)");
}

DuplicateBarcodesWindow::DuplicateBarcodesWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFAyBarkod"));
    setWindowTitle(QStringLiteral("Aynı Barkodu Alanların Listesi"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    DBGrid1 = new widgets::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(DM->QAyBarkod, {{QStringLiteral("BARKODNO"), QStringLiteral("Barkod Numarası"), 120, Qt::AlignCenter},
                                        {QStringLiteral("KITAPADI"), QStringLiteral("Kitap Adı"), 220},
                                        {QStringLiteral("CILT"), QStringLiteral("Cilt No"), 55},
                                        {QStringLiteral("DEMIRBASNO"), QStringLiteral("Demirbaş No"), 100},
                                        {QStringLiteral("YAZAR"), QStringLiteral("Yazar (1)"), 130},
                                        {QStringLiteral("YAZAR2"), QStringLiteral("Yazar (2)"), 110},
                                        {QStringLiteral("YAZAR3"), QStringLiteral("Yazar (3)"), 110},
                                        {QStringLiteral("YAYINEVI"), QStringLiteral("Yayınevi"), 120},
                                        {QStringLiteral("SAYFASAY"), QStringLiteral("Sayfa Sayısı"), 80},
                                        {QStringLiteral("ISBN"), QStringLiteral("ISBN Numarası"), 120}});
    lay->addWidget(DBGrid1, 1);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(41);
    bkapat = new QPushButton(QIcon(QStringLiteral(":/img/ic_kapat.svg")), QStringLiteral("Kapat"), Panel1);
    bkapat->setObjectName(QStringLiteral("bkapat"));
    bkapat->setFixedSize(113, 29);
    bkapat->move(0, 6);
    lay->addWidget(Panel1);
    connect(bkapat, &QPushButton::clicked, this, &DuplicateBarcodesWindow::bkapatClick);
}

void DuplicateBarcodesWindow::FormShow()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->showMaximized();
    else
        showMaximized();
    // The list as the books are now; it is not refreshed while open.
    data::Dataset *q = DM->QAyBarkod;
    q->close();
    q->setSql(sql());
    q->open();
    placeClose();
}

void DuplicateBarcodesWindow::placeClose() { bkapat->move(width() - bkapat->width() - 20, bkapat->y()); }

void DuplicateBarcodesWindow::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    placeClose();
}

void DuplicateBarcodesWindow::bkapatClick() { refwin::closeWindow(this); }
