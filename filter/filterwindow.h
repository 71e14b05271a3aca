#pragma once

#include "drawtable.h"
#include "filtercount.h"
#include "filterset.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

class BallPool;
class ConditionForm;
class FilterResultModel;
class QLabel;
class QListView;
class QPushButton;
class QRadioButton;

// The window "缩水": a pool of reds and blues with 胆码 and 杀号, conditions on the six reds with
// the share of past draws that pass each, and the surviving combinations, counted on a thread of
// their own as the conditions change. It reads the draws from the table's memory and follows the
// table's changes. The bets go out through its signals, which the main window connects.
class FilterWindow : public QWidget, private DrawTableWatcher
{
    Q_OBJECT
public:
    explicit FilterWindow(DrawTable &table, QWidget *parent = nullptr);
    ~FilterWindow() override;

    FilterSet currentSet() const { return m_set; }
    void applySet(const FilterSet &set);
    // A red of the trend chart: into the pool.
    void addRed(int ball);
    bool counting() const { return m_count->running(); }
    // The file the last set used is kept in, in the user's configuration folder.
    static QString lastSetPath();

signals:
    void sendToTicketList(const QStringList &lines);
    void sendToPrizeCheck(const QStringList &lines);
    void sendToLedger(const QStringList &lines);
    void sendPoolToWheel(const QList<int> &reds);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void drawsChanged() override;
    QWidget *buildSettings();
    QWidget *buildResults();
    void settingsChanged();
    void recount();
    void counted(const std::shared_ptr<const FilterOutcome> &outcome);
    void showCount(const QString &status);
    void cancelCount();

    QStringList chosenLines() const;
    void copyLines();
    void saveLines();
    void toTicketList();
    void toPrizeCheck();
    void toLedger();
    void toWheel();
    void saveSet();
    void openSet();
    void rememberSet() const;

    DrawTable &m_table;
    FilterSet m_set;
    bool m_setReadable = true;
    QString m_problem;
    std::shared_ptr<const std::vector<RedMask>> m_draws;
    std::shared_ptr<const FilterOutcome> m_outcome;
    FilterCount *m_count = nullptr;
    QTimer m_recountTimer;
    QString m_folder;

    BallPool *m_pool = nullptr;
    ConditionForm *m_conditions = nullptr;
    QRadioButton *m_rangeScope = nullptr;
    QRadioButton *m_allScope = nullptr;
    QLabel *m_historyLabel = nullptr;
    QLabel *m_countLabel = nullptr;
    QListView *m_list = nullptr;
    FilterResultModel *m_model = nullptr;
    std::vector<QPushButton *> m_outputButtons;
};
