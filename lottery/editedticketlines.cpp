/*
 * Keeps the parsed lines of a text in step with its edits. parse turns texts into lines without
 * touching an object, and replace swaps them in, adjusting the totals and m_listed by the
 * difference instead of rebuilding them. m_listed holds the ascending indexes of the non-blank
 * lines, which the binary search in listedRowFrom and the order of tickets rely on.
 */
#include "editedticketlines.h"

#include <algorithm>

EditedTicketLines::EditedTicketLines() : m_lines(1)
{
}

void EditedTicketLines::count(const Line &line, int sign)
{
    if (line.state == State::Ticket) {
        m_tickets += sign;
        m_bets += sign * line.ticket.bets();
    } else if (line.state == State::Rejected) {
        m_rejects += sign;
    }
}

int EditedTicketLines::listedRowFrom(int index) const
{
    return int(std::lower_bound(m_listed.begin(), m_listed.end(), index) - m_listed.begin());
}

std::vector<EditedTicketLines::Line> EditedTicketLines::parse(const std::vector<std::string> &texts)
{
    std::vector<Line> lines(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        Line &line = lines[i];
        line.text = texts[i];
        const TicketLineParse result = parseTicketLine(line.text);
        if (result.blank)
            continue;
        line.state = result.parsed.ok ? State::Ticket : State::Rejected;
        line.ticket = result.parsed.ticket;
        line.error = result.parsed.error;
    }
    return lines;
}

void EditedTicketLines::replace(int first, int removed, std::vector<Line> lines)
{
    const auto from = m_lines.begin() + first;
    std::vector<int> listed;
    // The leaving lines must be counted out before the erase below destroys them.
    for (auto it = from; it != from + removed; ++it)
        count(*it, -1);
    for (size_t i = 0; i < lines.size(); ++i) {
        count(lines[i], +1);
        if (lines[i].state != State::Blank)
            listed.push_back(first + int(i));
    }
    // The listed lines after the edit move by the change in line count.
    const int shift = int(lines.size()) - removed;
    const auto begin = m_listed.begin() + listedRowFrom(first);
    const auto end = m_listed.begin() + listedRowFrom(first + removed);
    for (auto it = end; it != m_listed.end(); ++it)
        *it += shift;
    m_listed.insert(m_listed.erase(begin, end), listed.begin(), listed.end());

    m_lines.erase(from, from + removed);
    m_lines.insert(m_lines.begin() + first, std::make_move_iterator(lines.begin()),
                   std::make_move_iterator(lines.end()));
}

std::vector<ParsedTicketLine> EditedTicketLines::tickets() const
{
    std::vector<ParsedTicketLine> tickets;
    tickets.reserve(size_t(m_tickets));
    for (int index : m_listed) {
        const Line &line = m_lines[size_t(index)];
        if (line.state == State::Ticket)
            tickets.push_back({index + 1, line.text, line.ticket});
    }
    return tickets;
}
