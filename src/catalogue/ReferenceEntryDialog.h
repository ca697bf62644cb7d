#pragma once
#include "ReferenceList.h"
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVariant>
#include <QWidget>
#include <functional>

namespace data { class Dataset; }

// The entry dialog of a reference table: a box of fields over "Kaydet" and "İptal".
// It keeps the mode it was opened with: a later "Ekle" or "Düzelt" only brings it to
// the front, and it still saves as it was shown. Enter moves on, Escape cancels, and
// however it closes, a row it left half-entered is cancelled.
class ReferenceEntryDialog : public QWidget {
    Q_OBJECT
public:
    void FormShow();
    void save();
    void cancel();

    QPushButton *m_saveButton = nullptr, *m_cancelButton = nullptr;

protected:
    ReferenceEntryDialog(const QString &objectName, const QString &caption, EntryMode mode,
                         std::function<data::Dataset *()> dataset, QWidget *parent);
    // Adds the button row once the subclass has filled m_box.
    void finish(const QString &saveName);

    virtual void load() = 0;     // fills the boxes, or starts the row, on show
    virtual bool store() = 0;    // checks and writes; true = saved and the dialog closes

    // For dialogs with plain boxes: starts the write, a new row or the row shown for
    // editing (found again by its id if the list has moved on); false after the message.
    bool startRow(const QString &key, const QString &missingText);
    // For dialogs with bound boxes: starts the row on show, its first box ready for typing.
    void startBoundRow(QLineEdit *firstBox);
    // Fills and posts the started row; a failed post leaves nothing pending.
    void postRow(const std::function<void(data::Dataset *)> &fill);

    void closeEvent(QCloseEvent *e) override;

    const EntryMode m_mode;
    bool m_captionFollowsMode = true;
    QVariant m_editedId;          // the key of the row shown for editing
    QGroupBox *m_box;
    data::Dataset *dataset() const { return m_dataset(); }

private:
    std::function<data::Dataset *()> m_dataset;
};
