/*
 * Runs a rich text editing window around a QTextEdit, with a tool bar, a ruler with three
 * draggable indent markers, and a status bar that shows the caret position and the modified flag.
 * Actions are built first and then shared by the menus and the tool bar. selectionChanged is the
 * hub: every cursor or format change copies the current character and block format back into the
 * buttons, the boxes and the markers, and m_updating stops those updates from writing formats back
 * onto the text. Dragging a marker turns its pixel position into point indents through paired
 * integer formulas. Files go through rtf::load and rtf::write, and each file choice and question
 * goes through the replaceable dialogs() table. Closing only hides the window.
 */
#include "WordProcessor.h"
#include "Rtf.h"
#include "common/Messages.h"
#include "shell/AboutWindow.h"
#include "shell/WindowRule.h"
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {
// Screen pixels per point, at 96 pixels and 72 points per inch. Block margins are kept in pixels
// and the ruler works in points, so every indent conversion uses this factor.
constexpr double kPxPerPt = 4.0 / 3.0;
// Left offset of the ruler's ticks, and a term in both indent formulas. Each marker round trip
// cancels it out.
constexpr int kGutter = 6;
// Half of this width (5) is the distance from a marker's left edge to the point it marks.
constexpr int kMarkerWidth = 10;
// The lower markers sit at this height less 10, which is 16, so their 8-pixel triangles end two
// pixels above the ruler's bottom.
constexpr int kRulerHeight = 26;
// Rich text controls take sizes up to this many points.
constexpr int kMaxFontSize = 1638;

// A glyph drawn on the spot: the tool bar needs no picture files of its own.
QIcon glyph(const QString &text, bool bold = false, bool italic = false, bool underline = false)
{
    // 20 by 20 matches the tool bar's icon size, so the glyph is drawn at the size it is shown.
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(14);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    p.setFont(f);
    p.setPen(QColor(0, 0, 96));
    p.drawText(pm.rect(), Qt::AlignCenter, text);
    return QIcon(pm);
}

// Four lines for an alignment button, at y 4, 8, 12 and 16. The odd rows are 10 pixels long and
// the even rows 16.
QIcon lines(Qt::Alignment a)
{
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(QColor(0, 0, 96), 2));
    for (int i = 0; i < 4; ++i) {
        const int len = i % 2 ? 10 : 16;
        const int y = 4 + i * 4;
        // Left lines start at 2 and right lines end at 18. Any other alignment is centred, so a
        // 16-pixel line starts at 2 and a 10-pixel one at 5.
        const int x = a == Qt::AlignLeft ? 2 : a == Qt::AlignRight ? 18 - len : (20 - len) / 2;
        p.drawLine(x, y, x + len, y);
    }
    return QIcon(pm);
}

// Two sheets for copy, a clipboard for paste: no font here has those signs.
QIcon sheets(bool clipboard)
{
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(QColor(0, 0, 96), 1.5));
    p.setBrush(Qt::white);
    if (clipboard) {
        // A sheet with a filled clip at its top edge and two text lines on it.
        p.drawRect(QRectF(3.5, 3.5, 13, 15));
        p.setBrush(QColor(0, 0, 96));
        p.drawRect(QRectF(7, 1.5, 6, 4));
        p.drawLine(QPointF(6, 10), QPointF(14, 10));
        p.drawLine(QPointF(6, 14), QPointF(14, 14));
    } else {
        // Two outlined sheets, the second offset down and to the right and painted over the first.
        p.drawRect(QRectF(2.5, 2.5, 10, 12));
        p.drawRect(QRectF(7.5, 5.5, 10, 12));
    }
    return QIcon(pm);
}

QIcon bullets()
{
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0, 0, 96));
    p.setPen(QPen(QColor(0, 0, 96), 2));
    // Three rows at y 4, 10 and 16, each a dot at x 4 followed by a line from 8 to 18.
    for (int i = 0; i < 3; ++i) {
        const int y = 4 + i * 6;
        p.drawEllipse(QPointF(4, y), 1.5, 1.5);
        p.drawLine(8, y, 18, y);
    }
    return QIcon(pm);
}
}

// One of the ruler's three indent markers: a small triangle to drag.
class IndentMarker : public QWidget {
public:
    // The marker is a child of the ruler, so x() is in ruler coordinates, which the ruler
    // arithmetic in WordProcessor reads directly. pointsDown gives the downward first-line
    // triangle used at the top; the other two point up from the bottom row.
    IndentMarker(const QString &name, bool pointsDown, QWidget *ruler, WordProcessor *wp)
        : QWidget(ruler), m_down(pointsDown), m_wp(wp)
    {
        setObjectName(name);
        setFixedSize(kMarkerWidth, 8);
        setCursor(Qt::SizeHorCursor);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor(0, 0, 96));
        p.setBrush(QColor(192, 192, 192));
        const double w = width() - 1, h = height() - 1;
        // The triangle spans the widget's full width and height less one pixel, so the outline is
        // not clipped at the right and bottom edges.
        QPolygonF t = m_down ? QPolygonF{{0, 0}, {w, 0}, {w / 2, h}} : QPolygonF{{w / 2, 0}, {w, h}, {0, h}};
        p.drawPolygon(t);
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        // The half width is taken at press and handed back on release, so the indent is computed
        // for the marker's centre and not its left edge.
        m_half = width() / 2;
        m_dragging = true;
        // Following already at press means a click without motion also snaps the marker's centre
        // under the mouse.
        follow(e);
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (m_dragging)
            follow(e);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (!m_dragging || e->button() != Qt::LeftButton)
            return;
        // Only the left button's release ends a drag. The indent is written once, here, and not
        // while the marker moves.
        m_dragging = false;
        m_wp->rulerDragEnded(this, m_half);
    }

private:
    // The marker's centre stays under the mouse.
    void follow(QMouseEvent *e)
    {
        // The event position is in marker coordinates. Mapping it to the ruler gives the new
        // place, and only x changes, so each marker stays on its row.
        const int x = mapToParent(e->position().toPoint()).x();
        move(x - m_half, y());
    }
    bool m_down;
    WordProcessor *m_wp;
    int m_half = kMarkerWidth / 2;
    bool m_dragging = false;
};

// The ruler under the tool bar: tick marks at the tab stops and the indent markers.
class Ruler : public QFrame {
public:
    Ruler(QWidget *parent, WordProcessor *wp) : QFrame(parent), m_wp(wp)
    {
        setObjectName(QStringLiteral("Ruler"));
        setFixedHeight(kRulerHeight);
        setFrameShape(QFrame::NoFrame);
        // The sunken line across the ruler is a child frame, laid out by hand in resizeEvent.
        line = new QFrame(this);
        line->setObjectName(QStringLiteral("RulerLine"));
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
    }
    void resizeEvent(QResizeEvent *e) override
    {
        // The check on RightInd lets a resize arrive before the constructor has made the markers;
        // in that case only the line is laid out.
        QFrame::resizeEvent(e);
        // Less its left offset on both sides.
        line->setGeometry(4, 12, std::max(0, width() - 8), 2);
        // The right marker stands from the right edge.
        if (m_wp->RightInd)
            m_wp->selectionChanged();
    }
    void paintEvent(QPaintEvent *e) override
    {
        QFrame::paintEvent(e);
        QPainter p(this);
        p.setPen(QColor(96, 96, 96));
        // The ruler's text is a hundred tabs and bars: a bar at every half inch.
        for (int i = 1; i <= 100; ++i) {
            // 48 pixels is 36 points and equals the editor's tab stop distance, so each tick
            // stands over a default tab stop: the first at 54, the next at 102. Drawing stops past
            // the ruler's width or after the hundredth tick.
            const int x = kGutter + i * 48;
            if (x > width())
                break;
            p.drawLine(x, 9, x, 17);
        }
    }
    QFrame *line;

private:
    WordProcessor *m_wp;
};

// The four callables live in one function-local static built on first use. The reference is
// non-const, so any of them can be replaced by assigning to it. Every open, save, PDF and
// yes/no/cancel question in this file goes through this table. An empty string from a name
// callable means the user cancelled.
WordProcessor::Dialogs &WordProcessor::dialogs()
{
    static Dialogs d{
        [](QWidget *parent) {
            return QFileDialog::getOpenFileName(parent, QStringLiteral("Aç"), QCoreApplication::applicationDirPath(),
                                                QStringLiteral("Zengin Metin Belgesi (*.rtf);;Metin Belgesi (*.txt);;"
                                                               "Tüm Dosyalar (*)"));
        },
        [](QWidget *parent, const QString &suggested) {
            // A known file name opens the dialog on that file. With none, it opens in the
            // application's folder.
            QFileDialog dlg(parent, QStringLiteral("Farklı Kaydet"),
                            suggested.isEmpty() ? QCoreApplication::applicationDirPath() : suggested,
                            QStringLiteral("Zengin Metin Belgesi (*.rtf);;Tüm Dosyalar (*)"));
            dlg.setAcceptMode(QFileDialog::AcceptSave);
            dlg.setDefaultSuffix(QStringLiteral("rtf"));
            // The window asks its own overwrite question.
            dlg.setOption(QFileDialog::DontConfirmOverwrite);
            // A cancelled dialog, or one with nothing selected, gives an empty string.
            return dlg.exec() == QDialog::Accepted ? dlg.selectedFiles().value(0) : QString();
        },
        [](QWidget *parent, const QString &suggested) {
            QFileDialog dlg(parent, QStringLiteral("PDF Olarak Kaydet"), suggested, QStringLiteral("PDF Belgesi (*.pdf)"));
            dlg.setAcceptMode(QFileDialog::AcceptSave);
            dlg.setDefaultSuffix(QStringLiteral("pdf"));
            return dlg.exec() == QDialog::Accepted ? dlg.selectedFiles().value(0) : QString();
        },
        [](QWidget *parent, const QString &text) {
            QMessageBox box(QMessageBox::Question, QStringLiteral("Onay"), text,
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
            box.button(QMessageBox::Yes)->setText(QStringLiteral("&Evet"));
            box.button(QMessageBox::No)->setText(QStringLiteral("&Hayır"));
            box.button(QMessageBox::Cancel)->setText(QStringLiteral("İptal"));
            // Escape or closing the box gives neither Yes nor No, so the default branch turns it
            // into Cancel.
            switch (box.exec()) {
            case QMessageBox::Yes: return Answer::Yes;
            case QMessageBox::No: return Answer::No;
            default: return Answer::Cancel;
            }
        }};
    return d;
}

// Only one window exists at a time. The pointer slot is filled on the first call and cleared when
// the window is destroyed, so the next call builds a new one. owner is used only when a window is
// created; later calls return the existing window whatever they pass.
WordProcessor *WordProcessor::instance(QWidget *owner)
{
    WordProcessor *&ref = windowRef<WordProcessor>();
    if (!ref) {
        ref = new WordProcessor(owner);
        QObject::connect(ref, &QObject::destroyed, [] { windowRef<WordProcessor>() = nullptr; });
    }
    return ref;
}

// Qt::Window keeps this a separate top-level window even though it has a parent.
WordProcessor::WordProcessor(QWidget *parent) : QMainWindow(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(QStringLiteral("Kelime İşlem "));
    resize(900, 640);

    Editor = new QTextEdit(this);
    Editor->setObjectName(QStringLiteral("Editor"));
    Editor->setAcceptRichText(true);
    // 48 pixels is 36 points, the same spacing the ruler draws its ticks at.
    Editor->setTabStopDistance(48);
    // The filter goes on the viewport because that is where QTextEdit receives drag and drop
    // events (see eventFilter).
    Editor->viewport()->installEventFilter(this);

    // The default font the documents were always started in is a Windows one; where it is
    // missing the system's own sans font stands in, and the box names what is really used.
    QFont def = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    const QString wanted = QStringLiteral("MS Sans Serif");
    if (QFontDatabase::families().contains(wanted))
        def.setFamily(wanted);
    else
        def.setFamily(QFontInfo(def).family());  // the real family behind an alias such as "Sans Serif"
    // pointSize() is -1 when the application font is set in pixels, so 10 points stands in then.
    const int size = QApplication::font().pointSize();
    def.setPointSize(size > 0 ? size : 10);
    Editor->document()->setDefaultFont(def);

    // Actions come first, because the menus and the tool bar only add the objects made here.
    buildActions();
    buildMenus();
    buildToolBar();

    // The markers are children of the ruler. Only their rows are set here, with the first-line
    // marker at y 2 and the others at 16; selectionChanged sets their x.
    RulerBar = new Ruler(this, this);
    FirstInd = new IndentMarker(QStringLiteral("FirstInd"), true, RulerBar, this);
    LeftInd = new IndentMarker(QStringLiteral("LeftInd"), false, RulerBar, this);
    RightInd = new IndentMarker(QStringLiteral("RightInd"), false, RulerBar, this);
    FirstInd->move(0, 2);
    LeftInd->move(0, kRulerHeight - 10);
    RightInd->move(0, kRulerHeight - 10);

    auto *central = new QWidget(this);
    auto *v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(RulerBar);
    v->addWidget(Editor, 1);
    setCentralWidget(central);
    buildStatusBar();
    setAcceptDrops(true);

    // Cursor moves and format changes both refresh the controls. These connections come after the
    // markers exist, because selectionChanged moves them.
    connect(Editor, &QTextEdit::cursorPositionChanged, this, &WordProcessor::selectionChanged);
    connect(Editor, &QTextEdit::currentCharFormatChanged, this, &WordProcessor::selectionChanged);
    connect(Editor->document(), &QTextDocument::modificationChanged, this, &WordProcessor::showModified);
    // These signals fire only on a change, so the starting enabled states are set by hand just
    // below.
    connect(Editor, &QTextEdit::undoAvailable, EditUndo, &QAction::setEnabled);
    connect(Editor, &QTextEdit::copyAvailable, EditCut, &QAction::setEnabled);
    connect(Editor, &QTextEdit::copyAvailable, EditCopy, &QAction::setEnabled);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            [this] { EditPaste->setEnabled(Editor->canPaste()); });
    EditUndo->setEnabled(false);
    EditCut->setEnabled(false);
    EditCopy->setEnabled(false);
    EditPaste->setEnabled(Editor->canPaste());

    // The window starts on an untitled document. selectionChanged fills the controls from the
    // document's default font.
    setFileName(untitled());
    selectionChanged();
}

void WordProcessor::buildActions()
{
    // The same hint becomes both the status tip and the tool tip, so a menu item and its tool
    // button show the same text.
    auto act = [this](const char *name, const QString &caption, const QString &hint, const QKeySequence &key = {},
                      const QIcon &icon = {}) {
        auto *a = new QAction(icon, caption, this);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        a->setStatusTip(hint);
        a->setToolTip(hint);
        return a;
    };
    const QStyle *st = style();
    FileNew = act("FileNew", QStringLiteral("&Yeni"), QStringLiteral("Yeni belge"), QKeySequence(Qt::CTRL | Qt::Key_N),
                  st->standardIcon(QStyle::SP_FileIcon));
    FileOpen = act("FileOpen", QStringLiteral("&Aç..."), QStringLiteral("Bir belge aç"), QKeySequence(Qt::CTRL | Qt::Key_O),
                   st->standardIcon(QStyle::SP_DialogOpenButton));
    FileSave = act("FileSave", QStringLiteral("&Kaydet"), QStringLiteral("Belgeyi kaydet"),
                   QKeySequence(Qt::CTRL | Qt::Key_S), st->standardIcon(QStyle::SP_DialogSaveButton));
    FileSaveAs = act("FileSaveAs", QStringLiteral("&Farklı Kaydet..."), QStringLiteral("Belgeyi başka bir adla kaydet"));
    FilePrint = act("FilePrint", QStringLiteral("&Yazdır"), QStringLiteral("Belgeyi yazdır"),
                    QKeySequence(Qt::CTRL | Qt::Key_P), QIcon(QStringLiteral(":/img/ic_yazdir.svg")));
    FilePdf = act("FilePdf", QStringLiteral("&PDF Olarak Kaydet..."), QStringLiteral("Belgeyi PDF dosyası olarak kaydet"));
    FileExit = act("FileExit", QStringLiteral("Çı&kış"), QStringLiteral("Kelime işlemciyi kapat"),
                   QKeySequence(Qt::ALT | Qt::Key_X));
    EditUndo = act("EditUndo", QStringLiteral("&Geri Al"), QStringLiteral("Son değişikliği geri al"),
                   QKeySequence(Qt::CTRL | Qt::Key_Z), glyph(QStringLiteral("↶")));
    EditCut = act("EditCut", QStringLiteral("&Kes"), QStringLiteral("Seçili metni kes"), QKeySequence(Qt::CTRL | Qt::Key_X),
                  glyph(QStringLiteral("✂")));
    EditCopy = act("EditCopy", QStringLiteral("&Kopyala"), QStringLiteral("Seçili metni kopyala"),
                   QKeySequence(Qt::CTRL | Qt::Key_C), sheets(false));
    EditPaste = act("EditPaste", QStringLiteral("&Yapıştır"), QStringLiteral("Panodakini yapıştır"),
                    QKeySequence(Qt::CTRL | Qt::Key_V), sheets(true));
    EditFont = act("EditFont", QStringLiteral("&Font..."), QStringLiteral("Yazı tipini seç"));
    HelpAbout = act("HelpAbout", QStringLiteral("&Hakkında..."), QStringLiteral("Program hakkında"));

    BoldButton = act("BoldButton", QStringLiteral("Kalın"), QStringLiteral("Kalın"), {}, glyph(QStringLiteral("K"), true));
    ItalicButton = act("ItalicButton", QStringLiteral("Eğik"), QStringLiteral("Eğik"), {},
                       glyph(QStringLiteral("E"), false, true));
    UnderlineButton = act("UnderlineButton", QStringLiteral("Altı Çizili"), QStringLiteral("Altı çizili"), {},
                          glyph(QStringLiteral("A"), false, false, true));
    LeftAlign = act("LeftAlign", QStringLiteral("Sola Hizala"), QStringLiteral("Sola hizala"), {}, lines(Qt::AlignLeft));
    CenterAlign = act("CenterAlign", QStringLiteral("Ortala"), QStringLiteral("Ortala"), {}, lines(Qt::AlignHCenter));
    RightAlign = act("RightAlign", QStringLiteral("Sağa Hizala"), QStringLiteral("Sağa hizala"), {}, lines(Qt::AlignRight));
    BulletsButton = act("BulletsButton", QStringLiteral("Madde İşaretleri"), QStringLiteral("Madde işaretleri"), {}, bullets());
    for (QAction *a : {BoldButton, ItalicButton, UnderlineButton, LeftAlign, CenterAlign, RightAlign, BulletsButton})
        a->setCheckable(true);
    m_alignGroup = new QActionGroup(this);
    // ExclusiveOptional allows all three to be unchecked, which is how a justified paragraph is
    // shown. It also lets a click uncheck the checked button; the alignment handlers below then
    // call selectionChanged to check it again.
    m_alignGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction *a : {LeftAlign, CenterAlign, RightAlign})
        m_alignGroup->addAction(a);

    connect(FileNew, &QAction::triggered, this, &WordProcessor::fileNew);
    connect(FileOpen, &QAction::triggered, this, &WordProcessor::fileOpen);
    connect(FileSave, &QAction::triggered, this, &WordProcessor::fileSave);
    connect(FileSaveAs, &QAction::triggered, this, &WordProcessor::fileSaveAs);
    connect(FilePrint, &QAction::triggered, this, &WordProcessor::filePrint);
    connect(FilePdf, &QAction::triggered, this, [this] {
        // For a saved document the PDF is suggested beside it with only the last suffix swapped,
        // so "letter.rtf" gives "letter.pdf" and "a.b.rtf" gives "a.b.pdf". For an untitled
        // document nothing is suggested.
        QString suggested = m_fileName == untitled() ? QString() : m_fileName;
        if (!suggested.isEmpty())
            suggested = QFileInfo(suggested).path() + u'/' + QFileInfo(suggested).completeBaseName() + QStringLiteral(".pdf");
        const QString path = dialogs().pdfName(this, suggested);
        if (!path.isEmpty())
            exportPdf(path);
    });
    connect(FileExit, &QAction::triggered, this, &QWidget::close);
    connect(EditUndo, &QAction::triggered, this, [this] { Editor->undo(); });
    connect(EditCut, &QAction::triggered, this, [this] { Editor->cut(); });
    connect(EditCopy, &QAction::triggered, this, [this] { Editor->copy(); });
    connect(EditPaste, &QAction::triggered, this, [this] { Editor->paste(); });
    connect(EditFont, &QAction::triggered, this, &WordProcessor::fontDialog);
    connect(HelpAbout, &QAction::triggered, this, &WordProcessor::about);

    // Wires a checkable button to a character format change. toggled also fires when
    // selectionChanged calls setChecked, and m_updating then keeps that programmatic change off
    // the text.
    auto style = [this](QAction *a, auto apply) {
        connect(a, &QAction::toggled, this, [this, apply](bool on) {
            if (m_updating)
                return;
            QTextCharFormat f;
            apply(f, on);
            mergeFormat(f);
        });
    };
    // Unchecking sets Normal weight explicitly rather than removing the property, so the merge
    // overrides bold text.
    style(BoldButton, [](QTextCharFormat &f, bool on) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
    style(ItalicButton, [](QTextCharFormat &f, bool on) { f.setFontItalic(on); });
    style(UnderlineButton, [](QTextCharFormat &f, bool on) { f.setFontUnderline(on); });
    const std::pair<QAction *, Qt::Alignment> aligns[] = {
        {LeftAlign, Qt::AlignLeft}, {CenterAlign, Qt::AlignHCenter}, {RightAlign, Qt::AlignRight}};
    for (const auto &[a, al] : aligns) {
        const Qt::Alignment alignment = al;
        // triggered fires only on user action. setAlignment applies to every block the selection
        // touches, and selectionChanged then puts the button states back in line with the result.
        connect(a, &QAction::triggered, this, [this, alignment] {
            if (m_updating)
                return;
            Editor->setAlignment(alignment);
            selectionChanged();
        });
    }
    connect(BulletsButton, &QAction::toggled, this, [this](bool on) {
        if (m_updating)
            return;
        QTextCursor c = Editor->textCursor();
        c.beginEditBlock();
        // Without a selection, both ends are the cursor's position, so only the cursor's block is
        // changed.
        const QTextBlock first = Editor->document()->findBlock(c.selectionStart());
        const QTextBlock last = Editor->document()->findBlock(c.selectionEnd());
        QTextList *list = nullptr;
        // Walks from the first to the last selected block inclusive. The break at last keeps the
        // walk inside the selection, and isValid stops it at the document's end.
        for (QTextBlock b = first; b.isValid(); b = b.next()) {
            // Blocks not yet in a list all join one new disc list, created on the first of them.
            // Blocks already in any list stay in theirs.
            if (on && !b.textList()) {
                if (!list) {
                    QTextCursor bc(b);
                    QTextListFormat lf;
                    lf.setStyle(QTextListFormat::ListDisc);
                    lf.setIndent(1);
                    list = bc.createList(lf);
                } else {
                    list->add(b);
                }
            } else if (!on && b.textList()) {
                // Leaving the list does not reset the block's indent level, so it is set to 0 to
                // bring the text back to the margin.
                b.textList()->remove(b);
                QTextCursor bc(b);
                QTextBlockFormat bf = b.blockFormat();
                bf.setIndent(0);
                bc.setBlockFormat(bf);
            }
            if (b == last)
                break;
        }
        // The edit block makes the whole bullet change a single undo step.
        c.endEditBlock();
        selectionChanged();
    });
}

// The menus hold the same QAction objects as the tool bar, so enabled and checked states show in
// both places.
void WordProcessor::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&Dosya"));
    file->addActions({FileNew, FileOpen, FileSave, FileSaveAs});
    file->addSeparator();
    file->addAction(FilePrint);
    file->addAction(FilePdf);
    file->addSeparator();
    file->addAction(FileExit);
    QMenu *edit = menuBar()->addMenu(QStringLiteral("Dü&zen"));
    edit->addAction(EditUndo);
    edit->addSeparator();
    edit->addActions({EditCut, EditCopy, EditPaste});
    edit->addSeparator();
    edit->addAction(EditFont);
    QMenu *help = menuBar()->addMenu(QStringLiteral("&Yardım"));
    help->addAction(HelpAbout);
}

void WordProcessor::buildToolBar()
{
    StandardToolBar = addToolBar(QStringLiteral("Araçlar"));
    StandardToolBar->setObjectName(QStringLiteral("StandardToolBar"));
    StandardToolBar->setMovable(false);
    StandardToolBar->setIconSize(QSize(20, 20));
    StandardToolBar->addActions({FileNew, FileOpen, FileSave, FilePrint});
    StandardToolBar->addSeparator();
    StandardToolBar->addActions({EditCut, EditCopy, EditPaste, EditUndo});
    StandardToolBar->addSeparator();

    FontName = new QComboBox(StandardToolBar);
    FontName->setObjectName(QStringLiteral("FontName"));
    // A case-insensitive sort keeps lower-case family names from landing after all capitalised
    // ones.
    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    FontName->addItems(families);
    FontName->setMaxVisibleItems(10);
    FontName->setMinimumWidth(170);
    FontName->setStatusTip(QStringLiteral("Yazı tipi"));
    FontName->setToolTip(FontName->statusTip());
    StandardToolBar->addWidget(FontName);
    // activated fires only on the user's choice, not when selectionChanged sets the index. A
    // negative index is ignored.
    connect(FontName, &QComboBox::activated, this, [this](int i) {
        if (m_updating || i < 0)
            return;
        QTextCharFormat f;
        f.setFontFamilies({FontName->itemText(i)});
        mergeFormat(f);
    });

    // The size box takes typing; the arrows beside it step the size by one.
    auto *sizeBox = new QWidget(StandardToolBar);
    sizeBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *h = new QHBoxLayout(sizeBox);
    h->setContentsMargins(4, 0, 4, 0);
    h->setSpacing(0);
    FontSize = new QLineEdit(sizeBox);
    FontSize->setObjectName(QStringLiteral("FontSize"));
    FontSize->setFixedWidth(36);
    FontSize->setStatusTip(QStringLiteral("Yazı boyutu"));
    FontSize->setToolTip(FontSize->statusTip());
    h->addWidget(FontSize);
    auto *arrows = new QWidget(sizeBox);
    arrows->setObjectName(QStringLiteral("UpDown1"));
    auto *av = new QVBoxLayout(arrows);
    av->setContentsMargins(0, 0, 0, 0);
    av->setSpacing(0);
    // The up arrow adds one and the down arrow subtracts one. Auto-repeat keeps stepping while the
    // button is held.
    for (int step : {1, -1}) {
        auto *b = new QToolButton(arrows);
        b->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
        b->setFixedSize(16, 11);
        b->setAutoRepeat(true);
        av->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, step] {
            bool ok = false;
            const int now = FontSize->text().trimmed().toInt(&ok);
            // A box that holds no number counts as 0, so the up arrow gives 1. The result is
            // clamped, so down from 1 stays at 1 and up from 1638 stays at 1638.
            const int next = std::clamp((ok ? now : 0) + step, 1, kMaxFontSize);
            FontSize->setText(QString::number(next));
            // The handler is called directly because setText does not emit textEdited.
            fontSizeEdited(FontSize->text());
        });
    }
    h->addWidget(arrows);
    StandardToolBar->addWidget(sizeBox);
    // textEdited fires at each keystroke and not on setText. Typing "12" therefore applies 1 and
    // then 12, and selectionChanged's own setText does not come back here.
    connect(FontSize, &QLineEdit::textEdited, this, &WordProcessor::fontSizeEdited);

    StandardToolBar->addActions({BoldButton, ItalicButton, UnderlineButton});
    StandardToolBar->addSeparator();
    StandardToolBar->addActions({LeftAlign, CenterAlign, RightAlign});
    StandardToolBar->addSeparator();
    StandardToolBar->addAction(BulletsButton);
}

void WordProcessor::buildStatusBar()
{
    QStatusBar *sb = statusBar();
    sb->setObjectName(QStringLiteral("StatusBar"));
    // Fixed widths for the three panels: the caret position in panel 0 and the modified flag in
    // panel 1.
    const int widths[] = {120, 60, 50};
    for (int i = 0; i < 3; ++i) {
        panels[i] = new QLabel(sb);
        panels[i]->setObjectName(QStringLiteral("Panel%1").arg(i));
        panels[i]->setFixedWidth(widths[i]);
        panels[i]->setFrameShape(QFrame::Panel);
        panels[i]->setFrameShadow(QFrame::Sunken);
        if (i == 1)
            panels[i]->setAlignment(Qt::AlignCenter);
        // Ordinary (not permanent) widgets: a hint in the status bar shows alone.
        sb->addWidget(panels[i]);
    }
}

void WordProcessor::fontSizeEdited(const QString &text)
{
    if (m_updating)
        return;
    const QString t = text.trimmed();
    // An emptied box is a size still being typed.
    if (t.isEmpty())
        return;
    bool ok = false;
    const int size = t.toInt(&ok);
    // Input such as "abc", "0" or "2000" shows the message. selectionChanged then puts the current
    // size back in the box.
    if (!ok || size < 1 || size > kMaxFontSize) {
        msg::error(QStringLiteral("'%1' geçerli bir yazı boyutu değil. 1 ile %2 arasında bir sayı yazınız.")
                       .arg(t)
                       .arg(kMaxFontSize));
        selectionChanged();
        return;
    }
    QTextCharFormat f;
    f.setFontPointSize(size);
    mergeFormat(f);
}

// Every character format change in this file, from the buttons, the boxes and the font dialog,
// goes through here.
void WordProcessor::mergeFormat(const QTextCharFormat &f)
{
    // With a selection the selected text changes; without one, what is typed next.
    Editor->mergeCurrentCharFormat(f);
}

// Reads the cursor's character and block formats, sets each control from them, places the markers
// and updates the caret panel. m_updating stays true throughout, so the toggled, activated and
// edit signals raised by these setters write nothing back.
void WordProcessor::selectionChanged()
{
    m_updating = true;
    const QTextCursor c = Editor->textCursor();
    const QTextCharFormat f = Editor->currentCharFormat();
    const QFont font = f.font().resolve(Editor->document()->defaultFont());
    // An explicit weight counts as bold only at QFont::Bold or heavier, so a 600 weight shows
    // unchecked. Without an explicit weight, the font resolved against the document default
    // decides.
    BoldButton->setChecked(f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() >= QFont::Bold : font.bold());
    ItalicButton->setChecked(font.italic());
    UnderlineButton->setChecked(font.underline());
    BulletsButton->setChecked(c.currentList() != nullptr);
    // A format with no point size reports 0, so the document default fills in. lround rounds
    // halves away from zero, so 10.5 shows 11.
    const double pt = f.fontPointSize() > 0 ? f.fontPointSize() : Editor->document()->defaultFont().pointSizeF();
    FontSize->setText(QString::number(int(std::lround(pt))));
    const QStringList fams = f.fontFamilies().toStringList();
    const QString family = fams.isEmpty() ? Editor->document()->defaultFont().family() : fams.first();
    // MatchFixedString matches without regard to case. A family not in the list gives -1, which
    // leaves the box with no current item.
    const int fi = FontName->findText(family, Qt::MatchFixedString);
    FontName->setCurrentIndex(fi);
    const Qt::Alignment a = c.blockFormat().alignment();
    LeftAlign->setChecked(false);
    CenterAlign->setChecked(false);
    RightAlign->setChecked(false);
    // Centre is tested first, then right. A justified block checks none of the three. Any other
    // value, including a block with no alignment set, checks left.
    if (a & Qt::AlignHCenter)
        CenterAlign->setChecked(true);
    else if (a & Qt::AlignRight)
        RightAlign->setChecked(true);
    else if (!(a & Qt::AlignJustify))
        LeftAlign->setChecked(true);

    // The right marker's place depends on the ruler's width, which is why resizes also come
    // through here.
    const Indents in = indents();
    FirstInd->move(firstMarkerLeft(in.first), FirstInd->y());
    LeftInd->move(leftMarkerLeft(in.left, in.first), LeftInd->y());
    RightInd->move(rightMarkerLeft(RulerBar->width(), in.right), RightInd->y());
    showCaret();
    m_updating = false;
}

// ---- the ruler's arithmetic

// Whole numbers throughout, truncated toward zero as the integer division does: a
// marker let go where it stands gives back the indent it shows.
int WordProcessor::firstMarkerLeft(int firstIndent) { return firstIndent * 4 / 3 + 2; }
// The left marker stands at the whole left margin, first plus left, so left is measured from the
// first-line indent.
int WordProcessor::leftMarkerLeft(int leftIndent, int firstIndent) { return (leftIndent + firstIndent) * 4 / 3 + 2; }
// The right marker is measured back from the ruler's right edge. For a width of 800 and a right
// indent of 36: 800 - 42*4/3 - 6 = 738.
int WordProcessor::rightMarkerLeft(int rulerWidth, int rightIndent)
{
    return rulerWidth - (rightIndent + kGutter) * 4 / 3 - kGutter;
}
// Inverse of firstMarkerLeft for a centre half a marker to the right. With first 36 the marker is
// at 50, and (50 + 5 - 6) * 3 / 4 = 147/4, which truncates back to 36. With first 0 the marker is
// at 2, and 1*3/4 gives 0.
int WordProcessor::firstIndentAt(int markerLeft, int halfWidth) { return (markerLeft + halfWidth - kGutter) * 3 / 4; }
// With left 18 and first 0 the marker stands at 26, and (26 + 5 - 6) * 3 / 4 = 75/4, which
// truncates to 18, less first gives 18.
int WordProcessor::leftIndentAt(int markerLeft, int halfWidth, int firstIndent)
{
    return (markerLeft + halfWidth - kGutter) * 3 / 4 - firstIndent;
}
// For width 800, the marker at 738 and half 5: (800 + 5 - 738 - 2) * 3 / 4 = 48, less 12 gives 36.
// The marker at 786 gives 51/4 = 12, less 12 gives 0.
int WordProcessor::rightIndentAt(int rulerWidth, int markerLeft, int halfWidth)
{
    return (rulerWidth + halfWidth - markerLeft - 2) * 3 / 4 - 2 * kGutter;
}

// Pixel margins become points. first is where the first line starts (leftMargin plus textIndent),
// and left is the rest of the margin measured from there. A left margin of 48 px with a text
// indent of -24 px gives whole 36, first 18 and left 18. A text indent of +24 px gives first 54
// and left -18.
WordProcessor::Indents WordProcessor::indents() const
{
    const QTextBlockFormat bf = Editor->textCursor().blockFormat();
    Indents in;
    const int whole = int(std::lround(bf.leftMargin() / kPxPerPt));
    in.first = int(std::lround((bf.leftMargin() + bf.textIndent()) / kPxPerPt));
    in.left = whole - in.first;
    in.right = int(std::lround(bf.rightMargin() / kPxPerPt));
    return in;
}

// Inverse of indents: first + left is the whole margin, and the text indent is first less that.
// First 18 and left 18 give a left margin of 48 px and a text indent of -24 px. A negative right
// indent becomes 0.
void WordProcessor::setIndents(const Indents &in)
{
    // No line starts left of the page, whatever the markers were dragged to.
    const int first = std::max(0, in.first);
    const int whole = std::max(0, first + in.left);
    QTextBlockFormat bf;
    bf.setLeftMargin(whole * kPxPerPt);
    bf.setTextIndent((first - whole) * kPxPerPt);
    bf.setRightMargin(std::max(0, in.right) * kPxPerPt);
    QTextCursor c = Editor->textCursor();
    // Merging keeps the blocks' other properties, such as alignment, and applies to every block
    // the selection touches.
    c.mergeBlockFormat(bf);
}

// Reads the dropped marker's x on release. Dragging the first-line marker also recomputes left
// from the left marker's unchanged position, because left is relative to first; without that, the
// whole margin would move with the top marker. Any marker other than the first and the left one is
// taken as the right marker.
void WordProcessor::rulerDragEnded(QWidget *marker, int halfWidth)
{
    Indents in = indents();
    if (marker == FirstInd) {
        in.first = firstIndentAt(FirstInd->x(), halfWidth);
        in.left = leftIndentAt(LeftInd->x(), halfWidth, in.first);
    } else if (marker == LeftInd) {
        in.left = leftIndentAt(LeftInd->x(), halfWidth, in.first);
    } else {
        in.right = rightIndentAt(RulerBar->width(), RightInd->x(), halfWidth);
    }
    setIndents(in);
    // selectionChanged places the markers where the stored indents put them, so a marker dropped
    // past a limit, such as a first indent below 0, springs back.
    selectionChanged();
}

// ---- status bar

void WordProcessor::showCaret()
{
    const QTextCursor c = Editor->textCursor();
    // Both numbers are 1-based: the block number as the line and the position inside the block as
    // the column.
    panels[0]->setText(QString::asprintf("Line: %3d   Col: %3d", c.blockNumber() + 1, c.positionInBlock() + 1));
}

void WordProcessor::showModified()
{
    panels[1]->setText(Editor->document()->isModified() ? QStringLiteral("Modified") : QString());
}

void WordProcessor::setFileName(const QString &name)
{
    m_fileName = name;
    setWindowTitle(QStringLiteral("%1 - %2").arg(QFileInfo(name).fileName(), msg::applicationTitle()));
}

// ---- commands

bool WordProcessor::keepChanges()
{
    // Returns true when the caller may replace or drop the document: it is unmodified, the user
    // declined to save, or the save succeeded.
    if (!Editor->document()->isModified())
        return true;
    switch (dialogs().ask(this, QStringLiteral("Değişiklikler %1 dosyasına yazılsın mı?").arg(m_fileName))) {
    case Answer::Yes:
        // A save that did not happen keeps the document where it is.
        return fileSave();
    case Answer::No:
        return true;
    case Answer::Cancel:
        break;
    }
    // Cancel, or any other answer, stops the caller.
    return false;
}

void WordProcessor::fileNew()
{
    if (!keepChanges())
        return;
    setFileName(untitled());
    Editor->clear();
    Editor->setReadOnly(false);
    // Clearing counts as a modification, so the flag is reset afterwards.
    Editor->document()->setModified(false);
    selectionChanged();
}

void WordProcessor::fileOpen()
{
    if (!keepChanges())
        return;
    const QString path = dialogs().openName(this);
    if (!path.isEmpty())
        openFile(path);
}

bool WordProcessor::openFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        msg::error(QStringLiteral("%1 dosyası açılamadı.\n%2").arg(QDir::toNativeSeparators(path), f.errorString()));
        return false;
    }
    const QByteArray data = f.readAll();
    // readAll does not report failure by itself, so error() is checked afterwards and a partly
    // read file is not loaded.
    if (f.error() != QFileDevice::NoError) {
        msg::error(QStringLiteral("%1 dosyası okunamadı.\n%2").arg(QDir::toNativeSeparators(path), f.errorString()));
        return false;
    }
    // Loading marks the document modified, so the flag is reset only after the name and cursor are
    // set.
    rtf::load(data, *Editor->document());
    Editor->moveCursor(QTextCursor::Start);
    setFileName(path);
    Editor->setReadOnly(false);
    Editor->setFocus();
    Editor->document()->setModified(false);
    selectionChanged();
    return true;
}

bool WordProcessor::writeFile(const QString &path)
{
    // Written beside and moved into place: a failed save leaves the old file whole.
    QSaveFile f(path);
    // Each step runs only if the previous one succeeded, and commit is reached only after a
    // complete write. Any failure reports the file's own error text.
    if (!f.open(QIODevice::WriteOnly) || f.write(rtf::write(*Editor->document())) < 0 || !f.commit()) {
        msg::error(QStringLiteral("%1 dosyası kaydedilemedi.\n%2").arg(QDir::toNativeSeparators(path), f.errorString()));
        return false;
    }
    return true;
}

bool WordProcessor::fileSave()
{
    // An untitled document has no path to write to, so saving becomes Save As, which may be
    // cancelled and return false.
    if (m_fileName == untitled())
        return fileSaveAs();
    if (!writeFile(m_fileName))
        return false;
    Editor->document()->setModified(false);
    return true;
}

bool WordProcessor::fileSaveAs()
{
    // The save dialog does not ask about overwriting, so an existing file is asked about here.
    // Only Yes goes on; No and Cancel both return false.
    const QString path = dialogs().saveName(this, m_fileName == untitled() ? QString() : m_fileName);
    if (path.isEmpty())
        return false;
    if (QFileInfo::exists(path)
        && dialogs().ask(this, QStringLiteral("%1 dosyasının üzerine yazmak için OK'e basın").arg(path)) != Answer::Yes)
        return false;
    if (!writeFile(path))
        return false;
    // The document takes the new name only after a successful write.
    setFileName(path);
    Editor->document()->setModified(false);
    return true;
}

void WordProcessor::filePrint()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dlg(&printer, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    printer.setDocName(m_fileName);
    Editor->document()->print(&printer);
    // A print that ends in the printer's error state is reported. A cancelled dialog prints
    // nothing and reports nothing.
    if (printer.printerState() == QPrinter::Error)
        msg::error(QStringLiteral("Belge yazdırılamadı."));
}

bool WordProcessor::exportPdf(const QString &path)
{
    // The PDF is printed into a file named after the target with ".part" added. It is moved into
    // place only when printing succeeded and left a non-empty file, and every failure path removes
    // the .part file.
    const QString part = path + QStringLiteral(".part");
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setOutputFileName(part);
        printer.setDocName(m_fileName);
        printer.setCreator(msg::applicationTitle());
        Editor->document()->print(&printer);
        if (printer.printerState() == QPrinter::Error) {
            QFile::remove(part);
            msg::error(QStringLiteral("%1 dosyası yazılamadı.").arg(QDir::toNativeSeparators(path)));
            return false;
        }
    }
    // QFile::rename does not replace an existing file, so an existing target is removed first. A
    // zero-size output counts as failure.
    if (QFileInfo(part).size() == 0 || (QFileInfo::exists(path) && !QFile::remove(path)) || !QFile::rename(part, path)) {
        QFile::remove(part);
        msg::error(QStringLiteral("%1 dosyası yazılamadı.").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    return true;
}

void WordProcessor::fontDialog()
{
    bool ok = false;
    // The dialog starts from the editor's current font. A chosen font sets every font property on
    // the selection or on what is typed next.
    const QFont font = QFontDialog::getFont(&ok, Editor->currentFont(), this, QStringLiteral("Yazı Tipi"));
    if (ok) {
        QTextCharFormat f;
        f.setFont(font);
        mergeFormat(f);
    }
    // The refresh also runs after a cancel, so the tool bar matches the cursor again.
    selectionChanged();
    Editor->setFocus();
}

void WordProcessor::about()
{
    // documented as TAboutBox
    QDialog box(this);
    box.setObjectName(QStringLiteral("TAboutBox"));
    box.setWindowTitle(QStringLiteral("Hakkında..."));
    // The fixed size and the white window background give the box the same look on every platform.
    box.setFixedSize(353, 201);
    box.setAutoFillBackground(true);
    QPalette pal = box.palette();
    pal.setColor(QPalette::Window, Qt::white);
    box.setPalette(pal);
    auto *v = new QVBoxLayout(&box);
    auto *top = new QHBoxLayout;
    auto *pic = new QLabel(&box);
    pic->setPixmap(QIcon(QStringLiteral(":/img/app.svg")).pixmap(64, 64));
    top->addWidget(pic, 0, Qt::AlignTop);
    auto *text = new QLabel(QStringLiteral("<b>DAVRIK Kütüphane Otomasyon Sistemi</b><br>%1").arg(about::noticeLines().join("<br>")), &box);
    text->setWordWrap(true);
    top->addWidget(text, 1);
    v->addLayout(top);
    const about::MemoryStatus mem = about::memoryStatus();
    auto *grid = new QGridLayout;
#ifdef Q_OS_WIN
    grid->addWidget(new QLabel(QStringLiteral(" Windows'un kullanabileceği fiziksel hafıza"), &box), 0, 0);
#else
    grid->addWidget(new QLabel(QStringLiteral(" Sistemin kullanabileceği fiziksel hafıza"), &box), 0, 0);
#endif
    auto *phys = new QLabel(about::physicalMemoryText(mem.totalBytes), &box);
    phys->setObjectName(QStringLiteral("PhysMem"));
    grid->addWidget(phys, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Kullanılan Hafıza"), &box), 1, 0);
    // The load value is shown as given, followed by a percent sign.
    auto *load = new QLabel(QStringLiteral("%1 %").arg(mem.loadPercent), &box);
    load->setObjectName(QStringLiteral("FreeRes"));
    grid->addWidget(load, 1, 1);
    v->addLayout(grid);
    v->addStretch(1);
    auto *ok = new QPushButton(QStringLiteral("Tamam"), &box);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
    v->addWidget(ok, 0, Qt::AlignHCenter);
    // Centres the box on the available area of the screen this window is on.
    box.move(screen()->availableGeometry().center() - box.rect().center());
    box.exec();
}

// ---- window events

void WordProcessor::closeEvent(QCloseEvent *e)
{
    // Closing only hides: the document waits for the next showing.
    e->ignore();
    // A Cancel or a failed save leaves the window shown. The window is only hidden, never
    // destroyed here, so instance() keeps returning it.
    if (keepChanges())
        hide();
}

void WordProcessor::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    showCaret();
    showModified();
    Editor->setFocus();
    // A file named on the command line is opened at the first showing; opening it again
    // at every showing would throw away what was typed since.
    if (!m_argumentOpened) {
        m_argumentOpened = true;
        // Only the first argument after the program name is used. Options starting with '-' and
        // names that are not existing files are ignored.
        const QString arg = QCoreApplication::arguments().value(1);
        if (!arg.isEmpty() && !arg.startsWith(u'-') && QFileInfo(arg).isFile())
            openFile(arg);
    }
}

void WordProcessor::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    // Refreshes the markers so the right one follows the new width.
    selectionChanged();
}

// Only the first local file among the URLs is opened. The drop counts as handled even when the
// user cancels in keepChanges, so it is not passed on. The result is false when every URL is
// non-local.
bool WordProcessor::dropFiles(const QMimeData *mime)
{
    for (const QUrl &u : mime->urls())
        if (u.isLocalFile()) {
            if (keepChanges())
                openFile(u.toLocalFile());
            return true;
        }
    return false;
}

// Any URL list is accepted on entry. Whether a drop opens something is decided in dropEvent.
void WordProcessor::dragEnterEvent(QDragEnterEvent *e)
{
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void WordProcessor::dropEvent(QDropEvent *e)
{
    if (dropFiles(e->mimeData()))
        e->acceptProposedAction();
}

bool WordProcessor::eventFilter(QObject *watched, QEvent *e)
{
    // The editor would insert a dropped file's name as text; a file opens instead.
    if (watched == Editor->viewport()) {
        // Accepting and consuming URL drags here keeps QTextEdit from handling them itself while
        // the drag is over the text.
        if (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove) {
            auto *d = static_cast<QDropEvent *>(e);
            if (d->mimeData()->hasUrls()) {
                d->acceptProposedAction();
                return true;
            }
        } else if (e->type() == QEvent::Drop) {
            auto *d = static_cast<QDropEvent *>(e);
            // A drop with no local file goes to the base filter and then on to the editor as
            // usual.
            if (d->mimeData()->hasUrls() && dropFiles(d->mimeData())) {
                d->acceptProposedAction();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, e);
}
