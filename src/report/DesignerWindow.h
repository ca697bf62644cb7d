#pragma once
#include "report/TemplateDocument.h"
#include <QHash>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QToolButton;

namespace report {

// The designed page: bands and their objects painted as the engine paints them, in mm;
// click to select, drag to move, drag a handle to resize (snapped to 1 mm), the arrow
// keys nudge by a millimetre.
class DesignCanvas : public QWidget {
    Q_OBJECT
public:
    explicit DesignCanvas(TemplateDocument *doc, QWidget *parent = nullptr);
    ObjectRef selection() const { return m_selection; }
    void select(const ObjectRef &ref);
    double scale() const { return m_scale; }          // pixels per mm
    QPointF toPixels(QPointF mm) const { return mm * m_scale + QPointF(kMargin, kMargin); }
    QPointF toMm(QPointF px) const { return (px - QPointF(kMargin, kMargin)) / m_scale; }
    QSize sizeHint() const override;

signals:
    void selectionChanged(const ObjectRef &ref);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    static constexpr int kMargin = 24;
    QList<QRectF> handles() const;   // pixels, the selection's eight grips

    TemplateDocument *m_doc;
    ObjectRef m_selection;
    double m_scale;
    int m_handle = -1;               // -1: moving the whole object
    bool m_dragging = false;
    QPointF m_pressMm;
    QRectF m_startRect;              // band coordinates of the object when the drag began
};

// The template designer: a canvas, tools to add and delete objects, a property panel for
// the selected object or band, and save into the template file.
class DesignerWindow : public QWidget {
    Q_OBJECT
public:
    // An unreadable file opens as the empty template; the reason is told and shown.
    explicit DesignerWindow(const QString &path, const QString &dataset = {}, QWidget *parent = nullptr);
    ~DesignerWindow() override;

    TemplateDocument &document() { return m_doc; }
    DesignCanvas *canvas() const { return m_canvas; }
    QString problem() const { return m_problem; }
    bool save();

signals:
    void saved(const QString &path);

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void buildPanel();
    void showSelection();
    void objectEdited();
    void updateTitle();

    TemplateDocument m_doc;
    DesignCanvas *m_canvas;
    QString m_problem;
    QLabel *m_status, *m_panelTitle;
    QToolButton *m_delete, *m_header, *m_footer, *m_group;
    bool m_filling = false;

    // Object properties.
    QWidget *m_objectPanel;
    QHash<QWidget *, QWidget *> m_rows;   // a property's control → its row
    QPlainTextEdit *m_text;
    QFontComboBox *m_font;
    QDoubleSpinBox *m_size;
    QCheckBox *m_bold, *m_italic, *m_underline, *m_wrap, *m_digits;
    QComboBox *m_align, *m_barcode, *m_lineStyle, *m_corners;
    QDoubleSpinBox *m_radius, *m_lineWidth;
    QLineEdit *m_source;
    QDoubleSpinBox *m_x, *m_y, *m_w, *m_h;

    // Band properties.
    QWidget *m_bandPanel;
    QDoubleSpinBox *m_bandHeight, *m_columnWidth, *m_columnGap;
    QSpinBox *m_columns;
    QComboBox *m_dataset;
    QLineEdit *m_groupField;
    QCheckBox *m_groupNewPage;
};

} // namespace report
