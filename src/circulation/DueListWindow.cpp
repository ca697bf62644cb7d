#include "DueListWindow.h"
#include "Lending.h"
#include "Returns.h"
#include "catalogue/ReferenceCommon.h"
#include "widgets/Application.h"
#include "data/TDM.h"
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace {
widgets::GridColumn col(const char *field, const QString &title, int width = 0)
{
    return {QString::fromLatin1(field), title, width, Qt::AlignLeft | Qt::AlignVCenter, true};
}
widgets::GridColumn hidden(const char *field) { return {QString::fromLatin1(field), QString(), 0, Qt::AlignLeft | Qt::AlignVCenter, false}; }
}

// The date goes in as a parameter, whatever the workstation's date format.
QString DueListWindow::dueTodaySql()
{
    return QStringLiteral("select K.KITAPADI, U.AD, U.SOYAD, U.OGRENCINO, U.TCKIMLIKNO, K.YAZAR, K.YAZAR2, K.YAZAR3, K.YAYINEVI, K.DEMIRBASNO, K.CILT, K.BASKI, K.ISBN, O.KITAPID, O.UYEID, O.BARKODNO, O.GELISTAR, O.ALISTAR, O.GELDIMI, O.ODUNCID,O.KULLANICIID, S.SINIF from ")
         + QStringLiteral("ODUNC O, KITAP K, UYELER U, KULLANICI KU, SINIF S WHERE O.UYEID=U.UYEID AND O.KITAPID=K.KITAP_ID AND KU.KULLANICIID=O.KULLANICIID AND S.SINIFID=U.SINIFID ")
         + QStringLiteral("AND GELDIMI=0 AND O.GELISTAR=:GELISTAR");
}

QString DueListWindow::dueSoFarSql()
{
    return QStringLiteral("select K.KITAPADI, U.AD, O.ODUNCID, U.SOYAD, U.OGRENCINO, U.TCKIMLIKNO, S.SINIF, K.YAZAR, K.YAZAR2, K.YAZAR3, K.YAYINEVI, K.DEMIRBASNO, K.CILT, K.BASKI, K.ISBN, O.KITAPID, O.UYEID, O.BARKODNO, O.GELISTAR, O.ALISTAR, O.GELDIMI, O.KULLANICIID from ")
         + QStringLiteral("ODUNC O,  KITAP K, UYELER U, KULLANICI KU, SINIF S WHERE O.UYEID=U.UYEID AND O.KITAPID=K.KITAP_ID AND KU.KULLANICIID=O.KULLANICIID AND S.SINIFID=U.SINIFID ")
         + QStringLiteral("AND GELDIMI=0 AND O.GELISTAR<=:GELISTAR ORDER BY GELISTAR");
}

DueListWindow::DueListWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFBOdunc"));
    setWindowTitle(QStringLiteral("Bugün Gelecek Kitaplar"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    Panel2 = refwin::headerPanel(this, QString());
    Panel2->setObjectName(QStringLiteral("Panel2"));
    lay->addWidget(Panel2);
    DBGrid1 = new widgets::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(DM->QFBodunc,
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
    lay->addWidget(DBGrid1, 1);
    bbugun = refwin::barButton(this, QStringLiteral("bbugun"), QStringLiteral("Bugün Gelecekler"), QStringLiteral("tb_bugun"));
    btum = refwin::barButton(this, QStringLiteral("btum"), QStringLiteral("Gelmesi Gerekenler"), QStringLiteral("ic_uyede"));
    bGeriAl = refwin::barButton(this, QStringLiteral("bGeriAl"), QStringLiteral("Rafa Geri  Al"), QStringLiteral("ic_kutuphanede"));
    bkapat = refwin::barButton(this, QStringLiteral("bkapat"), QStringLiteral("Kapat"), QStringLiteral("ic_kapat"), QStringLiteral("Formu Kapat"));
    lay->addWidget(refwin::buttonBar(this, {bbugun, btum, bGeriAl, bkapat}));

    connect(bbugun, &QToolButton::clicked, this, &DueListWindow::bbugunClick);
    connect(btum, &QToolButton::clicked, this, &DueListWindow::btumClick);
    connect(bGeriAl, &QToolButton::clicked, this, &DueListWindow::bGeriAlClick);
    connect(bkapat, &QToolButton::clicked, this, &DueListWindow::BkAPATClick);
}

void DueListWindow::FormShow()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->showMaximized();
    else
        showMaximized();
    bbugunClick();
}

void DueListWindow::load(const QString &heading, const QString &sql)
{
    Panel2->setText(heading);
    data::Dataset *q = DM->QFBodunc;
    try {
        q->close();
        q->setSql(sql);
        q->setParam(QStringLiteral("GELISTAR"), circulation::today());
        q->open();
        q->fetchAll();
    } catch (const std::exception &e) {
        q->close();
        Application::showException(e);
    }
}

void DueListWindow::bbugunClick()
{
    const QString d = circulation::today().toString(QStringLiteral("dd.MM.yyyy"));
    load(QStringLiteral("Bugün (") + d + QStringLiteral(") Gelmesi Gereken Ödünç Kitapların Listesi"), dueTodaySql());
}

void DueListWindow::btumClick()
{
    const QString d = circulation::today().toString(QStringLiteral("dd.MM.yyyy"));
    load(QStringLiteral("Bugüne kadar (") + d + QStringLiteral(") Gelmesi Gereken Ödünç Kitapların Listesi"), dueSoFarSql());
}

void DueListWindow::bGeriAlClick()
{
    circulation::returnWithOptionalFine(DM->QFBodunc);
    DM->QFBodunc->fetchAll();
}

void DueListWindow::BkAPATClick() { refwin::closeWindow(this); }
