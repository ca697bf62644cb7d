#pragma once
#include "widgets/DBGrid.h"
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

namespace widgets { class DBNavigator; }

// "Kitap Ödünç Verme/Geri Alma": the loan desk. Page 0 lends (book finder, member
// finder, lend button), pages 1 and 6 take copies back by copy or by member, pages
// 2–5 list the open loans, fines, damage and loss records with "İptal Et".
// documented as TFAnaOdun
class LoanDesk : public QWidget {
    Q_OBJECT
public:
    explicit LoanDesk(QWidget *parent = nullptr);
    void FormShow();
    QSize sizeHint() const override { return {1180, 720}; }

    // The search statements (item as in the radio groups, the typed text).
    static QString bookSearchSql(int item, const QString &text, const QString &choice = QString());
    static QString memberSearchSql(int item, const QString &text);
    static QString returnByCopySql(int item, const QString &text);
    static QString returnByMemberSql(int item, const QString &text);

    // page 0
    void rg1Click();
    void bkitapbulClick();
    void rg2Click();
    void buyebulClick();
    void btnOduncClick();
    void bkapatClick();
    // page 1
    void rg5Click();
    void bkbulClick();
    void BitBtn5Click();
    void bHasarClick();
    void BKayipClick();
    // page 6
    void rg3Click();
    void bUye2Click();
    void bUyegerialClick();
    void bhasar2Click();
    void bkayip2Click();
    // pages 2–5
    void pageShown(int index);
    void spSilOduncClick();
    void spSilCezaClick();
    void spSilHasarClick();
    void spSilKayipClick();

    void setItem(QButtonGroup *group, int item);

    QTabWidget *PgOdunc;
    // page 0
    QGroupBox *rg1, *gb1, *rg2, *gb2;
    QButtonGroup *rg1Buttons, *rg2Buttons;
    QLineEdit *edbul, *euye;
    QComboBox *cbbul;
    QPushButton *bkitapbul, *btnOdunc, *buyebul, *bkapat;
    widgets::DBGrid *DGKitap, *DGUye;
    // page 1
    QGroupBox *rg5, *gr5;
    QButtonGroup *rg5Buttons;
    QLineEdit *ebul;
    QPushButton *bkbul, *bgerial, *bHasar, *BKayip, *BitBtn1;
    widgets::DBGrid *DBGrid2;
    // page 6
    QGroupBox *rg3, *gb3;
    QButtonGroup *rg3Buttons;
    QLineEdit *euye2;
    QPushButton *buye2, *buyegerial, *bhasar2, *bkayip2, *BitBtn2;
    widgets::DBGrid *DBGrid6;
    // pages 2–5
    widgets::DBGrid *DBGrid1, *DBGrid3, *DBGrid4, *DBGrid5;
    QPushButton *spSilOdunc, *spSilCeza, *spSilHasar, *spSilKayip;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QWidget *buildLendPage();
    QWidget *buildReturnByCopyPage();
    QWidget *buildReturnByMemberPage();
    QWidget *buildListPage(widgets::DBGrid *&grid, data::Dataset *ds, const QList<widgets::GridColumn> &columns,
                           QPushButton *&cancel, const QString &cancelName);
    bool search(data::Dataset *ds, const QString &sql);
    void readyForScan(QLineEdit *box);
    void cancelEntry(const QString &question, data::Command *del, const QString &param, data::Dataset *list,
                     const QString &field);
};
