#pragma once
#include "widgets/DBControls.h"
#include "widgets/DBGrid.h"
#include "widgets/EntryWindow.h"
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

// Adds or edits one book copy on the shared TKitap. The row is started when the window
// is shown and is posted by "Kaydet" after the duplicate and completeness checks, with
// an EAN-13 barcode built from the category code and the id when the barcode is left
// empty. While a new title is typed, the stored books whose titles begin the same way
// are listed; a double-click copies one of them into the new row.
// documented as TfrmKitapEkle
class BookEntryWindow : public widgets::EntryWindow {
    Q_OBJECT
public:
    // What the opener hands over: the mode, and the stored barcode and inventory number
    // of the book to be edited (in add mode those of the book current in the list).
    struct Opening {
        widgets::EntryMode mode;
        QString barcode;
        QString inventoryNo;
    };
    static Opening adding(const QString &barcode = {}, const QString &inventoryNo = {});
    static Opening editing(const QString &barcode, const QString &inventoryNo);

    // The window rule with this opening, usable from inside a modal window. An open
    // window is only brought to the front and keeps the row and mode it started with.
    static BookEntryWindow *open(const Opening &opening);

    explicit BookEntryWindow(const Opening &opening = adding(), QWidget *parent = nullptr);

    void searchSimilarTitles();   // the title typed in a new book
    void copyFoundBook();         // the similar title chosen, into the row
    void save();                  // "Kaydet"

signals:
    void bookSaved();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool numberTaken(data::Command *test, const QString &param, const QString &field, const QString &remembered);
    QString categoryName(const QVariant &id) const;
    void focusInventoryNumber();

    QString m_rememberedBarcode, m_rememberedInventoryNo;
    bool m_copying = false;   // a copy's title change starts no search

    widgets::DBEdit *m_barcode, *m_title, *m_inventoryNo, *m_publisher, *m_author1, *m_author2, *m_author3, *m_stock,
        *m_printDate, *m_pages, *m_volume, *m_edition, *m_isbn, *m_price, *m_keywords;
    widgets::DBLookupComboBox *m_shelf, *m_category, *m_currency;
    QToolButton *m_pickShelf, *m_pickCategory, *m_pickCurrency;
    QPushButton *m_save, *m_cancel;
    QCheckBox *m_autoBarcode;
    widgets::DBGrid *m_similarTitles;
};
