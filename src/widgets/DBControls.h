#pragma once
#include "data/Dataset.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <optional>

class QToolButton;

namespace widgets {

// An edit box bound to one field of a dataset's current row. Typing writes into the
// row while the dataset is being edited; it is read-only otherwise.
class DBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DBEdit(QWidget *parent = nullptr);
    void bind(data::Dataset *ds, const QString &field);
    QString fieldName() const { return m_field; }

    // Takes the typed text into the field. Text that the field cannot take (too large for
    // it, a malformed amount) is refused with the conversion message and the value from
    // before the typing is put back. False on refusal.
    bool acceptInput();

protected:
    void focusOutEvent(QFocusEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void refresh();
    void write(const QString &text);
    // Puts back the value from before the typing; returns the conversion error to report.
    std::optional<fb::Error> takeTyped();
    QPointer<data::Dataset> m_ds;
    QString m_field;
    bool m_updating = false;
    bool m_typing = false;     // the box holds text typed since the field last took a value from it
    QVariant m_before;         // the field's value when the typing began
    QVariant m_written;        // what the typing last stored in the field
};

// A drop-down list bound to a key field; its lines come from a list dataset
// (key field + display field), like the category or shelf of a book.
class DBLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DBLookupComboBox(QWidget *parent = nullptr);
    void bind(data::Dataset *ds, const QString &keyField, data::Dataset *list, const QString &listKey, const QString &listDisplay);
    QVariant keyValue() const;
    void reload();

private:
    void refresh();
    QPointer<data::Dataset> m_ds, m_list;
    QString m_keyField, m_listKey, m_listDisplay;
    bool m_updating = false;
};

// First / previous / next / last (and optionally refresh) buttons for a dataset.
class DBNavigator : public QWidget {
    Q_OBJECT
public:
    explicit DBNavigator(QWidget *parent = nullptr);
    void setDataset(data::Dataset *ds);

private:
    QPointer<data::Dataset> m_ds;
};

}
