#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TimeOfDay
{
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// The UTC time of day of a clock reading; the date plays no part.
TimeOfDay utcTimeOfDay(std::chrono::system_clock::time_point time);

// The random ticket generator: a 32-bit linear congruential generator (multiplier 134775813,
// increment 1) seeded with the time of day in milliseconds.
class RandomTickets
{
public:
    explicit RandomTickets(const TimeOfDay &seedTime);

    // ((hour * 60 + minute) * 60 + second) * 1000 + millisecond.
    static uint32_t seedOf(const TimeOfDay &time);

    // Steps the generator and returns a number from 0 to n - 1 (n >= 1): the upper half of the
    // 64-bit product of n and the new state.
    uint32_t drawBelow(uint32_t n);

    // Six different reds 01..33 in the order drawn, then a blue 01..16, joined by commas: a
    // TicketLine of 20 characters. A draw of 0 or of a red already in the line is drawn again.
    std::string makeTicket();

private:
    uint32_t m_state;
};

// Seeds once from the time of day, then makes count tickets in one unbroken sequence of draws,
// handing each to append before the next is drawn. When append throws, no further ticket is made.
void randomTickets(int count, const TimeOfDay &time,
                   const std::function<void(const std::string &)> &append);
std::vector<std::string> randomTickets(int count, const TimeOfDay &time);
