#pragma once
#include "report/Layout.h"
#include <QWidget>
#include <memory>

class QLabel;
class QScrollArea;
class QComboBox;
class QToolButton;

namespace report {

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

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void render();
    void updateStatus();

    std::shared_ptr<Report> m_report;
    QString m_message;
    int m_page = 0;
    Zoom m_zoom = Zoom::Percent;
    double m_percent = 100, m_scale = 1;
    QScrollArea *m_scroll;
    QLabel *m_canvas, *m_status;
    QToolButton *m_first, *m_prev, *m_next, *m_last, *m_print, *m_export;
    QComboBox *m_zoomBox;
};

// Opens the preview as its own window (deleted on close) and returns it.
PreviewWindow *showPreview(std::shared_ptr<Report> report, const QString &caption, const QString &status = {});

} // namespace report
