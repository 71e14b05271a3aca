#pragma once

#include <chrono>

// The system clock, behind a seam that tests can set. system_clock counts from the Unix epoch in
// UTC, so its time of day is the UTC time of day.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual std::chrono::system_clock::time_point now() const
    {
        return std::chrono::system_clock::now();
    }
};
