/*
 * Checks that lottery lines typed in several notations are read into masks of red and blue balls,
 * and that faulty lines are refused with the right reason and wording. The rows of each _data slot
 * go one at a time to the slot it is named after, which parses the line and compares kind, number
 * of bets or error. Other tests look at the masks themselves, at the line numbers kept when a
 * whole list is parsed, and at the bet count of tickets built straight from masks. The tests share
 * no state, so each can run alone.
 */
#include "ticketparser.h"

#include <QtTest>

// QtTest tables store their cells by Qt meta-type, so both enums are declared to it before
// addColumn and QFETCH use them.
Q_DECLARE_METATYPE(TicketKind)
Q_DECLARE_METATYPE(TicketReject)

namespace {

// Ball n is bit n - 1, so {1, 33} sets bits 0 and 32; the 1 is widened to RedMask before the shift
// so that the high balls fit. Numbers must be at least 1, as 0 would shift by -1.
RedMask reds(std::initializer_list<int> balls)
{
    RedMask mask = 0;
    for (int ball : balls)
        mask |= RedMask(1) << (ball - 1);
    return mask;
}

} // namespace

// QtTest finds the tests as private slots, which needs the generated .moc at the end because the
// class is defined in a .cpp. A test that takes rows depends on its _data partner having exactly
// its name, or QFETCH finds no data.
class TestTicketParser : public QObject
{
    Q_OBJECT

private slots:
    void acceptsEveryForm_data();
    void acceptsEveryForm();
    void rejectsWithReason_data();
    void rejectsWithReason();
    void readsBallsIntoTheirParts();
    void numbersLinesAndSkipsBlankOnes();
    void betsByCombinations_data();
    void betsByCombinations();
};

void TestTicketParser::acceptsEveryForm_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<TicketKind>("kind");
    // A cell must have the exact type of its column, which is why the counts are written 1LL and
    // not 1.
    QTest::addColumn<qint64>("bets");

    using K = TicketKind;
    // Seven numbers without a plus are read as six reds followed by the blue.
    QTest::newRow("ticket list") << "01,02,03,04,05,06,07" << K::Single << 1LL;
    QTest::newRow("plus") << "01 02 03 04 05 06 + 07" << K::Single << 1LL;
    QTest::newRow("plus no blanks") << "1 2 3 4 5 6+7" << K::Single << 1LL;
    QTest::newRow("seven balls") << "01 02 03 04 05 06 07" << K::Single << 1LL;
    // Mixes semicolon, bar, tab, full-width comma, ideographic space and full-width plus in one
    // line.
    QTest::newRow("import separators") << "01;02|03\t04，05　06 ＋ 07" << K::Single << 1LL;
    QTest::newRow("trailing blanks") << "  01 02 03 04 05 06 + 16  \r" << K::Single << 1LL;
    // Any six of the eight reds make a bet: C(8,6) = 28. Two blues double that to 56 in the row
    // for both.
    QTest::newRow("multiple reds") << "01 02 03 04 05 06 07 08 + 05" << K::Multiple << 28LL;
    QTest::newRow("multiple blues") << "01 02 03 04 05 06 + 05 09" << K::Multiple << 2LL;
    QTest::newRow("multiple both") << "01 02 03 04 05 06 07 08 + 05 09" << K::Multiple << 56LL;
    QTest::newRow("twenty reds")
        << "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 + 01" << K::Multiple
        << 38760LL;
    QTest::newRow("all blues") << "01 02 03 04 05 06 + 01 02 03 04 05 06 07 08 09 10 11 12 13 "
                                  "14 15 16"
                               << K::Multiple << 16LL;
    // Each bet holds both bankers and takes its other four reds from the five drags: C(5,4) = 5.
    QTest::newRow("banker") << "胆 01 02 拖 03 04 05 06 07 + 09" << K::Banker << 5LL;
    // One banker and six drags give C(6,5) = 6, and the two blues make it 12.
    QTest::newRow("banker tight") << "胆01拖02 03 04 05 06 07+09 10" << K::Banker << 12LL;
    QTest::newRow("banker five") << "胆 01 02 03 04 05 拖 06 07 08 + 09" << K::Banker << 3LL;
    QTest::newRow("banker colon") << "胆：01 02 拖：03 04 05 06 07 08 ＋ 16" << K::Banker << 15LL;
}

void TestTicketParser::acceptsEveryForm()
{
    QFETCH(QString, line);
    QFETCH(TicketKind, kind);
    QFETCH(qint64, bets);
    const TicketParseResult result = parseTicket(line.toStdString());
    // On failure the parser's own message is printed, which tells why a good line was refused.
    QVERIFY2(result.ok, result.error.message.c_str());
    QCOMPARE(result.ticket.kind, kind);
    QCOMPARE(result.ticket.bets(), bets);
}

void TestTicketParser::rejectsWithReason_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<TicketReject>("reason");
    QTest::addColumn<QString>("message");

    using R = TicketReject;
    QTest::newRow("letter") << "01 02 03 04 05 06 + 0a" << R::BadText << "无法识别“a”";
    QTest::newRow("chinese") << "一 02 03 04 05 06 07" << R::BadText << "无法识别“一”";
    QTest::newRow("two plus") << "01 02 03 04 05 06 + 07 + 08" << R::BadText << "一个“+”";
    QTest::newRow("drag first") << "拖 01 02 03 04 05 06 07 + 01" << R::BadText << "“拖”";
    QTest::newRow("banker late") << "01 胆 02 拖 03 04 05 06 07 + 01" << R::BadText << "“胆”";
    QTest::newRow("no drag") << "胆 01 02 03 04 05 06 07 + 01" << R::BadText << "缺少“拖”";
    QTest::newRow("red 34") << "01 02 03 04 05 34 + 07" << R::RedOutOfRange << "红球 34";
    QTest::newRow("red 00") << "00 02 03 04 05 06 07" << R::RedOutOfRange << "红球 00";
    QTest::newRow("red 100") << "100 02 03 04 05 06 07" << R::RedOutOfRange << "01–33";
    QTest::newRow("red 99999") << "01 02 03 04 05 99999 + 07" << R::RedOutOfRange
                               << "红球 99999 超出";
    // The number is quoted as it was typed, so 1000 is not cut short and 0 is not padded to 00.
    QTest::newRow("red 1000") << "1000 02 03 04 05 06 07" << R::RedOutOfRange << "红球 1000 超出";
    QTest::newRow("red 0") << "0 02 03 04 05 06 07" << R::RedOutOfRange << "红球 0 超出";
    // Without a plus the seventh number is the blue, so 17 is refused here although it would be a
    // valid red.
    QTest::newRow("blue 17") << "01 02 03 04 05 06 17" << R::BlueOutOfRange << "蓝球 17";
    QTest::newRow("blue 0017") << "01 02 03 04 05 06 + 0017" << R::BlueOutOfRange
                               << "蓝球 0017 超出";
    // Too large for a 32-bit integer, yet it must be reported as out of range with all its digits.
    QTest::newRow("blue 123456789012")
        << "01 02 03 04 05 06 + 123456789012" << R::BlueOutOfRange << "蓝球 123456789012 超出";
    QTest::newRow("banker 40") << "胆 40 拖 01 02 03 04 05 06 + 01" << R::RedOutOfRange
                               << "红球 40";
    QTest::newRow("red twice") << "01 02 03 04 05 05 + 07" << R::RepeatedRed << "红球 05 重复";
    QTest::newRow("banker and drag")
        << "胆 01 02 拖 02 03 04 05 06 07 + 09" << R::RepeatedRed << "红球 02 重复";
    QTest::newRow("blue twice") << "01 02 03 04 05 06 + 07 07" << R::RepeatedBlue << "蓝球 07 重复";
    // Six numbers and no plus count as too few reds, not as a missing blue.
    QTest::newRow("six balls") << "01 02 03 04 05 06" << R::TooFewReds << "只有 6 个";
    QTest::newRow("five reds") << "01 02 03 04 05 + 06" << R::TooFewReds << "至少要 6 个";
    // One banker and five drags make six reds in all, which is refused although six plain reds are
    // accepted.
    QTest::newRow("banker six") << "胆 01 拖 02 03 04 05 06 + 07" << R::TooFewReds << "合计 6 个";
    QTest::newRow("21 reds")
        << "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 + 01" << R::TooManyReds
        << "最多 20 个";
    QTest::newRow("no blue") << "01 02 03 04 05 06 +" << R::TooFewBlues << "没有蓝球";
    QTest::newRow("six bankers") << "胆 01 02 03 04 05 06 拖 07 08 + 09" << R::TooManyBankers
                                 << "最多 5 个";
    QTest::newRow("empty banker") << "胆 拖 01 02 03 04 05 06 07 + 09" << R::NoBankers
                                  << "没有胆码";
    // With eight numbers nothing shows where the blues begin, so the line is refused and not split
    // by guesswork.
    QTest::newRow("eight no plus") << "01 02 03 04 05 06 07 08" << R::NoBlueSeparator << "“+”";
    QTest::newRow("banker no plus")
        << "胆 01 拖 02 03 04 05 06 07 08" << R::NoBlueSeparator << "“+”";
}

void TestTicketParser::rejectsWithReason()
{
    QFETCH(QString, line);
    QFETCH(TicketReject, reason);
    QFETCH(QString, message);
    const TicketParseResult result = parseTicket(line.toStdString());
    QVERIFY(!result.ok);
    QCOMPARE(result.error.reason, reason);
    const QString shown = QString::fromStdString(result.error.message);
    // The table gives only a fragment of the message, so the wording around it may change without
    // breaking the test.
    QVERIFY2(shown.contains(message), qPrintable(shown));
}

void TestTicketParser::readsBallsIntoTheirParts()
{
    // The reds are typed out of order, which the mask must not show; the last number is the blue
    // by its place, and blue 16 is bit 15.
    const TicketParseResult single = parseTicket("33,02,13,04,25,06,16");
    QVERIFY(single.ok);
    QCOMPARE(single.ticket.bankers, RedMask(0));
    QCOMPARE(single.ticket.drags, reds({2, 4, 6, 13, 25, 33}));
    QCOMPARE(single.ticket.blues, BlueMask(1) << 15);

    const TicketParseResult banker = parseTicket("胆 01 33 拖 03 04 05 06 07 + 09 01");
    QVERIFY(banker.ok);
    QCOMPARE(banker.ticket.bankers, reds({1, 33}));
    QCOMPARE(banker.ticket.drags, reds({3, 4, 5, 6, 7}));
    QCOMPARE(banker.ticket.blues, BlueMask((1 << 8) | 1));
}

void TestTicketParser::numbersLinesAndSkipsBlankOnes()
{
    const TicketLines lines = parseTicketLines({
        "01,02,03,04,05,06,07",
        "",
        "  ",
        "01 02 03 04 05 05 + 07",
        "胆 01 02 拖 03 04 05 06 07 + 09",
        "01 02 03",
    });
    QCOMPARE(lines.tickets.size(), size_t(2));
    QCOMPARE(lines.tickets[0].lineNumber, 1);
    QCOMPARE(lines.tickets[1].lineNumber, 5);
    QCOMPARE(lines.tickets[1].text, std::string("胆 01 02 拖 03 04 05 06 07 + 09"));
    QCOMPARE(lines.rejects.size(), size_t(2));
    QCOMPARE(lines.rejects[0].lineNumber, 4);
    QCOMPARE(lines.rejects[0].text, std::string("01 02 03 04 05 05 + 07"));
    QCOMPARE(lines.rejects[0].error.reason, TicketReject::RepeatedRed);
    QCOMPARE(lines.rejects[1].lineNumber, 6);
    QCOMPARE(lines.rejects[1].error.reason, TicketReject::TooFewReds);
}

void TestTicketParser::betsByCombinations_data()
{
    QTest::addColumn<int>("bankers");
    QTest::addColumn<int>("drags");
    QTest::addColumn<int>("blues");
    QTest::addColumn<qint64>("bets");
    QTest::newRow("single") << 0 << 6 << 1 << 1LL;
    QTest::newRow("C(7,6)") << 0 << 7 << 1 << 7LL;
    QTest::newRow("C(20,6)x16") << 0 << 20 << 16 << 38760LL * 16;
    QTest::newRow("C(5,4)x2") << 2 << 5 << 2 << 10LL;
    QTest::newRow("C(28,1)") << 5 << 28 << 1 << 28LL;
    // Uses all 33 reds, more than the 20 parseTicket accepts, which works because the ticket is
    // built without the parser.
    QTest::newRow("C(32,5)x16") << 1 << 32 << 16 << 201376LL * 16;
}

void TestTicketParser::betsByCombinations()
{
    QFETCH(int, bankers);
    QFETCH(int, drags);
    QFETCH(int, blues);
    QFETCH(qint64, bets);
    Ticket ticket;
    // Bankers take the lowest bits and drags the bits just above, so no ball is in both. With 2
    // bankers and 5 drags the masks are binary 11 and 1111100.
    ticket.bankers = (RedMask(1) << bankers) - 1;
    ticket.drags = ((RedMask(1) << drags) - 1) << bankers;
    // The shift is done in 64 bits and narrowed afterwards, so 16 blues give 0xFFFF.
    ticket.blues = static_cast<BlueMask>((uint64_t(1) << blues) - 1);
    QCOMPARE(ticket.bets(), bets);
}

QTEST_GUILESS_MAIN(TestTicketParser)
#include "tst_ticketparser.moc"
