// Draws typed into the add dialog are there after the program is closed and started again.

#include "add.h"
#include "boxrecorder.h"
#include "drawgrid.h"
#include "drawgridmodel.h"
#include "mainp.h"
#include "program.h"
#include "typing.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Pads to two places, so 5 becomes "05", the form in which the balls are typed and later compared
// with the grid's text.
QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The balls of the k-th typed draw: six reds and the blue, as typed.
QStringList ballsOf(int k)
{
    QStringList balls;
    // For k = 1 the reds are 08 13 18 23 28 33 and the blue is 02; for k = 2 the reds wrap round
    // to 15 20 25 30 02 07. Steps of 5 reach at most 25, less than 33, so no red repeats within a
    // draw.
    for (int i = 0; i < 6; ++i)
        balls << twoDigits((k * 7 + i * 5) % 33 + 1);
    balls << twoDigits(k % 16 + 1);
    return balls;
}

} // namespace

class TestRestart : public QObject
{
    Q_OBJECT
private slots:
    void init() { resetSharedState(); }
    void typedDrawsAreThereAfterARestart();
};

void TestRestart::typedDrawsAreThereAfterARestart()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    BoxRecorder boxes;
    // Two digits of the year and a three-digit number make a period: year 7 and k = 1 give 7001,
    // padded to "07001".
    const int year = QDate::currentDate().year() % 100;
    QStringList periods;
    for (int k = 1; k <= 10; ++k)
        periods << QStringLiteral("%1").arg(year * 1000 + k, 5, 10, QLatin1Char('0'));

    {
        // The inner block destroys the first program before the second one opens the same folder.
        Program program(folder.path());
        program.show();
        Tmain &main = program.mainWindow();
        Ttj &dialog = program.addDialog();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QApplication::setActiveWindow(&main);
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QTest::keyClick(&main, 'a', Qt::AltModifier);
        QVERIFY(QTest::qWaitFor([&] { return dialog.isVisible(); }));
        QVERIFY(QTest::qWaitForWindowActive(&dialog));

        // The period as proposed, then the seven balls, each with Enter.
        for (int k = 1; k <= 10; ++k) {
            QCOMPARE(QApplication::focusWidget(), dialog.LabeledEdit1);
            QCOMPARE(dialog.LabeledEdit1->selectedText(), periods[k - 1]);
            QVERIFY(press(Qt::Key_Return));
            // Enter moves the focus on, so the target is looked up anew for each ball. After the
            // seventh, the focus must be back on the period, which the next round checks.
            for (const QString &ball : ballsOf(k)) {
                QTest::keyClicks(QApplication::focusWidget(), ball);
                QVERIFY(press(Qt::Key_Return));
            }
        }
        QVERIFY(boxes.errorBoxes().empty());
        QCOMPARE(main.LabeledEdit2->text(), periods.last());
        QVERIFY(main.close());
    }
    // A new process starts with the shared state as loaded.
    resetSharedState();

    Program program(folder.path());
    program.show();
    Tmain &main = program.mainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QVERIFY(boxes.errorBoxes().empty());

    const DrawGridModel *model = main.RxDBGrid1->gridModel();
    QCOMPARE(model->rowCount(), 10);
    for (int row = 0; row < 10; ++row) {
        QStringList shown;
        // Column 0 is the period and columns 1 to 7 are the balls in the order typed, not sorted.
        for (int column = 0; column < 8; ++column)
            shown << model->index(row, column).data().toString();
        QCOMPARE(shown, QStringList{periods[row]} + ballsOf(row + 1));
    }
    QCOMPARE(main.LabeledEdit1->text(), periods.first());
    QCOMPARE(main.LabeledEdit2->text(), periods.last());
    QCOMPARE(LastPeriodNo, year * 1000 + 10);

    QApplication::setActiveWindow(&main);
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QTest::keyClick(&main, 'a', Qt::AltModifier);
    QVERIFY(QTest::qWaitFor([&] { return program.addDialog().isVisible(); }));
    // The proposal must continue from the stored draws: ten are there, so number 11 comes next.
    QCOMPARE(program.addDialog().LabeledEdit1->text(),
             QStringLiteral("%1").arg(year * 1000 + 11, 5, 10, QLatin1Char('0')));
}

QTEST_MAIN(TestRestart)
#include "tst_restart.moc"
