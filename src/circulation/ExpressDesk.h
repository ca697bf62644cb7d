#pragma once
#include "widgets/ScanStatus.h"
#include "Lending.h"
#include <QDateTime>
#include <QWidget>

namespace data { class Dataset; }
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Hızlı Ödünç Masası": one scan box for the whole desk. A copy that is out comes back,
// a copy in the library waits for its borrower's card, a member's card lends the waiting
// copy (or shows his open loans and fines). The day's lends and returns of this desk are
// listed, and the last one can be taken back.
// documented as TFHizliMasa
class ExpressDesk : public QWidget {
    Q_OBJECT
public:
    explicit ExpressDesk(QWidget *parent = nullptr);
    void FormShow();
    QSize sizeHint() const override { return {1000, 680}; }

    // One scan as if typed into the box and ended with Enter.
    void scan(const QString &text);

    // The desk's transactions of the day (kept for the run of the program).
    struct Entry {
        QDateTime when;
        bool lend = true;
        circulation::Copy copy;
        QString member;
        int oduncId = 0;
        circulation::ReturnIds ids;
        circulation::ReturnRecord record = circulation::ReturnRecord::None;
        QString detail;
        bool undone = false;
    };
    static QList<Entry> &entries();
    void undoLast();

    // Per-workstation settings.
    static bool confirmsLend();
    static void setConfirmsLend(bool on);
    static bool soundOn();
    static void setSoundOn(bool on);

    using Tone = widgets::ScanTone;

private:
    void returnCopy(int oduncId, const circulation::Copy &copy);
    void lendTo(const circulation::Member &member);
    void showMember(const circulation::Member &member);
    void status(const QString &text, Tone tone);
    void addEntry(const Entry &e);
    void refreshList();
    void showWaiting();
    void readyForScan();

    QLineEdit *m_scan;
    QLabel *m_status, *m_waiting, *m_memberCaption;
    QPushButton *m_damaged, *m_lost, *m_undo, *m_close;
    QCheckBox *m_confirm, *m_sound, *m_receipt;
    QTableWidget *m_memberLoans, *m_list;
    data::Dataset *m_loan, *m_memberOpen;   // the loan being returned, a member's open loans
    circulation::Copy m_copy;   // the copy waiting for its borrower (kitapId 0: none)
};
