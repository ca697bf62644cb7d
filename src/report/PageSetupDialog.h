#pragma once
#include "report/PreviewWindow.h"
#include <QDialog>

class QComboBox;
class QDoubleSpinBox;

namespace report {

// Paper size, orientation and margins of a report, in mm.
class PageSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit PageSetupDialog(const PageSetup &setup, QWidget *parent = nullptr);
    PageSetup setup() const;

private:
    void paperChosen(int index);

    QComboBox *m_paper, *m_orientation;
    QDoubleSpinBox *m_width, *m_height, *m_left, *m_top, *m_right, *m_bottom;
};

} // namespace report
