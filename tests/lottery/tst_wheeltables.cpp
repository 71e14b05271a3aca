/*
 * Checks the shipped wheel tables and their text form. A table is a list of tickets, each a bit
 * mask of its numbers, and its design gives the draw size and the hits promised. Tables are put
 * both to the engine's proveWheel and to a brute-force search over draws, so that a mistake in one
 * shows against the other. Tables known to be tight are then tried again with one ticket missing,
 * which both checks must notice. The last tests cover parsing, writing and the refusal of
 * malformed lines.
 */
#include "wheeltables.h"

#include <QtTest>

// QFETCH and addColumn carry values through QVariant, which needs the enum known as a metatype;
// the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(WheelGuarantee)

namespace {

// The guarantee checked the plain way, apart from the engine's proof: every set of drawn places
// from the condition up to six (a larger draw among the chosen reds only adds hits) meets some
// ticket in at least hits places. Returns the first draw missed, 0 when none is.
WheelBlock firstMissedDraw(const WheelDesign &design, const WheelBlocks &blocks)
{
    const int top = std::min(6, design.points);
    // Counting through the masks visits each subset of the places once. It starts at 1, which
    // leaves 0 free to mean that nothing was missed. Twelve places give 4095 masks.
    for (WheelBlock draw = 1; draw < (WheelBlock(1) << design.points); ++draw) {
        const int size = __builtin_popcount(draw);
        if (size < design.condition || size > top)
            continue;
        bool met = false;
        for (WheelBlock block : blocks) {
            // The common bits are the numbers drawn that the ticket holds: draw 0x1F (1 to 5)
            // against ticket 0x3F (1 to 6) gives 5.
            if (__builtin_popcount(draw & block) >= design.hits) {
                met = true;
                break;
            }
        }
        if (!met)
            return draw;
    }
    return 0;
}

void addEveryTable()
{
    QTest::addColumn<WheelGuarantee>("guarantee");
    QTest::addColumn<int>("reds");
    for (WheelGuarantee guarantee : AllWheelGuarantees)
        for (int reds = MinWheelReds; reds <= MaxWheelReds; ++reds)
            QTest::addRow("%s", wheelTableName(guarantee, reds).c_str()) << guarantee << reds;
}

} // namespace

class TestWheelTables : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a data slot with its test by the _data suffix, so the two must be renamed
    // together.
    void everyShippedTableHoldsForEveryDraw_data() { addEveryTable(); }
    void everyShippedTableHoldsForEveryDraw();
    void aTicketTakenOutOfATableWithoutSpareBreaksIt_data();
    void aTicketTakenOutOfATableWithoutSpareBreaksIt();
    void readsAndWritesTheTextForm();
    void refusesBadLines_data();
    void refusesBadLines();
};

void TestWheelTables::everyShippedTableHoldsForEveryDraw()
{
    QFETCH(WheelGuarantee, guarantee);
    QFETCH(int, reds);
    const WheelDesign design = wheelDesign(guarantee, reds);
    const WheelBlocks blocks = shippedWheel(guarantee, reds);
    QVERIFY2(!blocks.empty(), "no shipped table");
    for (WheelBlock block : blocks) {
        QCOMPARE(__builtin_popcount(block), 6);
        // Number n is bit n-1, so with 12 reds a valid mask stays below 4096.
        QVERIFY(block < (WheelBlock(1) << reds));
    }
    QCOMPARE(firstMissedDraw(design, blocks), WheelBlock(0));
    QVERIFY(proveWheel(design, blocks).holds);
}

void TestWheelTables::aTicketTakenOutOfATableWithoutSpareBreaksIt_data()
{
    QTest::addColumn<WheelGuarantee>("guarantee");
    QTest::addColumn<int>("reds");
    // The Steiner system S(5,6,12): each set of five in exactly one ticket, so none is spare.
    QTest::newRow("55-12") << WheelGuarantee::Five5 << 12;
    // A table belongs here only if no ticket in it can be dropped; one with a spare ticket fails
    // the test.
    QTest::newRow("65-11") << WheelGuarantee::Six5 << 11;
    QTest::newRow("64-12") << WheelGuarantee::Six4 << 12;
    QTest::newRow("54-12") << WheelGuarantee::Five4 << 12;
    QTest::newRow("44-10") << WheelGuarantee::Four4 << 10;
}

void TestWheelTables::aTicketTakenOutOfATableWithoutSpareBreaksIt()
{
    QFETCH(WheelGuarantee, guarantee);
    QFETCH(int, reds);
    const WheelDesign design = wheelDesign(guarantee, reds);
    const WheelBlocks blocks = shippedWheel(guarantee, reds);
    // The full table must hold first, or a failure below would not be due to the ticket removed.
    QVERIFY(proveWheel(design, blocks).holds);
    for (size_t i = 0; i < blocks.size(); ++i) {
        // A fresh copy each round, so exactly one ticket is missing at a time.
        WheelBlocks fewer = blocks;
        fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
        const WheelProof proof = proveWheel(design, fewer);
        QVERIFY2(!proof.holds, qPrintable(QStringLiteral("ticket %1 is spare").arg(i + 1)));
        QVERIFY(firstMissedDraw(design, fewer) != 0);
        // The draw the proof names is one the removed ticket alone met.
        QCOMPARE(__builtin_popcount(proof.uncovered), design.condition);
        QVERIFY(__builtin_popcount(proof.uncovered & blocks[i]) >= design.hits);
        for (WheelBlock block : fewer)
            QVERIFY(__builtin_popcount(proof.uncovered & block) < design.hits);
    }
}

void TestWheelTables::readsAndWritesTheTextForm()
{
    const WheelBlocks blocks = parseWheelTable("1 2 3 4 5 6\n\n 7 8 9 10 11 12 \r\n", 12, 6);
    // Numbers 1 to 6 fill bits 0 to 5 (0x3F), 7 to 12 bits 6 to 11 (0xFC0). The blank line, outer
    // spaces and carriage return leave no trace.
    QCOMPARE(blocks, (WheelBlocks{0x3F, 0xFC0}));
    QCOMPARE(wheelTableText(blocks), std::string("1 2 3 4 5 6\n7 8 9 10 11 12\n"));
    QCOMPARE(parseWheelTable(wheelTableText(shippedWheel(WheelGuarantee::Six5, 12)), 12, 6),
             shippedWheel(WheelGuarantee::Six5, 12));
    QCOMPARE(wheelTableName(WheelGuarantee::Five4, 9), std::string("54-9"));
}

void TestWheelTables::refusesBadLines_data()
{
    QTest::addColumn<QString>("text");
    // The first line is valid: one bad line must refuse the whole text.
    QTest::newRow("five numbers") << "1 2 3 4 5 6\n1 2 3 4 5\n";
    QTest::newRow("repeated") << "1 2 3 4 5 5\n";
    // 13 is the first number past the limit of 12 passed by the test.
    QTest::newRow("beyond v") << "1 2 3 4 5 13\n";
    QTest::newRow("zero") << "0 2 3 4 5 6\n";
    QTest::newRow("letters") << "1 2 3 4 5 x6\n";
    QTest::newRow("seven") << "1 2 3 4 5 6 7\n";
}

void TestWheelTables::refusesBadLines()
{
    QFETCH(QString, text);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, parseWheelTable(text.toStdString(), 12, 6));
}

QTEST_APPLESS_MAIN(TestWheelTables)
#include "tst_wheeltables.moc"
