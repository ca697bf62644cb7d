#pragma once
#include "ReferenceList.h"

// "Sınıf Listesi": the school classes. Also the class picker of the member entry window.
// documented as TFSinif
class ClassList : public ReferenceList {
    Q_OBJECT
public:
    explicit ClassList(QWidget *parent = nullptr);

protected:
    void openEntry(const EntryMode &mode) override;
};
