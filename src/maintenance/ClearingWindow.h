#pragma once
#include "ClearingCore.h"
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

// The bulk clearings, one page each; the clearing mode chooses the first page.
// documented as TfrmAyar
class ClearingWindow : public QWidget {
    Q_OBJECT
public:
    explicit ClearingWindow(QWidget *parent = nullptr);
    void FormShow();
    void Yenile();
    // The four operations; each returns whether it emptied what it names.
    bool btnSilClick();        // one class with its members
    bool btnKitapClick();      // the book table
    bool btnTumUyeSilClick();  // all members with classes and titles
    bool btnTumSilClick();     // the whole database

private:
    // Question, safety net, one transaction, reload. False when anything stopped it.
    bool clear(const clearing::Plan &plan, const QString &question, const QString &what, const QString &failure,
               const QString &failureTitle);
    QTabWidget *m_pages;
    QComboBox *m_class, *m_classId;
};

// The one AYARLAR row: library name, head, telephone, address.
// documented as TfAyarlar
class LibraryInfoWindow : public QWidget {
    Q_OBJECT
public:
    explicit LibraryInfoWindow(QWidget *parent = nullptr);
    void FormShow();
    void save();     // "Kaydet"
    void cancel();   // "İptal"

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    QPushButton *m_save, *m_cancel;
};
