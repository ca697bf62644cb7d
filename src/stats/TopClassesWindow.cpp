/*
 * Lists classes with their reading counts in a plain text grid. FormShow reads QSinif again, whose
 * rows give SINIFID and KITAPSAY, and looks up each class's name through QSinifBul, one query per
 * row. The pie-chart button opens ClassPieChart.
 */
#include "TopClassesWindow.h"
#include "Charts.h"
#include "StatsKit.h"
#include "data/TDM.h"
#include "shell/WindowRule.h"
#include "widgets/Application.h"
#include "widgets/WindowKit.h"
#include <QGuiApplication>
#include <QVBoxLayout>

TopClassesWindow::TopClassesWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFCSinif"));
    setWindowTitle(QStringLiteral("En Çok Okuyan Sınıflar"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    m_grid = stats::textGrid(this, QStringLiteral("SG1"), {QString(), QStringLiteral("Sınıf"), QStringLiteral("Okunma Sayısı")},
                             {30, 120, 120});
    lay->addWidget(m_grid, 1);
    m_chart = widgets::barButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("&Pasta Grafikte Göster"),
                                 QStringLiteral("tb_istatistik"));
    m_close = stats::closeButton(this);
    lay->addWidget(stats::bottomBar(this, {m_chart}, m_close));
    resize(sizeHint());

    connect(m_chart, &QToolButton::clicked, this, [] { openWindow<ClassPieChart>(false); });
    connect(m_close, &QToolButton::clicked, this, [this] { widgets::closeWindow(this); });
}

void TopClassesWindow::FormShow()
{
    stats::centreOnMainWindow(this);
    data::Dataset *q = DM->QSinif;
    data::Dataset *name = DM->QSinifBul;
    // The grid is emptied before the query runs, so the previous opening's list never shows while
    // the window waits.
    stats::resetGrid(m_grid, 0);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        q->close();
        q->open();
        q->fetchAll();
        // The grid is sized for every counted class before any name is looked up, so a class whose
        // name is not found leaves a blank row at the end.
        stats::resetGrid(m_grid, q->rowCount());
        int row = 0;
        for (int r = 0; r < q->rowCount(); ++r) {
            name->close();
            // Fields are found by name, so the column order of QSinif does not matter here.
            name->setParam(QStringLiteral("SINIFID"), q->value(r, q->fieldIndex(QStringLiteral("SINIFID"))));
            name->open();
            if (name->isEmpty())
                continue;
            // Positions follow the grid rows, so they run 1, 2, 3 without gaps even when a class
            // is skipped.
            stats::setCell(m_grid, row, 0, QString::number(row + 1));
            stats::setCell(m_grid, row, 1, name->field(QStringLiteral("SINIF")).toString());
            auto *count = new QTableWidgetItem(q->value(r, q->fieldIndex(QStringLiteral("KITAPSAY"))).toString());
            count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(row, 2, count);
            ++row;
        }
        name->close();
    } catch (const std::exception &e) {
        // an error shows an empty list, never a half-filled one
        q->close();
        name->close();
        stats::resetGrid(m_grid, 0);
        QGuiApplication::restoreOverrideCursor();
        Application::showException(e);
        return;
    }
    QGuiApplication::restoreOverrideCursor();
}
