#pragma once

#include "drawrecord.h"
#include "importprogress.h"

#include <string>
#include <string_view>
#include <vector>

// Reading draws from the text players get from lottery sites: one draw per line, the period
// first (07001, or 2007001 with the full year), then the six reds and the blue. Separators are
// blanks, tabs, commas, semicolons, "|", "+" and double quotes (full-width commas and blanks
// too). A date (2007-01-04, 2007/01/04, 2007.01.04, 20070104) and other words may stand before
// the period or between it and the balls; anything after the seven balls (sales, pool, weekday)
// is ignored.
//
// Lines without anything but separators are skipped. A line whose first token (after leading
// dates) is not a five- or seven-digit number is a header or comment and skipped when it has no
// token made of digits only ("期号,红1,红2,...,蓝"); otherwise it is rejected: it looks like data
// without a period.
//
// A table saved together with its row numbers has a header that puts the period in a later
// column (",期数,红球_1,...,蓝球", the first field empty, or "序号,期号,..."); after such a
// header, lines whose fields before that column are numbers take the period from that column.
// Without such a header, a number before the period is refused as before.
//
// The balls are the first run of digit-only tokens after the period, read with or without
// leading zeros; the run must be at least seven long.

enum class RejectReason {
    NoPeriod,    // data, but no period at the start of the line
    BadPeriod,   // a period with draw number 000
    TooFewBalls, // fewer than seven balls after the period
    RedOutOfRange,
    BlueOutOfRange,
    RepeatedRed,
};

struct ImportedDraw
{
    int line = 0;    // 1-based
    DrawRecord draw; // period of five digits, balls of two digits, reds in the line's order
};

struct RejectedLine
{
    int line = 0;
    std::string text; // the line as it stands in the file, without its line end
    RejectReason reason = RejectReason::NoPeriod;
    std::string detail; // the token at fault (the ball, the period), when there is one
};

struct ParsedDraws
{
    std::vector<ImportedDraw> draws; // in file order
    std::vector<RejectedLine> rejected;
};

// progress counts the lines read.
ParsedDraws parseDrawText(std::string_view utf8, const ImportProgress &progress = {});

// Why the line was not taken, in words for the user.
std::string rejectionText(const RejectedLine &line);
