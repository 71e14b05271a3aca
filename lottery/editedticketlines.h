#pragma once

#include "ticketparser.h"

#include <cstdint>
#include <string>
#include <vector>

// The ticket lines of a text as it is being edited, each parsed once: an edit parses again only
// the lines it replaced, and the counts follow. The lines that are not blank are listed in line
// order, for a table of them.
class EditedTicketLines
{
public:
    enum class State : uint8_t { Blank, Ticket, Rejected };
    struct Line
    {
        State state = State::Blank;
        std::string text;
        Ticket ticket;     // when a ticket
        TicketError error; // when rejected
    };

    EditedTicketLines();

    // Each text parsed as a line.
    static std::vector<Line> parse(const std::vector<std::string> &texts);
    // Lines [first, first + removed) are replaced by lines; the lines before and after stay.
    void replace(int first, int removed, std::vector<Line> lines);

    // Lines of the text, blank ones counted; an empty text has one blank line.
    int lineCount() const { return int(m_lines.size()); }
    const Line &line(int index) const { return m_lines[size_t(index)]; }
    int ticketCount() const { return m_tickets; }
    int rejectCount() const { return m_rejects; }
    int64_t bets() const { return m_bets; }

    // The lines that are not blank, in order: how many, and the line index of each.
    int listedCount() const { return int(m_listed.size()); }
    int listedLine(int row) const { return m_listed[size_t(row)]; }
    // The listed row of the first listed line at or after index.
    int listedRowFrom(int index) const;

    // The tickets with their 1-based line numbers, in line order.
    std::vector<ParsedTicketLine> tickets() const;

private:
    void count(const Line &line, int sign);

    std::vector<Line> m_lines;
    std::vector<int> m_listed;
    int m_tickets = 0;
    int m_rejects = 0;
    int64_t m_bets = 0;
};
