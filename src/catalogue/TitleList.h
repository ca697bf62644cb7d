#pragma once
#include "ReferenceList.h"

// "Ünvan Listesi": member titles with their lending rules (loan period, daily fine,
// book limit). Also the title picker of the member entry window.
// documented as TFUnvan
class TitleList : public ReferenceList {
    Q_OBJECT
public:
    explicit TitleList(QWidget *parent = nullptr);

protected:
    void openEntry(const EntryMode &mode) override;
};
