/*
 * Describes the shelf table for ReferenceList: the TDolap dataset and its columns, one name
 * search, F5 or a double click picking the shelf into TKitap's DOLAPID, and the texts and query
 * for the delete check. ShelfList itself only adds opening ShelfEntryDialog in the mode the list
 * chooses.
 */
#include "ShelfList.h"
#include "ReferenceCommon.h"
#include "ReferenceQueries.h"
#include "ShelfEntryDialog.h"
#include "data/TDM.h"

namespace {
ReferenceTable shelfTable()
{
    ReferenceTable t;
    t.objectName = QStringLiteral("TfrmDolap");
    t.caption = t.header = QStringLiteral("Dolap Listeleri");
    t.sizeHint = {340, 420};
    t.list = [] { return DM->TDolap; };
    t.key = QStringLiteral("DOLAPID");
    // The key column DOLAPID is listed with no title and width 0, so only the 255-wide name column
    // carries a caption.
    t.columns = {{QStringLiteral("DOLAPID"), QString(), 0, Qt::AlignLeft | Qt::AlignVCenter, false},
                 {QStringLiteral("DOLAPADI"), QStringLiteral("Dolap Adı"), 255}};
    // TDolap is shared: the filter narrows every view of the shelves until the list is shown again.
    t.searches = {{QStringLiteral("edbul"), QStringLiteral("Dolap Arama"), 0, 0, refquery::shelvesNamed}};
    // Because allRows is set, the list reloads every shelf each time it is shown, which also drops
    // any name filter left in the shared TDolap.
    t.allRows = refquery::shelves;
    t.pickOnF5 = true;
    t.doubleClickPicks = true;
    t.pickTarget = [] { return DM->TKitap; };
    t.pickField = QStringLiteral("DOLAPID");
    t.nameField = QStringLiteral("DOLAPADI");
    // With this text set, the list refuses to delete the protected row and shows this message
    // instead.
    t.protectedText = QStringLiteral("GENEL isimli Dolap silinemez, baska dolaplari silebilirsiniz.");
    t.inUseCommand = [] { return DM->QKDolap; };
    // booksOnShelf binds the row id as :DOLAPID and reads at most one book, and the QKDolap
    // command from inUseCommand runs it.
    t.inUseQuery = refquery::booksOnShelf;
    t.inUseText = QStringLiteral("Bu DOLAP ADI (%1), KITAP tablosunda tanımlı olduğundan ilgili kitabı veya kitaplari "
                                 "silmeden bu dolabi silemezsiniz!");
    t.addTitle = QStringLiteral("Yeni Dolap Ekleme");
    t.editTitle = QStringLiteral("Dolap Düzeltme");
    t.editMissingText = QStringLiteral("Düzeltilecek dolap bulunamadı.");
    return t;
}
}

ShelfList::ShelfList(QWidget *parent) : ReferenceList(shelfTable(), parent) {}

void ShelfList::openEntry(const EntryMode &mode) { refwin::openWindowAboveModal<ShelfEntryDialog>(false, mode); }
