/*
 * Describes the class list to the shared ReferenceList, which drives the grid, the picking and the
 * checks before a delete. The class only adds which entry dialog opens. Its list is the TSinif
 * table itself, so it keeps the base's way of removing a row.
 */
#include "ClassList.h"
#include "ClassEntryDialog.h"
#include "Pickers.h"
#include "ReferenceCommon.h"
#include "ReferenceQueries.h"
#include "data/TDM.h"

namespace {
ReferenceTable classTable()
{
    ReferenceTable t;
    t.objectName = QStringLiteral("TFSinif");
    t.caption = QStringLiteral("Sınıf Listesi");
    t.sizeHint = {360, 380};
    t.list = [] { return DM->TSinif; };
    t.key = QStringLiteral("SINIFID");
    t.columns = {{QStringLiteral("SINIFID"), QString(), 0, Qt::AlignLeft | Qt::AlignVCenter, false},
                 {QStringLiteral("SINIF"), QStringLiteral("Sınıf Adı"), 200}};
    // A pick writes the chosen SINIFID into the current Tuyeler row of the member entry window.
    t.pickTarget = [] { return DM->Tuyeler; };
    t.pickField = QStringLiteral("SINIFID");
    t.afterPick = memberTcBox;
    t.nameField = QStringLiteral("SINIF");
    t.protectedText = QStringLiteral("GENEL isimli SINIF silinemez, baska siniflari silebilirsiniz!");
    // Before a delete, `membersInClass` is run through QKSinif. If members use the class,
    // `inUseText` is shown with %1 filled from SINIF.
    t.inUseCommand = [] { return DM->QKSinif; };
    t.inUseQuery = refquery::membersInClass;
    t.inUseText = QStringLiteral("Bu SINIF ADI (%1), ÜYELER  tablosunda tanımlı olduğundan ilgili üyeyi veya üyeleri "
                                 "silmeden bu sınıfı silemezsiniz!");
    // Shown when a delete is asked for on an empty list.
    t.emptyDeleteText = QStringLiteral("Silinecek kayıt yok!");
    t.addTitle = QStringLiteral("Yeni Sınıf Ekleme");
    t.editTitle = QStringLiteral("Sınıf Düzeltme");
    t.editMissingText = QStringLiteral("Düzeltilecek sınıf kaydı bulunamadı.");
    return t;
}
}

ClassList::ClassList(QWidget *parent) : ReferenceList(classTable(), parent) {}

void ClassList::openEntry(const EntryMode &mode) { refwin::openWindowAboveModal<ClassEntryDialog>(false, mode); }
