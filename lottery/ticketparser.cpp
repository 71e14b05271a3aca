/*
 * Turns typed ticket lines into tickets, or into a reason for refusing them. A line is cut into
 * tokens, the marks sort the numbers into bankers, reds and blues, each ball is checked and set in
 * a bit mask, and the counts are judged last. The first stage that finds a fault ends the parse,
 * so a line with several faults reports one. Tokens are views into the caller's line and hold no
 * text of their own, so the line must outlive the parse; the messages copy what they quote.
 */
#include "ticketparser.h"

#include "ballseparators.h"
#include "game.h"
#include "storetext.h"

#include <array>

namespace {

// Bad carries a character that is no separator, digit or mark, so that splitSections can quote it
// in its message.
enum class TokenKind { Number, Plus, Banker, Drag, Bad };

struct Token
{
    TokenKind kind;
    // The exact bytes read; tokenize advances by their number, so a token has to cover at least
    // one byte.
    std::string_view text;
    int value = 0;
};

constexpr std::string_view BankerMark = "胆";
constexpr std::string_view DragMark = "拖";

// Besides the balls' separators, a line may put a colon after 胆 and 拖.
size_t separatorLength(std::string_view text)
{
    // The text must not be empty, since its first byte is read below; tokenize calls only while
    // bytes are left.
    if (const size_t length = ballseparators::length(text))
        return length;
    if (text[0] == ':')
        return 1;
    if (text.substr(0, ballseparators::WideColon.size()) == ballseparators::WideColon)
        return ballseparators::WideColon.size();
    return 0;
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    // substr stops at the end of the text, so a text shorter than the prefix compares unequal
    // instead of being read past its end.
    return text.substr(0, prefix.size()) == prefix;
}

// Length of the UTF-8 character at the start of text (1 for a stray byte).
size_t characterLength(std::string_view text)
{
    const unsigned char lead = static_cast<unsigned char>(text[0]);
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // A character cut off at the end of the line claims more bytes than are left: a lead byte of
    // 0xE8 asks for 3 even when it stands last.
    return std::min(length, text.size());
}

Token markToken(std::string_view rest)
{
    if (rest[0] == '+')
        return {TokenKind::Plus, rest.substr(0, 1)};
    if (startsWith(rest, ballseparators::WidePlus))
        return {TokenKind::Plus, rest.substr(0, ballseparators::WidePlus.size())};
    if (startsWith(rest, BankerMark))
        return {TokenKind::Banker, rest.substr(0, BankerMark.size())};
    if (startsWith(rest, DragMark))
        return {TokenKind::Drag, rest.substr(0, DragMark.size())};
    // The whole character is taken, not its first byte, so the message that quotes it stays
    // readable and the next token starts on a character.
    return {TokenKind::Bad, rest.substr(0, characterLength(rest))};
}

Token numberToken(std::string_view rest)
{
    size_t length = 0;
    int value = 0;
    // The whole run of digits is one number: 0102 is the value 102 and not two balls, while 007 is
    // ball 7.
    while (length < rest.size() && rest[length] >= '0' && rest[length] <= '9') {
        // Anything past two digits is out of range anyway; keep the value from overflowing.
        value = std::min(value * 10 + (rest[length] - '0'), 1000);
        ++length;
    }
    return {TokenKind::Number, rest.substr(0, length), value};
}

// Each pass moves on by a separator or by a token of at least one byte, which is what ends the
// loop. An empty result means the line held nothing but separators.
std::vector<Token> tokenize(std::string_view line)
{
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < line.size()) {
        const std::string_view rest = line.substr(i);
        if (const size_t skip = separatorLength(rest)) {
            i += skip;
            continue;
        }
        const Token token = rest[0] >= '0' && rest[0] <= '9' ? numberToken(rest) : markToken(rest);
        tokens.push_back(token);
        i += token.text.size();
    }
    return tokens;
}

TicketParseResult failure(TicketReject reason, std::string message)
{
    // ok keeps its default of false, so only checkCounts hands out an accepted ticket.
    TicketParseResult result;
    result.error = {reason, std::move(message)};
    return result;
}

// The parts of a line: bankers (胆), reds or drags, blues.
struct Sections
{
    std::vector<Token> bankers;
    // In a banker line these are the drags.
    std::vector<Token> reds;
    std::vector<Token> blues;
    // Set by the mark itself: an empty list of bankers could not tell a 胆 with no ball after it
    // from a line without 胆.
    bool banker = false;
    bool plus = false;
};

// Puts each number in its part; an empty message means the marks were in a readable order.
std::string splitSections(const std::vector<Token> &tokens, Sections &sections)
{
    // The part only moves forward: Start or Drags to Blues, Start to Bankers, Bankers to Drags.
    // Numbers met in Start are plain reds.
    enum class Part { Start, Bankers, Drags, Blues } part = Part::Start;
    for (const Token &token : tokens) {
        switch (token.kind) {
        case TokenKind::Bad:
            return "无法识别“" + std::string(token.text) + "”，号码只能是数字";
        case TokenKind::Banker:
            // Refuses a second 胆 as well as one that follows reds, as in 01 胆 02.
            if (part != Part::Start || !sections.reds.empty())
                return "“胆”要写在行首，胆码之前";
            part = Part::Bankers;
            sections.banker = true;
            break;
        case TokenKind::Drag:
            if (part != Part::Bankers)
                return "“拖”要写在胆码之后，格式如“胆 01 02 拖 03 04 05 06 07 + 09”";
            part = Part::Drags;
            break;
        case TokenKind::Plus:
            if (part == Part::Blues)
                return "一行只能有一个“+”";
            // A plus straight after the bankers would leave the ticket without drags.
            if (part == Part::Bankers)
                return "胆码之后缺少“拖”和拖码";
            part = Part::Blues;
            sections.plus = true;
            break;
        // Start and Drags both fall through to the reds.
        case TokenKind::Number:
            (part == Part::Bankers ? sections.bankers
             : part == Part::Blues ? sections.blues
                                   : sections.reds)
                .push_back(token);
            break;
        }
    }
    // The line ended before any 拖, as in 胆 01 02.
    if (part == Part::Bankers)
        return "胆码之后缺少“拖”和拖码";
    return {};
}

// Checks range and repeats; adds each ball to mask. An empty message means all is well. A number
// out of range is quoted as it was typed: its value is only kept up to 1000.
TicketError addBalls(const std::vector<Token> &balls, bool red, uint64_t &mask, uint64_t &seen)
{
    const int limit = red ? RedBallCount : BlueBallCount;
    for (const Token &token : balls) {
        const int ball = token.value;
        const std::string typed(token.text);
        if (ball < 1 || ball > limit)
            return red ? TicketError{TicketReject::RedOutOfRange,
                                     "红球 " + typed + " 超出 01–33 的范围"}
                       : TicketError{TicketReject::BlueOutOfRange,
                                     "蓝球 " + typed + " 超出 01–16 的范围"};
        // The range check has to come first, as ball 0 would shift by -1. Ball 1 is bit 0 and ball
        // 33 is bit 32, which needs the 64-bit one.
        const uint64_t bit = uint64_t(1) << (ball - 1);
        // seen is kept apart from mask so that bankers and drags, which fill different masks, can
        // share it: a ball in both parts is a repeat.
        if (seen & bit)
            return red ? TicketError{TicketReject::RepeatedRed,
                                     "红球 " + twoDigitText(ball) + " 重复"}
                       : TicketError{TicketReject::RepeatedBlue,
                                     "蓝球 " + twoDigitText(ball) + " 重复"};
        seen |= bit;
        mask |= bit;
    }
    // The reason means nothing here; callers look at the message.
    return {TicketReject::BadText, {}};
}

// Runs after addBalls has refused repeats, so the list sizes are counts of different balls.
TicketParseResult checkCounts(const Sections &s, Ticket ticket)
{
    const int bankers = int(s.bankers.size());
    const int reds = int(s.reds.size());
    const int blues = int(s.blues.size());
    if (s.banker && bankers == 0)
        return failure(TicketReject::NoBankers, "“胆”之后没有胆码");
    if (bankers > MaxBankers)
        return failure(TicketReject::TooManyBankers,
                       "胆码有 " + std::to_string(bankers) + " 个，最多 5 个");
    // One more than a draw's reds, because six in all would leave just one way to fill the ticket.
    if (s.banker && bankers + reds < RedsPerDraw + 1)
        return failure(TicketReject::TooFewReds,
                       "胆码和拖码合计 " + std::to_string(bankers + reds) + " 个，至少要 7 个");
    if (!s.banker && reds < RedsPerDraw)
        return failure(TicketReject::TooFewReds,
                       "红球只有 " + std::to_string(reds) + " 个，至少要 6 个");
    if (!s.banker && reds > MaxMultipleReds)
        return failure(TicketReject::TooManyReds,
                       "红球有 " + std::to_string(reds) + " 个，复式最多 20 个");
    if (blues < 1)
        return failure(TicketReject::TooFewBlues, "没有蓝球");
    if (blues > BlueBallCount)
        return failure(TicketReject::TooManyBlues,
                       "蓝球有 " + std::to_string(blues) + " 个，最多 16 个");
    // 6 reds and 1 blue are a single; 7 and 1, or 6 and 2, a multiple.
    ticket.kind = s.banker                            ? TicketKind::Banker
                  : reds == RedsPerDraw && blues == 1 ? TicketKind::Single
                                                      : TicketKind::Multiple;
    TicketParseResult result;
    result.ok = true;
    result.ticket = ticket;
    return result;
}

TicketParseResult parseTokens(const std::vector<Token> &tokens)
{
    Sections s;
    if (const std::string message = splitSections(tokens, s); !message.empty())
        return failure(TicketReject::BadText, message);
    // Seven bare numbers: the last is the blue. It moves before the balls are checked, so it is
    // held to the blue range and may equal a red: 01 02 03 04 05 06 06 is accepted with blue 6.
    if (!s.plus && !s.banker && s.reds.size() == size_t(BallsPerDraw)) {
        s.blues.push_back(s.reds.back());
        s.reds.pop_back();
    } else if (!s.plus && (s.banker || s.reds.size() > size_t(BallsPerDraw))) {
        return failure(TicketReject::NoBlueSeparator, "红球和蓝球之间要用“+”分开");
    } else if (!s.plus) {
        // An empty line also ends here, with a count of 0.
        return failure(TicketReject::TooFewReds, "号码只有 " + std::to_string(s.reds.size()) +
                                                     " 个，单式要 6 个红球和 1 个蓝球");
    }
    Ticket ticket;
    uint64_t seenReds = 0;
    uint64_t seenBlues = 0;
    uint64_t blues = 0;
    // The calls in the braces run from left to right, and all three before the loop starts, so
    // seenReds already holds the bankers when the drags are checked. Faults are reported in the
    // same order, reds ahead of blues.
    for (const TicketError &error : {addBalls(s.bankers, true, ticket.bankers, seenReds),
                                     addBalls(s.reds, true, ticket.drags, seenReds),
                                     addBalls(s.blues, false, blues, seenBlues)})
        if (!error.message.empty())
            return failure(error.reason, error.message);
    // Only bits 0 to 15 can be set, as addBalls refuses blues above 16.
    ticket.blues = static_cast<BlueMask>(blues);
    return checkCounts(s, ticket);
}

} // namespace

TicketParseResult parseTicket(std::string_view line)
{
    // A line of separators alone is refused here for too few reds; parseTicketLine reports it as
    // blank instead.
    return parseTokens(tokenize(line));
}

TicketLineParse parseTicketLine(std::string_view line)
{
    const std::vector<Token> tokens = tokenize(line);
    TicketLineParse result;
    result.blank = tokens.empty();
    if (!result.blank)
        result.parsed = parseTokens(tokens);
    return result;
}

TicketLines parseTicketLines(const std::vector<std::string> &lines)
{
    TicketLines result;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string &text = lines[i];
        const TicketLineParse line = parseTicketLine(text);
        if (line.blank)
            continue;
        const TicketParseResult &parsed = line.parsed;
        // Taken from the position in the input, so skipped blank lines still count: a ticket after
        // one blank line is number 2.
        const int lineNumber = int(i) + 1;
        if (parsed.ok)
            result.tickets.push_back({lineNumber, text, parsed.ticket});
        else
            result.rejects.push_back({lineNumber, text, parsed.error});
    }
    return result;
}
