/*
 * Turns a player's choice of reds, bankers and guarantee into tickets and the Chinese texts shown
 * with them. wheelChoiceProblem is the gate: tableWheel calls it itself, while the ticket,
 * sentence and odds functions take the choice as it is and need one that has passed. Bankers are
 * treated alike throughout: they are in every ticket, and only the remaining reds are wheeled.
 */
#include "wheelplay.h"

#include "ballchoice.h"
#include "game.h"
#include "storetext.h"
#include "wheeltables.h"

namespace {

std::string number(int64_t n)
{
    return std::to_string(n);
}

} // namespace

// Returns the first problem found, or an empty string when the choice can be used.
std::string wheelChoiceProblem(const WheelChoice &choice)
{
    const int reds = choice.redCount();
    if (reds < MinWheelReds)
        return "请至少选 " + number(MinWheelReds) + " 个红球（已选 " + number(reds) + " 个）。";
    if (reds > MaxWheelReds)
        return "最多选 " + number(MaxWheelReds) + " 个红球（已选 " + number(reds) + " 个）。";
    if (choice.bankers & ~choice.reds)
        return "胆码必须是所选的红球：" + ballChoiceText(choice.bankers & ~choice.reds) +
               " 不在其中。";
    if (choice.bankerCount() > MaxWheelBankers)
        return "胆码最多 " + number(MaxWheelBankers) + " 个（已选 " + number(choice.bankerCount()) +
               " 个）。";
    return {};
}

// Place p of a block stands for the p-th lowest red that is not a banker. With reds at bits 2, 5
// and 9 and banker 5, place 1 is bit 9, so block 10 gives bits 5 and 9. Blocks must stay below the
// number of those reds, since later entries of drags are not set.
std::vector<RedMask> wheelTicketReds(const WheelChoice &choice, const WheelBlocks &blocks)
{
    int drags[64];
    int n = 0;
    for (RedMask m = choice.reds & ~choice.bankers; m; m &= m - 1)
        drags[n++] = __builtin_ctzll(m);
    std::vector<RedMask> tickets;
    tickets.reserve(blocks.size());
    for (WheelBlock block : blocks) {
        RedMask reds = choice.bankers;
        for (WheelBlock m = block; m; m &= m - 1)
            reds |= RedMask(1) << drags[__builtin_ctz(m)];
        tickets.push_back(reds);
    }
    return tickets;
}

std::string wheelTicketLine(RedMask reds, BlueMask blues)
{
    std::string line = ballChoiceText(reds) + " +";
    // Bit 0 is ball 1, hence the + 1.
    for (BlueMask m = blues; m; m &= m - 1)
        line += " " + twoDigitText(__builtin_ctz(m) + 1);
    return line;
}

std::string guaranteeSentence(const WheelChoice &choice)
{
    const int condition = guaranteeCondition(choice.guarantee);
    const int hits = guaranteeHits(choice.guarantee);
    const int reds = choice.redCount();
    const int bankers = choice.bankerCount();
    const std::string result = "至少有一注中 " + number(hits) + " 个红球。";
    if (bankers == 0) {
        if (condition == RedsPerDraw)
            return "若开出的 6 个红球都在所选的 " + number(reds) + " 个红球中，" + result;
        return "若开出的红球至少有 " + number(condition) + " 个在所选的 " + number(reds) +
               " 个红球中，" + result;
    }
    // The condition counts the bankers too, so the text asks for the rest only: condition 5 with
    // one banker needs 4 more from the drags.
    const int drags = reds - bankers;
    const std::string bankerText =
        "胆码 " + ballChoiceText(choice.bankers) + (bankers > 1 ? " 都开出" : " 开出");
    if (condition == RedsPerDraw)
        return "若" + bankerText + "，且其余 " + number(RedsPerDraw - bankers) +
               " 个开出红球都在 " + number(drags) + " 个拖码中，" + result;
    return "若" + bankerText + "，且开出红球中至少还有 " + number(condition - bankers) + " 个在 " +
           number(drags) + " 个拖码中，" + result + "胆码未开出时不作保证。";
}

ConditionChance conditionChance(const WheelChoice &choice)
{
    const int condition = guaranteeCondition(choice.guarantee);
    const int bankers = choice.bankerCount();
    const int drags = choice.redCount() - bankers;
    const int others = RedBallCount - choice.redCount();
    ConditionChance chance;
    chance.total = binomial(RedBallCount, RedsPerDraw);
    // All bankers drawn, i of the drags and the rest of the six outside the chosen reds.
    for (int i = condition - bankers; i <= RedsPerDraw - bankers; ++i)
        chance.draws += binomial(drags, i) * binomial(others, RedsPerDraw - bankers - i);
    return chance;
}

std::string oddsSentence(const WheelChoice &choice)
{
    const ConditionChance chance = conditionChance(choice);
    const int condition = guaranteeCondition(choice.guarantee);
    const int bankers = choice.bankerCount();
    const int reds = choice.redCount();
    std::string what;
    if (bankers > 0)
        what = "胆码都开出且";
    if (condition == RedsPerDraw)
        what += "开出的 6 个红球全在所选 " + number(reds) + " 个红球中";
    else
        what += "开出的红球至少有 " + number(condition) + " 个在所选 " + number(reds) + " 个红球中";
    std::string formula;
    // Only here is the count a single binomial that the short formula can show; other cases are
    // sums or involve bankers.
    if (bankers == 0 && condition == RedsPerDraw)
        formula = "C(" + number(reds) + ",6)/C(33,6) = ";
    // Adding half the divisor rounds to the nearest whole: 100 over 8 becomes 104 / 8 = 13. Zero
    // draws gives 0 instead of a division by zero.
    const int64_t oneIn = chance.draws == 0 ? 0 : (chance.total + chance.draws / 2) / chance.draws;
    return "这个条件本身发生的机会（" + what + "）：" + formula + number(chance.draws) + "/" +
           number(chance.total) + "，约 " + number(oneIn) + " 期中 1 期。保证不等于中奖。";
}

// An empty result also covers a choice with bankers or one that fails the check, so callers cannot
// tell these apart from it alone.
WheelBlocks tableWheel(const WheelChoice &choice)
{
    if (choice.bankers != 0 || !wheelChoiceProblem(choice).empty())
        return {};
    return shippedWheel(choice.guarantee, choice.redCount());
}
