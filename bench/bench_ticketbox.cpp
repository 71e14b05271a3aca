// Typing in the prize check's ticket box with 200,000 lines in it, against the same keystrokes in
// a plain text box holding the same lines: what the window adds to a keystroke (reading the lines
// it touched, its table, its counts) is the difference. Pasting the lines is timed the same way.

#include "drawtable.h"
#include "offscreen.h"
#include "prizecheckwindow.h"
#include "ratioreporter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextBlock>
#include <QTextCursor>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int Lines = 200000;

QPlainTextEdit *bareBox = nullptr;
QPlainTextEdit *prizeBox = nullptr;
QString pasted;

// Lines as players paste them: singles, multiples, banker tickets, and one line in fifty refused.
QString ticketText()
{
    QStringList lines;
    lines.reserve(Lines);
    for (int i = 0; i < Lines; ++i) {
        const int a = i % 27 + 1;
        if (i % 50 == 49)
            lines << QStringLiteral("%1 %1 03 04 05 06 + 07").arg(a, 2, 10, QLatin1Char('0'));
        else if (i % 10 == 3)
            lines << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 + 05 09")
                         .arg(a, 2, 10, QLatin1Char('0'))
                         .arg(a + 1)
                         .arg(a + 2)
                         .arg(a + 3)
                         .arg(a + 4)
                         .arg(a + 5)
                         .arg(a + 6);
        else
            lines << QStringLiteral("%1,%2,%3,%4,%5,%6,%7")
                         .arg(a, 2, 10, QLatin1Char('0'))
                         .arg(a + 1)
                         .arg(a + 2)
                         .arg(a + 3)
                         .arg(a + 4)
                         .arg(a + 5)
                         .arg(i % 16 + 1);
    }
    return lines.join(QLatin1Char('\n'));
}

void press(QWidget *widget, int key, const QString &text)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &up);
    // The keystroke is done once the window has painted it.
    QApplication::processEvents();
}

void putCursorInTheMiddle(QPlainTextEdit *box)
{
    QTextCursor cursor(box->document()->findBlockByNumber(Lines / 2));
    cursor.movePosition(QTextCursor::EndOfBlock);
    box->setTextCursor(cursor);
    box->setFocus();
    QApplication::processEvents();
}

// Arg 0: a digit typed and taken back, within a line. Arg 1: Enter and Backspace, which add a
// line and take it away, so every line after it is numbered again.
void typeIn(benchmark::State &state, QPlainTextEdit *box)
{
    putCursorInTheMiddle(box);
    const bool newLine = state.range(0) == 1;
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        if (newLine)
            press(box, Qt::Key_Return, QStringLiteral("\r"));
        else
            press(box, Qt::Key_1, QStringLiteral("1"));
        press(box, Qt::Key_Backspace, QString());
    }
    // Two keystrokes an iteration.
    state.counters["ms_per_keystroke"] =
        double(clock.nsecsElapsed()) / 1e6 / (2.0 * double(state.iterations()));
}

void BM_TypeInBareBox(benchmark::State &state)
{
    typeIn(state, bareBox);
}

void BM_TypeInTicketBox(benchmark::State &state)
{
    typeIn(state, prizeBox);
}

void paste(benchmark::State &state, QPlainTextEdit *box)
{
    for (auto _ : state) {
        box->clear();
        QApplication::processEvents();
        box->setPlainText(pasted);
        QApplication::processEvents();
    }
}

void BM_PasteInBareBox(benchmark::State &state)
{
    paste(state, bareBox);
}

void BM_PasteInTicketBox(benchmark::State &state)
{
    paste(state, prizeBox);
}

BENCHMARK(BM_TypeInBareBox)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeInTicketBox)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteInBareBox)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PasteInTicketBox)->Unit(benchmark::kMillisecond)->Iterations(3);

void printFigures(const RatioReporter &reporter)
{
    for (const char *arg : {"/0", "/1"}) {
        const std::string bare = std::string("BM_TypeInBareBox") + arg;
        const std::string ours = std::string("BM_TypeInTicketBox") + arg;
        const auto ratio = reporter.ratio(ours, bare);
        const auto ms = reporter.counter(ours, "ms_per_keystroke");
        if (ratio && ms)
            std::printf("\nkeystroke (%s) with %d lines: %.2f ms in the ticket box, %.2f times the "
                        "plain box's time (the target is under 50 ms)\n",
                        arg[1] == '0' ? "within a line" : "a new line and back", Lines, *ms,
                        *ratio);
    }
    const auto wall =
        reporter.ratio("BM_PasteInTicketBox/iterations:3", "BM_PasteInBareBox/iterations:3");
    const auto cpu =
        reporter.cpuRatio("BM_PasteInTicketBox/iterations:3", "BM_PasteInBareBox/iterations:3");
    if (wall && cpu)
        std::printf("pasting %d lines: %.2f times the plain box's time (%.2f in CPU time)\n", Lines,
                    *wall, *cpu);
}

} // namespace

int main(int argc, char **argv)
{
    if (!readBenchmarkOptions(argc, argv))
        return 1;
    drawOffscreenUnlessTold();
    QApplication app(argc, argv);
    pasted = ticketText();

    DrawTable table; // closed: the box does not need draws
    PrizeCheckWindow window(table);
    window.show();
    QPlainTextEdit bare;
    bare.setLineWrapMode(QPlainTextEdit::NoWrap);
    bare.resize(window.findChild<QPlainTextEdit *>("ticketEdit")->size());
    bare.show();
    bareBox = &bare;
    prizeBox = window.findChild<QPlainTextEdit *>("ticketEdit");
    for (QPlainTextEdit *box : {bareBox, prizeBox})
        box->setPlainText(pasted);
    QApplication::processEvents();
    if (window.findChild<QTableView *>("ticketTable")->model()->rowCount() != Lines) {
        std::fprintf(stderr, "the ticket table does not list every line\n");
        return 1;
    }

    runBenchmarks(printFigures);
    return 0;
}
