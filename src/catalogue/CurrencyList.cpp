/*
 * Describes the currency list to the shared ReferenceList: its columns, its buttons, picking into
 * the book row, and the guards against deleting. The class itself only names the entry dialog. The
 * list is the TPara table, and no search boxes are set.
 */
#include "CurrencyList.h"
#include "CurrencyEntryDialog.h"
#include "ReferenceCommon.h"
#include "ReferenceQueries.h"
#include "data/TDM.h"

namespace {
ReferenceTable currencyTable()
{
    ReferenceTable t;
    t.objectName = QStringLiteral("TFpara");
    t.caption = QStringLiteral("Para Birimleri");
    t.sizeHint = {400, 300};
    t.list = [] { return DM->TPara; };
    t.key = QStringLiteral("PARA_ID");
    t.columns = {{QStringLiteral("PARA_ID"), QString(), 0, Qt::AlignLeft | Qt::AlignVCenter, false},
                 {QStringLiteral("PARA_KISA"), QStringLiteral("Para sembolü"), 100},
                 {QStringLiteral("PARA_UZUN"), QStringLiteral("Para Adı"), 200}};
    t.buttons = {QStringLiteral("SpeedButton4"), QStringLiteral("SpeedButton2"), QStringLiteral("SpeedButton1"),
                 QStringLiteral("SpeedButton3"), QStringLiteral("SpeedButton8")};
    // Function-key handling is turned off for this list.
    t.functionKeys = false;
    t.pickTarget = [] { return DM->TKitap; };
    // The table's PARA_ID value goes into the book's PARAID column, which has a different name.
    t.pickField = QStringLiteral("PARAID");
    // The warning names the symbol, not the long name.
    t.nameField = QStringLiteral("PARA_KISA");
    t.protectedText = QStringLiteral("YTL para birimini silemezsiniz!");
    // Before a delete, `booksInCurrency` is run through QKPara. If books use the currency,
    // `inUseText` is shown with %1 filled from PARA_KISA.
    t.inUseCommand = [] { return DM->QKPara; };
    t.inUseQuery = refquery::booksInCurrency;
    t.inUseText = QStringLiteral("Bu PARA Birimi (%1), KITAP tablosunda tanımlı olduğundan ilgili kitabı veya kitaplari "
                                 "silmeden bu para birimini silemezsiniz!");
    t.addTitle = QStringLiteral("Yeni Para Ekleme");
    t.editTitle = QStringLiteral("Para Bilgisi Düzeltme");
    t.editMissingText = QStringLiteral("Düzeltilecek para kaydı bulunamadı.");
    return t;
}
}

CurrencyList::CurrencyList(QWidget *parent) : ReferenceList(currencyTable(), parent) {}

void CurrencyList::openEntry(const EntryMode &mode) { refwin::openWindowAboveModal<CurrencyEntryDialog>(false, mode); }
