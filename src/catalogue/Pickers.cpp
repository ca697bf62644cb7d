/*
 * Opens each reference list through openWindowAboveModal as an MDI child, or as a modal window of
 * its own when a modal window is active. The three accessors each hold a function-local QPointer,
 * which turns null once its widget is destroyed.
 */
#include "Pickers.h"
#include "ReferenceCommon.h"
#include "CategoryList.h"
#include "ClassList.h"
#include "TitleList.h"
#include "CurrencyList.h"
#include "ShelfList.h"

void openCategoryList() { refwin::openWindowAboveModal<CategoryList>(true); }
void openShelfList() { refwin::openWindowAboveModal<ShelfList>(true); }
void openCurrencyList() { refwin::openWindowAboveModal<CurrencyList>(true); }
void openClassList() { refwin::openWindowAboveModal<ClassList>(true); }
void openTitleList() { refwin::openWindowAboveModal<TitleList>(true); }

QPointer<QWidget> &bookPublicationDateBox()
{
    static QPointer<QWidget> w;
    return w;
}

QPointer<QWidget> &memberTcBox()
{
    static QPointer<QWidget> w;
    return w;
}

QPointer<QWidget> &memberPhoneBox()
{
    static QPointer<QWidget> w;
    return w;
}
