/*
 * Lays out the filter's conditions as rows of tick box, value, history share and hint, and carries
 * them between the widgets and a FilterSet. The widgets themselves hold the state: show() fills
 * them from a set, and takeInto() parses the texts back and names the first ticked row it cannot
 * read. Edits of a row pass through rowEdited(), which checks that row and emits changed(). Fixed
 * rows sit in m_rows by condition number, while ball groups come and go in m_groups and are laid
 * out anew by placeGroups(). showShares() puts the counts beside the ticked rows.
 */
#include "conditionform.h"

#include "filtersetfile.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Columns of the grid; the last is used by the ball groups, which can be removed, and not by the
// fixed conditions.
enum Column { OnColumn, ValueColumn, ShareColumn, RemoveColumn };

// Under this share a condition would have thrown out most real draws: shown in red.
constexpr double LowShare = 0.5;

const QString BadValueStyle = QStringLiteral("background: #ffd8d8;");

} // namespace

// Gives the percentage to one decimal: 1234 of 2000 becomes "1,234/2,000 61.7%". With no draws it
// returns words instead, which also avoids dividing by zero.
QString shareText(int passed, int draws)
{
    if (draws == 0)
        return QStringLiteral("无开奖");
    const QLocale locale(QLocale::Chinese, QLocale::China);
    return QStringLiteral("%1/%2 %3%")
        .arg(locale.toString(passed), locale.toString(draws),
             QString::number(100.0 * passed / draws, 'f', 1));
}

ConditionForm::ConditionForm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("conditionForm"));
    m_grid = new QGridLayout(this);
    m_grid->setColumnStretch(ValueColumn, 1);
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(1);
    auto *title = new QLabel(QStringLiteral("历史通过"), this);
    title->setToolTip(QStringLiteral("统计范围内的开奖中，红球符合这一条件的期数和比例"));
    m_grid->addWidget(title, 0, ShareColumn);
    for (int k = 0; k < FixedConditionCount; ++k) {
        const ConditionInfo &info = conditionInfo(ConditionKind(k));
        // Each condition takes two grid rows, with the hint under the value: condition 0 gets rows
        // 1 and 2, condition 1 rows 3 and 4. Row 0 is the heading.
        m_rows.push_back(makeRow(info, QStringLiteral("%1").arg(k), 1 + 2 * k));
    }
    m_addGroup = new QPushButton(QStringLiteral("添加号码组(&G)"), this);
    m_addGroup->setObjectName(QStringLiteral("addGroup"));
    connect(m_addGroup, &QPushButton::clicked, this, [this] {
        // A new group starts ticked and filled in, with six balls (0x3F has six bits set) and the
        // range 1 to 3, for the user to change.
        Condition group;
        group.on = true;
        group.balls = 0x3F;
        group.range = {1, 3};
        addGroup(group);
        emit changed();
    });
    m_tolerance = new QSpinBox(this);
    m_tolerance->setObjectName(QStringLiteral("tolerance"));
    // As many misses as there can be conditions, fixed ones and groups together.
    m_tolerance->setRange(0, FixedConditionCount + MaxBallGroups);
    m_tolerance->setToolTip(QStringLiteral("一注号码最多可以有几个已选条件不符合"));
    connect(m_tolerance, &QSpinBox::valueChanged, this, &ConditionForm::changed);
    // Comes last because it places m_addGroup and m_tolerance, which must exist by then.
    placeGroups();
}

// The row keeps a pointer to info, so info must outlive the row.
ConditionForm::Row ConditionForm::makeRow(const ConditionInfo &info, const QString &name,
                                          int gridRow)
{
    Row row;
    row.info = &info;
    row.on = new QCheckBox(QString::fromUtf8(info.name), this);
    row.on->setObjectName(QStringLiteral("on") + name);
    row.value = new QLineEdit(this);
    row.value->setObjectName(QStringLiteral("value") + name);
    row.hint = new QLabel(QString::fromUtf8(info.hint), this);
    row.hint->setObjectName(QStringLiteral("hint") + name);
    row.hint->setWordWrap(true);
    row.hint->setStyleSheet(QStringLiteral("color: #606060;"));
    row.share = new QLabel(this);
    row.share->setObjectName(QStringLiteral("share") + name);
    row.share->setMinimumWidth(
        row.share->fontMetrics().horizontalAdvance(QStringLiteral("1,000,000/1,000,000 100.0%")));
    m_grid->addWidget(row.on, gridRow, OnColumn);
    m_grid->addWidget(row.value, gridRow, ValueColumn);
    m_grid->addWidget(row.share, gridRow, ShareColumn);
    m_grid->addWidget(row.hint, gridRow + 1, ValueColumn, 1, 2);
    // The handlers hold a copy of the row's pointers, so they stay good when m_rows or m_groups
    // moves its elements. remove is not yet set in that copy; rowEdited() does not use it.
    connect(row.on, &QCheckBox::toggled, this, [this, row] { rowEdited(row); });
    connect(row.value, &QLineEdit::textEdited, this, [this, row] { rowEdited(row); });
    return row;
}

// The parsed condition is thrown away: this is a check for the user's eyes, and takeInto() parses
// again. changed() goes out for unreadable text too.
void ConditionForm::rowEdited(const Row &row)
{
    Condition c;
    ValueError error;
    const bool read = parseConditionValue(*row.info, row.value->text().toStdString(), c, error);
    row.value->setStyleSheet(read ? QString() : BadValueStyle);
    row.hint->setText(read ? QString::fromUtf8(row.info->hint)
                           : QString::fromStdString(error.message));
    row.hint->setStyleSheet(read ? QStringLiteral("color: #606060;")
                                 : QStringLiteral("color: #c00000;"));
    // The count shown was made for the old value or tick.
    row.share->clear();
    emit changed();
}

void ConditionForm::addGroup(const Condition &group)
{
    // Grid row 0 is a stopgap; placeGroups() moves the widgets to their real rows below.
    Row row = makeRow(ballGroupInfo(), QStringLiteral("Group%1").arg(m_groups.size()), 0);
    row.value->setText(QString::fromStdString(conditionValueText(ballGroupInfo(), group)));
    // Ticking the box runs rowEdited(), so changed() can go out here, before the row is in
    // m_groups. The add button's handler emits it again once takeInto() can see the group.
    row.on->setChecked(group.on);
    row.remove = new QPushButton(QStringLiteral("删除"), this);
    row.remove->setObjectName(QStringLiteral("removeGroup%1").arg(m_groups.size()));
    // The handler finds its group by the button and not by an index, since indexes shift when an
    // earlier group is removed.
    QPushButton *remove = row.remove;
    connect(remove, &QPushButton::clicked, this, [this, remove] {
        removeGroup(remove);
        emit changed();
    });
    m_groups.push_back(row);
    placeGroups();
}

void ConditionForm::removeGroup(QPushButton *button)
{
    for (auto it = m_groups.begin(); it != m_groups.end(); ++it) {
        if (it->remove != button)
            continue;
        // Deletion is put off because this can run inside the clicked signal of the very button
        // being deleted.
        for (QWidget *w : {static_cast<QWidget *>(it->on), static_cast<QWidget *>(it->value),
                           static_cast<QWidget *>(it->hint), static_cast<QWidget *>(it->share),
                           static_cast<QWidget *>(it->remove)})
            w->deleteLater();
        // Erasing invalidates the iterator, so the loop has to end here.
        m_groups.erase(it);
        break;
    }
    placeGroups();
}

// The groups after the fixed conditions, then the button that adds one and 容错.
void ConditionForm::placeGroups()
{
    // The first row after the fixed conditions, which take rows 1 to 2 * FixedConditionCount.
    // Adding a widget the grid already holds moves it, so the groups close up after a removal.
    int gridRow = 1 + 2 * FixedConditionCount;
    for (const Row &row : m_groups) {
        m_grid->addWidget(row.on, gridRow, OnColumn);
        m_grid->addWidget(row.value, gridRow, ValueColumn);
        m_grid->addWidget(row.share, gridRow, ShareColumn);
        m_grid->addWidget(row.remove, gridRow, RemoveColumn);
        m_grid->addWidget(row.hint, gridRow + 1, ValueColumn, 1, 2);
        gridRow += 2;
    }
    // The limit works through the button; addGroup() itself adds whatever it is given.
    m_addGroup->setEnabled(int(m_groups.size()) < MaxBallGroups);
    m_grid->addWidget(m_addGroup, gridRow, OnColumn);
    // Made on the first call and found by its name on later ones.
    auto *toleranceLabel = findChild<QLabel *>(QStringLiteral("toleranceLabel"));
    if (!toleranceLabel) {
        toleranceLabel = new QLabel(QStringLiteral("容错(&E)："), this);
        toleranceLabel->setObjectName(QStringLiteral("toleranceLabel"));
        toleranceLabel->setBuddy(m_tolerance);
        toleranceLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    m_grid->addWidget(toleranceLabel, gridRow + 1, OnColumn);
    m_grid->addWidget(m_tolerance, gridRow + 1, ValueColumn, Qt::AlignLeft);
}

void ConditionForm::show(const FilterSet &set)
{
    // Holds back this form's changed(), which addGroup() would otherwise emit through rowEdited()
    // for each ticked group. Signals of the child widgets still arrive, so the tick boxes below
    // need blockers of their own.
    const QSignalBlocker blocker(this);
    for (int k = 0; k < FixedConditionCount; ++k) {
        const Row &row = m_rows[std::size_t(k)];
        const Condition &c = set.conditions[std::size_t(k)];
        const QSignalBlocker rowBlocker(row.on);
        row.on->setChecked(c.on);
        row.value->setText(QString::fromStdString(conditionValueText(*row.info, c)));
        // setText() does not fire textEdited, so rowEdited() does not run and an error mark from
        // earlier typing must be wiped here.
        row.value->setStyleSheet(QString());
        row.hint->setText(QString::fromUtf8(row.info->hint));
        row.hint->setStyleSheet(QStringLiteral("color: #606060;"));
    }
    while (!m_groups.empty())
        removeGroup(m_groups.back().remove);
    for (const Condition &group : set.groups)
        addGroup(group);
    const QSignalBlocker toleranceBlocker(m_tolerance);
    m_tolerance->setValue(set.tolerance);
    // Shares still on view were counted for the earlier conditions.
    showShares(nullptr);
}

// When this returns false, problem holds the message and set may be half written, so the caller
// must not go on with it. problem must come in empty: text already in it would count as a failure
// of the first condition if that one is unticked.
bool ConditionForm::takeInto(FilterSet &set, QString &problem) const
{
    const auto read = [&problem](const Row &row, Condition &c) {
        ValueError error;
        if (parseConditionValue(*row.info, row.value->text().toStdString(), c, error))
            return true;
        problem = QStringLiteral("“%1”写得不对：%2")
                      .arg(row.on->text(), QString::fromStdString(error.message));
        return false;
    };
    for (int k = 0; k < FixedConditionCount; ++k) {
        const Row &row = m_rows[std::size_t(k)];
        Condition c = defaultCondition(ConditionKind(k));
        c.on = row.on->isChecked();
        if (!read(row, c) && c.on)
            return false;
        // Unreadable text in an unticked condition does not stop the user: the default takes its
        // place and the message is dropped.
        if (!c.on && !problem.isEmpty())
            c = defaultCondition(ConditionKind(k));
        problem.clear();
        set.conditions[std::size_t(k)] = c;
    }
    set.groups.clear();
    for (const Row &row : m_groups) {
        // Unticked groups are left out, readable or not, so set.groups holds the ticked ones in
        // their order on the form.
        if (!row.on->isChecked())
            continue;
        Condition group;
        group.on = true;
        if (!read(row, group))
            return false;
        set.groups.push_back(group);
    }
    set.tolerance = m_tolerance->value();
    return true;
}

void ConditionForm::showShares(const HistoryShares *shares)
{
    const auto showShare = [shares](const Row &row, int passed) {
        if (!shares || !row.on->isChecked()) {
            row.share->clear();
            return;
        }
        row.share->setText(shareText(passed, shares->draws));
        // Strictly under half: 49 of 100 is red, 50 of 100 is green. With no draws nothing counts
        // as low.
        const bool low = shares->draws > 0 && passed < LowShare * shares->draws;
        row.share->setStyleSheet(low ? QStringLiteral("color: #d00000; font-weight: bold;")
                                     : QStringLiteral("color: #006000;"));
        row.share->setToolTip(QStringLiteral("统计范围内 %1 期开奖中有 %2 期的红球符合")
                                  .arg(shares->draws)
                                  .arg(passed));
    };
    for (int k = 0; k < FixedConditionCount; ++k)
        showShare(m_rows[std::size_t(k)], shares ? shares->passed[std::size_t(k)] : 0);
    std::size_t on = 0;
    for (const Row &row : m_groups) {
        // groupsPassed is read as one count for each ticked group, so the index moves on only at
        // ticked rows: with the second of three groups unticked, the third reads entry 1. The size
        // check keeps the read inside the list.
        const bool counted = shares && row.on->isChecked() && on < shares->groupsPassed.size();
        showShare(row, counted ? shares->groupsPassed[on] : 0);
        on += row.on->isChecked();
    }
}
