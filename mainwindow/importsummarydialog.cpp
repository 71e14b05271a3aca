/*
 * Turns a finished import plan into a modal-style choice: counts at the top, a hint on what to do
 * next, three tabs of detail tables and the two buttons. The constructor does all the work,
 * calling one builder for the counts and one for each table; small helpers turn the plan's UTF-8
 * strings, balls and line numbers into cell text. Everything is copied out of the plan while the
 * dialog is built, so no reference to it is kept afterwards. The answer leaves only as the
 * dialog's accepted or rejected result.
 */
#include "importsummarydialog.h"

#include "importplan.h"
#include "readonlytable.h"
#include "toolwindow.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString text(const std::string &utf8)
{
    return QString::fromStdString(utf8);
}

// "10 11 12 13 26 28 + 11": the reds in their order, then the blue. Put together as UTF-8 and
// converted once: a summary may list a hundred thousand draws.
QString ballsText(const DrawRecord &draw)
{
    std::string balls;
    // Six two-digit reds with a space after each take 18 characters, "+ " and a two-digit blue 4
    // more: 22, so the string grows without a second allocation.
    balls.reserve(24);
    for (std::size_t i = 0; i < 6; ++i) {
        balls += draw.h[i];
        balls += ' ';
    }
    balls += "+ ";
    balls += draw.h[6];
    return text(balls);
}

// "第 3、7 行".
QString linesText(const std::vector<int> &lines)
{
    QStringList numbers;
    for (int line : lines)
        numbers << QString::number(line);
    return "第 " + numbers.join("、") + " 行";
}

// What the user can do next.
QString hintText(const ImportPlan &plan)
{
    // The order of these tests decides the message. New draws win even when there are conflicts
    // too; with 0 new, 2 conflicts and 5 already stored, the user is told to look at the
    // conflicts, not that everything is stored.
    if (!plan.newDraws.empty())
        return QString("点“导入”保存 %1 期新的开奖数据。有冲突的期号和无法识别的行不会导入，"
                       "数据表中已有的开奖数据不会被改动。")
            .arg(plan.newDraws.size());
    if (!plan.conflicts.empty() || !plan.rejected.empty())
        return "文件中没有可以导入的新开奖数据。请查看下面列出的冲突和无法识别的行，"
               "改正文件后再导入。";
    if (!plan.alreadyStored.empty())
        return "文件中的开奖数据都已经保存过了，没有需要导入的内容。";
    return "文件中没有找到开奖数据。每行应当是期号和 7 个号码，例如：07001 10 11 12 13 26 28 11";
}

// The row count is fixed here, before any cell is filled, because QTableWidget::setItem does not
// add rows.
QTableWidget *createTable(const QString &objectName, const QStringList &headers, int rows)
{
    QTableWidget *table = makeReadOnlyTable(objectName, headers);
    table->setRowCount(rows);
    return table;
}

void setCell(QTableWidget *table, int row, int column, const QString &value)
{
    auto *item = new QTableWidgetItem(value);
    // The tooltip repeats the whole value, for a column too narrow to show it.
    item->setToolTip(value);
    // The table takes ownership of the item.
    table->setItem(row, column, item);
}

QLabel *countLabel(const QString &objectName, const QString &value)
{
    auto *label = new QLabel(value);
    label->setObjectName(objectName);
    return label;
}

} // namespace

ImportSummaryDialog::ImportSummaryDialog(const ImportPlan &plan, QWidget *parent) : QDialog(parent)
{
    setObjectName("ImportSummaryDialog");
    setWindowTitle("导入开奖数据");

    // Without new draws "导入" is disabled and "取消" becomes the default button, so Enter then leaves
    // the dialog without importing.
    const bool anyNew = !plan.newDraws.empty();
    auto *hint = new QLabel(hintText(plan));
    hint->setObjectName("hintLabel");
    hint->setWordWrap(true);

    auto *tabs = new QTabWidget;
    tabs->setObjectName("detailsTabs");
    // The order of the three addTab calls gives the indexes 0, 1 and 2 that setCurrentIndex
    // chooses from; moving or inserting a tab means changing those numbers too.
    tabs->addTab(createNewTable(plan), QString("新的开奖数据（%1）").arg(plan.newDraws.size()));
    // Counts periods, while the table has a row for each version: one period given two sets of
    // balls shows as 1 here and fills two rows.
    tabs->addTab(createConflictTable(plan), QString("冲突（%1）").arg(plan.conflicts.size()));
    tabs->addTab(createRejectedTable(plan),
                 QString("无法识别的行（%1）").arg(plan.rejected.size()));
    // What needs the user's eye first: conflicts, then rejected lines.
    tabs->setCurrentIndex(!plan.conflicts.empty() ? 1 : !plan.rejected.empty() ? 2 : 0);

    auto *buttons = new QDialogButtonBox;
    QPushButton *import = buttons->addButton("导入", QDialogButtonBox::AcceptRole);
    import->setObjectName("importButton");
    import->setEnabled(anyNew);
    QPushButton *cancel = buttons->addButton("取消", QDialogButtonBox::RejectRole);
    cancel->setObjectName("cancelButton");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(toolWindowContent(this));
    layout->addWidget(createCounts(plan));
    layout->addWidget(hint);
    layout->addWidget(tabs, 1);
    layout->addWidget(buttons);
    // Once the buttons belong to the dialog, or the button box makes "导入" the default on show.
    (anyNew ? import : cancel)->setDefault(true);
    setUpToolWindow(this, QSize(680, 460));
}

QWidget *ImportSummaryDialog::createCounts(const ImportPlan &plan)
{
    auto *counts = new QWidget;
    auto *form = new QFormLayout(counts);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow("新的开奖数据：",
                 countLabel("newCount", QString("%1 期").arg(plan.newDraws.size())));
    // Draws already stored with the same balls appear only as this count; no tab lists them.
    form->addRow("已经保存、号码相同：",
                 countLabel("sameCount", QString("%1 期").arg(plan.alreadyStored.size())));
    form->addRow("号码有冲突：",
                 countLabel("conflictCount", QString("%1 期").arg(plan.conflicts.size())));
    form->addRow("无法识别的行：",
                 countLabel("rejectedCount", QString("%1 行").arg(plan.rejected.size())));
    return counts;
}

QTableWidget *ImportSummaryDialog::createNewTable(const ImportPlan &plan)
{
    QTableWidget *table =
        createTable("newTable", {"期号", "号码（红球 + 蓝球）"}, int(plan.newDraws.size()));
    for (int row = 0; row < int(plan.newDraws.size()); ++row) {
        const DrawRecord &draw = plan.newDraws[std::size_t(row)];
        setCell(table, row, 0, text(draw.bh));
        setCell(table, row, 1, ballsText(draw));
    }
    table->resizeColumnToContents(0);
    return table;
}

// One row for each set of balls the file gives a conflicting period.
QTableWidget *ImportSummaryDialog::createConflictTable(const ImportPlan &plan)
{
    // Adds up the versions first, since the table needs its final size: conflicts with 2 and 1
    // versions make 3 rows.
    int rows = 0;
    for (const ImportConflict &conflict : plan.conflicts)
        rows += int(conflict.versions.size());
    QTableWidget *table = createTable(
        "conflictTable", {"期号", "已保存的号码", "文件中的号码", "所在行", "说明"}, rows);
    int row = 0;
    for (const ImportConflict &conflict : plan.conflicts) {
        for (const FileVersion &version : conflict.versions) {
            QString note;
            // The stored draw is read only when the conflict has one. A stored period that the
            // file gives twice, once with the stored balls and once with others, gets one row with
            // each of the first two notes.
            if (conflict.stored)
                note = sameBalls(conflict.storedDraw, version.draw) ? "与已保存的号码相同"
                                                                    : "与已保存的号码不同";
            else
                note = "同一期号在文件中有不同的号码";
            setCell(table, row, 0, text(conflict.period));
            setCell(table, row, 1, conflict.stored ? ballsText(conflict.storedDraw) : "（未保存）");
            setCell(table, row, 2, ballsText(version.draw));
            setCell(table, row, 3, linesText(version.lines));
            setCell(table, row, 4, note);
            ++row;
        }
    }
    // Done after filling, as the widths are measured from the cells present.
    table->resizeColumnsToContents();
    return table;
}

QTableWidget *ImportSummaryDialog::createRejectedTable(const ImportPlan &plan)
{
    QTableWidget *table =
        createTable("rejectedTable", {"行号", "原因", "内容"}, int(plan.rejected.size()));
    for (int row = 0; row < int(plan.rejected.size()); ++row) {
        const RejectedLine &line = plan.rejected[std::size_t(row)];
        setCell(table, row, 0, QString::number(line.line));
        setCell(table, row, 1, text(rejectionText(line)));
        setCell(table, row, 2, text(line.text));
    }
    // Only the line number and the reason are fitted; the content column holds the file's own
    // text, which can be of any length.
    table->resizeColumnToContents(0);
    table->resizeColumnToContents(1);
    return table;
}
