#pragma once
#include "Dataset.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

class QToolButton;

namespace data {

// An edit box bound to one field of a dataset's current row. Typing writes into the
// row while the dataset is being edited; it is read-only otherwise.
class DBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DBEdit(QWidget *parent = nullptr);
    void bind(Dataset *ds, const QString &field);
    QString fieldName() const { return m_field; }

private:
    void refresh();
    void write(const QString &text);
    QVariant typedValue(const QString &text) const;   // what write() stores for a text
    QPointer<Dataset> m_ds;
    QString m_field;
    bool m_updating = false;
};

// A drop-down list bound to a key field; its lines come from a list dataset
// (key field + display field), like the category or shelf of a book.
class DBLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DBLookupComboBox(QWidget *parent = nullptr);
    void bind(Dataset *ds, const QString &keyField, Dataset *list, const QString &listKey, const QString &listDisplay);
    QVariant keyValue() const;
    void reload();

private:
    void refresh();
    QPointer<Dataset> m_ds, m_list;
    QString m_keyField, m_listKey, m_listDisplay;
    bool m_updating = false;
};

// First / previous / next / last (and optionally refresh) buttons for a dataset.
class DBNavigator : public QWidget {
    Q_OBJECT
public:
    explicit DBNavigator(QWidget *parent = nullptr);
    void setDataset(Dataset *ds);

private:
    QPointer<Dataset> m_ds;
};

}
