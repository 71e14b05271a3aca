#pragma once

#include <QDialog>

struct ImportPlan;
class QLabel;
class QPushButton;
class QTableWidget;
class QTabWidget;

// The summary shown before an import stores anything: how many draws of the file are new, already
// stored with the same balls, in conflict, or unreadable, with the conflicts and rejected lines
// listed. "导入" accepts the dialog (the caller then stores the new draws); "取消", Esc and the
// close button reject it. It only shows the plan and returns the choice.
class ImportSummaryDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ImportSummaryDialog(const ImportPlan &plan, QWidget *parent = nullptr);

private:
    QWidget *createCounts(const ImportPlan &plan);
    QTableWidget *createNewTable(const ImportPlan &plan);
    QTableWidget *createConflictTable(const ImportPlan &plan);
    QTableWidget *createRejectedTable(const ImportPlan &plan);
};
