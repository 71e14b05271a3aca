#pragma once

#include "wheelplay.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class BallPicker;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class WheelSearchRun;

// The wheel window ("旋转矩阵"): the player chooses 7..20 reds (clicking balls or typing
// "01-20 25 33"), a guarantee, up to two bankers and the blues; the window shows the fewest
// tickets it knows that keep the guarantee, with their bets, cost, the guarantee in one sentence
// and the chance of its condition. Choices without a shipped table are searched live in a thread.
// The tickets go out through signals (ticket list, prize check, ledger), the clipboard or a file.
class WheelWindow : public QWidget
{
    Q_OBJECT
public:
    explicit WheelWindow(QWidget *parent = nullptr);
    ~WheelWindow() override;

    // The tickets shown, one line each ("01 02 03 04 05 06 + 05 09"); empty while there are none
    // or no blue is chosen.
    QStringList ticketLines() const;
    bool searching() const;
    // Whether anything keeps a bet ledger to take the tickets: the button shows only then.
    void setLedgerAvailable(bool available);

public slots:
    // Takes these reds (1..33) as the choice, bankers cleared, e.g. from the filter's result.
    void setChosenReds(const QList<int> &reds);

signals:
    void ticketsToList(const QStringList &lines);
    void ticketsToPrizeCheck(const QStringList &lines);
    void ticketsToLedger(const QStringList &lines);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildChoicePart();
    QWidget *buildResultPart();
    QWidget *buildButtonRow();

    void redsClicked();
    void redsTyped();
    void bankersTyped();
    void bluesClicked();
    void bluesTyped();
    void choiceChanged();
    // Shows why the choice makes no wheel and a blue text that cannot be read; returns the first.
    QString showChoiceStatus();
    void showWheel(const WheelBlocks &blocks, const QString &source);
    void clearWheel(const QString &status);
    void startSearch();
    void cancelSearch();
    void searchProgressed(int percent, int bestSize);
    void searchFinished();
    void setSearching(bool searching);
    void showLines();

    QStringList linesToSend();
    void copyTickets();
    void saveTickets();

    WheelChoice m_choice;
    BlueMask m_blues = 0;
    std::vector<RedMask> m_ticketReds;
    WheelChoice m_shownChoice;
    QString m_redError;
    QString m_bankerError;
    QString m_blueError;
    bool m_ledgerAvailable = false;
    QString m_lastFolder;
    WheelSearchRun *m_run = nullptr;
    WheelChoice m_searchChoice;

    BallPicker *m_redPicker = nullptr;
    QLineEdit *m_redEdit = nullptr;
    QLineEdit *m_bankerEdit = nullptr;
    BallPicker *m_bluePicker = nullptr;
    QLineEdit *m_blueEdit = nullptr;
    QComboBox *m_guarantee = nullptr;
    QLabel *m_choiceStatus = nullptr;
    QLabel *m_summary = nullptr;
    QLabel *m_guaranteeText = nullptr;
    QLabel *m_oddsText = nullptr;
    QLabel *m_sourceText = nullptr;
    QListWidget *m_tickets = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_searchButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_listButton = nullptr;
    QPushButton *m_prizeButton = nullptr;
    QPushButton *m_ledgerButton = nullptr;
    QPushButton *m_copyButton = nullptr;
    QPushButton *m_saveButton = nullptr;
};
