#include "Pickers.h"

// Placeholder until the reference-table windows land.
void openCategoryList() {}
void openShelfList() {}
void openCurrencyList() {}
void openClassList() {}
void openTitleList() {}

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
