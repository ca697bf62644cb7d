#pragma once
#include <QPointer>
#include <QWidget>

// The reference lists double as pickers: the "..." buttons of the book and member
// entry windows open them, and their "Seç" writes the chosen id into the row being
// entered (TKitap / Tuyeler) and moves the focus on to the box named here.
void openCategoryList();   // CategoryList
void openShelfList();      // ShelfList
void openCurrencyList();   // CurrencyList
void openClassList();      // ClassList
void openTitleList();      // TitleList

// Set by the entry windows while they are open.
QPointer<QWidget> &bookPublicationDateBox();   // DBEdit11 of BookEntryWindow
QPointer<QWidget> &memberTcBox();              // DBEdit4 of MemberEntryWindow
QPointer<QWidget> &memberPhoneBox();           // DBEdit5 of MemberEntryWindow
