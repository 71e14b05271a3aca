#pragma once

#include "clock.h"

#include <chrono>

// A clock that shows the time the test sets.
class FixedClock : public Clock
{
public:
    explicit FixedClock(std::chrono::system_clock::time_point time = {}) : m_time(time) {}
    void set(std::chrono::system_clock::time_point time) { m_time = time; }
    std::chrono::system_clock::time_point now() const override { return m_time; }

    // A UTC reading: days and milliseconds since 1970-01-01T00:00:00Z.
    static std::chrono::system_clock::time_point utc(long long days, long long milliseconds)
    {
        using namespace std::chrono;
        return system_clock::time_point(duration_cast<system_clock::duration>(
            hours(24) * days + std::chrono::milliseconds(milliseconds)));
    }

private:
    std::chrono::system_clock::time_point m_time;
};
