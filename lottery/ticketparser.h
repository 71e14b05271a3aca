#pragma once

#include "ticket.h"

#include <string>
#include <string_view>
#include <vector>

// Ticket lines as players type and paste them, one ticket a line:
//   single    01,02,03,04,05,06,07   01 02 03 04 05 06 + 07   01 02 03 04 05 06 07
//   multiple  01 02 03 04 05 06 07 08 + 05 09      (7..20 reds and/or 2..16 blues)
//   banker    胆 01 02 拖 03 04 05 06 07 + 09       (1..5 bankers, bankers + drags >= 7)
// Balls are separated as the history import separates them (blanks, commas, semicolons, bars,
// their full-width forms); "+" (or "＋") parts reds from blues, and must be there unless the line
// is seven balls.

enum class TicketReject {
    BadText,
    RedOutOfRange,
    BlueOutOfRange,
    RepeatedRed,
    RepeatedBlue,
    TooFewReds,
    TooManyReds,
    TooFewBlues,
    TooManyBlues,
    TooManyBankers,
    NoBankers,
    NoBlueSeparator,
};

struct TicketError
{
    TicketReject reason;
    std::string message; // UTF-8, for the user
};

struct TicketParseResult
{
    bool ok = false;
    Ticket ticket;
    TicketError error{TicketReject::BadText, {}};
};

TicketParseResult parseTicket(std::string_view line);

struct ParsedTicketLine
{
    int lineNumber; // 1-based, blank lines counted
    std::string text;
    Ticket ticket;
};

struct RejectedTicketLine
{
    int lineNumber;
    std::string text;
    TicketError error;
};

struct TicketLines
{
    std::vector<ParsedTicketLine> tickets;
    std::vector<RejectedTicketLine> rejects;
};

// A line of nothing but separators is blank: neither a ticket nor refused.
struct TicketLineParse
{
    bool blank = true;
    TicketParseResult parsed;
};
TicketLineParse parseTicketLine(std::string_view line);

// Blank lines are neither tickets nor rejects.
TicketLines parseTicketLines(const std::vector<std::string> &lines);

constexpr int MaxMultipleReds = 20;
constexpr int MaxBankers = 5;
