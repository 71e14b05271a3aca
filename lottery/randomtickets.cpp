/*
 * Makes random ticket lines from a generator whose whole state is one 32-bit number, seeded from a
 * time of day. The same time therefore gives the same tickets. Rejected draws step the state too,
 * so a change in the order or number of draws changes the tickets that follow.
 */
#include "randomtickets.h"

#include "game.h"
#include "storetext.h"

TimeOfDay utcTimeOfDay(std::chrono::system_clock::time_point time)
{
    using namespace std::chrono;
    constexpr int64_t MillisecondsPerDay = 24 * 60 * 60 * 1000;
    // A reading 1 ms before 1970 gives -1 here and 86399999 below, which is 23:59:59.999.
    const int64_t sinceEpoch = duration_cast<milliseconds>(time.time_since_epoch()).count();
    // Floor modulo, so that readings before 1970 still give a time of day.
    const int64_t ms = (sinceEpoch % MillisecondsPerDay + MillisecondsPerDay) % MillisecondsPerDay;
    TimeOfDay day;
    day.hour = int(ms / 3600000);
    day.minute = int(ms / 60000 % 60);
    day.second = int(ms / 1000 % 60);
    day.millisecond = int(ms % 1000);
    return day;
}

RandomTickets::RandomTickets(const TimeOfDay &seedTime) : m_state(seedOf(seedTime))
{
}

uint32_t RandomTickets::seedOf(const TimeOfDay &time)
{
    return uint32_t(((time.hour * 60 + time.minute) * 60 + time.second) * 1000 + time.millisecond);
}

uint32_t RandomTickets::drawBelow(uint32_t n)
{
    m_state = m_state * 134775813u + 1u; // unsigned: wraps modulo 2^32
    // n times a state below 2^32, shifted right by 32, stays below n. From seed 0 the first two
    // states are 1 and 134775814, which for n = 34 give 0 and then 1.
    return uint32_t((uint64_t(n) * m_state) >> 32);
}

std::string RandomTickets::makeTicket()
{
    std::string line;
    for (int reds = 0; reds < RedsPerDraw;) {
        const uint32_t red = drawBelow(RedBallCount + 1);
        if (red == 0)
            continue;
        const std::string ball = twoDigitText(int(red));
        // Two-digit items with commas between them: only a whole item can match.
        if (line.find(ball) != std::string::npos)
            continue;
        if (!line.empty())
            line += ',';
        line += ball;
        ++reds;
    }
    // The blue is not compared with the reds, so the same number may stand in both.
    uint32_t blue = 0;
    while (blue == 0)
        blue = drawBelow(BlueBallCount + 1);
    line += ',';
    line += twoDigitText(int(blue));
    return line;
}

void randomTickets(int count, const TimeOfDay &time,
                   const std::function<void(const std::string &)> &append)
{
    // One generator serves the whole batch: a new one per ticket, seeded with the same time, would
    // repeat the first ticket.
    RandomTickets generator(time);
    for (int i = 0; i < count; ++i)
        append(generator.makeTicket());
}

std::vector<std::string> randomTickets(int count, const TimeOfDay &time)
{
    std::vector<std::string> lines;
    randomTickets(count, time, [&](const std::string &line) { lines.push_back(line); });
    return lines;
}
