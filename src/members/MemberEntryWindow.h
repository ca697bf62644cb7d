#pragma once
#include "widgets/DBControls.h"
#include "widgets/EntryWindow.h"
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

// Adds or edits one member on the shared Tuyeler. The row is started when the dialog
// is shown and is posted by "Kaydet" (with its barcode recomputed) or cancelled by any
// other way of closing.
// documented as TFUyeEkle
class MemberEntryWindow : public widgets::EntryWindow {
    Q_OBJECT
public:
    static widgets::EntryMode adding();    // "Yeni Üye Ekleme"
    static widgets::EntryMode editing();   // the current member of Tuyeler

    // The window rule with this mode, usable from inside a modal window. An open
    // window is only brought to the front and keeps the row and mode it started with.
    static MemberEntryWindow *open(const widgets::EntryMode &mode);

    explicit MemberEntryWindow(const widgets::EntryMode &mode = adding(), QWidget *parent = nullptr);
    void save();   // "Kaydet"

signals:
    void memberSaved();

private:
    widgets::DBEdit *m_firstName, *m_surname, *m_studentNo, *m_idNumber, *m_phone, *m_email, *m_address, *m_city, *m_barcode;
    widgets::DBLookupComboBox *m_class, *m_title;
    QToolButton *m_pickClass, *m_pickTitle;
    QPushButton *m_save, *m_cancel;
};
