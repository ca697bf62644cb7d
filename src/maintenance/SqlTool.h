#pragma once
#include "QueryRunner.h"
#include <QAbstractTableModel>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QWidget>

// The rows of the SQL tool's statement, fetched from the runner as the grid scrolls.
class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryModel(QueryRunner *runner, QObject *parent = nullptr);
    void clear();
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    QueryRunner *m_runner;
    QStringList m_columns;
    QList<QVariantList> m_rows;
};

// The query window: runs a typed statement that returns rows and shows them.
// documented as TFdene
class QueryWindow : public QWidget {
    Q_OBJECT
public:
    explicit QueryWindow(QWidget *parent = nullptr);
    ~QueryWindow() override;
    void FormShow();
    void bdeneClick();     // "Sorgu Çalıştır"
    void BitBtn2Click();   // "Örnek Sorgu"
    void cancelQuery();    // "İptal"
    void appendLines(const QStringList &lines);
    QueryRunner *runner() const { return m_runner; }
    QueryModel *model() const { return m_model; }
    static QString emptyText() { return QStringLiteral("Sorgu yazılmamış, lütfen bir SQL sorgusu yazınız..."); }

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void showCounts();
    void setRunning(bool on);
    QueryRunner *m_runner;
    QueryModel *m_model;
    QPlainTextEdit *m_memo;
    QTableView *m_grid;
    QStatusBar *m_status;
    QLabel *m_panels[4];
    QPushButton *m_run, *m_clear, *m_sample, *m_tool, *m_cancel, *m_close;
};

// The template tool: tables and columns of the database, and statement templates for
// chosen columns, saved to a text file or passed to the query window.
// documented as TFTool
class TemplateTool : public QDialog {
    Q_OBJECT
public:
    explicit TemplateTool(QWidget *parent = nullptr);
    static TemplateTool *instance();
    void FormShow();
    void bbaglanClick();
    void cbtabloChange();
    void bhepsiClick();
    void baktarClick();
    void write(const QString &kind);   // "Select", "Insert", "Update", "Delete"
    bool saveTo(QString fileName);      // ".TXT" is appended always
    void bQueryClick();
    QStringList output() const;

protected:
    void showEvent(QShowEvent *e) override;

private:
    QLineEdit *m_database;
    QComboBox *m_tables;
    QListWidget *m_columns, *m_chosen;
    QPlainTextEdit *m_output;
};
