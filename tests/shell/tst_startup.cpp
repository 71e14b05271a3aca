/*
 * Starts the program on a temporary folder in various states (no table, an empty or foreign
 * DATA.db, stored draws, no write permission) and checks the windows, the message boxes and the
 * file that result. Many tests build a Program directly and inspect it; those about closing go
 * through runAndThen, which runs the real event loop, and one launches the built executable as a
 * separate process. Before each test the shared state is reset and a new folder and box recorder
 * are made. The file is filled or read back through a separate DrawTable, before the program
 * starts or after it has gone.
 */
#include "add.h"
#include "boxrecorder.h"
#include "drawgrid.h"
#include "drawgridmodel.h"
#include "drawtable.h"
#include "filebytes.h"
#include "flatbutton.h"
#include "mainp.h"
#include "messagebox.h"
#include "modeltexts.h"
#include "program.h"
#include "storeerror.h"
#include "withoutfilepermissionoverride.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>
#include <unistd.h>

#include <functional>

namespace {

// Adds one draw per period to a table that must already exist, so callers first run
// DrawTable::create or let a program make the file. Each draw gets the balls 1 to 7, that is reds
// 1 to 6 and blue 7, which the percentage test counts on.
void storeDraws(const QString &path, const QStringList &periods)
{
    DrawTable table;
    table.open(path.toStdString());
    for (const QString &period : periods) {
        table.insert();
        table.setFieldText("BH", period.toStdString());
        for (int ball = 1; ball <= 7; ++ball)
            table.setFieldText("H" + std::to_string(ball), std::to_string(ball));
        table.post();
    }
}

// Opens the file afresh, so the answer comes from what was stored and not from a model or cursor
// the program still held.
QStringList storedPeriods(const QString &path)
{
    DrawTable table;
    table.open(path.toStdString());
    QStringList periods;
    for (table.first(); !table.eof(); table.next())
        periods << QString::fromStdString(table.fieldText("BH"));
    return periods;
}

QStringList gridPeriods(const Tmain &main)
{
    return columnTexts(*main.RxDBGrid1->model(), 0);
}

// Runs the whole program in folder; whileRunning gets both windows once the loop runs and must
// end the program by closing the main window. Returns the exit code, -1 when it did not end.
int runAndThen(const QString &folder, const std::function<void(Tmain &, Ttj &)> &whileRunning)
{
    // Both timers are started before runProgram blocks, and can fire only once its event loop is
    // running. They are locals, so the watchdog cannot go off in a later test.
    QTimer step;
    step.setSingleShot(true);
    QObject::connect(&step, &QTimer::timeout, [&] {
        Tmain *mainWindow = nullptr;
        Ttj *dialog = nullptr;
        // runProgram gives no access to its windows, so they are searched for among the
        // application's top-level widgets.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *candidate = qobject_cast<Tmain *>(window))
                mainWindow = candidate;
            if (auto *candidate = qobject_cast<Ttj *>(window))
                dialog = candidate;
        }
        // If either window is missing, nothing closes the program and the watchdog ends the loop
        // with -1 after ten seconds.
        if (mainWindow && dialog)
            whileRunning(*mainWindow, *dialog);
    });
    QTimer stuck;
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
    step.start(0);
    stuck.start(10000);
    return runProgram(folder);
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void applicationSetUp_data();
    void applicationSetUp();
    void percentageCellsShowTheirWholeText();
    void firstStartCreatesTable();
    void laterStartFindsDraws();
    void unusableFileLeftAsItWas_data();
    void unusableFileLeftAsItWas();
    void fileHoldingNothingIsReplacedByANewTable_data();
    void fileHoldingNothingIsReplacedByANewTable();
    void readOnlyFolder();
    void closingMainWindowEnds_data();
    void closingMainWindowEnds();
    void unstoredDrawIsDropped_data();
    void unstoredDrawIsDropped();
    void executableUsesTableBesideIt();
    void qtDialogsSpeakChineseWhileGivenButtonsStay();

private:
    QString tablePath() const { return m_dir->filePath(QStringLiteral("DATA.db")); }

    // Deleting the object removes the folder with its contents, so no test sees another's DATA.db.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Records message boxes in place of showing them, so a test is not held up waiting for a
    // click. The test of the real boxes drops it early.
    std::unique_ptr<BoxRecorder> m_boxes;
};

void TestStartup::initTestCase()
{
    // Done once, on the application object that QTEST_MAIN made. The font, name and translation
    // checks below depend on it.
    prepareApplication(*qApp);
}

void TestStartup::init()
{
    resetSharedState();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_boxes = std::make_unique<BoxRecorder>();
}

void TestStartup::cleanup()
{
    m_boxes.reset();
    // readOnlyFolder takes the write permission away; without it the temporary folder could not
    // delete what it holds. It is given back here because cleanup also runs after a failed or
    // skipped test.
    QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_dir.reset();
}

void TestStartup::applicationSetUp_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("shown");
    // QFontInfo reports the font really used, not the one asked for, so these rows need the
    // substitute fonts to be installed.
    QTest::newRow("宋体") << "宋体"
                          << "AR PL UMing CN";
    QTest::newRow("@宋体") << "@宋体"
                           << "AR PL UMing CN";
    QTest::newRow("幼圆") << "幼圆"
                          << "WenQuanYi Zen Hei";
    QTest::newRow("Arial") << "Arial"
                           << "Liberation Sans";
    QTest::newRow("Arial Black") << "Arial Black"
                                 << "Lato Black";
}

void TestStartup::applicationSetUp()
{
    QFETCH(QString, asked);
    QFETCH(QString, shown);
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Tessalo"));
    // With Qt's own rule off, the loop does not end just because no window is left; closing the
    // main window has to end it, as closingMainWindowEnds checks.
    QVERIFY(!QGuiApplication::quitOnLastWindowClosed());
    QFont font(asked);
    font.setPixelSize(13);
    QCOMPARE(QFontInfo(font).family(), shown);
    QCOMPARE(QFontInfo(font).pixelSize(), 13);
}

// With the program's fonts, "100.0" (a range of one draw) fits its cell, and a cell shows any
// text from its first character.
void TestStartup::percentageCellsShowTheirWholeText()
{
    DrawTable::create(tablePath().toStdString());
    storeDraws(tablePath(), {"07001"});
    Program program(m_dir->path());
    program.show();
    Tmain &main = program.mainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // This click fills the percentage cells; with a single stored draw the range is one draw.
    QTest::mouseClick(main.SpeedButton51, Qt::LeftButton);

    int full = 0;
    for (QLineEdit *cell : main.Edits) {
        if (cell->text() != QStringLiteral("100.0"))
            continue;
        ++full;
        // A line edit works out how far it scrolls when it paints.
        cell->grab();
        const int middle = cell->height() / 2;
        // Position 0 just inside the left edge means that the text starts there and is not
        // scrolled.
        QCOMPARE(cell->cursorPositionAt(QPoint(2, middle)), 0);
        // Even with the cursor at the end nothing scrolls out of sight.
        cell->setCursorPosition(5);
        // Painted again, because the scroll offset only follows the cursor on the next paint.
        // Position 5 is the end of "100.0", so finding 0 at the left edge and 5 at the right shows
        // that the whole text fits.
        cell->grab();
        QCOMPARE(cell->cursorPositionAt(QPoint(2, middle)), 0);
        QCOMPARE(cell->cursorPositionAt(QPoint(cell->width() - 2, middle)), 5);
    }
    QCOMPARE(full, 1); // the blue ball 7; a red ball of one draw is 16.7

    QLineEdit *cell = main.Edits.front();
    // Too long for the cell on purpose. setText leaves the cursor at the end, which would normally
    // scroll the beginning out of sight.
    cell->setText(QStringLiteral("1234567890"));
    cell->grab();
    QCOMPARE(cell->cursorPositionAt(QPoint(2, cell->height() / 2)), 0);
}

void TestStartup::firstStartCreatesTable()
{
    {
        Program program(m_dir->path());
        // The table is made by the constructor, before any window is shown.
        QVERIFY(QFile::exists(tablePath()));
        QVERIFY(program.mainWindow().Table1.isOpen());
        QCOMPARE(program.mainWindow().objectName(), QStringLiteral("main"));
        QCOMPARE(program.addDialog().objectName(), QStringLiteral("tj"));
        QVERIFY(!program.mainWindow().isVisible());
        program.show();
        QVERIFY(QTest::qWaitForWindowExposed(&program.mainWindow()));
        QVERIFY(!program.addDialog().isVisible());
        QCOMPARE(program.mainWindow().RxDBGrid1->model()->rowCount(), 0);
    }
    QVERIFY(m_boxes->errorBoxes().empty());
    // The file holds the draw table: it opens and takes draws.
    storeDraws(tablePath(), {"07001"});
    QCOMPARE(storedPeriods(tablePath()), QStringList({"07001"}));
}

void TestStartup::laterStartFindsDraws()
{
    DrawTable::create(tablePath().toStdString());
    // Stored out of order, so the grid's ascending order below must come from the program and not
    // from the order of insertion.
    storeDraws(tablePath(), {"07003", "07001", "07002"});
    const QByteArray before = readBytes(tablePath());
    {
        Program program(m_dir->path());
        program.show();
        QCOMPARE(gridPeriods(program.mainWindow()), QStringList({"07001", "07002", "07003"}));
        // The cursor stands on the lowest period after the start, and the field written as "BH" is
        // found as "bh" too.
        QCOMPARE(QString::fromStdString(program.mainWindow().Table1.fieldText("bh")),
                 QStringLiteral("07001"));
    }
    QVERIFY(m_boxes->errorBoxes().empty());
    // Starting, showing and ending the program without an edit must not change a byte of the file.
    QCOMPARE(readBytes(tablePath()), before);
}

// A start cut off before the table existed could leave a DATA.db with nothing in it: the next
// start makes the table instead of refusing the file for good.
void TestStartup::fileHoldingNothingIsReplacedByANewTable_data()
{
    QTest::addColumn<bool>("sqliteWithoutTables");
    QTest::newRow("zero bytes") << false;
    QTest::newRow("SQLite file without tables") << true;
}

void TestStartup::fileHoldingNothingIsReplacedByANewTable()
{
    QFETCH(bool, sqliteWithoutTables);
    if (sqliteWithoutTables) {
        sqlite3 *db = nullptr;
        int rc = sqlite3_open(QFile::encodeName(tablePath()).constData(), &db);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, "PRAGMA user_version = 1;", nullptr, nullptr, nullptr);
        // Closed before rc is checked, since a failing QCOMPARE returns at once and would leave
        // the connection open.
        QCOMPARE(sqlite3_close(db), SQLITE_OK);
        QCOMPARE(rc, SQLITE_OK);
    } else {
        QVERIFY(writeBytes(tablePath(), QByteArray()));
    }
    {
        Program program(m_dir->path());
        QVERIFY(m_boxes->errorBoxes().empty());
        QVERIFY(program.mainWindow().Table1.isOpen());
        // An open table with no draws shows that the file was replaced or filled in without
        // troubling the user.
        QCOMPARE(program.mainWindow().Table1.storedCount(), 0);
    }
    storeDraws(tablePath(), {"07001"});
    QCOMPARE(storedPeriods(tablePath()), QStringList({"07001"}));
}

void TestStartup::unusableFileLeftAsItWas_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("otherSchema");
    QTest::newRow("garbage") << QByteArray("not a table at all\n\x01\x02\xff", 22) << false;
    // The content stays empty here because this row's file is built with SQL in the test itself.
    QTest::newRow("another table") << QByteArray() << true;
}

void TestStartup::unusableFileLeftAsItWas()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, otherSchema);
    if (otherSchema) {
        // A real SQLite file whose table DATA is not the draw table.
        // sqlite3_open hands back a connection to close even when it fails.
        sqlite3 *db = nullptr;
        int rc = sqlite3_open(QFile::encodeName(tablePath()).constData(), &db);
        if (rc == SQLITE_OK) {
            // The table has the expected name but a different column, so a check of the name alone
            // would accept it.
            rc = sqlite3_exec(db, "CREATE TABLE DATA (X INTEGER); INSERT INTO DATA VALUES (1);",
                              nullptr, nullptr, nullptr);
        }
        QCOMPARE(sqlite3_close(db), SQLITE_OK);
        QCOMPARE(rc, SQLITE_OK);
    } else {
        QVERIFY(writeBytes(tablePath(), content));
    }
    const QByteArray before = readBytes(tablePath());
    {
        Program program(m_dir->path());
        QVERIFY(!program.mainWindow().Table1.isOpen());
        const auto errors = m_boxes->errorBoxes();
        // Exactly one box: a failed open must be reported, but not again by later steps of the
        // start.
        QCOMPARE(errors.size(), size_t(1));
        QCOMPARE(errors[0].owner, MessageBoxRequest::Owner::Application);
        QCOMPARE(errors[0].caption, QStringLiteral("Tessalo"));
        QVERIFY2(errors[0].text.contains(QStringLiteral("DATA.db")), qPrintable(errors[0].text));
        // The program still comes up.
        program.show();
        QVERIFY(QTest::qWaitForWindowExposed(&program.mainWindow()));
        QCOMPARE(program.mainWindow().RxDBGrid1->model()->rowCount(), 0);
    }
    QCOMPARE(readBytes(tablePath()), before);
    // No journal, backup or replacement may be left beside the refused file.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList({"DATA.db"}));
}

void TestStartup::readOnlyFolder()
{
    QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::ExeOwner));
    // Stays in force until the function ends, so it covers both the probe and the program's start.
    WithoutFilePermissionOverride asPlainUser;
    {
        QFile probe(m_dir->filePath(QStringLiteral("probe")));
        // A process with root's rights can write despite the permission bits. The probe finds that
        // out by trying, and the test is then skipped, because the table would be created and the
        // checks below would fail.
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QSKIP("this process writes into read-only folders");
        }
    }
    {
        Program program(m_dir->path());
        QVERIFY(!program.mainWindow().Table1.isOpen());
        const auto errors = m_boxes->errorBoxes();
        QCOMPARE(errors.size(), size_t(1));
        QVERIFY2(errors[0].text.contains(QStringLiteral("DATA.db")), qPrintable(errors[0].text));
        program.show();
        QVERIFY(QTest::qWaitForWindowExposed(&program.mainWindow()));
    }
    // Hidden files are counted as well, so a half-made temporary file would also be noticed.
    QVERIFY(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void TestStartup::closingMainWindowEnds_data()
{
    QTest::addColumn<bool>("dialogShown");
    QTest::newRow("dialog hidden") << false;
    QTest::newRow("dialog shown") << true;
}

void TestStartup::closingMainWindowEnds()
{
    QFETCH(bool, dialogShown);
    bool mainWasVisible = false;
    const int code = runAndThen(m_dir->path(), [&](Tmain &main, Ttj &dialog) {
        // Only noted here and verified after the loop has ended: a failing QVERIFY inside the
        // lambda would return from the lambda alone, leaving the program running until the
        // watchdog stops it.
        mainWasVisible = main.isVisible();
        // A dialog still on screen must not keep the program alive once the main window closes.
        if (dialogShown)
            dialog.show();
        main.close();
    });
    QCOMPARE(code, 0);
    QVERIFY(mainWasVisible);
    // The farewell box came once; the windows are gone.
    QCOMPARE(m_boxes->requests.size(), size_t(1));
    QCOMPARE(m_boxes->requests[0].caption, QStringLiteral("Tessalo作者"));
    for (QWidget *window : QApplication::topLevelWidgets()) {
        QVERIFY(!qobject_cast<Tmain *>(window));
        QVERIFY(!qobject_cast<Ttj *>(window));
    }
}

void TestStartup::unstoredDrawIsDropped_data()
{
    QTest::addColumn<QString>("period");
    QTest::addColumn<bool>("tryPost");
    QTest::newRow("never posted") << "07009" << false;
    // This period equals the one already stored, so post is refused; "07009" would be acceptable
    // but is never posted.
    QTest::newRow("refused duplicate") << "07001" << true;
}

void TestStartup::unstoredDrawIsDropped()
{
    QFETCH(QString, period);
    QFETCH(bool, tryPost);
    DrawTable::create(tablePath().toStdString());
    storeDraws(tablePath(), {"07001"});
    const int code = runAndThen(m_dir->path(), [&](Tmain &main, Ttj &) {
        DrawTable &table = main.Table1;
        table.insert();
        table.setFieldText("BH", period.toStdString());
        table.setFieldText("H1", "05");
        if (tryPost) {
            // The refusal is caught here because an exception must not travel through Qt's event
            // loop. The draw remains unstored when the window closes.
            try {
                table.post();
            } catch (const StoreError &) {
            }
        }
        main.close();
    });
    QCOMPARE(code, 0);
    // One "07001" covers both rows: the new period was not saved on closing, and the duplicate was
    // not added a second time.
    QCOMPARE(storedPeriods(tablePath()), QStringList({"07001"}));
}

// The built program, copied into a folder of its own and started from another working
// directory, makes its DATA.db beside itself.
void TestStartup::executableUsesTableBesideIt()
{
    const QString built = QStringLiteral(TESSALO_EXECUTABLE);
    QVERIFY(QFile::exists(built));
    const QString programFolder = m_dir->filePath(QStringLiteral("program"));
    const QString elsewhere = m_dir->filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(programFolder) && QDir().mkpath(elsewhere));
    const QString copy = programFolder + QStringLiteral("/tessalo");
    // QFile::copy carries the permissions over, so the copy can be executed.
    QVERIFY(QFile::copy(built, copy));

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the child process run without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    // A table path relative to the working directory would put DATA.db in this folder, which is
    // checked to be empty at the end.
    process.setWorkingDirectory(elsewhere);
    process.start(copy, {});
    QVERIFY(process.waitForStarted());
    const QString table = programFolder + QStringLiteral("/DATA.db");
    // Complete once it has content and no journal is left.
    const bool created = QTest::qWaitFor(
        [&] { return QFileInfo(table).size() > 0 && !QFile::exists(table + "-journal"); }, 10000);
    // Creating the table is not enough: a program that crashed just afterwards fails here.
    QVERIFY(process.state() == QProcess::Running);
    // The program would wait for its user, so it is killed. The outcome of the wait is verified
    // after that, and the table is read when no other process has it open.
    process.kill();
    process.waitForFinished();
    QVERIFY(created);
    QVERIFY(QDir(elsewhere).isEmpty());
    QCOMPARE(storedPeriods(table), QStringList());
}

// Qt's own dialogs and buttons are Chinese once the application is prepared; a box whose buttons
// are given their texts (the delete confirmation's "&Yes" and "&No") shows those.
void TestStartup::qtDialogsSpeakChineseWhileGivenButtonsStay()
{
    // Any text other than the English source counts as translated, so the test does not depend on
    // the exact wording.
    QVERIFY(QCoreApplication::translate("QFileDialog", "Look in:") != QStringLiteral("Look in:"));
    QVERIFY(QCoreApplication::translate("QPlatformTheme", "Cancel") != QStringLiteral("Cancel"));

    m_boxes.reset(); // real boxes
    QStringList seen;
    // showMessageBox blocks, so the box is examined from a timer that fires inside the box's own
    // event loop. Clicking No there closes the box and supplies the value returned.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        for (QAbstractButton *button : box->buttons())
            seen << button->text();
        box->button(QMessageBox::No)->click();
    });
    MessageBoxRequest request;
    request.caption = QStringLiteral("Confirm");
    request.text = QStringLiteral("Delete record?");
    request.buttons = QMessageBox::Yes | QMessageBox::No;
    request.buttonTexts = {{QMessageBox::Yes, QStringLiteral("&Yes")},
                           {QMessageBox::No, QStringLiteral("&No")}};
    QCOMPARE(showMessageBox(request), QMessageBox::No);
    // The order of the buttons depends on the platform's layout, so the texts are sorted before
    // comparing.
    seen.sort();
    QCOMPARE(seen, QStringList({"&No", "&Yes"}));

    seen.clear();
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen << box->button(QMessageBox::Yes)->text();
        box->button(QMessageBox::No)->click();
    });
    // Without given texts the same request must show Qt's translated button.
    request.buttonTexts.clear();
    QCOMPARE(showMessageBox(request), QMessageBox::No);
    // Checked before front() is used, which needs at least one entry; the list stays empty if the
    // timer found no box.
    QCOMPARE(seen.size(), 1);
    QVERIFY2(!seen.front().contains(QStringLiteral("Yes")), qPrintable(seen.front()));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
