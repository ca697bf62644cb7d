#pragma once
#include "catalogue/LabelSheet.h"
#include "widgets/DBGrid.h"
#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

// "Barkodlu Üye Kimlik Yazdırma": finds members into the shared Quyee, collects the
// members whose cards are to be printed in the card list (TEMPM, shared by every
// workstation) and prints it through frmkimlik.fr3 (frxKimlik, frxAyarlar).
// documented as TFUyeKimlik
class CardWindow : public QWidget {
    Q_OBJECT
public:
    explicit CardWindow(QWidget *parent = nullptr);
    void FormShow();
    QSize sizeHint() const override { return {1100, 600}; }

    void setCriterion(int item);
    void findMembers();     // "Üye Kaydını Bul"
    void showAll();         // "Tümünü Göster"
    void addToCards();      // the found member into the card list
    void deleteCard();      // "Seçileni Sil"
    void emptyCards();      // "Barkod Tablosunu Boşalt"
    void printCards();      // "Tablodan Kimlik Yazdır"

    // The card list as the template lays it out (no widgets).
    static labels::Prepared prepareCards();

private:
    QButtonGroup *m_criteria;
    QLineEdit *m_search;
    QPushButton *m_find, *m_all, *m_print, *m_deleteCard, *m_empty, *m_close, *m_add;
    widgets::DBGrid *m_found, *m_cards;
};
