#pragma once

#include "ledgermoney.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

class EntryDialog;
class Ledger;
class NetChart;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTabWidget;

// The bet ledger window ("投注记录"): the entries per period with their results, adding them by
// typing or pasting lines, changing and deleting those of periods not drawn yet, the announced
// floating prizes and the special-period mark per period, the totals of a span with the running
// net, and the period's bets copied, saved as CSV, printed or saved as PDF. It works on the
// ledger it is handed and shows what the ledger holds; the program keeps the ledger checked.
class LedgerWindow : public QWidget
{
    Q_OBJECT
public:
    explicit LedgerWindow(Ledger &ledger, QWidget *parent = nullptr);

    // Shows what the ledger holds now, the period shown kept. New results are marked in the
    // period list and named above it, without taking the player's place.
    void refresh(const std::vector<std::string> &newlyChecked = {});
    // Shows the first period with a result not seen yet, else the period bets go to next.
    void showStartPeriod();
    // Puts lines in the add box to be added from source, once the player confirms.
    void offerLines(const QStringList &lines, LedgerSource source);

    QString shownPeriod() const { return m_period; }

private:
    QWidget *buildBetsPage();
    QWidget *buildEntryPart();
    QWidget *buildSettingsPart();
    QWidget *buildAddPart();
    QWidget *buildTotalsPage();
    void connectControls();

    void fillPeriodList();
    void fitPeriodList();
    void choosePeriod(const QString &period);
    void showPeriod();
    void showTotals();
    void fillSpanChoices();
    int64_t selectedEntry() const;

    void addLines();
    void editEntry();
    void deleteEntry();
    void saveSettings();
    void copyPeriod();
    void savePeriodCsv();
    void printPeriod();
    void savePeriodPdf();
    void needPeriodWithEntries() const;

    Ledger &m_ledger;
    QString m_period;
    LedgerSource m_offeredSource = LedgerSource::Typed;
    QString m_offeredText;
    QString m_lastFolder;

    QTabWidget *m_tabs = nullptr;
    QLabel *m_notice = nullptr;
    QListWidget *m_periodList = nullptr;
    QLabel *m_drawLabel = nullptr;
    QLabel *m_summary = nullptr;
    QTableWidget *m_entryTable = nullptr;
    QPushButton *m_editButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QLineEdit *m_firstPrize = nullptr;
    QLineEdit *m_secondPrize = nullptr;
    QCheckBox *m_lucky = nullptr;
    QPushButton *m_saveSettings = nullptr;
    QLineEdit *m_addPeriod = nullptr;
    QSpinBox *m_multiple = nullptr;
    QLineEdit *m_note = nullptr;
    QPlainTextEdit *m_lines = nullptr;
    QPushButton *m_addButton = nullptr;
    QLabel *m_addReport = nullptr;
    QComboBox *m_spanFrom = nullptr;
    QComboBox *m_spanTo = nullptr;
    QLabel *m_totals = nullptr;
    NetChart *m_chart = nullptr;
};
