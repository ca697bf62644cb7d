/*
 * Binds line edits, drop-down lists and navigation buttons to a data::Dataset. Each bound control
 * connects to the dataset's change signals and redraws from the current row in refresh, while
 * m_updating stops the control's own writes from echoing back into it. DBEdit stores into the
 * field on every keystroke while the dataset is edited and remembers the value from before the
 * typing. On Enter, on focus loss or in a post check it converts the whole text and restores that
 * earlier value if the conversion fails. DBLookupComboBox takes its lines from a second dataset
 * and writes the chosen key, while DBNavigator calls first, prior, next or last.
 */
#include "DBControls.h"
#include "DatasetModel.h"
#include "fb/Error.h"
#include "fb/Row.h"
#include "common/Messages.h"
#include <QFocusEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace widgets {

namespace {
// Whole numbers within the field's range. A number of the field's length that is still out
// of range stays in the box as typed, to be refused when the box is left.
class RangeValidator : public QValidator {
public:
    // m_digits is the widest digit count any in-range value can have; -(lo + 1) keeps the negation
    // in range for the smallest 64-bit bound, and for SmallInt it gives max(32767, 32767), so 5
    // digits.
    RangeValidator(qint64 lo, qint64 hi, QObject *parent)
        : QValidator(parent), m_lo(lo), m_hi(hi), m_digits(int(QString::number(std::max(-(lo + 1), hi)).size()))
    {
    }
    State validate(QString &input, int &) const override
    {
        // An empty box is accepted; write() stores it as null for number fields.
        if (input.isEmpty())
            return Acceptable;
        qsizetype i = 0;
        // A leading minus is refused outright when the range has no negatives.
        if (input[0] == u'-') {
            if (m_lo >= 0)
                return Invalid;
            i = 1;
        }
        const qsizetype digits = input.size() - i;
        for (; i < input.size(); ++i)
            if (input[i].unicode() < u'0' || input[i].unicode() > u'9')
                return Invalid;
        // A lone "-" stays Intermediate so a negative number can still be typed.
        if (digits == 0)
            return Intermediate;
        // More digits than any in-range value has can never become valid, so the keystroke is
        // refused; with fewer digits an out-of-range value such as 40000 in a SmallInt box stays
        // Intermediate.
        if (digits > m_digits)
            return Invalid;
        bool ok = false;
        const qint64 v = input.toLongLong(&ok);
        // toLongLong fails on 19 digits past the 64-bit maximum, e.g. "9999999999999999999", and
        // ok false also gives Intermediate.
        return ok && v >= m_lo && v <= m_hi ? Acceptable : Intermediate;
    }

private:
    qint64 m_lo, m_hi;
    int m_digits;
};

// Compares values as the box would show them and by nullness, so a null and an empty string
// differ; refresh uses it to tell whether the field still holds what the typing stored.
bool sameShown(const QVariant &a, const QVariant &b)
{
    return a.isNull() == b.isNull() && displayText(a) == displayText(b);
}
}

DBEdit::DBEdit(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, &DBEdit::write);
}

void DBEdit::bind(data::Dataset *ds, const QString &field)
{
    // Rebinding first drops every connection from the previous dataset to this box, so only the
    // new one drives refresh.
    if (m_ds)
        disconnect(m_ds, nullptr, this, nullptr);
    m_ds = ds;
    m_field = field;
    m_typing = false;
    connect(ds, &data::Dataset::currentChanged, this, &DBEdit::refresh);
    connect(ds, &data::Dataset::rowChanged, this, &DBEdit::refresh);
    connect(ds, &data::Dataset::stateChanged, this, &DBEdit::refresh);
    connect(ds, &data::Dataset::reset, this, &DBEdit::refresh);
    // Saving with the focus still here (Ctrl+S) must not store the last value that the
    // typing could read instead of what the box shows.
    ds->addPostCheck(this, [this, ds] {
        // Does nothing once the box has been bound to a different dataset.
        if (m_ds != ds)
            return;
        // Throwing aborts the save after takeTyped has put back the value from before the typing.
        if (std::optional<fb::Error> e = takeTyped())
            throw *e;
    });
    refresh();
}

void DBEdit::refresh()
{
    // m_updating is set while write() stores into the field, so the change signal that store
    // raises does not overwrite the text being typed.
    if (m_updating || !m_ds)
        return;
    const int col = m_ds->fieldIndex(m_field);
    setReadOnly(!m_ds->isEditing());
    if (!m_ds->isEditing())
        m_typing = false;
    // No such field or no current row: the box is emptied and any typing run ends.
    if (col < 0 || m_ds->recNo() < 0) {
        m_typing = false;
        if (!text().isEmpty())
            setText(QString());
        return;
    }
    const fb::Column &c = m_ds->columns()[col];
    if (c.type == fb::FieldType::Varchar && c.length > 0)
        setMaxLength(c.length);
    // The validator is chosen once, from the column type seen first, and is kept for later rows.
    if (!validator()) {
        if (c.type == fb::FieldType::SmallInt)
            setValidator(new RangeValidator(-32768, 32767, this));
        else if (c.type == fb::FieldType::Integer)
            setValidator(new RangeValidator(INT32_MIN, INT32_MAX, this));
        else if (c.type == fb::FieldType::BigInt)
            setValidator(new RangeValidator(INT64_MIN + 1, INT64_MAX, this));
        else if (c.type == fb::FieldType::Money)
            setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9.]{0,19}(,[0-9]{0,4})?")), this));
    }
    const QVariant current = m_ds->value(m_ds->recNo(), col);
    // While the operator types here ("1," or a number not yet in range), the text stands
    // as long as the field still holds what the typing left in it.
    if (m_typing) {
        // While typing, text such as "1," can differ from the shown form of the stored value; it
        // stays as long as the field equals m_written, and any other change (another row, a
        // cancel) ends the typing and shows the stored value.
        if (sameShown(current, m_written))
            return;
        m_typing = false;
    }
    const QString t = widgets::displayText(current);
    if (t != text())
        setText(t);
}

// Connected to textEdited, which fires only for the user's edits, so refresh's own setText never
// loops back here.
void DBEdit::write(const QString &t)
{
    if (!m_ds || !m_ds->isEditing())
        return;
    const int col = m_ds->fieldIndex(m_field);
    if (col < 0 || m_ds->recNo() < 0)
        return;
    // The first keystroke of a typing run records the field's value in m_before, to be restored if
    // the finished text is refused.
    if (!m_typing) {
        m_before = m_ds->value(m_ds->recNo(), col);
        m_written = m_before;
        m_typing = true;
    }
    const fb::FieldType type = m_ds->columns()[col].type;
    QVariant v = t;
    // Non-text fields take the converted value, and blank text stores null.
    if (type != fb::FieldType::Varchar) {
        if (t.trimmed().isEmpty()) {
            v = QVariant();
        } else {
            try {
                v = fb::row::coerce(t, type);
            } catch (const fb::Error &) {
                return;   // not a value (yet): the field keeps what it holds
            }
        }
    }
    // m_updating is cleared on both paths so a throwing setField cannot leave refresh silenced.
    m_updating = true;
    try {
        m_ds->setField(m_field, v);
    } catch (...) {
        m_updating = false;
        throw;
    }
    m_updating = false;
    // Reads back what the dataset actually stored, which refresh compares against while the typing
    // lasts.
    m_written = m_ds->value(m_ds->recNo(), col);
}

std::optional<fb::Error> DBEdit::takeTyped()
{
    // Every call ends the typing run; text fields and blank text need no final check.
    if (!m_typing || !m_ds || !m_ds->isEditing()) {
        m_typing = false;
        return std::nullopt;
    }
    m_typing = false;
    const int col = m_ds->fieldIndex(m_field);
    if (col < 0 || m_ds->recNo() < 0)
        return std::nullopt;
    const fb::FieldType type = m_ds->columns()[col].type;
    if (type == fb::FieldType::Varchar || text().trimmed().isEmpty())
        return std::nullopt;
    // A SmallInt field holding 5 typed to 40000: write() stored 4000 on the fourth digit and
    // skipped the fifth; here the conversion fails, 5 is put back and the error returned.
    try {
        fb::row::coerce(text(), type);   // write() has stored it already
        return std::nullopt;
    } catch (const fb::Error &e) {
        m_updating = true;
        try {
            m_ds->setField(m_field, m_before);
        } catch (...) {
            m_updating = false;
            throw;
        }
        m_updating = false;
        // With m_typing now false, refresh shows the restored value in place of the refused text.
        refresh();
        return e;
    }
}

bool DBEdit::acceptInput()
{
    if (std::optional<fb::Error> e = takeTyped()) {
        msg::error(e->message(), QStringLiteral("Hata"));
        return false;
    }
    return true;
}

void DBEdit::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    // Focus moving to a popup (a menu, a completer) is not leaving the box, so the text is not
    // judged yet.
    if (e->reason() != Qt::PopupFocusReason)
        acceptInput();
}

void DBEdit::keyPressEvent(QKeyEvent *e)
{
    // The text is judged before QLineEdit handles the key, so its returnPressed comes after any
    // refusal and restore.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        acceptInput();
    QLineEdit::keyPressEvent(e);
}

DBLookupComboBox::DBLookupComboBox(QWidget *parent) : QComboBox(parent)
{
    // activated fires only on the user's pick, not on refresh's setCurrentIndex, and the pick is
    // written only while the dataset is being edited.
    connect(this, &QComboBox::activated, this, [this](int i) {
        if (m_ds && m_ds->isEditing() && i >= 0)
            m_ds->setField(m_keyField, itemData(i));
    });
}

void DBLookupComboBox::bind(data::Dataset *ds, const QString &keyField, data::Dataset *list, const QString &listKey,
                            const QString &listDisplay)
{
    m_ds = ds;
    m_keyField = keyField;
    m_list = list;
    m_listKey = listKey;
    m_listDisplay = listDisplay;
    connect(ds, &data::Dataset::currentChanged, this, &DBLookupComboBox::refresh);
    connect(ds, &data::Dataset::rowChanged, this, &DBLookupComboBox::refresh);
    connect(ds, &data::Dataset::stateChanged, this, &DBLookupComboBox::refresh);
    connect(ds, &data::Dataset::reset, this, &DBLookupComboBox::refresh);
    // Any change in the list dataset rebuilds every line.
    connect(list, &data::Dataset::reset, this, &DBLookupComboBox::reload);
    connect(list, &data::Dataset::rowChanged, this, &DBLookupComboBox::reload);
    connect(list, &data::Dataset::rowInserted, this, &DBLookupComboBox::reload);
    connect(list, &data::Dataset::rowRemoved, this, &DBLookupComboBox::reload);
    reload();
}

void DBLookupComboBox::reload()
{
    if (!m_list || m_updating)
        return;
    // Set across clear and addItem so the index changes they cause do not run refresh halfway
    // through.
    m_updating = true;
    clear();
    // The list is read only when it is open and not being edited, otherwise the box stays empty;
    // fetchAll loads every row so that all of them are offered.
    if (m_list->isActive() && !m_list->isEditing()) {
        m_list->fetchAll();
        const int k = m_list->fieldIndex(m_listKey), d = m_list->fieldIndex(m_listDisplay);
        for (int r = 0; r < m_list->rowCount(); ++r)
            addItem(m_list->value(r, d).toString(), m_list->value(r, k));
    }
    m_updating = false;
    refresh();
}

QVariant DBLookupComboBox::keyValue() const { return currentIndex() >= 0 ? itemData(currentIndex()) : QVariant(); }

void DBLookupComboBox::refresh()
{
    if (!m_ds || m_updating)
        return;
    setEnabled(m_ds->isEditing());
    QVariant key;
    if (m_ds->recNo() >= 0 && m_ds->hasField(m_keyField))
        key = m_ds->field(m_keyField);
    // A null key, or one missing from the list, shows no selection (index -1).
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
    const B buttons[] = {{"|◀", "İlk Kayıt", 0}, {"◀", "Önceki Kayıt", 1}, {"▶", "Sonraki Kayıt", 2}, {"▶|", "Son Kayıt", 3}};
    for (const B &b : buttons) {
        auto *t = new QToolButton(this);
        t->setText(QString::fromUtf8(b.text));
        t->setToolTip(QString::fromUtf8(b.tip));
        // The buttons are named nav0 to nav3 by their operation, so they can be found by name.
        t->setObjectName(QStringLiteral("nav%1").arg(b.op));
        lay->addWidget(t);
        const int op = b.op;
        connect(t, &QToolButton::clicked, this, [this, op] {
            // Clicks do nothing unless a dataset is set and open.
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

void DBNavigator::setDataset(data::Dataset *ds) { m_ds = ds; }
}
