/*
 * Describes the category list to the shared ReferenceList: its columns, two search boxes, the
 * guards against deleting, and picking into the book row. ReferenceList works from this table. The
 * class itself only opens the entry dialog and deletes rows. The list is the QKategori query, so a
 * delete runs its own statement, then requeries the list and, unless it is being edited, the
 * whole-table TKategori.
 */
#include "CategoryList.h"
#include "CategoryEntryDialog.h"
#include "Pickers.h"
#include "ReferenceCommon.h"
#include "ReferenceQueries.h"
#include "data/TDM.h"

namespace {
ReferenceTable categoryTable()
{
    ReferenceTable t;
    t.objectName = QStringLiteral("TFKategori");
    t.caption = QStringLiteral("Kategori Listeleri");
    t.sizeHint = {460, 440};
    t.list = [] { return static_cast<data::Dataset *>(DM->QKategori); };
    t.key = QStringLiteral("KATEGORIID");
    // The id column has width 0, so the key travels with each grid row without taking space.
    t.columns = {{QStringLiteral("KATEGORIID"), QString(), 0, Qt::AlignLeft | Qt::AlignVCenter, false},
                 {QStringLiteral("KOD"), QStringLiteral("DEWEY KODU"), 92},
                 {QStringLiteral("KATEGORI"), QStringLiteral("KATEGORI"), 313}};
    t.buttons.close = QStringLiteral("SpeedButton8");
    t.searches = {{QStringLiteral("Edit1"), QStringLiteral("Dewey Kodu"), 5, 90, refquery::categoriesByCode},
                  {QStringLiteral("Edit2"), QStringLiteral("Kategorisi"), 50, 0, refquery::categoriesByName}};
    t.allRows = refquery::categories;
    t.doubleClickPicks = true;
    // A pick writes the chosen KATEGORIID into the TKitap row of the book entry window.
    t.pickTarget = [] { return DM->TKitap; };
    t.pickField = QStringLiteral("KATEGORIID");
    t.afterPick = bookPublicationDateBox;
    t.nameField = QStringLiteral("KATEGORI");
    t.protectedText = QStringLiteral("GENEL Kategoriyi silemezsiniz!");
    // Before a delete, `booksInCategory` is run through QKKategori. If books use the category,
    // `inUseText` is shown with %1 filled from KATEGORI.
    t.inUseCommand = [] { return DM->QKKategori; };
    t.inUseQuery = refquery::booksInCategory;
    t.inUseText = QStringLiteral("Bu KATEGORI ADI (%1), KITAP tablosunda tanımlı olduğundan ilgili kitabı veya kitaplari "
                                 "silmeden bu kategoriyi silemezsiniz!");
    t.addTitle = QStringLiteral("Yeni Kategori Ekleme");
    t.editTitle = QStringLiteral("Kategori Düzeltme");
    t.editMissingText = QStringLiteral("Düzeltilecek kategori bulunamadı.");
    return t;
}
}

CategoryList::CategoryList(QWidget *parent) : ReferenceList(categoryTable(), parent) {}

void CategoryList::openEntry(const EntryMode &mode) { refwin::openWindowAboveModal<CategoryEntryDialog>(false, mode); }

// The list is a query over the table: the row goes by a delete of its own.
void CategoryList::removeRow(int id)
{
    data::apply(refquery::deleteCategory(id), DM->QKatSil);
    DM->QKatSil->execute();
    data::Dataset *q = list();
    // Keeps the cursor near the deleted row. With 10 rows and the last one (recNo 9) deleted, 9
    // rows remain and the cursor goes to min(9, 8) = 8, the new last row.
    const int row = q->recNo();
    q->requery();
    q->setRecNo(std::min(row, q->rowCount() - 1));
    // The whole-table dataset feeds the book window's category choice: drop the row there too.
    if (!DM->TKategori->isEditing())
        DM->TKategori->requery();
}
