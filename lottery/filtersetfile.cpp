/*
 * Turns a filter set into UTF-8 text with one "name = value" on a line, and such text back into a
 * set. The reader cuts each line into key and value, hands the value to the parser for its form
 * and collects the results in a local set, which it gives out only after the last line has passed.
 * Parsers report failure by returning false with a ValueError filled in, and the reader puts the
 * line number before its message and stops there. The functions that make text write the forms the
 * parsers accept, so a change to one side needs the same change on the other.
 */
#include "filtersetfile.h"

#include "storetext.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace {

// The carriage return is here so that lines ending in CR LF read like others. The line feed is
// not: readFilterSet has already split at it, and in text from elsewhere it stays part of a word,
// which readNumber then refuses.
const std::string_view Blanks = " \t\r\v\f";
// The full-width forms a Chinese keyboard gives for "=", ":" and "-", and the ideographic space.
constexpr std::string_view WideEquals = "\xEF\xBC\x9D";
constexpr std::string_view WideColon = "\xEF\xBC\x9A";
constexpr std::string_view WideSpace = "\xE3\x80\x80";

constexpr std::string_view PoolRedsKey = "红球";
constexpr std::string_view PoolBluesKey = "蓝球";
constexpr std::string_view BankersKey = "胆码";
constexpr std::string_view KillsKey = "杀号";
constexpr std::string_view ToleranceKey = "容错";
constexpr std::string_view HotWord = "热";
constexpr std::string_view ColdWord = "冷";

// The search goes on behind the inserted text, so a replacement is not itself searched again. from
// must not be empty, since an empty string is found at every place and the loop would not end.
std::string replaceAll(std::string text, std::string_view from, std::string_view to)
{
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The text with full-width "：" and "　" as their ASCII forms.
std::string narrowed(std::string_view text)
{
    return replaceAll(replaceAll(std::string(text), WideColon, ":"), WideSpace, " ");
}

// The result is a view into the caller's text, which must outlive it. Text of nothing but blanks
// gives an empty view.
std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

// The words are views too, so callers must keep the text alive while they use them.
std::vector<std::string_view> words(std::string_view text)
{
    std::vector<std::string_view> result;
    std::size_t at = 0;
    while (true) {
        at = text.find_first_not_of(Blanks, at);
        if (at == std::string_view::npos)
            return result;
        // Without a blank after the last word the search gives npos, which the minimum turns into
        // the end of the text.
        const std::size_t end = std::min(text.find_first_of(Blanks, at), text.size());
        result.push_back(text.substr(at, end - at));
        at = end;
    }
}

// Returns false so that a parser can fill in the error and leave in one statement.
bool fail(ValueError &error, FilterReadError reason, std::string message)
{
    error = {reason, std::move(message)};
    return false;
}

// A plain decimal number of at most nine digits.
bool readNumber(std::string_view text, int &value)
{
    // Nine digits come to 999999999 at most, which fits an int.
    if (text.empty() || text.size() > 9)
        return false;
    // from_chars stops at the first character that is no digit, so "12a" is refused because end
    // falls short of the text's end. value may hold 12 by then and must not be used after a false
    // return.
    const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
    return code == std::errc() && end == text.data() + text.size();
}

// Limits are inclusive. range is written only on success, when low <= min <= max <= high holds.
bool readRange(std::string_view text, int low, int high, CountRange &range, ValueError &error)
{
    text = trimmed(text);
    const std::size_t dash = text.find('-');
    int min = 0;
    int max = 0;
    // A lone number stands for both ends, so "5" becomes 5-5; the comma expression copies it and
    // yields true. Blanks around the dash are allowed here, unlike in a ball list.
    const bool read = dash == std::string_view::npos
                          ? readNumber(text, min) && (max = min, true)
                          : readNumber(trimmed(text.substr(0, dash)), min) &&
                                readNumber(trimmed(text.substr(dash + 1)), max);
    if (!read)
        return fail(error, FilterReadError::BadValue,
                    quoted(std::string(text)) + " 不是范围，应写成“最小-最大”或一个数，如 " +
                        std::to_string(low) + "-" + std::to_string(high));
    if (min < low || max > high)
        return fail(error, FilterReadError::OutOfRange,
                    quoted(std::string(text)) + " 超出范围，应在 " + std::to_string(low) + "-" +
                        std::to_string(high) + " 之内");
    if (min > max)
        return fail(error, FilterReadError::MinAboveMax,
                    quoted(std::string(text)) + " 的最小值大于最大值");
    range = {min, max};
    return true;
}

// Collects the allowed ratios as bits, so writing a ratio twice changes nothing. An empty list is
// an error, because it would allow no combination at all.
bool readRatios(std::string_view text, int parts, uint64_t &ratios, ValueError &error)
{
    const std::vector<std::string_view> list = words(text);
    const std::string example = parts == 2 ? "3:3" : "2:2:2";
    if (list.empty())
        return fail(error, FilterReadError::BadValue,
                    "没有写比例，应写成如 " + example + "，多个用空格分开");
    uint64_t result = 0;
    for (std::string_view word : list) {
        // A part that is not written stays 0, so the sum over three values also works for "a:b".
        int values[3] = {0, 0, 0};
        int count = 0;
        bool read = true;
        std::size_t at = 0;
        while (read) {
            const std::size_t colon = word.find(':', at);
            const std::string_view part = word.substr(
                at, colon == std::string_view::npos ? std::string_view::npos : colon - at);
            // count is tested before values is indexed, so a fourth part as in "2:2:2:0" ends the
            // loop as unread instead of writing past the array.
            read = count < 3 && readNumber(part, values[count]);
            ++count;
            if (colon == std::string_view::npos)
                break;
            at = colon + 1;
        }
        if (!read || count != parts)
            return fail(error, FilterReadError::BadValue,
                        quoted(std::string(word)) + " 不是比例，应写成如 " + example);
        if (values[0] + values[1] + values[2] != RedsPerDraw)
            return fail(error, FilterReadError::RatioSum,
                        quoted(std::string(word)) + " 各项之和不是 6");
        // "3:3" sets bit 3 and "2:2:2" sets bit 2 * 7 + 2 = 16. The last part needs no place in
        // the index, as it follows from the sum of six.
        result |=
            uint64_t(1) << (parts == 3 ? ratioIndex(values[0], values[1]) : ratioIndex(values[0]));
    }
    ratios = result;
    return true;
}

// "balls : a-b" and the like: the text before the colon and the count range after it.
bool splitCount(std::string_view text, std::string_view &before, CountRange &count,
                ValueError &error, const std::string &example)
{
    // Splits at the last colon; an earlier one stays in the text before it, for that text's own
    // parser to judge.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos)
        return fail(error, FilterReadError::BadValue,
                    "缺少“:”和个数范围，应写成如 " + quoted(example));
    // before is set even if the count range then fails, so it means something only when true is
    // returned.
    before = trimmed(text.substr(0, colon));
    return readRange(text.substr(colon + 1), 0, RedsPerDraw, count, error);
}

// The counterpart of readRange: 2-2 is written as "2", which reads back as the same range.
std::string rangeText(const CountRange &range)
{
    if (range.min == range.max)
        return std::to_string(range.min);
    return std::to_string(range.min) + "-" + std::to_string(range.max);
}

// Checks that each lead byte is followed by as many continuation bytes as it announces. A
// continuation byte in the place of a lead byte gets length 0 and is refused.
bool isUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = uint8_t(text[i]);
        const int length = c < 0x80         ? 1
                           : (c >> 5) == 6  ? 2
                           : (c >> 4) == 14 ? 3
                           : (c >> 3) == 30 ? 4
                                            : 0;
        // The bytes C0 and C1 could only begin overlong forms of ASCII characters. The length test
        // must come before the loop below, which would otherwise read past the end of a cut-off
        // character.
        if (length == 0 || (length > 1 && c < 0xC2) || i + length > text.size())
            return false;
        for (int k = 1; k < length; ++k)
            if ((uint8_t(text[i + k]) >> 6) != 2)
                return false;
        i += std::size_t(length);
    }
    return true;
}

} // namespace

// Reads balls and ranges such as "01-20 25 33", parted by blanks or commas, into a mask with ball
// b at bit b - 1. Empty text succeeds with no balls, so a caller that needs some must check for
// it. maxBall must be below 64 for the shifts to be defined. balls is changed only on success.
bool parseBallList(std::string_view text, int maxBall, uint64_t &balls, ValueError &error)
{
    const std::string plain = replaceAll(replaceAll(narrowed(text), ",", " "), "，", " ");
    uint64_t result = 0;
    for (std::string_view word : words(plain)) {
        // The words are already split at blanks, so a range must be written without them: "01 -
        // 20" gives a lone "-", which is no number.
        const std::size_t dash = word.find('-');
        int first = 0;
        int last = 0;
        const bool read = dash == std::string_view::npos
                              ? readNumber(word, first) && (last = first, true)
                              : readNumber(word.substr(0, dash), first) &&
                                    readNumber(word.substr(dash + 1), last);
        if (!read)
            return fail(error, FilterReadError::BadValue,
                        quoted(std::string(word)) + " 不是号码，应写成如 01-20 25 33");
        if (first < 1 || last > maxBall || first > last)
            return fail(error, FilterReadError::OutOfRange,
                        quoted(std::string(word)) + " 超出范围，号码应在 01-" +
                            twoDigitText(maxBall) + " 之内、由小到大");
        // For 03-05 this is (2^5 - 1) without (2^2 - 1), that is 31 without 3 = 28, the bits 2 to
        // 4.
        const uint64_t bits = ((uint64_t(1) << last) - 1) & ~((uint64_t(1) << (first - 1)) - 1);
        // Overlaps are refused and not merged: "01-05 03" fails at its second word.
        if (result & bits)
            return fail(error, FilterReadError::RepeatedBall,
                        quoted(std::string(word)) + " 中有号码重复");
        result |= bits;
    }
    balls = result;
    return true;
}

// Writes a mask in the form parseBallList reads. Three or more neighbours become a range, two are
// written singly, and an empty mask gives empty text. The loop tests ball <= 64 before it shifts,
// which keeps the shift at 63 or less, and it ends as soon as no higher ball is left.
std::string ballListText(uint64_t balls)
{
    std::string text;
    for (int ball = 1; ball <= 64 && (balls >> (ball - 1)) != 0;) {
        if (!((balls >> (ball - 1)) & 1u)) {
            ++ball;
            continue;
        }
        int last = ball;
        // Bit last belongs to ball last + 1, so this looks one ball ahead. With balls 3, 4 and 5
        // set it starts at 3 and stops at 5.
        while (last < 64 && ((balls >> last) & 1u))
            ++last;
        if (!text.empty())
            text += ' ';
        text += twoDigitText(ball);
        if (last - ball >= 2)
            text += "-" + twoDigitText(last);
        else if (last - ball == 1)
            text += " " + twoDigitText(last);
        ball = last + 1;
    }
    return text;
}

// Each red is followed by a space and each blue preceded by one, so reds 12 and 25 with blue 16
// give "12 25 + 16". Without blues the line ends in the plus sign.
std::string betLine(RedMask reds, BlueMask blues)
{
    std::string line;
    for (int ball = 1; ball <= RedBallCount; ++ball)
        if ((reds >> (ball - 1)) & 1u)
            line += twoDigitText(ball) + " ";
    line += "+";
    for (int ball = 1; ball <= BlueBallCount; ++ball)
        if ((blues >> (ball - 1)) & 1u)
            line += " " + twoDigitText(ball);
    return line;
}

// Reads into a copy, so a failure leaves condition as it was. Fields that the form does not use,
// and the on flag, keep the values the caller passed in.
bool parseConditionValue(const ConditionInfo &info, std::string_view text, Condition &condition,
                         ValueError &error)
{
    // The string must have a name and live to the end of the function, because before and the
    // words cut from it are views into it.
    const std::string plain = narrowed(trimmed(text));
    Condition c = condition;
    switch (info.form) {
    case ValueForm::Range:
        if (!readRange(plain, info.low, info.high, c.range, error))
            return false;
        break;
    case ValueForm::Ratio2:
    case ValueForm::Ratio3:
        if (!readRatios(plain, info.form == ValueForm::Ratio2 ? 2 : 3, c.ratios, error))
            return false;
        break;
    case ValueForm::HotCold: {
        std::string_view before;
        if (!splitCount(plain, before, c.range, error, "热 10 30 : 1-3"))
            return false;
        const std::vector<std::string_view> parts = words(before);
        // The number of words is tested first, which makes the indexing after it valid.
        if (parts.size() != 3 || (parts[0] != HotWord && parts[0] != ColdWord) ||
            !readNumber(parts[1], c.top) || !readNumber(parts[2], c.draws))
            return fail(error, FilterReadError::BadValue,
                        quoted(std::string(before)) + " 应写成“热 或 冷、个数 N、期数 M”，如 " +
                            quoted("热 10 30 : 1-3"));
        if (c.top < 1 || c.top > RedBallCount || c.draws < 1 || c.draws > MaxHotColdDraws)
            return fail(error, FilterReadError::OutOfRange,
                        quoted(std::string(before)) + " 超出范围：个数 1-33，期数 1-" +
                            std::to_string(MaxHotColdDraws));
        c.hot = parts[0] == HotWord;
        break;
    }
    // The range left of the colon picks the reds by their omission and goes to omission; the one
    // on the right limits how many of them a combination holds and goes to range.
    case ValueForm::Omission: {
        std::string_view before;
        // MaxOmission itself has nine digits, the longest number readNumber takes; a greater limit
        // with more digits could not be typed in.
        if (!splitCount(plain, before, c.range, error, "10-99 : 0-2") ||
            !readRange(before, 0, MaxOmission, c.omission, error))
            return false;
        break;
    }
    case ValueForm::BallGroup: {
        std::string_view before;
        if (!splitCount(plain, before, c.range, error, "01 02 03 04 05 : 1-3") ||
            !parseBallList(before, RedBallCount, c.balls, error))
            return false;
        // parseBallList accepts an empty list, so a value like " : 1-3" has to be caught here.
        if (c.balls == 0)
            return fail(error, FilterReadError::BadValue, "号码组里没有号码");
        break;
    }
    }
    condition = c;
    return true;
}

// The counterpart of parseConditionValue. It writes only the fields that belong to the form and
// leaves out the on flag.
std::string conditionValueText(const ConditionInfo &info, const Condition &c)
{
    switch (info.form) {
    case ValueForm::Range:
        return rangeText(c.range);
    case ValueForm::Ratio2:
    case ValueForm::Ratio3: {
        // Largest first part first, as players write them: 4:2 3:3 2:4.
        const bool three = info.form == ValueForm::Ratio3;
        std::string text;
        // For two parts b takes only the value 0, so the inner loop runs once for each a. For
        // three parts the bound RedsPerDraw - a keeps the third part from going below 0.
        for (int a = RedsPerDraw; a >= 0; --a)
            for (int b = three ? RedsPerDraw - a : 0; b >= 0; --b) {
                if (!((c.ratios >> (three ? ratioIndex(a, b) : ratioIndex(a))) & 1u))
                    continue;
                if (!text.empty())
                    text += ' ';
                text += std::to_string(a) + ":";
                text += three ? std::to_string(b) + ":" + std::to_string(RedsPerDraw - a - b)
                              : std::to_string(RedsPerDraw - a);
            }
        return text;
    }
    case ValueForm::HotCold:
        return std::string(c.hot ? HotWord : ColdWord) + " " + std::to_string(c.top) + " " +
               std::to_string(c.draws) + " : " + rangeText(c.range);
    case ValueForm::Omission:
        return rangeText(c.omission) + " : " + rangeText(c.range);
    case ValueForm::BallGroup:
        return ballListText(c.balls) + " : " + rangeText(c.range);
    }
    // Reached only by a form outside the enum, since each case above returns.
    return {};
}

namespace {

// The value of a pool key read into set.
bool readPoolValue(std::string_view key, std::string_view value, FilterSet &set, ValueError &error)
{
    // key must be one of the four pool keys, as the last branch takes whatever is left for the
    // kills.
    uint64_t balls = 0;
    const bool blues = key == PoolBluesKey;
    if (!parseBallList(value, blues ? BlueBallCount : RedBallCount, balls, error))
        return false;
    if (key == PoolRedsKey)
        set.reds = balls;
    else if (blues)
        set.blues = BlueMask(balls);
    else if (key == BankersKey)
        set.bankers = balls;
    else
        set.kills = balls;
    return true;
}

} // namespace

// Keys may come in any order, and those not given keep the defaults of FilterSet: all balls in the
// pool, no bankers or kills, no condition on. Empty text therefore reads as a default set.
FilterSetRead readFilterSet(std::string_view text)
{
    FilterSetRead result;
    FilterSet set;
    std::vector<std::string> seen;
    // Hands back a copy of result without the set read so far, which is moved into it only at the
    // very end.
    const auto refuse = [&](int line, const ValueError &error) {
        result.lineNumber = line;
        result.reason = error.reason;
        result.message = "第 " + std::to_string(line) + " 行：" + error.message;
        return result;
    };
    // A byte order mark left in place would become part of the first key, or hide the # of a first
    // comment line.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    int lineNumber = 0;
    // The last line may lack its line feed: end is then the text's size, and at moves one past it,
    // which ends the loop. Text that ends in a line feed gives one more, empty line, which is
    // skipped.
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view raw = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        // This comes before anything from the line is quoted, so the messages below repeat only
        // text that passed the test.
        if (!isUtf8(raw))
            return refuse(lineNumber, {FilterReadError::NotText, "不是 UTF-8 文本"});
        // Only the equals sign is narrowed here; the value parsers narrow colons and spaces
        // themselves. value below is a view into this string.
        const std::string line = replaceAll(std::string(trimmed(raw)), WideEquals, "=");
        // A # counts only as the first character after blanks; further on it is part of the key or
        // value.
        if (line.empty() || line[0] == '#')
            continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            return refuse(lineNumber,
                          {FilterReadError::MissingEquals, "缺少“=”，每行应写成“名称 = 值”"});
        const std::string key(trimmed(std::string_view(line).substr(0, equals)));
        const std::string_view value = trimmed(std::string_view(line).substr(equals + 1));
        const bool group = key == ballGroupName();
        if (!group && std::find(seen.begin(), seen.end(), key) != seen.end())
            return refuse(lineNumber,
                          {FilterReadError::RepeatedKey, quoted(key) + " 写了不止一次"});
        seen.push_back(key);
        ValueError error;
        if (key == PoolRedsKey || key == PoolBluesKey || key == BankersKey || key == KillsKey) {
            if (!readPoolValue(key, value, set, error))
                return refuse(lineNumber, error);
            // Tested after each pool key, so the order of the two lines does not matter: the later
            // one is refused, and its number is reported.
            if (set.bankers & set.kills)
                return refuse(lineNumber,
                              {FilterReadError::BankerKilled,
                               ballListText(set.bankers & set.kills) + " 既是胆码又是杀号"});
            // With five bankers at most, a combination of six reds keeps at least one to choose.
            if (__builtin_popcountll(set.bankers) > MaxBankerReds)
                return refuse(lineNumber, {FilterReadError::TooManyBankers, "胆码最多 5 个"});
            continue;
        }
        if (key == ToleranceKey) {
            CountRange tolerance;
            // The limit is 14 + 64 = 78, the most conditions a set can have on.
            if (!readRange(value, 0, FixedConditionCount + MaxBallGroups, tolerance, error))
                return refuse(lineNumber, error);
            // readRange takes a range as well, so "1-3" gets this far and is refused here, while
            // "1-1" passes as 1.
            if (tolerance.min != tolerance.max)
                return refuse(lineNumber, {FilterReadError::BadValue, "容错应是一个数，如 1"});
            set.tolerance = tolerance.min;
            continue;
        }
        if (group) {
            if (int(set.groups.size()) == MaxBallGroups)
                return refuse(lineNumber, {FilterReadError::TooManyGroups,
                                           "号码组最多 " + std::to_string(MaxBallGroups) + " 组"});
            Condition c;
            c.on = true;
            if (!parseConditionValue(ballGroupInfo(), value, c, error))
                return refuse(lineNumber, error);
            set.groups.push_back(c);
            continue;
        }
        // The bound is tested before the name, so conditionInfo gets only valid kinds. The search
        // ends at FixedConditionCount when no name matches.
        int kind = 0;
        while (kind < FixedConditionCount && key != conditionInfo(ConditionKind(kind)).name)
            ++kind;
        if (kind == FixedConditionCount)
            return refuse(lineNumber,
                          {FilterReadError::UnknownKey, quoted(key) + " 不是条件的名称"});
        Condition &c = set.conditions[std::size_t(kind)];
        c = defaultCondition(ConditionKind(kind));
        // Being named in the text is what switches a condition on; there is no way to write one
        // that is off.
        c.on = true;
        if (!parseConditionValue(conditionInfo(ConditionKind(kind)), value, c, error))
            return refuse(lineNumber, error);
    }
    for (std::size_t k = 0; k < set.conditions.size(); ++k)
        if (!set.conditions[k].on)
            set.conditions[k] = defaultCondition(ConditionKind(k));
    // Set only here, once every line has been accepted.
    result.ok = true;
    result.set = std::move(set);
    return result;
}

// Conditions that are off are left out, so their values are lost when the text is read again.
// FilterSet's equality ignores them too, so the two sets still compare equal in that respect.
std::string writeFilterSet(const FilterSet &set)
{
    std::string text;
    const auto line = [&text](std::string_view key, const std::string &value) {
        text += std::string(key) + " = " + value + "\n";
    };
    // Both pools are written even when empty, because a missing key reads as the full pool.
    // Bankers and kills default to none, so they can be left out when empty.
    line(PoolRedsKey, ballListText(set.reds));
    line(PoolBluesKey, ballListText(set.blues));
    if (set.bankers)
        line(BankersKey, ballListText(set.bankers));
    if (set.kills)
        line(KillsKey, ballListText(set.kills));
    for (int kind = 0; kind < FixedConditionCount; ++kind) {
        const Condition &c = set.conditions[std::size_t(kind)];
        const ConditionInfo &info = conditionInfo(ConditionKind(kind));
        if (c.on)
            line(info.name, conditionValueText(info, c));
    }
    // Groups are written whatever their on flag says, and reading switches each of them on. Their
    // order is kept, which equality depends on.
    for (const Condition &group : set.groups)
        line(ballGroupName(), conditionValueText(ballGroupInfo(), group));
    line(ToleranceKey, std::to_string(set.tolerance));
    return text;
}
