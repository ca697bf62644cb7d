#pragma once
#include <QPushButton>
#include <QWidget>
#include <QtCharts/QBarSeries>
#include <QtCharts/QChartView>
#include <QtCharts/QPieSeries>

class QPrinter;

// A chart window with "Yazdır", "Kaydet" and "Kapat": the chart prints stretched to
// the page and saves as a picture of its size on screen.
class ChartWindow : public QWidget {
    Q_OBJECT
public:
    explicit ChartWindow(QWidget *parent = nullptr);
    QChartView *view() const { return m_view; }
    QChart *chart() const { return m_view->chart(); }

    // "Yazdır": the default printer; no printer is said so in a message.
    void printChart();
    // The chart over the whole printable area of the page (its proportions not kept).
    void printOn(QPrinter &printer);
    // "Kaydet": the save dialog, then saveTo.
    void saveChart();
    // Writes the chart at its current size on white; the name follows the file rule
    // (see stats::queries::chartFile). A file that cannot be written is reported.
    // Returns the path written, empty on failure.
    QString saveTo(const QString &chosen, const QString &filter = QString());
    QSize sizeHint() const override { return {760, 560}; }

protected:
    void showEvent(QShowEvent *e) override;
    // The two colours of the background and the one per slice or bar.
    static QColor colourAt(int i);
    static void decorate(QChart *chart, const QString &title, int titlePixels);

private:
    QChartView *m_view;
    QPushButton *m_print, *m_save, *m_close;
    bool m_placed = false;
};

// The pie chart of the classes that read most.
// documented as Tfgraf
class ClassPieChart : public ChartWindow {
    Q_OBJECT
public:
    explicit ClassPieChart(QWidget *parent = nullptr);
    QPieSeries *series() const { return m_series; }

private:
    QPieSeries *m_series;
};

// The bar chart of the categories read most: the first sixteen of them.
// documented as TFBGraf
class CategoryBarChart : public ChartWindow {
    Q_OBJECT
public:
    explicit CategoryBarChart(QWidget *parent = nullptr);
    QBarSeries *series() const { return m_series; }
    static constexpr int kBars = 16;

private:
    QBarSeries *m_series;
};
