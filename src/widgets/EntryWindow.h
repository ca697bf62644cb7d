#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;

namespace data {
class Dataset;
}

namespace widgets {

// How an entry window opens: a new row or the current row of its dataset, and the
// title its caption and header show.
struct EntryMode {
    bool editing = false;
    QString title;

    static EntryMode adding(const QString &title) { return {false, title}; }
    static EntryMode edit(const QString &title) { return {true, title}; }
};

// An entry window on one row of a shared dataset (a book, a member): a window of its
// own that starts the row when shown (append, or edit of the current row) and drops
// whatever is unsaved when it closes, however it closes. The mode is given when the
// window is made; a later request for the window only brings it to the front, and it
// goes on with the row and mode it started with.
class EntryWindow : public QWidget {
    Q_OBJECT
public:
    EntryWindow(data::Dataset *row, const EntryMode &mode, QWidget *parent = nullptr);
    ~EntryWindow() override;

    const EntryMode &mode() const { return m_mode; }
    bool isAdding() const { return !m_mode.editing; }

    // The show step: caption and header, the row started, the first box focused.
    void FormShow();

protected:
    // The header label that shows the title, and the box the entry starts in.
    void setHeader(QLabel *caption) { m_header = caption; }
    void setFirstBox(QWidget *box) { m_firstBox = box; }
    data::Dataset *row() const { return m_row; }
    void closeEvent(QCloseEvent *e) override;

private:
    void cancelRow();
    QPointer<data::Dataset> m_row;
    EntryMode m_mode;
    QLabel *m_header = nullptr;
    QWidget *m_firstBox = nullptr;
};

}
