#include "MemberLoansWindow.h"
#include "catalogue/ReferenceCommon.h"
#include "widgets/Application.h"
#include "common/Resources.h"
#include "data/TDM.h"
#include "shell/ListHabits.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
widgets::GridColumn col(const char *field, const QString &title, int width = 0)
{
    return {QString::fromLatin1(field), title, width, Qt::AlignLeft | Qt::AlignVCenter, true};
}
widgets::GridColumn hidden(const char *field) { return {QString::fromLatin1(field), QString(), 0, Qt::AlignLeft | Qt::AlignVCenter, false}; }

QLabel *picture(QWidget *parent, const QString &name)
{
    auto *l = new QLabel(parent);
    l->setPixmap(QIcon(QStringLiteral(":/img/%1.svg").arg(name)).pixmap(15, 15));
    return l;
}
}

MemberLoansWindow::MemberLoansWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFOdunc2"));
    initDavrikResources();
    setObjectName(QStringLiteral("FOdunc2"));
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

    DBGrid1 = new widgets::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(DM->QOduncFiltre,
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
    DBGrid1->datasetModel()->setIconProvider([withMember, inLibrary](int row, const QString &field) -> QIcon {
        if (field != QLatin1String("GELDIMI"))
            return {};
        data::Dataset *ds = DM->QOduncFiltre;
        const QVariant v = ds->value(row, ds->fieldIndex(QStringLiteral("GELDIMI")));
        return !v.isNull() && v.toInt() == 0 ? withMember : inLibrary;
    });
    DBGrid1->setIconSize(QSize(15, 15));
    lay->addWidget(DBGrid1, 1);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(6, 4, 6, 4);
    bottom->addWidget(picture(this, QStringLiteral("ic_kutuphanede")));
    bottom->addWidget(new QLabel(QStringLiteral("Kütüphanede"), this));
    bottom->addSpacing(12);
    bottom->addWidget(picture(this, QStringLiteral("ic_uyede")));
    bottom->addWidget(new QLabel(QStringLiteral("Üyede"), this));
    bottom->addStretch();
    btnKapat = new QPushButton(QIcon(QStringLiteral(":/img/ic_kapat.svg")), QStringLiteral("Kapat"), this);
    btnKapat->setObjectName(QStringLiteral("btnKapat"));
    bottom->addWidget(btnKapat);
    lay->addLayout(bottom);

    connect(DBGrid1, &widgets::DBGrid::titleClicked, this, &MemberLoansWindow::DBGrid1TitleClick);
    connect(btnKapat, &QPushButton::clicked, this, &QWidget::close);
    enterMovesFocus(this, btnKapat);
}

void MemberLoansWindow::FormShow()
{
    refwin::centerOnScreen(this);
    showMember();
}

QString MemberLoansWindow::baseSql() const
{
    return QStringLiteral("select K.KITAPADI, K.KONUSU, K.SAYFASAY, U.AD, U.SOYAD, K.YAZAR, K.YAZAR2, K.YAZAR3, K.YAYINEVI, K.DEMIRBASNO, K.CILT, K.BASKI, K.ISBN, O.KITAPID, ")
         + QStringLiteral(" O.UYEID, O.ODUNCID, O.BARKODNO, O.GELISTAR, O.ALISTAR, O.GELDIMI, O.KULLANICIID, KU.KULLANICIAD from ODUNC O, KITAP K, UYELER U, ")
         + QStringLiteral(" KULLANICI KU WHERE O.UYEID=U.UYEID AND O.KITAPID=K.KITAP_ID AND KU.KULLANICIID=O.KULLANICIID  and U.UYEID=")
         + QString::number(m_uyeId);
}

void MemberLoansWindow::showMember()
{
    data::Dataset *members = DM->Tuyeler;
    if (!members->isActive() || members->recNo() < 0)
        return;
    m_uyeId = members->field(QStringLiteral("UYEID")).toInt();
    setWindowTitle(members->field(QStringLiteral("AD")).toString() + u' ' + members->field(QStringLiteral("SOYAD")).toString()
                   + QStringLiteral(" tarafından Ödünç Alınan Kitaplar"));
    sortMemory2().field = QStringLiteral("KITAPADI");
    sortMemory2().direction = QStringLiteral("DESC");
    DBGrid1TitleClick(QStringLiteral("KITAPADI"));
}

void MemberLoansWindow::DBGrid1TitleClick(const QString &field)
{
    if (field.isEmpty())
        return;
    try {
        titleClickSort(DBGrid1, DM->QOduncFiltre, baseSql(), field, sortMemory2());
    } catch (const std::exception &e) {
        Application::showException(e);
    }
}
