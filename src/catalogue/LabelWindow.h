#pragma once
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

// "Barkod Formu": prints the label of one barcode, or the labels of every book of one
// category, through fbarkod2052_2.fr3 (frxQRapor over the shared QRapor).
// documented as TFBarkod
class LabelWindow : public QWidget {
    Q_OBJECT
public:
    enum Item { OneBarcode, WholeCategory };

    explicit LabelWindow(QWidget *parent = nullptr);
    void FormShow();

    // The opening mode: 2 starts with the barcode of the book current in the book list.
    static int &openingMode();
    // Opened by the window rule from the book list's "Kategori Barkod".
    static LabelWindow *openFromBookList();

    void setItem(int item);           // as a click on the radio group
    void categoryChosen(int line);    // a line of the category list: loads its books
    void printLabels();               // "Yazdır"
    int item() const { return m_items->checkedId(); }

private:
    void itemChosen();
    int loadCategory();               // the chosen category's books into QRapor; their count
    QString currentBookBarcode() const;

    QButtonGroup *m_items;
    QLineEdit *m_barcode;
    QComboBox *m_categories, *m_categoryIds;
    QLabel *m_count;
    QPushButton *m_print, *m_cancel, *m_offset;
};
