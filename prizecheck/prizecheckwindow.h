#pragma once

#include "drawtable.h"
#include "resultsheet.h"
#include "ticketparser.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class BacktestRun;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTableView;
class QTableWidget;
class TicketLinesModel;

// The prize check window ("兑奖"): ticket lines checked against one stored draw, or back-tested
// against every draw of the range in force or of the whole table, and whether their reds were ever
// drawn. It reads the draws from the table's memory and follows the table's changes.
class PrizeCheckWindow : public QWidget, public DrawTableWatcher
{
    Q_OBJECT
public:
    explicit PrizeCheckWindow(DrawTable &table, QWidget *parent = nullptr);
    ~PrizeCheckWindow() override;

    // Puts the ticket lines in the box and chooses the draw of period, or the last stored draw
    // when period is empty or not stored.
    void openWith(const QStringList &ticketLines, const QString &period);
    QString chosenPeriod() const;
    const ResultSheet &results() const { return m_sheet; }

    void drawsChanged() override;

signals:
    // "记入投注记录…" in the ticket box's menu: the box's lines, for the bet ledger.
    void ledgerRequested(const QStringList &lines);

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void showTicketMenu(const QPoint &at);

    void buildLayout();
    QWidget *buildTicketPart();
    QWidget *buildDrawPart();
    QWidget *buildResultPart();
    void connectControls();

    void ticketTextChanged(int position, int added);
    void showTicketSummary();
    void fillDrawChoice(const QString &keep);
    void showChosenDraw();
    void updateScopeTexts();

    void check();
    void checkIfPossible();
    void ticketsEdited();
    void startBacktest();
    void cancelBacktest();
    void backtestProgressed(int done, int total);
    void backtestFinished();
    void stopBacktest(const QString &why);
    void setRunning(bool running);

    void showSheet(const ResultSheet &sheet);
    void makeRoomForResults();
    void clearResults(const QString &status);
    void copyResults();
    void saveResults();
    std::vector<ParsedTicketLine> ticketsToCheck();

    DrawTable &m_table;
    TicketLinesModel *m_ticketModel = nullptr;
    ResultSheet m_sheet;
    // The period a shown check is for; empty when no check is shown.
    QString m_sheetPeriod;
    BacktestRun *m_run = nullptr;
    QString m_lastFolder;
    // The stored index of the chosen draw, -1 when the chosen period is not stored.
    int m_chosenIndex = -1;

    QSplitter *m_splitter = nullptr;
    QPlainTextEdit *m_ticketEdit = nullptr;
    QTableView *m_ticketTable = nullptr;
    QLabel *m_ticketSummary = nullptr;
    QComboBox *m_drawChoice = nullptr;
    QLabel *m_drawBalls = nullptr;
    QPushButton *m_checkButton = nullptr;
    QRadioButton *m_rangeScope = nullptr;
    QRadioButton *m_allScope = nullptr;
    QPushButton *m_backtestButton = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QTableWidget *m_resultTable = nullptr;
    QLabel *m_summary = nullptr;
    QPushButton *m_copyButton = nullptr;
    QPushButton *m_saveButton = nullptr;
};
