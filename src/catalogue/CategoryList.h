#pragma once
#include "ReferenceList.h"

// "Kategori Listeleri": categories with their Dewey codes, searched by code or name.
// Also the category picker of the book entry window ("Seç").
// documented as TFKategori
class CategoryList : public ReferenceList {
    Q_OBJECT
public:
    explicit CategoryList(QWidget *parent = nullptr);

protected:
    void openEntry(const EntryMode &mode) override;
    void removeRow(int id) override;
};
