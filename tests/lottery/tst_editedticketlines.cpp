/*
 * Drives EditedTicketLines through 2000 random edits and keeps a plain vector of the same lines
 * beside it. After each edit the vector is parsed as a whole, and the counts, tickets, bets and
 * refused lines of the two must match. The edited object is given only the newly added lines, so
 * the line numbers of what follows an edit have to move along with it.
 */
#include "editedticketlines.h"

#include <QtTest>

#include <random>

namespace {

// Tickets in several notations, blank lines, a red written twice and plain nonsense, so that edits
// mix tickets, refusals and lines that count as neither.
const std::vector<std::string> Samples = {"01 02 03 04 05 06 + 07",
                                          "",
                                          "  ",
                                          "01 02 03 04 05 05 + 07",
                                          "胆 01 02 拖 03 04 05 06 07 + 09",
                                          "01 02 03 04 05 06 07 08 + 05 09",
                                          "0a",
                                          "01,02,03,04,05,06,16"};

} // namespace

// The lines as an edited box keeps them, against the whole text parsed again after every edit.
class TestEditedTicketLines : public QObject
{
    Q_OBJECT

private slots:
    void followsEditsAsAWholeReading();
};

void TestEditedTicketLines::followsEditsAsAWholeReading()
{
    // The fixed seed makes the generator give the same numbers in each run, so a failure can be
    // repeated.
    std::mt19937 random(7);
    std::vector<std::string> text{""};
    EditedTicketLines edited;
    for (int edit = 0; edit < 2000; ++edit) {
        // Needs at least one line, or the upper bound would be -1; the rule below that a box keeps
        // a line provides for it.
        const int first = std::uniform_int_distribution<int>(0, int(text.size()) - 1)(random);
        const int most = int(text.size()) - first;
        // Capped by the lines left from first on, so the range never runs past the end. Removing 0
        // lines is a pure insertion before first.
        const int removed = std::uniform_int_distribution<int>(0, std::min(most, 4))(random);
        std::vector<std::string> added(std::uniform_int_distribution<int>(0, 4)(random));
        for (std::string &line : added)
            line = Samples[std::uniform_int_distribution<size_t>(0, Samples.size() - 1)(random)];
        // A box always has a line.
        if (removed == int(text.size()) && added.empty())
            added.push_back("");
        // Erasing comes first, so that first is then the very place where the new lines belong.
        text.erase(text.begin() + first, text.begin() + first + removed);
        text.insert(text.begin() + first, added.begin(), added.end());
        edited.replace(first, removed, EditedTicketLines::parse(added));

        const TicketLines whole = parseTicketLines(text);
        QCOMPARE(edited.lineCount(), int(text.size()));
        QCOMPARE(edited.ticketCount(), int(whole.tickets.size()));
        QCOMPARE(edited.rejectCount(), int(whole.rejects.size()));
        QCOMPARE(edited.listedCount(), int(whole.tickets.size() + whole.rejects.size()));
        int64_t bets = 0;
        const std::vector<ParsedTicketLine> tickets = edited.tickets();
        QCOMPARE(tickets.size(), whole.tickets.size());
        for (size_t i = 0; i < tickets.size(); ++i) {
            QCOMPARE(tickets[i].lineNumber, whole.tickets[i].lineNumber);
            QCOMPARE(tickets[i].text, whole.tickets[i].text);
            bets += tickets[i].ticket.bets();
        }
        QCOMPARE(edited.bets(), bets);
        // Listed rows hold tickets and refusals mixed in line order; this index moves on only at a
        // refusal and so keeps step with whole.rejects.
        size_t reject = 0;
        for (int row = 0; row < edited.listedCount(); ++row) {
            const EditedTicketLines::Line &line = edited.line(edited.listedLine(row));
            if (line.state != EditedTicketLines::State::Rejected)
                continue;
            // listedLine counts from 0, lineNumber from 1.
            QCOMPARE(edited.listedLine(row) + 1, whole.rejects[reject].lineNumber);
            QCOMPARE(line.error.message, whole.rejects[reject].error.message);
            ++reject;
        }
    }
}

QTEST_APPLESS_MAIN(TestEditedTicketLines)
#include "tst_editedticketlines.moc"
