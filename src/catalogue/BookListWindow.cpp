#include "BookListWindow.h"
#include "ReferenceCommon.h"
#include "BookEditWindow.h"
#include "BookEntryWindow.h"
#include "common/Barcode.h"
#include "common/Messages.h"
#include "common/Text.h"
#include "data/ErrorText.h"
#include "data/TDM.h"
#include "shell/ListHabits.h"
#include "shell/WindowRule.h"
#include <QApplication>
#include <QHash>
#include <QMdiSubWindow>
#include <QVBoxLayout>

QString BookListWindow::sortBaseSql()
{
    return QStringLiteral("SELECT K.BARKODNO, K.PARAID, K.BASIMTRH, K.BASKI, K.CILT, K.DEMIRBASNO, K.DOLAPID, K.FIYAT, K.ISBN, K.KATEGORIID, K.KITAPADI, KA.KATEGORI, D.DOLAPADI,")
         + QStringLiteral(" K.KITAP_ID, K.KONUSU,  K.SAYFASAY, K.STOKSAY, K.YAYINEVI, K.YAZAR, K.YAZAR2, K.YAZAR3, P.PARA_KISA ")
         + QStringLiteral(" FROM KITAP K, KATEGORI KA, DOLAP D,  PARA P  WHERE K.KATEGORIID=KA.KATEGORIID AND D.DOLAPID=K.DOLAPID AND P.PARA_ID=K.PARAID ");
}

BookListWindow::BookListWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TfrmKListe"));
    setWindowTitle(QStringLiteral("Kitap Listesi"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    DBGrid1 = new widgets::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    QFont bold = DBGrid1->font();
    bold.setBold(true);
    DBGrid1->setFont(bold);
    const auto centred = Qt::AlignCenter;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    const auto hidden = [left](const char *f, const QString &title = QString()) {
        return widgets::GridColumn{QString::fromLatin1(f), title, 0, left, false};
    };
    DBGrid1->setDataset(DM->TKitap, {hidden("KITAP_ID"), hidden("DOLAPID"), hidden("KATEGORIID"),
                                     {QStringLiteral("BARKODNO"), QStringLiteral("Barkod No"), 120, centred},
                                     {QStringLiteral("KITAPADI"), QStringLiteral("Kitap Adı"), 151},
                                     {QStringLiteral("CILT"), QStringLiteral("Cilt"), 48, centred},
                                     {QStringLiteral("DEMIRBASNO"), QStringLiteral("DemirbaşNo"), 120, centred},
                                     {QStringLiteral("YAYINEVI"), QStringLiteral("Yayınevi"), 120},
                                     {QStringLiteral("YAZAR"), QStringLiteral("Yazar(1)"), 140},
                                     {QStringLiteral("YAZAR2"), QStringLiteral("Yazar(2)"), 120},
                                     {QStringLiteral("YAZAR3"), QStringLiteral("Yazar(3)"), 139},
                                     {QStringLiteral("DOLAPADI"), QStringLiteral("Dolap Adı"), 120},
                                     {QStringLiteral("KATEGORI"), QStringLiteral("Kategori"), 120},
                                     {QStringLiteral("ISBN"), QStringLiteral("ISBN No"), 120},
                                     {QStringLiteral("BASIMTRH"), QStringLiteral("Basım Tarihi"), 120},
                                     {QStringLiteral("BASKI"), QStringLiteral("Baskısı"), 50, centred},
                                     {QStringLiteral("SAYFASAY"), QStringLiteral("Sayfa Sayısı"), 120},
                                     hidden("KONUSU", QStringLiteral("Kitabın Konusu")),
                                     {QStringLiteral("STOKSAY"), QStringLiteral("Stok Sayısı"), 120},
                                     {QStringLiteral("FIYAT"), QStringLiteral("Fiyat"), 120},
                                     {QStringLiteral("PARA_KISA"), QStringLiteral("P.Birim"), 120}});
    lay->addWidget(DBGrid1, 1);

    spEkle = refwin::barButton(this, QStringLiteral("spEkle"), QStringLiteral("Ekle"), QStringLiteral("ic_ekle"), QStringLiteral("Kitap Ekle (F2)"));
    spSil = refwin::barButton(this, QStringLiteral("spSil"), QStringLiteral("Sil"), QStringLiteral("ic_sil"), QStringLiteral("Kitabı Sil (F3)"));
    spDuzelt = refwin::barButton(this, QStringLiteral("spDuzelt"), QStringLiteral("Düzelt"), QStringLiteral("ic_duzelt"), QStringLiteral("Kitabı Düzelt (F4)"));
    spIlk = refwin::barButton(this, QStringLiteral("spIlk"), QStringLiteral("İlk Kitap"), QStringLiteral("ic_ilk"), QStringLiteral("F9"));
    spSon = refwin::barButton(this, QStringLiteral("spSon"), QStringLiteral("Son Kitap"), QStringLiteral("ic_son"), QStringLiteral("F10"));
    SpeedButton2 = refwin::barButton(this, QStringLiteral("SpeedButton2"), QStringLiteral("Bul &Düzelt && Barkodlama"), QStringLiteral("ic_ara"));
    spbarkod = refwin::barButton(this, QStringLiteral("spbarkod"), QStringLiteral("Barkod Numarala"), QStringLiteral("ic_barkod"),
                                 QStringLiteral("Tüm kayıtları tarayarak barkod numaralarını verir."));
    SpeedButton3 = refwin::barButton(this, QStringLiteral("SpeedButton3"), QStringLiteral("Kategori Barkod"), QStringLiteral("ic_yazdir"),
                                     QStringLiteral("Kitapları kategorik olarak ya da tek tek barkodlar."));
    SpeedButton1 = refwin::barButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("Kapat"), QStringLiteral("ic_kapat"));
    SpeedButton3->setEnabled(false);   // label printing comes with the label window
    // Captions stay whole; a narrow window scrolls its grid, not its button texts.
    for (QToolButton *b : {spEkle, spSil, spDuzelt, spIlk, spSon, SpeedButton2, spbarkod, SpeedButton3, SpeedButton1})
        b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    lay->addWidget(refwin::buttonBar(this, {spEkle, spSil, spDuzelt, spIlk, spSon, SpeedButton2, spbarkod, SpeedButton3, SpeedButton1}));

    connect(DBGrid1, &widgets::DBGrid::titleClicked, this, &BookListWindow::DBGrid1TitleClick);
    connect(spEkle, &QToolButton::clicked, this, &BookListWindow::spEkleClick);
    connect(spSil, &QToolButton::clicked, this, &BookListWindow::spSilClick);
    connect(spDuzelt, &QToolButton::clicked, this, &BookListWindow::spDuzeltClick);
    connect(spIlk, &QToolButton::clicked, this, &BookListWindow::spIlkClick);
    connect(spSon, &QToolButton::clicked, this, &BookListWindow::spSonClick);
    connect(SpeedButton2, &QToolButton::clicked, this, &BookListWindow::SpeedButton2Click);
    connect(spbarkod, &QToolButton::clicked, this, &BookListWindow::spbarkodClick);
    connect(SpeedButton3, &QToolButton::clicked, this, &BookListWindow::SpeedButton3Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &BookListWindow::SpeedButton1Click);
    refwin::shortcut(this, Qt::Key_F2, spEkle);
    refwin::shortcut(this, Qt::Key_F3, spSil);
    refwin::shortcut(this, Qt::Key_F4, spDuzelt);
    refwin::shortcut(this, Qt::Key_F9, spIlk);
    refwin::shortcut(this, Qt::Key_F10, spSon);
    closeOnEscape(this);
}

void BookListWindow::FormShow()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->showMaximized();
    else
        showMaximized();
    // Preset to the clicked field: the list opens by title ascending, the next click descends.
    sortMemory1().direction = QStringLiteral("DESC");
    sortMemory1().field = QStringLiteral("KITAPADI");
    DBGrid1TitleClick(QStringLiteral("KITAPADI"));
    DBGrid1->setFocus();
}

bool BookListWindow::entryInProgress()
{
    // Reloading or moving the shared TKitap would drop or post the book being entered.
    if (!DM->TKitap->isEditing())
        return false;
    msg::showMessage(QStringLiteral("Açık olan kitap kaydını önce kaydediniz veya iptal ediniz."));
    if (BookEntryWindow *w = windowRef<BookEntryWindow>())
        bringToFront(w);
    return true;
}

void BookListWindow::DBGrid1TitleClick(const QString &field)
{
    if (field.isEmpty() || entryInProgress())
        return;
    titleClickSort(DBGrid1, DM->TKitap, sortBaseSql(), field, sortMemory1());
}

void BookListWindow::spEkleClick()
{
    if (BookEntryWindow *w = windowRef<BookEntryWindow>()) {
        bringToFront(w);   // it keeps the row it started
        return;
    }
    data::Dataset *ds = DM->TKitap;
    const bool row = ds->isActive() && ds->recNo() >= 0;
    BookEntryWindow::mode = 1;
    BookEntryWindow::modeTitle = QStringLiteral("Yeni Kitap Ekleme");
    BookEntryWindow::rememberedBarcode = row ? ds->field(QStringLiteral("BARKODNO")).toString() : QString();
    BookEntryWindow::rememberedDemirbas = row ? ds->field(QStringLiteral("DEMIRBASNO")).toString() : QString();
    refwin::openWindowAboveModal<BookEntryWindow>(false);
}

void BookListWindow::spDuzeltClick()
{
    if (BookEntryWindow *w = windowRef<BookEntryWindow>()) {
        bringToFront(w);
        return;
    }
    data::Dataset *ds = DM->TKitap;
    if (!ds->isActive() || ds->recNo() < 0) {
        msg::information(QStringLiteral("Düzeltilecek kayıt bulunamadı!"), QStringLiteral("Uyarı"));
        return;
    }
    BookEntryWindow::rememberedDemirbas = ds->field(QStringLiteral("DEMIRBASNO")).toString();
    BookEntryWindow::rememberedBarcode = ds->field(QStringLiteral("BARKODNO")).toString();
    BookEntryWindow::mode = 2;
    BookEntryWindow::modeTitle = QStringLiteral("Kitap Bilgilerini Düzeltme");
    refwin::openWindowAboveModal<BookEntryWindow>(false);
}

void BookListWindow::spSilClick()
{
    data::Dataset *ds = DM->TKitap;
    if (entryInProgress())
        return;
    if (!ds->isActive() || ds->recNo() < 0) {
        msg::information(QStringLiteral("Silinecek kayıt bulunamadı!"), QStringLiteral("Uyarı"));
        return;
    }
    if (!msg::question(QStringLiteral("Silmek istediğinize emin misiniz?"), QStringLiteral("Uyarı")))
        return;
    // Any loan row, returned or not, keeps the book: the loan history refers to it.
    DM->QKKOduncmu->setParam(QStringLiteral("KITAPID"), ds->field(QStringLiteral("KITAP_ID")));
    DM->QKKOduncmu->execute();
    if (DM->QKKOduncmu->found()) {
        msg::warning(QStringLiteral("Bu Kitap ADI (") + ds->field(QStringLiteral("KITAPADI")).toString()
                         + QStringLiteral("), ODUNC tablosunda tanımlı olduğundan ilgili kitap geri getirilmeden bu kitabı silemezsiniz, ancak özelliklerini değiştirebilirsiniz!"),
                     QStringLiteral("Uyarı"));
        return;
    }
    ds->remove();
}

void BookListWindow::spIlkClick()
{
    if (!entryInProgress())
        DM->TKitap->first();
}

void BookListWindow::spSonClick()
{
    if (!entryInProgress())
        DM->TKitap->last();
}

void BookListWindow::SpeedButton2Click() { openWindow<BookEditWindow>(true); }

void BookListWindow::spbarkodClick()
{
    if (entryInProgress())
        return;
    if (!msg::question(QStringLiteral("Bu işlem tüm kayıtlara otomatik barkod numarası verecektir, manuel olarak girdiğiniz barkod numaraları iptal edilebilir, emin misiniz?"),
                       QStringLiteral("Uyarı")))
        return;
    data::Dataset *ds = DM->TKitap;
    if (!ds->isActive())
        ds->open();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DBGrid1->setUpdatesEnabled(false);
    QString failure;
    int done = 0;
    try {
        ds->fetchAll();   // the walk rewrites the rows it reads
        QHash<int, QString> codes;   // one look-up per category, not per book
        for (bool more = ds->first(); more; more = ds->next()) {
            const QVariant categoryId = ds->field(QStringLiteral("KATEGORIID"));
            const int cat = categoryId.toInt();
            if (!codes.contains(cat)) {
                data::Dataset *k = DM->qKODBUL;
                k->close();
                k->setParam(QStringLiteral("KATEGORIID"), categoryId);
                k->open();
                codes.insert(cat, k->rowCount() ? k->value(0, 0).toString() : QString());
                k->close();
            }
            const QString code = codes.value(cat);
            if (!IsAllDigits(code)) {
                failure = QStringLiteral("\"%1\" adlı kitaba (Kitap No: %2) barkod verilemedi: \"%3\" kategorisinin kodu (%4) rakam dışında karakter içeriyor.")
                              .arg(ds->field(QStringLiteral("KITAPADI")).toString())
                              .arg(ds->field(QStringLiteral("KITAP_ID")).toInt())
                              .arg(ds->hasField(QStringLiteral("KATEGORI")) ? ds->field(QStringLiteral("KATEGORI")).toString() : QString(), code);
                break;
            }
            ds->edit();
            ds->setField(QStringLiteral("BARKODNO"), BarcodeNumber(code, ds->field(QStringLiteral("KITAP_ID")).toLongLong()));
            for (const char *f : {"DOLAPID", "PARAID", "KATEGORIID"}) {
                const QVariant v = ds->field(QString::fromLatin1(f));
                if (v.isNull() || v.toInt() == 0)
                    ds->setField(QString::fromLatin1(f), 1);
            }
            try {
                ds->post();   // committed at once, one book at a time
            } catch (const std::exception &e) {
                const QString title = ds->field(QStringLiteral("KITAPADI")).toString();
                const int id = ds->field(QStringLiteral("KITAP_ID")).toInt();
                ds->cancel();
                failure = QStringLiteral("\"%1\" adlı kitap (Kitap No: %2) kaydedilemedi: %3").arg(title).arg(id).arg(dberr::describe(e));
                break;
            }
            ++done;
        }
    } catch (const std::exception &e) {
        if (ds->isEditing())
            ds->cancel();
        failure = dberr::describe(e);
    }
    DBGrid1->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
    if (!failure.isEmpty()) {
        // The books before the failing one keep their new barcodes (each was committed).
        msg::showMessage(QStringLiteral("İşlem sırasında bir hata oluştu\n\n") + failure
                         + QStringLiteral("\n\nBu kitaptan önceki %1 kitap yeni barkodunu aldı; bu kitap ve sonrakiler eski barkodlarıyla kaldı.").arg(done));
        return;
    }
    msg::information(QStringLiteral("Barkod Otomatik numaralama işlemi tamamlandı!"), QStringLiteral("Tamam"));
}

void BookListWindow::SpeedButton3Click()
{
    // Opens the label window once it exists; the button stays disabled until then.
}

void BookListWindow::SpeedButton1Click() { refwin::closeWindow(this); }
