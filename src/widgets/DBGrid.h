#pragma once
#include "DatasetModel.h"
#include <QTableView>

namespace widgets {

// A grid over a shared dataset with the list-window habits: whole-row selection that
// follows (and moves) the dataset's current row, title clicks reported by field name,
// a hand cursor over the title row, odd-row shading, Enter and double-click signals.
class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget *parent = nullptr);
    void setDataset(data::Dataset *ds, const QList<GridColumn> &columns = {});
    data::Dataset *dataset() const { return m_model ? m_model->dataset() : nullptr; }
    DatasetModel *datasetModel() const { return m_model; }
    // Paints every title black on button face and this field's title white on navy.
    void setSortedField(const QString &field);

signals:
    void titleClicked(const QString &field);
    void enterPressed();
    void rowDoubleClicked();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    void followDataset(int row);
    void applyWidths();
    DatasetModel *m_model = nullptr;
    bool m_syncing = false;
};

}
