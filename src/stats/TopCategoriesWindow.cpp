/*
 * Shows the categories' counts held by Qkate in a grid bound to that dataset. FormShow centres the
 * window and reads the dataset again, and the chart button opens CategoryBarChart, which draws the
 * same counts.
 */
#include "TopCategoriesWindow.h"
#include "Charts.h"
#include "StatsKit.h"
#include "data/TDM.h"
#include "shell/WindowRule.h"
#include "widgets/Application.h"
#include "widgets/WindowKit.h"
#include <QGuiApplication>
#include <QVBoxLayout>

using widgets::col;

TopCategoriesWindow::TopCategoriesWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFCKategori"));
    setWindowTitle(QStringLiteral("En Çok Okunan Kategoriler"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    m_grid = new widgets::DBGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The grid takes the fields KOD, KATEGORI and KITAPSAY by name, so the query behind Qkate has
    // to return columns with these names.
    m_grid->setDataset(DM->Qkate, {col("KOD", QStringLiteral("Kategori Kodu"), 100), col("KATEGORI", QStringLiteral("Kategori Adı"), 250),
                                   col("KITAPSAY", QStringLiteral("Kitap Sayısı"), 90, Qt::AlignRight | Qt::AlignVCenter)});
    lay->addWidget(m_grid, 1);
    m_chart = widgets::barButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("&Bar Grafikte Göster"),
                                 QStringLiteral("tb_istatistik"));
    m_close = stats::closeButton(this);
    lay->addWidget(stats::bottomBar(this, {m_chart}, m_close));
    // The window opens at the 520×460 that its sizeHint gives.
    resize(sizeHint());

    connect(m_chart, &QToolButton::clicked, this, [] { openWindow<CategoryBarChart>(false); });
    connect(m_close, &QToolButton::clicked, this, [this] { widgets::closeWindow(this); });
}

void TopCategoriesWindow::FormShow()
{
    stats::centreOnMainWindow(this);
    data::Dataset *q = DM->Qkate;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // Closing before opening makes each showing run the query again instead of keeping the
        // previous result.
        q->close();
        q->open();
        q->fetchAll();
    } catch (const std::exception &e) {
        // an error shows an empty list, not the counts of an earlier opening
        q->close();
        QGuiApplication::restoreOverrideCursor();
        Application::showException(e);
        return;
    }
    QGuiApplication::restoreOverrideCursor();
}
