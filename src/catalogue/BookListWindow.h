#pragma once
#include "widgets/DBGrid.h"
#include <QToolButton>
#include <QWidget>

// "Kitap Listesi": every book with its shelf, category and currency names on the shared
// TKitap, sorted by title clicks; adds, edits and deletes books, renumbers all barcodes
// and opens the edit window.
// documented as TfrmKListe
class BookListWindow : public QWidget {
    Q_OBJECT
public:
    explicit BookListWindow(QWidget *parent = nullptr);
    void FormShow();
    QSize sizeHint() const override { return {1100, 560}; }

    // The text the title clicks sort.
    static QString sortBaseSql();

    void DBGrid1TitleClick(const QString &field);
    void spEkleClick();
    void spSilClick();
    void spDuzeltClick();
    void spIlkClick();
    void spSonClick();
    void SpeedButton2Click();   // "Bul Düzelt & Barkodlama"
    void spbarkodClick();       // "Barkod Numarala"
    void SpeedButton3Click();   // "Kategori Barkod"
    void SpeedButton1Click();   // "Kapat"

    widgets::DBGrid *DBGrid1;
    QToolButton *spEkle, *spSil, *spDuzelt, *spIlk, *spSon, *SpeedButton2, *spbarkod, *SpeedButton3, *SpeedButton1;

private:
    bool entryInProgress();
};
