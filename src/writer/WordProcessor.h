#pragma once
#include <QMainWindow>
#include <functional>

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QMimeData;
class QTextCharFormat;
class QTextEdit;
class QToolBar;
class QToolButton;
class Ruler;

// The word processor: one document at a time, rich text files of our own (writer/Rtf),
// printing and PDF. It lives for the whole run: closing only hides it, and the document
// waits for the next showing.
// documented as TMainForm
class WordProcessor : public QMainWindow {
    Q_OBJECT
public:
    explicit WordProcessor(QWidget *parent = nullptr);

    // The one window of the run, made at its first showing.
    static WordProcessor *instance(QWidget *owner);

    // The answers the window asks of the operator. Tests put their own here.
    enum class Answer { Yes, No, Cancel };
    struct Dialogs {
        std::function<QString(QWidget *)> openName;
        std::function<QString(QWidget *, const QString &suggested)> saveName;
        std::function<QString(QWidget *, const QString &suggested)> pdfName;
        std::function<Answer(QWidget *, const QString &text)> ask;
    };
    static Dialogs &dialogs();

    static QString untitled() { return QStringLiteral("Untitled"); }
    QString fileName() const { return m_fileName; }
    QTextEdit *editor() const { return Editor; }

    // The commands.
    void fileNew();
    void fileOpen();
    bool fileSave();
    bool fileSaveAs();
    void filePrint();
    bool exportPdf(const QString &path);
    // Loads a file into the document (as after the open dialog); false, with the
    // operator told why, when it cannot be read: the document stays as it was.
    bool openFile(const QString &path);
    bool writeFile(const QString &path);

    // The ruler's arithmetic, in points and pixels (4/3 pixels a point, a 6-pixel gutter).
    static int firstMarkerLeft(int firstIndent);
    static int leftMarkerLeft(int leftIndent, int firstIndent);
    static int rightMarkerLeft(int rulerWidth, int rightIndent);
    static int firstIndentAt(int markerLeft, int halfWidth);
    static int leftIndentAt(int markerLeft, int halfWidth, int firstIndent);
    static int rightIndentAt(int rulerWidth, int markerLeft, int halfWidth);

    // The paragraph indents of the caret's paragraph, in points: the first line's, the
    // other lines' relative to it, and the right one.
    struct Indents {
        int first = 0, left = 0, right = 0;
    };
    Indents indents() const;
    void setIndents(const Indents &in);
    // Before the program ends: the keep-changes question; false when the operator cancels.
    bool mayEnd() { return keepChanges(); }
    // Brings the tool bar, ruler and status bar in line with the selection.
    void selectionChanged();
    // The size box's text is taken (as typing it does).
    void fontSizeEdited(const QString &text);

protected:
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dropEvent(QDropEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    friend class Ruler;
    friend class IndentMarker;
    void buildActions();
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    void setFileName(const QString &name);
    // Before the document is replaced or the window hidden: false when the operator cancels.
    bool keepChanges();
    void mergeFormat(const QTextCharFormat &f);
    void showCaret();
    void showModified();
    void fontDialog();
    void about();
    bool dropFiles(const QMimeData *mime);
    void rulerDragEnded(QWidget *marker, int halfWidth);

public:
    QTextEdit *Editor;
    QAction *FileNew, *FileOpen, *FileSave, *FileSaveAs, *FilePrint, *FilePdf, *FileExit, *EditUndo, *EditCut,
        *EditCopy, *EditPaste, *EditFont, *HelpAbout;
    QToolBar *StandardToolBar;
    QComboBox *FontName;
    QLineEdit *FontSize;
    QAction *BoldButton, *ItalicButton, *UnderlineButton, *LeftAlign, *CenterAlign, *RightAlign, *BulletsButton;
    Ruler *RulerBar;
    QWidget *FirstInd = nullptr, *LeftInd = nullptr, *RightInd = nullptr;
    QLabel *panels[3];

private:
    QActionGroup *m_alignGroup;
    QString m_fileName;
    bool m_updating = false;
    bool m_argumentOpened = false;
};
