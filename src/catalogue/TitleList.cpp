/*
 * Describes the title table for ReferenceList: TUnvan with id, name, loan days, fine and
 * book-limit columns, a fixed window size, no search boxes, picking the title into Tuyeler's
 * UNVAN_ID and then moving to the box memberPhoneBox returns, and the texts and query for the
 * delete check. TitleList itself only adds opening TitleEntryDialog in the list's mode.
 */
#include "TitleList.h"
#include "Pickers.h"
#include "ReferenceCommon.h"
#include "ReferenceQueries.h"
#include "TitleEntryDialog.h"
#include "data/TDM.h"

namespace {
ReferenceTable titleTable()
{
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    ReferenceTable t;
    t.objectName = QStringLiteral("TFUnvan");
    t.caption = QStringLiteral("Ünvan Listesi");
    // sizeHint is left empty, and an empty sizeHint makes the window use this fixed size.
    t.fixedSize = {418, 300};
    t.list = [] { return DM->TUnvan; };
    t.key = QStringLiteral("UNVAN_ID");
    // The id column has no title and width 0, and the three number columns are right-aligned.
    t.columns = {{QStringLiteral("UNVAN_ID"), QString(), 0, Qt::AlignLeft | Qt::AlignVCenter, false},
                 {QStringLiteral("UNVAN"), QStringLiteral("Ünvan Adı"), 130},
                 {QStringLiteral("SURE"), QStringLiteral("Ödünç Süresi"), 86, right},
                 {QStringLiteral("GUNBASCEZA"), QStringLiteral("Gün Baş.Ceza"), 86, right},
                 {QStringLiteral("MAKSKITAP"), QStringLiteral("Alac.Maks.Kitap"), 96, right}};
    // Every bar button is kept at least 68 wide.
    t.buttonMinWidth = 68;
    // allRows is not set, so TUnvan is only opened once and keeps its rows between showings.
    t.pickTarget = [] { return DM->Tuyeler; };
    t.pickField = QStringLiteral("UNVAN_ID");
    // memberPhoneBox is given as the function that returns the box that takes focus after a
    // successful pick.
    t.afterPick = memberPhoneBox;
    t.nameField = QStringLiteral("UNVAN");
    t.protectedText = QStringLiteral("GENEL isimli Unvan silinemez, baska unvanlari silebilirsiniz!");
    t.inUseCommand = [] { return DM->QKUnvan; };
    // membersWithTitle binds the id as :UNVANID and reads at most one member, and the QKUnvan
    // command from inUseCommand runs it.
    t.inUseQuery = refquery::membersWithTitle;
    t.inUseText = QStringLiteral("Bu UNVAN ADI (%1), ÜYELER tablosunda tanımlı olduğundan ilgili üyeyi veya üyeleri "
                                 "silmeden bu ünvanı silemezsiniz!");
    t.addTitle = QStringLiteral("Yeni Ünvan Ekleme");
    t.editTitle = QStringLiteral("Ünvan Düzeltme");
    t.editMissingText = QStringLiteral("Düzeltilecek ünvan kaydı bulunamadı.");
    return t;
}
}

TitleList::TitleList(QWidget *parent) : ReferenceList(titleTable(), parent) {}

void TitleList::openEntry(const EntryMode &mode) { refwin::openWindowAboveModal<TitleEntryDialog>(false, mode); }
