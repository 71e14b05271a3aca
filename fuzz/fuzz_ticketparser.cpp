// The ticket parser on pasted text. Each line is read alone and with the others; the lines are
// also read as the prize check reads an edited box, in two pieces, and must come out the same.
// An accepted line's bets are counted again by listing its single bets one by one.

#include "editedticketlines.h"
#include "fuzzcheck.h"
#include "game.h"
#include "ticketparser.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        lines.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos)
            return lines;
        start = end + 1;
    }
}

// Every choice of `left` more reds from the drags above `from`, each with every blue: the single
// bets, checked one by one and counted.
int64_t countSingles(const Ticket &ticket, RedMask chosen, int from, int left)
{
    if (left == 0) {
        fuzzRequire(__builtin_popcountll(chosen) == RedsPerDraw, "a single bet has six reds");
        fuzzRequire((chosen >> RedBallCount) == 0, "reds lie in 1..33");
        return ticket.blueCount();
    }
    int64_t count = 0;
    for (int red = from; red < RedBallCount; ++red)
        if (ticket.drags & (RedMask(1) << red))
            count += countSingles(ticket, chosen | (RedMask(1) << red), red + 1, left - 1);
    return count;
}

void checkTicket(const Ticket &ticket)
{
    fuzzRequire((ticket.bankers & ticket.drags) == 0, "a banker is not a drag too");
    fuzzRequire(ticket.blueCount() >= 1 && (ticket.blues >> BlueBallCount) == 0,
                "blues lie in 1..16, one at least");
    fuzzRequire(ticket.kind != TicketKind::Single ||
                    (ticket.dragCount() == RedsPerDraw && ticket.blueCount() == 1),
                "a single ticket is one bet");
    const int left = RedsPerDraw - ticket.bankerCount();
    fuzzRequire(left >= 1, "bankers leave room for a drag");
    fuzzRequire(countSingles(ticket, ticket.bankers, 0, left) == ticket.bets(),
                "the bets are the single bets of the expansion");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char *>(data) + 1, size - 1);
    const std::vector<std::string> lines = splitLines(text);
    const TicketLines all = parseTicketLines(lines);

    size_t t = 0;
    size_t r = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int number = int(i) + 1;
        const TicketLineParse line = parseTicketLine(lines[i]);
        if (line.blank)
            continue;
        if (line.parsed.ok) {
            fuzzRequire(t < all.tickets.size() && all.tickets[t].lineNumber == number &&
                            all.tickets[t].text == lines[i],
                        "an accepted line is listed with its number and text");
            checkTicket(line.parsed.ticket);
            ++t;
        } else {
            fuzzRequire(r < all.rejects.size() && all.rejects[r].lineNumber == number &&
                            all.rejects[r].text == lines[i],
                        "a refused line is listed with its number and text");
            fuzzRequire(!all.rejects[r].error.message.empty(), "a refused line has its reason");
            ++r;
        }
    }
    fuzzRequire(t == all.tickets.size() && r == all.rejects.size(),
                "every line listed is a line of the text");

    // The box edited in two pieces: the first byte says where the second piece goes in.
    const int cut = int(data[0] % (lines.size() + 1));
    EditedTicketLines edited;
    edited.replace(
        0, 1, EditedTicketLines::parse(std::vector<std::string>(lines.begin() + cut, lines.end())));
    edited.replace(
        0, 0,
        EditedTicketLines::parse(std::vector<std::string>(lines.begin(), lines.begin() + cut)));
    fuzzRequire(edited.lineCount() == int(lines.size()), "the edited box has every line");
    fuzzRequire(edited.ticketCount() == int(all.tickets.size()) &&
                    edited.rejectCount() == int(all.rejects.size()),
                "the edited box counts as the whole text");
    const std::vector<ParsedTicketLine> tickets = edited.tickets();
    int64_t bets = 0;
    for (size_t i = 0; i < tickets.size(); ++i) {
        fuzzRequire(tickets[i].lineNumber == all.tickets[i].lineNumber,
                    "the edited box numbers its lines as the whole text");
        bets += tickets[i].ticket.bets();
    }
    fuzzRequire(edited.bets() == bets, "the edited box's bets are its tickets' bets");
    int listed = 0;
    for (int row = 0; row < edited.listedCount(); ++row)
        listed += edited.line(edited.listedLine(row)).state != EditedTicketLines::State::Blank;
    fuzzRequire(listed == int(all.tickets.size() + all.rejects.size()) &&
                    edited.listedCount() == listed,
                "the edited box lists every line that is not blank");
    return 0;
}
