/*
 * Shows the members who read most in a grid bound to QCOkuyan, with a class filter above it and
 * the row count below it. FormShow fills the class list and loads a count of every loan; "Getir"
 * loads returned loans only, for the class chosen. Both paths go through load, which puts the
 * statement from stats::queries into the dataset and reopens it.
 */
#include "TopReadersWindow.h"
#include "StatsKit.h"
#include "StatsQueries.h"
#include "data/TDM.h"
#include "shell/WindowRule.h"
#include "widgets/Application.h"
#include "widgets/WindowKit.h"
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

using widgets::col;
using widgets::hidden;

TopReadersWindow::TopReadersWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFCOkuyan"));
    setWindowTitle(QStringLiteral("En Çok Kitap Okuyan Üyeler"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    auto *top = new QWidget(this);
    auto *tl = new QHBoxLayout(top);
    tl->setContentsMargins(6, 6, 6, 6);
    tl->addWidget(new QLabel(QStringLiteral("Sınıf Seçiniz:"), top));
    m_classes = new QComboBox(top);
    m_classes->setObjectName(QStringLiteral("cbsinif"));
    m_classes->setMinimumWidth(200);
    // m_classIds holds each class's id at the same index as its name in m_classes; it stays
    // hidden, and only its text is read.
    m_classIds = new QComboBox(top);
    m_classIds->setObjectName(QStringLiteral("cbsid"));
    m_classIds->hide();
    m_fetch = widgets::barButton(top, QStringLiteral("bngetir"), QStringLiteral("Getir"), QStringLiteral("ic_ara"));
    tl->addWidget(m_classes);
    tl->addWidget(m_fetch);
    tl->addStretch();
    lay->addWidget(top);

    m_grid = new widgets::DBGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setDataset(DM->QCOkuyan,
                       {hidden("UYEID"), col("OGRENCINO", QStringLiteral("Öğrenci No"), 100), col("SINIF", QStringLiteral("Sınıf"), 100),
                        col("UNVAN", QStringLiteral("Ünvan"), 100), col("AD", QStringLiteral("Adı"), 150),
                        col("SOYAD", QStringLiteral("Soyadı"), 150),
                        col("KITAPSAY", QStringLiteral("Kitap Sayısı"), 90, Qt::AlignRight | Qt::AlignVCenter)});
    lay->addWidget(m_grid, 1);

    auto *caption = new QLabel(QStringLiteral("Satır Sayısı :"), this);
    m_rows = new QLabel(QStringLiteral("0"), this);
    m_rows->setObjectName(QStringLiteral("lbsatir"));
    m_close = stats::closeButton(this);
    lay->addWidget(stats::bottomBar(this, {caption, m_rows}, m_close));

    // Each change of the visible class moves the hidden list to the same index, which keeps each
    // name paired with its id.
    connect(m_classes, &QComboBox::currentIndexChanged, m_classIds, &QComboBox::setCurrentIndex);
    connect(m_fetch, &QToolButton::clicked, this, &TopReadersWindow::fetchChosen);
    connect(m_close, &QToolButton::clicked, this, [this] { widgets::closeWindow(this); });
}

void TopReadersWindow::fillClasses()
{
    m_classes->clear();
    m_classIds->clear();
    // Index 0 stands for every class and carries id 0, which topReaders reads as all classes.
    m_classes->addItem(QStringLiteral("TÜM SINIFLAR"));
    m_classIds->addItem(QStringLiteral("0"));
    data::Dataset *ds = DM->TSinif;
    try {
        // The class table is opened only when it is not already active.
        if (!ds->isActive())
            ds->open();
        ds->fetchAll();
        const int name = ds->fieldIndex(QStringLiteral("SINIF")), id = ds->fieldIndex(QStringLiteral("SINIFID"));
        for (int r = 0; r < ds->rowCount(); ++r) {
            m_classes->addItem(ds->value(r, name).toString());
            m_classIds->addItem(ds->value(r, id).toString());
        }
    } catch (const std::exception &e) {
        // On an error the lists keep whatever was added before it, at least the all-classes entry,
        // and the window still opens.
        Application::showException(e);
    }
    m_classes->setCurrentIndex(0);
    m_classIds->setCurrentIndex(0);
}

void TopReadersWindow::FormShow()
{
    maximiseInFrame(this);
    fillClasses();
    load(stats::queries::topReadersOnShow());
}

void TopReadersWindow::fetchChosen()
{
    // The hidden list's text is the class id, "0" for the all-classes entry.
    load(stats::queries::topReaders(m_classIds->currentText().toInt()));
}

void TopReadersWindow::load(const data::SqlText &text)
{
    data::Dataset *q = DM->QCOkuyan;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The statement and its parameters are set before the reopen, so the query runs with them.
        data::apply(text, q);
        q->close();
        q->open();
        q->fetchAll();
    } catch (const std::exception &e) {
        // an error must not leave the rows of an earlier count looking current
        q->close();
        QGuiApplication::restoreOverrideCursor();
        // The label shows 0 after an error, matching the closed dataset.
        m_rows->setText(QStringLiteral("0"));
        Application::showException(e);
        return;
    }
    QGuiApplication::restoreOverrideCursor();
    // The label shows the full row count, since all rows were fetched.
    m_rows->setText(QString::number(q->rowCount()));
}
