#pragma once
#include "ReferenceList.h"

// "Dolap Listeleri": the shelves, with a search as you type. Also the shelf picker of
// the book entry window ("Seç").
// documented as TfrmDolap
class ShelfList : public ReferenceList {
    Q_OBJECT
public:
    explicit ShelfList(QWidget *parent = nullptr);

protected:
    void openEntry(const EntryMode &mode) override;
};
