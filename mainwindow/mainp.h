#pragma once

#include "ballstatistics.h"
#include "drawtable.h"
#include "numbertext.h"

#include <QList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class BackgroundTableRead;
class Clock;
class DrawGrid;
class DrawGridModel;
class FilterOpener;
class PrizeCheckOpener;
class TrendChartOpener;
class FlatButton;
class HistoryTransfer;
class LedgerOpener;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class ShadowLabel;
class Ttj;
class WheelOpener;

// State shared by the handlers of both windows. Values before anything has run: empty, 0, 0.0,
// all 0; FormCreate gives DataTableName, RedLimit and BlueLimit their start values.
extern std::string DataTableName;
extern int32_t LastPeriodNo;
extern double RedLimit;
extern double BlueLimit;
extern RedHitCounts RedHits;
extern BlueHitCounts BlueHits;
extern std::string PickText;
extern int32_t RedPickCount;

// Gives every variable above its value before anything has run, as a new process has it.
void resetSharedState();

// The main window ("main"). It works on the draw table Table1, which it is handed and which
// outlives it, and opens it in FormCreate from tableFolder/DATA.db. Closing it shows the farewell
// box and then accepts the close; the window is only hidden, and ending the program is up to
// whoever runs the event loop (the application quits when this window closes, whether or not the
// add dialog is shown).
class Tmain : public QWidget
{
    Q_OBJECT
public:
    Tmain(DrawTable &table, const QString &tableFolder, QWidget *parent = nullptr);

    // The add dialog the add button opens; not owned.
    void setAddDialog(Ttj *dialog);
    Ttj *addDialog() const { return m_tj; }

    // The table file: DATA.db in the folder the window was made for.
    std::string tablePath() const;

    // The clock random tickets are seeded from; nullptr restores the system clock.
    void setClock(const Clock *clock);

    // The rest of the table is read from the event loop after the first paint; tests hold it to
    // try operations on a table still being read.
    BackgroundTableRead &backgroundRead() const { return *m_backgroundRead; }

    // The bet ledger beside the table; its addLines() takes the tickets the windows that make
    // them send.
    LedgerOpener &ledger() const { return *m_ledger; }

    // The window's height with title bar and frame. Until the window manager has framed the
    // window the frame is unknown; the wanted height is kept and applied once it is.
    int outerHeight() const;
    void setOuterHeight(int height);

    // The wheel command's opener: its window, and ticketsToLedger() for the bet ledger.
    WheelOpener &wheelOpener() const { return *m_wheelOpener; }

public slots:
    // Opens the wheel window with these reds (1..33) chosen: the filter's "用这些号码做旋转矩阵".
    void openWheel(const QList<int> &reds);

public:
    DrawTable &Table1;

    ShadowLabel *RxLabel1 = nullptr;
    ShadowLabel *RxLabel2 = nullptr;
    ShadowLabel *RxLabel3 = nullptr;
    ShadowLabel *RxLabel5 = nullptr;
    DrawGrid *RxDBGrid1 = nullptr;
    DrawGridModel *DataSource1 = nullptr;

    // SpeedButtons[n - 1] is SpeedButton n: 1..33 red balls, 34..49 blue balls, 50..57 commands.
    std::vector<FlatButton *> SpeedButtons;
    FlatButton *SpeedButton50 = nullptr;
    FlatButton *SpeedButton51 = nullptr;
    FlatButton *SpeedButton52 = nullptr;
    FlatButton *SpeedButton53 = nullptr;
    FlatButton *SpeedButton54 = nullptr;
    FlatButton *SpeedButton55 = nullptr;
    FlatButton *SpeedButton56 = nullptr;
    FlatButton *SpeedButton57 = nullptr;

    // Edits[n - 1] is Edit n, the percentage cell under SpeedButton n.
    std::vector<QLineEdit *> Edits;

    QLineEdit *LabeledEdit1 = nullptr;
    QLineEdit *LabeledEdit2 = nullptr;
    QLineEdit *LabeledEdit3 = nullptr;
    QLineEdit *LabeledEdit4 = nullptr;

    QGroupBox *RadioGroup1 = nullptr;
    QRadioButton *RadioGroup1Item1 = nullptr; // "1注"
    QRadioButton *RadioGroup1Item2 = nullptr; // "5注"
    QListWidget *CheckListBox1 = nullptr;

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormClose();
    void SpeedButton1Click(FlatButton *sender);
    void SpeedButton50Click();
    void SpeedButton51Click();
    void SpeedButton52Click();
    void SpeedButton53Click();
    void SpeedButton54Click();
    void SpeedButton55Click();
    void SpeedButton56Click();
    void SpeedButton57Click();
    void Edit1Change(QLineEdit *sender);
    void Edit34Change(QLineEdit *sender);
    void RxDBGrid1DblClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void createLabels();
    void createGrid();
    void createCommandButtons();
    void createBallButtons();
    void createPercentageCells();
    void createFields();
    void createTicketArea();
    void chainTabOrder();
    void connectHandlers();
    QLineEdit *createLabeledEdit(const QString &name, const QString &label, int labelWidth,
                                 const QRect &geometry);
    int frameHeight() const;
    void applyPendingOuterHeight();
    // The start and end period fields and LastPeriodNo from the first and last stored draws,
    // the first draw current. The table must be open.
    void fillPeriodFields();
    // Appends a ticket line, unticked, at the end of the ticket list.
    void appendTicket(const std::string &line);
    void connectFilter(FilterOpener *filter, TrendChartOpener &trendChart,
                       PrizeCheckOpener &prizeCheck);
    void connectLedger(PrizeCheckOpener &prizeCheck);
    void colourCell(QLineEdit *cell, double limit);

    QString m_tableFolder;
    NumberFormat m_numberFormat;
    const Clock *m_clock;
    Ttj *m_tj = nullptr;
    HistoryTransfer *m_historyTransfer = nullptr;
    BackgroundTableRead *m_backgroundRead = nullptr;
    WheelOpener *m_wheelOpener = nullptr;
    LedgerOpener *m_ledger = nullptr;
    std::optional<int> m_pendingOuterHeight;
    bool m_shown = false;
};
