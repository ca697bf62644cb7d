#include "Pickers.h"
#include "ReferenceCommon.h"
#include "TFKategori.h"
#include "TFSinif.h"
#include "TFUnvan.h"
#include "TFpara.h"
#include "TfrmDolap.h"

void openCategoryList() { refwin::openWindowAboveModal<TFKategori>(true); }
void openShelfList() { refwin::openWindowAboveModal<TfrmDolap>(true); }
void openCurrencyList() { refwin::openWindowAboveModal<TFpara>(true); }
void openClassList() { refwin::openWindowAboveModal<TFSinif>(true); }
void openTitleList() { refwin::openWindowAboveModal<TFUnvan>(true); }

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
