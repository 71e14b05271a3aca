/*
 * Tests how ball clicks build up a ticket, by replaying click scripts and looking at what each
 * leaves behind. Reds gather in a text and a counter that live outside the composer and are
 * changed in place; a blue click after six reds turns them into a finished line and clears both.
 * Refused clicks raise a message box and leave this state alone. Fixed scripts cover the single
 * cases, and a long random run checks that text and counter stay in step.
 */
#include "ticketcomposer.h"

#include <QtTest>

#include <random>
#include <set>

namespace {

// What a script leaves behind: the shared state, every line completed on the way, and the result
// of the last click alone.
struct Run
{
    std::string pickText;
    int32_t redPickCount = 0;
    QStringList lines;
    TicketStep last;
};

// Plays a script like "r07 r01 b16" (r: red ball, b: blue ball) on fresh shared state.
Run play(const QString &script)
{
    Run run;
    // The composer works directly on the two members of run, so run has to be declared first and
    // outlive it. Nothing needs copying back at the end.
    TicketComposer composer(run.pickText, run.redPickCount);
    for (const QString &click : script.split(' ', Qt::SkipEmptyParts)) {
        const std::string ball = click.mid(1).toStdString();
        // Anything that does not start with r is played as a blue ball.
        run.last =
            click.startsWith('r') ? composer.redBallClicked(ball) : composer.blueBallClicked(ball);
        // Collected after each click, because the next one overwrites last.
        if (run.last.completedLine)
            run.lines << QString::fromStdString(*run.last.completedLine);
    }
    return run;
}

// Turns the optional box into a word, so that a table row can name it and a failure prints
// readable text. No box at all is "none".
QString boxName(const std::optional<TicketBox> &box)
{
    if (!box)
        return "none";
    switch (box->kind) {
    case TicketBox::Kind::Repeat:
        return "repeat";
    case TicketBox::Kind::SixReds:
        return "sixReds";
    case TicketBox::Kind::TooFewReds:
        return "tooFewReds";
    }
    return "?";
}

const QString SixReds = "r01 r02 r03 r04 r05 r06";
// Stands for a step that leaves the display as it is. An empty string could not do this, since
// emptying the display is a result of its own, as in the row with a blue ball at the start.
const QString NoDisplay = "<unchanged>";

} // namespace

class TestTicketComposer : public QObject
{
    Q_OBJECT

private slots:
    void clicks_data();
    void clicks();
    void boxes_data();
    void boxes();
    void worksOnTheSharedState();
    void randomClicksKeepTheInvariant();
};

void TestTicketComposer::clicks_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("box");       // of the last click
    QTest::addColumn<QString>("display");   // of the last click
    QTest::addColumn<QString>("pickText");  // after the script
    QTest::addColumn<int>("redPickCount");  // after the script
    QTest::addColumn<QStringList>("lines"); // completed over the script

    QTest::newRow("first red") << "r07"
                               << "none"
                               << "07"
                               << "07" << 1 << QStringList();
    QTest::newRow("click order, never sorted") << "r07 r01 r33"
                                               << "none"
                                               << "07,01,33"
                                               << "07,01,33" << 3 << QStringList();
    QTest::newRow("repeat") << "r07 r01 r07"
                            << "repeat" << NoDisplay << "07,01" << 2 << QStringList();
    QTest::newRow("repeat of the first") << "r07 r07"
                                         << "repeat" << NoDisplay << "07" << 1 << QStringList();
    QTest::newRow("10 after 01 is no repeat") << "r01 r10"
                                              << "none"
                                              << "01,10"
                                              << "01,10" << 2 << QStringList();
    // The commas matter to a text search: run together, 01 and 10 read 0110, which contains 11.
    QTest::newRow("11 after 01,10 is no repeat") << "r01 r10 r11"
                                                 << "none"
                                                 << "01,10,11"
                                                 << "01,10,11" << 3 << QStringList();
    QTest::newRow("sixth red") << SixReds << "none"
                               << "01,02,03,04,05,06"
                               << "01,02,03,04,05,06" << 6 << QStringList();
    // The refused click still sends the six picks to the display, unlike a repeat, which leaves
    // the display untouched.
    QTest::newRow("seventh new red") << SixReds + " r07"
                                     << "sixReds"
                                     << "01,02,03,04,05,06"
                                     << "01,02,03,04,05,06" << 6 << QStringList();
    // Both refusals would fit here. The repeat must win, so it has to be tested before the limit
    // of six.
    QTest::newRow("repeat among six reds comes first")
        << SixReds + " r03"
        << "repeat" << NoDisplay << "01,02,03,04,05,06" << 6 << QStringList();
    QTest::newRow("blue at start empties the display") << "b05"
                                                       << "tooFewReds"
                                                       << ""
                                                       << "" << 0 << QStringList();
    QTest::newRow("blue with five reds") << "r01 r02 r03 r04 r05 b01"
                                         << "tooFewReds"
                                         << "01,02,03,04,05"
                                         << "01,02,03,04,05" << 5 << QStringList();
    // The display keeps the finished ticket although the pick text and counter are already cleared
    // for the next one.
    QTest::newRow("blue completes") << SixReds + " b01"
                                    << "none"
                                    << "01,02,03,04,05,06,01"
                                    << "" << 0 << QStringList{"01,02,03,04,05,06,01"};
    // Blue 05 after red 05 is no repeat; the repeat rule applies among reds only.
    QTest::newRow("blue may equal a red") << "r07 r01 r33 r12 r05 r20 b05"
                                          << "none"
                                          << "07,01,33,12,05,20,05"
                                          << "" << 0 << QStringList{"07,01,33,12,05,20,05"};
    QTest::newRow("red after completion") << SixReds + " b01 r09"
                                          << "none"
                                          << "09"
                                          << "09" << 1 << QStringList{"01,02,03,04,05,06,01"};
    // Red 01 is free again, because repeats are looked for in the current picks and not in the
    // finished ticket.
    QTest::newRow("red of the last ticket after completion")
        << SixReds + " b01 r01"
        << "none"
        << "01"
        << "01" << 1 << QStringList{"01,02,03,04,05,06,01"};
    // The second blue finds no reds and is refused, and this is also what wipes the finished
    // ticket from the display.
    QTest::newRow("blue after completion") << SixReds + " b01 b02"
                                           << "tooFewReds"
                                           << ""
                                           << "" << 0 << QStringList{"01,02,03,04,05,06,01"};
    // b09 comes too early, the second r02 repeats, r07 is one too many and r01 repeats again. What
    // remains is 01 to 06, and b16 completes it.
    QTest::newRow("refusals in between change nothing")
        << "r01 b09 r02 r02 r03 r04 r05 r06 r07 r01 b16"
        << "none"
        << "01,02,03,04,05,06,16"
        << "" << 0 << QStringList{"01,02,03,04,05,06,16"};
    QTest::newRow("two tickets in a row")
        << SixReds + " b01 r33 r32 r31 r30 r29 r28 b16"
        << "none"
        << "33,32,31,30,29,28,16"
        << "" << 0 << QStringList{"01,02,03,04,05,06,01", "33,32,31,30,29,28,16"};
}

void TestTicketComposer::clicks()
{
    QFETCH(QString, script);
    QFETCH(QString, box);
    QFETCH(QString, display);
    QFETCH(QString, pickText);
    QFETCH(int, redPickCount);
    QFETCH(QStringList, lines);

    const Run run = play(script);
    QCOMPARE(boxName(run.last.box), box);
    // A missing display value is mapped to the marker, so one comparison covers both unchanged and
    // changed displays.
    QCOMPARE(run.last.display ? QString::fromStdString(*run.last.display) : NoDisplay, display);
    QCOMPARE(QString::fromStdString(run.pickText), pickText);
    QCOMPARE(run.redPickCount, redPickCount);
    QCOMPARE(run.lines, lines);
}

void TestTicketComposer::boxes_data()
{
    // Only the repeat shows the error icon; the other two boxes are hints.
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("errorIcon");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");

    QTest::newRow("repeat") << "r07 r07" << true << "错误"
                            << "不能重复选球，请重新选择！";
    QTest::newRow("six reds") << SixReds + " r07" << false << "提示"
                              << "红球已选足6个，请选蓝球！";
    QTest::newRow("too few reds") << "r07 b01" << false << "提示"
                                  << "红球不足6个，请先选红球！";
}

void TestTicketComposer::boxes()
{
    QFETCH(QString, script);
    QFETCH(bool, errorIcon);
    QFETCH(QString, caption);
    QFETCH(QString, text);

    const Run run = play(script);
    // Must come before the lines below, which read through the optional.
    QVERIFY(run.last.box);
    QCOMPARE(run.last.box->icon == TicketBox::Icon::Error, errorIcon);
    QCOMPARE(QString::fromStdString(run.last.box->caption), caption);
    QCOMPARE(QString::fromStdString(run.last.box->text), text);
    QVERIFY(!run.last.completedLine);
}

void TestTicketComposer::worksOnTheSharedState()
{
    // The main window owns PickText and RedPickCount; the composer changes them in place.
    std::string pickText = "07,01,33,12,05";
    int32_t redPickCount = 5;
    TicketComposer composer(pickText, redPickCount);
    composer.redBallClicked("20");
    QCOMPARE(QString::fromStdString(pickText), QString("07,01,33,12,05,20"));
    QCOMPARE(redPickCount, 6);
    const TicketStep step = composer.blueBallClicked("16");
    // The finished line must hold its own text, since PickText has been emptied by the time it is
    // read here.
    QCOMPARE(QString::fromStdString(*step.completedLine), QString("07,01,33,12,05,20,16"));
    QVERIFY(pickText.empty());
    QCOMPARE(redPickCount, 0);
}

void TestTicketComposer::randomClicksKeepTheInvariant()
{
    // Between clicks PickText holds RedPickCount distinct two-digit reds joined by commas, and
    // every completed line is six distinct reds and a blue, 20 characters.
    std::string pickText;
    int32_t redPickCount = 0;
    TicketComposer composer(pickText, redPickCount);
    // The raw engine output is fixed by the C++ standard and used without distributions, so this
    // click sequence is the same on every platform.
    std::mt19937 random(20240601);
    int completed = 0;
    for (int click = 0; click < 20000; ++click) {
        // Two clicks in three are red, so tickets do get finished, while early blues, repeats and
        // surplus reds turn up as well.
        const bool red = random() % 3 != 0;
        const int number = 1 + int(random() % (red ? 33 : 16));
        const std::string ball = (number < 10 ? "0" : "") + std::to_string(number);
        const TicketStep step =
            red ? composer.redBallClicked(ball) : composer.blueBallClicked(ball);

        QVERIFY(redPickCount >= 0 && redPickCount <= 6);
        // Each red takes two digits and each one after the first a comma: three reds give 3 * 3 -
        // 1 = 8 characters. With none the formula would give -1, hence the separate case.
        QCOMPARE(pickText.size(), size_t(redPickCount == 0 ? 0 : 3 * redPickCount - 1));
        std::set<std::string> reds;
        for (int i = 0; i < redPickCount; ++i)
            reds.insert(pickText.substr(3 * i, 2));
        // Repeats would collapse in the set and make it smaller than the counter.
        QCOMPARE(int(reds.size()), redPickCount);
        if (step.completedLine) {
            ++completed;
            const std::string &line = *step.completedLine;
            QCOMPARE(line.size(), size_t(20));
            QCOMPARE(*step.display, line);
            std::set<std::string> lineReds;
            for (int i = 0; i < 6; ++i)
                lineReds.insert(line.substr(3 * i, 2));
            QCOMPARE(lineReds.size(), size_t(6));
            // Six reds with their commas fill positions 0 to 17, so the blue starts at 18 and must
            // be the ball just clicked.
            QCOMPARE(line.substr(18), ball);
        }
    }
    // Without at least one finished ticket, the checks on completed lines would have passed
    // without ever running.
    QVERIFY(completed > 0);
}

QTEST_APPLESS_MAIN(TestTicketComposer)
#include "tst_ticketcomposer.moc"
