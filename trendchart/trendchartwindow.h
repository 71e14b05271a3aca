#pragma once

#include "drawtable.h"
#include "trendhistory.h"
#include "trendsheet.h"

#include <QWidget>

class FrequencyPage;
class QCheckBox;
class QComboBox;
class QLabel;
class QTabWidget;
class TrendView;

// The window "走势图": the trend table of the chosen draws and, on a second page, the frequency
// chart. It reads the draws from the table's memory and follows the table: whatever changes the
// stored draws or the range shows at once while the window is open, and when it next opens.
// The limits are the main window's, read whenever the chart is drawn.
class TrendChartWindow : public QWidget, private DrawTableWatcher
{
    Q_OBJECT
public:
    // history is the table's, kept by whoever made the window (it may have been read ahead);
    // it must outlive the window.
    TrendChartWindow(DrawTable &table, TrendHistory &history, const double &redLimit,
                     const double &blueLimit, QWidget *parent = nullptr);
    ~TrendChartWindow() override;

    const TrendSheet &sheet() const { return m_sheet; }
    const TrendHistory &history() const { return m_history; }

signals:
    // A red ball the user sends to the filter's pool from the header.
    void addToFilterPool(int ball);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void drawsChanged() override;
    void createControls();
    void reload();
    void showChosenRows();
    void exportImage();
    void exportFrequencyImage();
    void exportCsv();

    DrawTable &m_table;
    const double &m_redLimit;
    const double &m_blueLimit;
    TrendHistory &m_history;
    TrendSheet m_sheet;
    bool m_stale = true;
    QString m_exportFolder;
    QComboBox *m_rowChoice = nullptr;
    QCheckBox *m_omissionShown = nullptr;
    QLabel *m_rowsLabel = nullptr;
    QTabWidget *m_pages = nullptr;
    TrendView *m_view = nullptr;
    FrequencyPage *m_frequency = nullptr;
};
