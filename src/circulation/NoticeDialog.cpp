/*
 * Builds the overdue notice dialog for one cut-off day: a header naming the day, a choice between
 * a letter per member and a sheet per class, a class list and a summary line. The class list comes
 * from circulation::notices::classes when the dialog is built. After the dialog is accepted the
 * caller reads kind() and sinifId() to prepare the report.
 */
#include "NoticeDialog.h"
#include "data/TDM.h"
#include "widgets/Application.h"
#include "widgets/WindowKit.h"
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using circulation::notices::Kind;

NoticeDialog::NoticeDialog(const QDate &day, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFIhtar"));
    setWindowTitle(QStringLiteral("İhtar Yazdır"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 8);
    lay->addWidget(widgets::headerPanel(this, QStringLiteral("Gecikmiş Kitaplar İçin İhtar (%1 öncesi teslim tarihli)")
                                                  .arg(day.toString(QStringLiteral("dd.MM.yyyy")))));
    auto *body = new QVBoxLayout;
    body->setContentsMargins(10, 6, 10, 0);
    // The radio group's checked id is what kind() reads later.
    body->addWidget(widgets::radioGroup(this, QStringLiteral("rgihtar"), QStringLiteral(" Ne yazdırılacak? "),
                                        {QStringLiteral("Her üyeye bir ihtar mektubu"),
                                         QStringLiteral("Her sınıfa bir liste (sınıf öğretmeni için)")},
                                        m_kind));

    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Sınıf:"), this));
    m_class = new QComboBox(this);
    m_class->setObjectName(QStringLiteral("cbsinif"));
    row->addWidget(m_class, 1);
    body->addLayout(row);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("lozet"));
    body->addWidget(m_summary);
    lay->addLayout(body);

    // Only the classes that have something overdue are offered, each with its count.
    int total = 0;
    QList<circulation::notices::ClassCount> list;
    // If the class query fails the error is shown and the dialog still opens, offering only "Tüm
    // sınıflar" with the no-overdue summary.
    try {
        list = circulation::notices::classes(*DM, day);
    } catch (const std::exception &e) {
        Application::showException(e);
    }
    for (const auto &c : list)
        total += c.loans;
    // Data 0 means every class; overdueLoans adds a class filter only for ids above 0.
    m_class->addItem(QStringLiteral("Tüm sınıflar"), 0);
    for (const auto &c : list)
        m_class->addItem(QStringLiteral("%1 (%2 kitap)").arg(c.sinif).arg(c.loans), c.sinifId);
    // The total counts only loans whose member has a SINIF row, since classesWithOverdue joins
    // SINIF with an inner join; with no such loans the label says none are seen.
    m_summary->setText(total ? QStringLiteral("Sınıflarda toplam %1 gecikmiş kitap var.").arg(total)
                             : QStringLiteral("Gecikmiş kitap görünmüyor."));

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 6, 10, 0);
    auto *preview = widgets::pictureButton(this, QStringLiteral("bonizle"), QStringLiteral("Önizle"), QStringLiteral("ic_yazdir"));
    auto *cancel = widgets::pictureButton(this, QStringLiteral("bvazgec"), QStringLiteral("Vazgeç"), QStringLiteral("ic_kapat"));
    preview->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(preview);
    buttons->addWidget(cancel);
    lay->addLayout(buttons);
    connect(preview, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(460, sizeHint().height());
}

// Only checked id 1 means a sheet per class; any other id, including none checked, gives a letter
// per member.
Kind NoticeDialog::kind() const { return m_kind->checkedId() == 1 ? Kind::PerClass : Kind::PerMember; }

// The first entry carries 0, so "Tüm sınıflar" returns 0.
int NoticeDialog::sinifId() const { return m_class->currentData().toInt(); }
