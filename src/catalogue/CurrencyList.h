#pragma once
#include "ReferenceList.h"

// "Para Birimleri": the currencies. Also the currency picker of the book entry window.
// documented as TFpara
class CurrencyList : public ReferenceList {
    Q_OBJECT
public:
    explicit CurrencyList(QWidget *parent = nullptr);

protected:
    void openEntry(const EntryMode &mode) override;
};
