/*
 * Gives every main-window method an empty body: exitSequence always lets the program end, and the
 * close and resize events go straight to QMainWindow.
 */
#include "TfrmAna.h"

// Placeholder until the main window lands.
TfrmAna::TfrmAna(QWidget *parent) : QMainWindow(parent) {}
TfrmAna::~TfrmAna() = default;
void TfrmAna::FormShow() {}
void TfrmAna::applyAuthority(const QString &) {}
bool TfrmAna::exitSequence() { return true; }
QString TfrmAna::turkishDayName(const QDate &) { return {}; }
void TfrmAna::closeEvent(QCloseEvent *e) { QMainWindow::closeEvent(e); }
void TfrmAna::resizeEvent(QResizeEvent *e) { QMainWindow::resizeEvent(e); }
