#include "drawimport.h"

#include "ballseparators.h"
#include "game.h"
#include "storetext.h"

#include <array>

namespace {

// Between balls the import also passes over "+" and "＋", which part the reds from the blue.
std::size_t separatorLength(std::string_view text)
{
    if (const std::size_t length = ballseparators::length(text))
        return length;
    if (text[0] == '+')
        return 1;
    if (text.substr(0, ballseparators::WidePlus.size()) == ballseparators::WidePlus)
        return ballseparators::WidePlus.size();
    return 0;
}

std::vector<std::string_view> tokens(std::string_view line)
{
    std::vector<std::string_view> result;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        const std::size_t length = separatorLength(line.substr(i));
        if (length == 0) {
            ++i;
            continue;
        }
        if (i > start)
            result.push_back(line.substr(start, i - start));
        i += length;
        start = i;
    }
    if (start < line.size())
        result.push_back(line.substr(start));
    return result;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isDigits(std::string_view token)
{
    if (token.empty())
        return false;
    for (char c : token)
        if (!isDigit(c))
            return false;
    return true;
}

// Reads 1 to 4 digits at text[pos]; returns how many there were.
std::size_t digitRun(std::string_view text, std::size_t pos, int &value)
{
    std::size_t n = 0;
    value = 0;
    while (pos + n < text.size() && n < 4 && isDigit(text[pos + n])) {
        value = value * 10 + (text[pos + n] - '0');
        ++n;
    }
    return n;
}

bool plausibleDate(int year, int month, int day)
{
    return year >= 1900 && year <= 2099 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// A date: yyyy-mm-dd, yyyy/mm/dd or yyyy.mm.dd (one- or two-digit month and day), possibly
// followed by more (a weekday, a time), or the eight digits yyyymmdd alone.
bool isDate(std::string_view token)
{
    if (token.size() == 8 && isDigits(token)) {
        int year = 0;
        int month = 0;
        int day = 0;
        digitRun(token.substr(0, 4), 0, year);
        digitRun(token.substr(4, 2), 0, month);
        digitRun(token.substr(6, 2), 0, day);
        return plausibleDate(year, month, day);
    }
    int year = 0;
    int month = 0;
    int day = 0;
    if (digitRun(token, 0, year) != 4 || token.size() < 5)
        return false;
    const char separator = token[4];
    if (separator != '-' && separator != '/' && separator != '.')
        return false;
    const std::size_t monthDigits = digitRun(token, 5, month);
    if (monthDigits < 1 || monthDigits > 2 || 5 + monthDigits >= token.size() ||
        token[5 + monthDigits] != separator)
        return false;
    const std::size_t dayDigits = digitRun(token, 6 + monthDigits, day);
    if (dayDigits < 1 || dayDigits > 2)
        return false;
    const std::size_t end = 6 + monthDigits + dayDigits;
    return (end == token.size() || !isDigit(token[end])) && plausibleDate(year, month, day);
}

bool isPeriod(std::string_view token)
{
    return (token.size() == 5 || token.size() == 7) && isDigits(token);
}

// The value of a digit-only token; 100 or more stands for any larger number.
int ballValue(std::string_view token)
{
    std::size_t first = 0;
    while (first + 1 < token.size() && token[first] == '0')
        ++first;
    token.remove_prefix(first);
    if (token.size() > 2)
        return 100;
    int value = 0;
    for (char c : token)
        value = value * 10 + (c - '0');
    return value;
}

// The lines of the text with their line ends (LF, CR LF or CR) removed.
std::vector<std::string_view> lines(std::string_view text)
{
    std::vector<std::string_view> result;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r')
            continue;
        result.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        result.push_back(text.substr(start));
    return result;
}

bool namesThePeriod(std::string_view token)
{
    return token == "期" || token.find("期号") != std::string_view::npos ||
           token.find("期数") != std::string_view::npos;
}

// The column of a header line that names the period, counting an empty first field (a table
// saved with its row numbers starts its header with a separator); -1 when none names it.
int periodColumn(std::string_view line, const std::vector<std::string_view> &all)
{
    const int leading = !line.empty() && separatorLength(line) > 0 ? 1 : 0;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (namesThePeriod(all[i]))
            return leading + static_cast<int>(i);
    return -1;
}

// Row numbers in the columns before the period, as a header placed it.
bool rowNumbersThenPeriod(const std::vector<std::string_view> &all, int column)
{
    const auto period = static_cast<std::size_t>(column);
    if (column < 1 || period >= all.size() || !isPeriod(all[period]))
        return false;
    for (std::size_t i = 0; i < period; ++i)
        if (!isDigits(all[i]) || all[i].size() > 7)
            return false;
    return true;
}

class LineReader
{
public:
    LineReader(int number, std::string_view text) : m_number(number), m_text(text) {}

    // Adds the line's draw or rejection to parsed; a header, comment or blank line adds nothing.
    // headerPeriodColumn is where the last header put the period, and a header line sets it.
    void readInto(ParsedDraws &parsed, int &headerPeriodColumn)
    {
        const std::vector<std::string_view> all = tokens(m_text);
        std::size_t i = 0;
        // Only a header that puts the period after other columns makes leading numbers row
        // numbers; without one, a number before the period is no period and the line is refused.
        if (rowNumbersThenPeriod(all, headerPeriodColumn))
            i = static_cast<std::size_t>(headerPeriodColumn);
        while (i < all.size() && isDate(all[i]))
            ++i;
        if (i == all.size())
            return;
        if (!isPeriod(all[i])) {
            for (std::string_view token : all)
                if (isDigits(token))
                    return reject(parsed, RejectReason::NoPeriod);
            const int column = periodColumn(m_text, all);
            if (column >= 0)
                headerPeriodColumn = column;
            return;
        }

        ImportedDraw imported;
        imported.line = m_number;
        std::string_view period = all[i];
        if (period.size() == 7)
            period.remove_prefix(2);
        if (period.substr(2) == "000")
            return reject(parsed, RejectReason::BadPeriod, all[i]);
        imported.draw.bh = std::string(period);

        // Words and dates between the period and the balls are passed over.
        ++i;
        while (i < all.size() && (!isDigits(all[i]) || isDate(all[i])))
            ++i;
        std::array<std::string_view, BallsPerDraw> balls;
        int count = 0;
        while (count < BallsPerDraw && i < all.size() && isDigits(all[i]))
            balls[static_cast<std::size_t>(count++)] = all[i++];
        if (count < BallsPerDraw)
            return reject(parsed, RejectReason::TooFewBalls);

        bool seen[RedBallCount + 1] = {};
        for (int n = 0; n < BallsPerDraw; ++n) {
            const std::string_view token = balls[static_cast<std::size_t>(n)];
            const int value = ballValue(token);
            const bool red = n < RedsPerDraw;
            if (value < 1 || value > (red ? RedBallCount : BlueBallCount))
                return reject(parsed,
                              red ? RejectReason::RedOutOfRange : RejectReason::BlueOutOfRange,
                              token);
            imported.draw.h[static_cast<std::size_t>(n)] = twoDigitText(value);
        }
        for (int n = 0; n < RedsPerDraw; ++n) {
            const int value = ballValue(balls[static_cast<std::size_t>(n)]);
            if (seen[value])
                return reject(parsed, RejectReason::RepeatedRed, twoDigitText(value));
            seen[value] = true;
        }
        parsed.draws.push_back(std::move(imported));
    }

private:
    void reject(ParsedDraws &parsed, RejectReason reason, std::string_view detail = {}) const
    {
        parsed.rejected.push_back({m_number, std::string(m_text), reason, std::string(detail)});
    }

    int m_number;
    std::string_view m_text;
};

} // namespace

ParsedDraws parseDrawText(std::string_view utf8, const ImportProgress &progress)
{
    constexpr std::string_view Bom = "\xEF\xBB\xBF";
    if (utf8.substr(0, Bom.size()) == Bom)
        utf8.remove_prefix(Bom.size());

    ParsedDraws parsed;
    const std::vector<std::string_view> all = lines(utf8);
    parsed.draws.reserve(all.size());
    int headerPeriodColumn = -1;
    for (std::size_t i = 0; i < all.size(); ++i) {
        LineReader(static_cast<int>(i) + 1, all[i]).readInto(parsed, headerPeriodColumn);
        reportImportProgress(progress, i + 1, all.size());
    }
    return parsed;
}

std::string rejectionText(const RejectedLine &line)
{
    switch (line.reason) {
    case RejectReason::NoPeriod:
        return "行首没有期号（期号应为 5 位数字如 07001，或 7 位数字如 2007001）";
    case RejectReason::BadPeriod:
        return "期号 " + line.detail + " 不对：每年的期数从 001 开始";
    case RejectReason::TooFewBalls:
        return "期号后面的号码不足 7 个（应为 6 个红球和 1 个蓝球）";
    case RejectReason::RedOutOfRange:
        return "红球 " + line.detail + " 超出了 01～33 的范围";
    case RejectReason::BlueOutOfRange:
        return "蓝球 " + line.detail + " 超出了 01～16 的范围";
    case RejectReason::RepeatedRed:
        return "红球 " + line.detail + " 出现了两次";
    }
    return {};
}
