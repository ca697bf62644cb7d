#pragma once
#include "widgets/ScanStatus.h"
#include "StocktakeCore.h"
#include <QDialog>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QTableWidget;
class QTimer;
class QToolButton;

// "Yeni Sayım": name, date, by shelf or not, and the categories and shelves it is
// limited to (none ticked: all).
// documented as TFSayimYeni
class NewCountDialog : public QDialog {
    Q_OBJECT
public:
    explicit NewCountDialog(QWidget *parent = nullptr);
    QString name() const;
    QDate date() const;
    bool byShelf() const;
    stocktake::Limits limits() const;

private:
    QLineEdit *m_name;
    QDateEdit *m_date;
    QCheckBox *m_byShelf;
    QListWidget *m_categories, *m_shelves;
};

// "Kitap Sayımı": start or continue a count, scan the copies (shelf by shelf when the
// count says so), watch the totals every workstation's scans move, close the count and
// work with its three lists.
// documented as TFSayim
class StocktakeWindow : public QWidget {
    Q_OBJECT
public:
    explicit StocktakeWindow(QWidget *parent = nullptr);
    ~StocktakeWindow() override;
    void FormShow();
    QSize sizeHint() const override { return {1000, 700}; }

    // What the buttons do, callable without the dialogs (tests, the command line of a day).
    bool startCount(const QString &name, const QDate &date, bool byShelf, const stocktake::Limits &limits);
    void selectCount(int id);
    void selectShelf(int dolapId);
    void scan(const QString &text);
    void closeCount();        // asks first
    void markMissingLost();   // asks first
    void printList();         // the list shown
    void exportList(const QString &path = {});
    void refreshTotals();
    void refreshLists();

    const stocktake::Count &count() const { return m_count; }
    stocktake::Totals shownTotals() const { return m_totals; }
    stocktake::List shownList() const;
    void showList(stocktake::List which);
    static bool soundOn();
    static void setSoundOn(bool on);

    using Tone = widgets::ScanTone;

private:
    void newCount();
    void fillCounts(int selectId);
    void fillShelves();
    void showCount();
    void clearLists();
    void status(const QString &text, Tone tone);
    void readyForScan();
    void listen();

    stocktake::Count m_count;
    stocktake::Totals m_totals;
    stocktake::Sheet m_sheets[3];
    QComboBox *m_counts, *m_shelf;
    QLabel *m_info, *m_status;
    QLineEdit *m_scan;
    QLineEdit *m_totalBoxes[5];
    QTabWidget *m_tabs;
    QTableWidget *m_tables[3];
    QToolButton *m_new, *m_close, *m_refresh, *m_print, *m_export, *m_lost, *m_quit;
    QCheckBox *m_sound;
    QTimer *m_refreshSoon;
    bool m_filling = false;
};
