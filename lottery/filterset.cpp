/*
 * Keeps the table that gives each fixed condition its name, form of value, limits and hint, and
 * builds the default conditions from it. Everything is looked up by ConditionKind, whose numeric
 * value is the index of a table row and of a FilterSet's conditions alike. Two conditions are
 * equal when all their fields are, but two sets are compared without the conditions that both have
 * off.
 */
#include "filterset.h"

namespace {

const std::array<ConditionInfo, FixedConditionCount> &infos()
{
    // The rows must stand in the order of ConditionKind, because conditionInfo uses the enum's
    // value as the index. The table is built on the first call and then shared, so references to
    // its rows stay valid.
    static const std::array<ConditionInfo, FixedConditionCount> table = {{
        {"和值", ValueForm::Range, 21, 183, "六个红球相加，21-183，如 90-120"},
        {"跨度", ValueForm::Range, 5, 32, "最大红球减最小红球，5-32，如 20-30"},
        {"奇偶比", ValueForm::Ratio2, 0, 6, "奇数:偶数，可写多个，如 2:4 3:3 4:2"},
        {"大小比", ValueForm::Ratio2, 0, 6, "大(17-33):小(01-16)，可写多个，如 3:3 4:2"},
        {"区间比", ValueForm::Ratio3, 0, 6,
         "01-11 : 12-22 : 23-33 中的个数，可写多个，如 2:2:2 1:2:3"},
        {"连号", ValueForm::Range, 0, 3, "两个及以上相连红球成一组，组数 0-3，如 0-1"},
        {"AC值", ValueForm::Range, 0, 10, "红球两两之差中不同的正数个数减 5，0-10，如 7-10"},
        {"重号", ValueForm::Range, 0, 6, "与最近一期红球相同的个数，0-6，如 0-2"},
        {"邻号", ValueForm::Range, 0, 6, "与最近一期某个红球相差 1 的个数，0-6，如 1-3"},
        {"质合比", ValueForm::Ratio2, 0, 6,
         "质数:合数；按彩票惯例 01 算质数（质：01 02 03 05 07 11 13 17 19 23 29 31），如 2:4 3:3"},
        {"012路比", ValueForm::Ratio3, 0, 6, "除以 3 余 0、1、2 的个数，可写多个，如 2:2:2 1:2:3"},
        {"同尾", ValueForm::Range, 0, 3, "尾数相同的两个及以上红球成一组，组数 0-3，如 0-1"},
        {"冷热", ValueForm::HotCold, 1, 33,
         "热或冷、前 N 个、近 M 期 : 个数；如“热 10 30 : 1-3”＝近 30 期出现最多的 10 个红球中有 "
         "1-3 个（次数相同时号码小的算热）"},
        {"遗漏", ValueForm::Omission, 0, 6,
         "遗漏期数范围 : 个数；如“10-99 : 0-2”＝当前遗漏 10-99 期的红球有 0-2 个"},
    }};
    return table;
}

} // namespace

const ConditionInfo &conditionInfo(ConditionKind kind)
{
    return infos()[std::size_t(kind)];
}

const char *ballGroupName()
{
    return "号码组";
}

const ConditionInfo &ballGroupInfo()
{
    static const ConditionInfo info{ballGroupName(), ValueForm::BallGroup, 0, 6,
                                    "号码 : 个数；如“01 02 03 04 05 : 1-3”＝这些号码中有 1-3 个"};
    return info;
}

bool Condition::operator==(const Condition &o) const
{
    return on == o.on && range == o.range && ratios == o.ratios && hot == o.hot && top == o.top &&
           draws == o.draws && omission == o.omission && balls == o.balls;
}

int FilterSet::switchedOnCount() const
{
    // Groups count by being in the list; their on flag is not looked at.
    int count = int(groups.size());
    for (const Condition &c : conditions)
        count += c.on;
    return count;
}

bool FilterSet::operator==(const FilterSet &o) const
{
    // What an off condition would allow makes no difference to the set.
    for (std::size_t k = 0; k < conditions.size(); ++k)
        if ((conditions[k].on || o.conditions[k].on) && !(conditions[k] == o.conditions[k]))
            return false;
    // Groups are compared in order, so the same groups listed differently make unequal sets.
    return reds == o.reds && blues == o.blues && bankers == o.bankers && kills == o.kills &&
           groups == o.groups && tolerance == o.tolerance;
}

Condition defaultCondition(ConditionKind kind)
{
    const ConditionInfo &info = conditionInfo(kind);
    Condition c;
    switch (info.form) {
    case ValueForm::Range:
        c.range = {info.low, info.high};
        break;
    case ValueForm::Ratio2:
        // Sets bits 2, 3 and 4, which allow 2:4, 3:3 and 4:2.
        c.ratios = (uint64_t(1) << ratioIndex(2)) | (uint64_t(1) << ratioIndex(3)) |
                   (uint64_t(1) << ratioIndex(4));
        break;
    case ValueForm::Ratio3:
        // Bit 2 * 7 + 2 = 16 stands for 2:2:2.
        c.ratios = uint64_t(1) << ratioIndex(2, 2);
        break;
    case ValueForm::HotCold:
        c.top = 10;
        c.draws = 30;
        c.range = {1, 3};
        break;
    case ValueForm::Omission:
        c.omission = {10, 99};
        c.range = {0, 2};
        break;
    // No row of the table has this form; the case completes the switch.
    case ValueForm::BallGroup:
        break;
    }
    return c;
}

std::array<Condition, FixedConditionCount> defaultConditions()
{
    std::array<Condition, FixedConditionCount> conditions;
    for (int k = 0; k < FixedConditionCount; ++k)
        conditions[std::size_t(k)] = defaultCondition(ConditionKind(k));
    return conditions;
}
