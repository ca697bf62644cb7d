#pragma once
#include "widgets/DBGrid.h"
#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

class QAction;

// "Üye Listesi": the member register on the shared Tuyeler, sorted by title clicks,
// searched from a side panel, with add/edit/delete and the member's loans.
// documented as TFUyeList
class MemberListWindow : public QWidget {
    Q_OBJECT
public:
    explicit MemberListWindow(QWidget *parent = nullptr);
    void FormShow();
    QSize sizeHint() const override { return {1100, 560}; }

    // The texts the list is loaded from.
    static QString sortBaseSql();
    static QString searchBaseSql();
    // The search statement for a search item (0..4, as in rg2) and the typed text.
    static QString searchSql(int item, const QString &text);

    void DBGrid1TitleClick(const QString &field);
    void rg2Click();
    void euyeChange();
    void buyebulClick();
    void spEkleClick();
    void spSilClick();
    void spDuzeltClick();
    void spIlkClick();
    void spSonClick();
    void spAramaClick();
    void spOkuduklariClick();
    void spkimlikbasClick();
    void spKapatClick();

    int rg2ItemIndex() const { return rg2Buttons->checkedId(); }
    void setRg2ItemIndex(int item);

    QWidget *Panel2;
    QLineEdit *Edit2, *euye;
    QGroupBox *rg2, *gb2;
    QButtonGroup *rg2Buttons;
    QPushButton *buyebul;
    widgets::DBGrid *DBGrid1;
    QToolButton *spEkle, *spSil, *spDuzelt, *spIlk, *spSon, *spArama, *spOkuduklari, *spkimlikbas, *spKapat;
    QAction *Ekle, *Sil, *Duzelt, *Ilk, *Son;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool entryInProgress();
    void load(const QString &sql);
};
