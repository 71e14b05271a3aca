#pragma once

#include "filterconditions.h"
#include "filterset.h"

#include <QWidget>

#include <vector>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The conditions of the filter, one row each: switched on or off, the allowed values typed as in
// a condition file, a hint, and the share of past draws that pass it; the 号码组 rows, added and
// removed; 容错.
class ConditionForm : public QWidget
{
    Q_OBJECT
public:
    explicit ConditionForm(QWidget *parent = nullptr);

    void show(const FilterSet &set);
    // The conditions into set; false, with the first problem in problem, when a switched-on
    // condition cannot be read.
    bool takeInto(FilterSet &set, QString &problem) const;
    // The shares of the history; null to show them as out of date.
    void showShares(const HistoryShares *shares);

signals:
    void changed();

private:
    struct Row
    {
        QCheckBox *on = nullptr;
        QLineEdit *value = nullptr;
        QLabel *hint = nullptr;
        QLabel *share = nullptr;
        QPushButton *remove = nullptr;
        const ConditionInfo *info = nullptr;
    };

    Row makeRow(const ConditionInfo &info, const QString &name, int gridRow);
    void addGroup(const Condition &group);
    void removeGroup(QPushButton *button);
    void rowEdited(const Row &row);
    void placeGroups();

    QGridLayout *m_grid = nullptr;
    std::vector<Row> m_rows;   // the fixed conditions, in their order
    std::vector<Row> m_groups; // 号码组
    QPushButton *m_addGroup = nullptr;
    QSpinBox *m_tolerance = nullptr;
};

// The text of a share: "1,234/2,000 61.7%".
QString shareText(int passed, int draws);
