/*
 * Widgets bound to a Dataset. An edit box and a lookup list follow the current row through the
 * dataset's signals and write back only while the dataset is editing; the navigator moves the
 * current row. Each keeps its dataset in a QPointer, so a destroyed dataset reads as null and
 * calls are skipped. An m_updating flag stops the widget's own writes from echoing back into it
 * through those signals.
 */
#include "DBControls.h"
#include "DatasetModel.h"
#include "fb/Error.h"
#include "fb/Row.h"
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace data {

DBEdit::DBEdit(QWidget *parent) : QLineEdit(parent)
{
    // textEdited fires only on typing, not on setText, so refresh() never feeds back into write().
    connect(this, &QLineEdit::textEdited, this, &DBEdit::write);
}

void DBEdit::bind(Dataset *ds, const QString &field)
{
    // Rebinding drops every connection to the previous dataset before the new ones are made.
    if (m_ds)
        disconnect(m_ds, nullptr, this, nullptr);
    m_ds = ds;
    m_field = field;
    connect(ds, &Dataset::currentChanged, this, &DBEdit::refresh);
    connect(ds, &Dataset::rowChanged, this, &DBEdit::refresh);
    connect(ds, &Dataset::stateChanged, this, &DBEdit::refresh);
    connect(ds, &Dataset::reset, this, &DBEdit::refresh);
    refresh();
}

void DBEdit::refresh()
{
    // Skipped while write() is storing a value: the dataset's rowChanged would otherwise reset the
    // text mid-typing.
    if (m_updating || !m_ds)
        return;
    const int col = m_ds->fieldIndex(m_field);
    setReadOnly(!m_ds->isEditing());
    // No such field or no current row shows an empty box.
    if (col < 0 || m_ds->recNo() < 0) {
        if (!text().isEmpty())
            setText(QString());
        return;
    }
    const fb::Column &c = m_ds->columns()[col];
    if (c.type == fb::FieldType::Varchar && c.length > 0)
        setMaxLength(c.length);
    // A validator is installed only once per box: up to 9 digits for integers, and for money up to
    // 14 digits plus up to 4 decimals after ',' or '.'.
    if (!validator() && (c.type == fb::FieldType::Integer || c.type == fb::FieldType::SmallInt))
        setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,9}")), this));
    if (!validator() && c.type == fb::FieldType::Money)
        setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,14}([,.]\\d{0,4})?")), this));
    const QVariant current = m_ds->value(m_ds->recNo(), col);
    // While editing, a change elsewhere in the row must not rewrite what the operator is
    // typing here ("1," or an out-of-range number) as long as it stands for this value.
    if (m_ds->isEditing() && !text().isEmpty()) {
        const QVariant mine = typedValue(text());
        // Example: the operator typed "1," and the field holds 1; both display alike, so "1,"
        // stays in the box.
        if (mine.isNull() == current.isNull() && data::displayText(mine) == data::displayText(current))
            return;
    }
    const QString t = data::displayText(current);
    if (t != text())
        setText(t);
}

QVariant DBEdit::typedValue(const QString &t) const
{
    const int col = m_ds->fieldIndex(m_field);
    const fb::FieldType type = m_ds->columns()[col].type;
    // An empty non-text field reads as NULL, matching what write() stores.
    if (t.isEmpty() && type != fb::FieldType::Varchar)
        return {};
    try {
        // A text the field's type cannot take (a half-typed number) reads as NULL instead of
        // throwing.
        return fb::row::coerce(t, type);
    } catch (const fb::Error &) {
        return {};
    }
}

void DBEdit::write(const QString &t)
{
    if (!m_ds || !m_ds->isEditing())
        return;
    m_updating = true;
    try {
        // An empty box or a half-typed number stores NULL until it reads as a value.
        const int col = m_ds->fieldIndex(m_field);
        const fb::FieldType type = m_ds->columns()[col].type;
        // The raw text is handed to setField; if that raises fb::Error, NULL is stored instead,
        // until the text reads as a value.
        QVariant v = t;
        if (t.isEmpty() && type != fb::FieldType::Varchar)
            v = QVariant();
        try {
            m_ds->setField(m_field, v);
        } catch (const fb::Error &) {
            m_ds->setField(m_field, QVariant());
        }
    } catch (...) {
        // The flag is cleared before any exception leaves, so later refreshes still run.
        m_updating = false;
        throw;
    }
    m_updating = false;
}

DBLookupComboBox::DBLookupComboBox(QWidget *parent) : QComboBox(parent)
{
    // activated fires only on the operator's choice; the chosen item's data (the list key) becomes
    // the bound key field.
    connect(this, &QComboBox::activated, this, [this](int i) {
        if (m_ds && m_ds->isEditing() && i >= 0)
            m_ds->setField(m_keyField, itemData(i));
    });
}

void DBLookupComboBox::bind(Dataset *ds, const QString &keyField, Dataset *list, const QString &listKey,
                            const QString &listDisplay)
{
    m_ds = ds;
    m_keyField = keyField;
    m_list = list;
    m_listKey = listKey;
    m_listDisplay = listDisplay;
    connect(ds, &Dataset::currentChanged, this, &DBLookupComboBox::refresh);
    connect(ds, &Dataset::rowChanged, this, &DBLookupComboBox::refresh);
    connect(ds, &Dataset::stateChanged, this, &DBLookupComboBox::refresh);
    connect(ds, &Dataset::reset, this, &DBLookupComboBox::refresh);
    connect(list, &Dataset::reset, this, &DBLookupComboBox::reload);
    connect(list, &Dataset::rowChanged, this, &DBLookupComboBox::reload);
    connect(list, &Dataset::rowInserted, this, &DBLookupComboBox::reload);
    connect(list, &Dataset::rowRemoved, this, &DBLookupComboBox::reload);
    reload();
}

void DBLookupComboBox::reload()
{
    if (!m_list || m_updating)
        return;
    // Guards refresh() while clear() and addItem() change the current index.
    m_updating = true;
    clear();
    // While the list dataset is inactive or being edited the box stays empty. Otherwise every row
    // is fetched first, so the items cover the whole list and not only what was loaded so far.
    if (m_list->isActive() && !m_list->isEditing()) {
        m_list->fetchAll();
        const int k = m_list->fieldIndex(m_listKey), d = m_list->fieldIndex(m_listDisplay);
        for (int r = 0; r < m_list->rowCount(); ++r)
            addItem(m_list->value(r, d).toString(), m_list->value(r, k));
    }
    m_updating = false;
    // Re-selects the bound row's key among the new items.
    refresh();
}

QVariant DBLookupComboBox::keyValue() const { return currentIndex() >= 0 ? itemData(currentIndex()) : QVariant(); }

void DBLookupComboBox::refresh()
{
    if (!m_ds || m_updating)
        return;
    // Only the editing state enables the box, matching DBEdit's read-only rule.
    setEnabled(m_ds->isEditing());
    QVariant key;
    if (m_ds->recNo() >= 0 && m_ds->hasField(m_keyField))
        key = m_ds->field(m_keyField);
    // A NULL key or one missing from the list clears the selection (index −1), and keyValue() then
    // returns NULL.
    const int i = key.isNull() ? -1 : findData(key);
    if (i != currentIndex())
        setCurrentIndex(i);
}

DBNavigator::DBNavigator(QWidget *parent) : QWidget(parent)
{
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    struct B { const char *text; const char *tip; int op; };
    // op codes 0 to 3 select first, prior, next and last in the click handler below; they also
    // name the buttons nav0 to nav3.
    const B buttons[] = {{"|◀", "İlk Kayıt", 0}, {"◀", "Önceki Kayıt", 1}, {"▶", "Sonraki Kayıt", 2}, {"▶|", "Son Kayıt", 3}};
    for (const B &b : buttons) {
        auto *t = new QToolButton(this);
        t->setText(QString::fromUtf8(b.text));
        t->setToolTip(QString::fromUtf8(b.tip));
        t->setObjectName(QStringLiteral("nav%1").arg(b.op));
        lay->addWidget(t);
        const int op = b.op;
        connect(t, &QToolButton::clicked, this, [this, op] {
            // Clicks do nothing without a dataset or while it is inactive.
            if (!m_ds || !m_ds->isActive())
                return;
            switch (op) {
            case 0: m_ds->first(); break;
            case 1: m_ds->prior(); break;
            case 2: m_ds->next(); break;
            case 3: m_ds->last(); break;
            }
        });
    }
    lay->addStretch();
}

void DBNavigator::setDataset(Dataset *ds) { m_ds = ds; }
}
