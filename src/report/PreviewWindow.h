#pragma once
#include "report/Layout.h"
#include <QPointer>
#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QScrollArea;
class QComboBox;
class QToolButton;

namespace report {

class DesignerWindow;

// Paper, orientation and margins in mm (width and height as portrait).
struct PageSetup {
    double width = 210, height = 297;
    bool landscape = false;
    double left = 10, top = 10, right = 10, bottom = 10;
};

// A prepared report on screen: one page at a time (a page is laid out when first shown),
// page navigation, zoom, print and PDF export. The status line carries the engine's
// message, e.g. the template file that could not be read.
class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    enum class Zoom { Percent, FitWidth, FitPage };

    PreviewWindow(std::shared_ptr<Report> report, const QString &caption, const QString &status = {},
                  QWidget *parent = nullptr);

    const Report &report() const { return *m_report; }
    int currentPage() const { return m_page; }   // 0-based
    void showPage(int index);
    void firstPage() { showPage(0); }
    void previousPage() { showPage(m_page - 1); }
    void nextPage() { showPage(m_page + 1); }
    void lastPage() { showPage(m_report->pageCount() - 1); }

    void setZoom(Zoom mode, double percent = 100);
    Zoom zoomMode() const { return m_zoom; }
    double scale() const { return m_scale; }      // screen pixels per mm
    QString statusText() const;

    void print();                                 // the print dialog on the default printer
    void exportPdf();                             // asks for the file
    bool exportPdfTo(const QString &path, QString *error = nullptr);

    // Find: the next match after the one shown (or from the first page), its page shown
    // and the object highlighted; false (and the status line says so) when there is none.
    bool find(const QString &text);
    Report::Match currentMatch() const { return m_match; }

    // Save and open a prepared report (asking for the file, or to a given one).
    void savePrepared();
    void openPrepared();
    bool savePreparedTo(const QString &path, QString *error = nullptr);
    bool openPreparedFrom(const QString &path, QString *error = nullptr);

    // Page setup: the dialog, or applied directly; the report is laid out again. Only a
    // report with a template can be laid out again (not one opened from a file).
    void pageSetup();
    PageSetup currentPageSetup() const;
    bool applyPageSetup(const PageSetup &setup, QString *error = nullptr);

    // Edit: the designer on the report's template file; saving there prepares the report again.
    DesignerWindow *edit();
    void reloadTemplate();

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void render();
    void updateStatus();
    void setReport(std::shared_ptr<Report> report, const QString &message);
    void updateButtons();

    std::shared_ptr<Report> m_report;
    QString m_message;
    Report::Match m_match;
    QString m_findNote;
    int m_page = 0;
    Zoom m_zoom = Zoom::Percent;
    double m_percent = 100, m_scale = 1;
    QScrollArea *m_scroll;
    QLabel *m_canvas, *m_status;
    QToolButton *m_first, *m_prev, *m_next, *m_last, *m_print, *m_export;
    QToolButton *m_save, *m_open, *m_setup, *m_edit, *m_findNext;
    QComboBox *m_zoomBox;
    QLineEdit *m_findBox;
    QPointer<DesignerWindow> m_designer;
};

// Opens the preview as its own window (deleted on close) and returns it.
PreviewWindow *showPreview(std::shared_ptr<Report> report, const QString &caption, const QString &status = {});

} // namespace report
