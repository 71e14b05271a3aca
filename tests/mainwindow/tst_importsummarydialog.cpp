/*
 * Takes the import summary from text to answer: a text is parsed, planned against stored draws and
 * handed to the dialog, and the outcome is read back through named child widgets and the dialog's
 * result code. One mixed plan serves both the display test and the choice test, while two short
 * texts cover an import with nothing new and one with new draws only. The object names looked up
 * here are a contract with the dialog: renaming one there breaks these tests.
 */
#include "drawimport.h"
#include "importplan.h"
#include "importsummarydialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

// The summary before an import: what it shows of a plan and the choice it returns.
class TestImportSummaryDialog : public QObject
{
    Q_OBJECT

private slots:
    void showsCountsAndLists();
    void choice_data();
    void choice();
    void nothingNewCannotBeImported();
    void newDrawsOnlyOpensOnTheirList();
};

namespace {

ImportPlan planOf(const char *text, const std::vector<DrawRecord> &stored)
{
    // The real parser and planner run here, so the line numbers and reasons seen in the dialog
    // come from actual text and not from a plan filled in by hand.
    return planImport(parseDrawText(text), stored);
}

// 07001 stored; 07002 stored with other balls; 07003 and 07004 new; 07005 twice with other
// balls; two lines rejected.
ImportPlan mixedPlan()
{
    const std::vector<DrawRecord> stored = {{"07001", {"10", "11", "12", "13", "26", "28", "11"}},
                                            {"07002", {"4", "9", "19", "20", "21", "26", "12"}}};
    return planOf("期号,红1,红2,红3,红4,红5,红6,蓝\n"
                  "07001,10,11,12,13,26,28,11\n"
                  "07002,04,09,19,20,21,26,13\n"
                  "07003,01,07,10,23,28,32,16\n"
                  "07005,01,02,03,04,05,06,07\n"
                  "07004,04,06,07,10,13,25,03\n"
                  "07006,04,06,07,10,13,25\n"
                  "07005,01,02,03,04,05,06,08\n"
                  "07007,04,06,07,10,13,34,03\n",
                  stored);
}

QStringList row(const QTableWidget *table, int row)
{
    QStringList cells;
    // QTableWidget::item returns null for a cell that was never set; it is taken as an empty
    // string, so the result keeps one entry per column.
    for (int column = 0; column < table->columnCount(); ++column)
        cells << (table->item(row, column) ? table->item(row, column)->text() : QString());
    return cells;
}

QString labelText(const QWidget &dialog, const char *name)
{
    // A label that is not found reads as an empty text, so a comparison fails with a message
    // instead of crashing the test.
    const auto *label = dialog.findChild<QLabel *>(name);
    return label ? label->text() : QString();
}

} // namespace

void TestImportSummaryDialog::showsCountsAndLists()
{
    ImportSummaryDialog dialog(mixedPlan());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QString("导入开奖数据"));
    QCOMPARE(labelText(dialog, "newCount"), QString("2 期"));
    QCOMPARE(labelText(dialog, "sameCount"), QString("1 期"));
    // Periods are counted, not lines: 07002 and 07005 make 2, although 07005 brings two lines and
    // the table has 3 rows.
    QCOMPARE(labelText(dialog, "conflictCount"), QString("2 期"));
    QCOMPARE(labelText(dialog, "rejectedCount"), QString("2 行"));
    QVERIFY(labelText(dialog, "hintLabel").contains("保存 2 期新的开奖数据"));

    const auto *newTable = dialog.findChild<QTableWidget *>("newTable");
    QCOMPARE(newTable->rowCount(), 2);
    QCOMPARE(row(newTable, 0), (QStringList{"07003", "01 07 10 23 28 32 + 16"}));
    QCOMPARE(row(newTable, 1), (QStringList{"07004", "04 06 07 10 13 25 + 03"}));

    const auto *conflicts = dialog.findChild<QTableWidget *>("conflictTable");
    QCOMPARE(conflicts->rowCount(), 3);
    // The stored side keeps its own writing, 4 and 9 without a zero, beside the 04 and 09 of the
    // file.
    QCOMPARE(row(conflicts, 0),
             (QStringList{"07002", "4 9 19 20 21 26 + 12", "04 09 19 20 21 26 + 13", "第 3 行",
                          "与已保存的号码不同"}));
    QCOMPARE(row(conflicts, 1), (QStringList{"07005", "（未保存）", "01 02 03 04 05 06 + 07",
                                             "第 5 行", "同一期号在文件中有不同的号码"}));
    QCOMPARE(row(conflicts, 2), (QStringList{"07005", "（未保存）", "01 02 03 04 05 06 + 08",
                                             "第 8 行", "同一期号在文件中有不同的号码"}));

    const auto *rejected = dialog.findChild<QTableWidget *>("rejectedTable");
    QCOMPARE(rejected->rowCount(), 2);
    QCOMPARE(row(rejected, 0).value(0), QString("7"));
    QVERIFY(row(rejected, 0).value(1).contains("不足 7 个"));
    QCOMPARE(row(rejected, 0).value(2), QString("07006,04,06,07,10,13,25"));
    QCOMPARE(row(rejected, 1).value(0), QString("9"));
    QVERIFY(row(rejected, 1).value(1).contains("红球 34"));

    // Conflicts come first: they need the user's eye.
    const auto *tabs = dialog.findChild<QTabWidget *>("detailsTabs");
    // The tables themselves are the tab pages, so the current page can be compared with a table
    // directly.
    QCOMPARE(tabs->currentWidget(), conflicts);
    QCOMPARE(tabs->tabText(0), QString("新的开奖数据（2）"));
    QCOMPARE(tabs->tabText(1), QString("冲突（2）"));
    QCOMPARE(tabs->tabText(2), QString("无法识别的行（2）"));
}

void TestImportSummaryDialog::choice_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("result");

    // The codes are cast to int because result() returns an int and the column holds that type.
    QTest::newRow("导入") << "import" << int(QDialog::Accepted);
    QTest::newRow("Enter imports") << "enter" << int(QDialog::Accepted);
    QTest::newRow("取消") << "cancel" << int(QDialog::Rejected);
    QTest::newRow("Esc") << "escape" << int(QDialog::Rejected);
}

void TestImportSummaryDialog::choice()
{
    QFETCH(QString, action);
    QFETCH(int, result);
    ImportSummaryDialog dialog(mixedPlan());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    if (action == "import")
        QTest::mouseClick(dialog.findChild<QPushButton *>("importButton"), Qt::LeftButton);
    else if (action == "cancel")
        QTest::mouseClick(dialog.findChild<QPushButton *>("cancelButton"), Qt::LeftButton);
    else
        QTest::keyClick(&dialog, action == "enter" ? Qt::Key_Return : Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), result);
}

void TestImportSummaryDialog::nothingNewCannotBeImported()
{
    const std::vector<DrawRecord> stored = {{"07001", {"10", "11", "12", "13", "26", "28", "11"}}};
    // 07001 is stored with the same balls and "x 1" yields no new draw, so the plan has nothing to
    // save.
    ImportSummaryDialog dialog(planOf("07001 10 11 12 13 26 28 11\nx 1", stored));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *import = dialog.findChild<QPushButton *>("importButton");
    QVERIFY(!import->isEnabled());
    QCOMPARE(labelText(dialog, "newCount"), QString("0 期"));
    QVERIFY(labelText(dialog, "hintLabel").contains("没有可以导入的新开奖数据"));

    // The click on the disabled button must leave the dialog open, or the key press after it would
    // prove nothing about Enter.
    QTest::mouseClick(import, Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    // Enter goes to "取消" then.
    QTest::keyClick(&dialog, Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestImportSummaryDialog::newDrawsOnlyOpensOnTheirList()
{
    // The dialog is not shown here, so the current tab and the button's state must be right as
    // soon as it is constructed.
    ImportSummaryDialog dialog(planOf("07001 10 11 12 13 26 28 11", {}));
    const auto *tabs = dialog.findChild<QTabWidget *>("detailsTabs");
    QCOMPARE(tabs->currentWidget(), dialog.findChild<QTableWidget *>("newTable"));
    QVERIFY(dialog.findChild<QPushButton *>("importButton")->isEnabled());
}

QTEST_MAIN(TestImportSummaryDialog)
#include "tst_importsummarydialog.moc"
