#pragma once

// The main window's statistics run as the user starts it, timed by Google Benchmark.

#include "flatbutton.h"
#include "mainp.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QSignalBlocker>

// Each run starts from empty cells (emptied without their change handler), so that all 49 texts
// change and every cell is coloured, as in the first run after start-up; only the click is timed.
inline void timeStatisticsRuns(benchmark::State &state, Tmain &window)
{
    for (auto _ : state) {
        state.PauseTiming();
        for (QLineEdit *cell : window.Edits) {
            const QSignalBlocker blocker(cell);
            cell->clear();
        }
        QApplication::processEvents();
        state.ResumeTiming();
        window.SpeedButton51->click();
    }
}
