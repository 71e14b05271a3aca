/*
 * Exercises a DrawTable whose visible rows are limited by a lower and an upper bound on BH. Before
 * each test, init() stores 33 draws in a new fixture and opens a table on it; the test then moves,
 * edits, posts and cancels through that table. Both bounds are inclusive and compare as text, not
 * as numbers, so the order of the strings decides which draws are visible. A draw can be stored
 * and even current without being in the range, so many tests check the current draw apart from the
 * record count and the grid row.
 */
#include "drawtable.h"
#include "storeerror.h"
#include "tablefixture.h"

#include <QtTest>

// Ranges on BH: bounds written while editing them, apply, cancel, and posts around a range.
class TestDrawTableRange : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void applyRestricts_data();
    void applyRestricts();
    void applyingTheSameBoundsKeepsTheCurrentDraw();
    void applyingOtherBoundsMovesToTheFirst();
    void cancelKeepsTheCurrentDrawAndAllowsTheSameRangeAgain();
    void cancelWithoutRangeDoesNothing();
    void setRangeStartCommitsNothingElse();
    void postInsideRangeShowsTheDraw();
    void postOutsideRangeKeepsRangeAndReadsThePostedDraw_data();
    void postOutsideRangeKeepsRangeAndReadsThePostedDraw();
    void emptyBoundsWithAnEmptyPeriodStored();

private:
    std::unique_ptr<TableFixture> m_fixture;
    std::unique_ptr<DrawTable> m_table;
};

// 07001..07030 and 08001..08003.
void TestDrawTableRange::init()
{
    // The file has to exist with its draws before the table opens it. Being new for each test, it
    // lets the row counts below start from 30 + 3 = 33.
    m_fixture = std::make_unique<TableFixture>();
    m_fixture->createWith(joined(drawsOfYear("07", 30), drawsOfYear("08", 3)));
    m_table = std::make_unique<DrawTable>();
    m_table->open(m_fixture->path());
}

void TestDrawTableRange::cleanup()
{
    // The table goes before the fixture, so it is no longer open on the fixture's file when the
    // fixture is destroyed.
    m_table.reset();
    m_fixture.reset();
}

void TestDrawTableRange::applyRestricts_data()
{
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("first"); // empty: empty set
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("count");

    // Going through QString(const char *) reads the literals as UTF-8, which the row with the
    // Chinese bound depends on.
    const auto row = [](const char *name, const char *lower, const char *upper, const char *first,
                        const char *last, int count) {
        QTest::newRow(name) << QString(lower) << QString(upper) << QString(first) << QString(last)
                            << count;
    };
    row("07010 to 07020", "07010", "07020", "07010", "07020", 11);
    row("one period", "07015", "07015", "07015", "07015", 1);
    row("reversed bounds", "07020", "07010", "", "", 0);
    // "08" is a prefix of "08001" and therefore sorts before it, so the inclusive upper bound
    // still leaves out all of 2008.
    row("07 to 08: the year 2007", "07", "08", "07001", "07030", 30);
    // "07010" sorts after "0701", while "07020" sorts after "0702"; this leaves the ten draws
    // 07010 to 07019.
    row("prefix bounds", "0701", "0702", "07010", "07019", 10);
    // Only five characters of a bound count: "070100" becomes "07010" and "070209" becomes
    // "07020". Uncut, the lower bound would sort after 07010 and lose it, giving 10 draws instead
    // of 11.
    row("six-digit bounds are cut", "070100", "070209", "07010", "07020", 11);
    row("beyond the last", "09", "99", "", "", 0);
    row("empty lower is open at the bottom", "", "07005", "07001", "07005", 5);
    // Every non-empty period sorts after the empty string, so an empty upper bound is a real bound
    // and not an open end, unlike an empty lower one.
    row("empty upper selects nothing", "07001", "", "", "", 0);
    row("Chinese upper above every digit", "08", "期", "08001", "08003", 3);
}

void TestDrawTableRange::applyRestricts()
{
    QFETCH(QString, lower);
    QFETCH(QString, upper);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(int, count);
    // Start on 08003, so that finding the first draw of the range current afterwards proves that
    // applying moved there.
    m_table->last();
    applyRange(*m_table, lower.toStdString(), upper.toStdString());
    QVERIFY(m_table->hasRange());
    QCOMPARE(m_table->state(), TableState::Browsing);
    QCOMPARE(m_table->recordCount(), count);
    QCOMPARE(QString::fromStdString(m_table->fieldText("BH")), first); // moved to the first
    QCOMPARE(m_table->eof(), count == 0);
    // The rows that can be walked must agree with recordCount(), so a count taken from the whole
    // file would fail here.
    QCOMPARE(int(visibleKeys(*m_table).size()), count);
    // On an empty set last() has nowhere to go and BH still reads as empty, which is why those
    // rows give an empty "last".
    m_table->last();
    QCOMPARE(QString::fromStdString(m_table->fieldText("BH")), last);
}

void TestDrawTableRange::applyingTheSameBoundsKeepsTheCurrentDraw()
{
    applyRange(*m_table, "07010", "07020");
    m_table->next();
    m_table->next();
    // Bounds equal to those in force leave the position alone: two steps from 07010 reach 07012,
    // and a second move to the first would show 07010 again.
    applyRange(*m_table, "07010", "07020");
    QCOMPARE(m_table->fieldText("BH"), std::string("07012"));
    QCOMPARE(m_table->recordCount(), 11);
}

void TestDrawTableRange::applyingOtherBoundsMovesToTheFirst()
{
    applyRange(*m_table, "07010", "07020");
    m_table->next();
    // One changed bound is enough to make it a new range. The draw left behind, 07011, lies inside
    // the new range too, yet the table still goes to 07010.
    applyRange(*m_table, "07010", "07021");
    QCOMPARE(m_table->fieldText("BH"), std::string("07010"));
    QCOMPARE(m_table->recordCount(), 12);
}

void TestDrawTableRange::cancelKeepsTheCurrentDrawAndAllowsTheSameRangeAgain()
{
    applyRange(*m_table, "07010", "07020");
    m_table->next();
    m_table->cancelRange();
    QVERIFY(!m_table->hasRange());
    QCOMPARE(m_table->fieldText("BH"), std::string("07011"));
    QCOMPARE(m_table->recordCount(), 33);
    // Stepping on to 07012 shows that the position is a real place among all 33 draws and not just
    // a remembered period.
    m_table->next();
    QCOMPARE(m_table->fieldText("BH"), std::string("07012"));

    // Nothing is in force any more, so the same bounds restrict again.
    applyRange(*m_table, "07010", "07020");
    QCOMPARE(m_table->recordCount(), 11);
    QCOMPARE(m_table->fieldText("BH"), std::string("07010"));

    // Cancel from an empty set: every draw comes back, the first one current.
    applyRange(*m_table, "07020", "07010");
    m_table->cancelRange();
    QCOMPARE(m_table->recordCount(), 33);
    QCOMPARE(m_table->fieldText("BH"), std::string("07001"));
    QVERIFY(!m_table->eof());
}

void TestDrawTableRange::cancelWithoutRangeDoesNothing()
{
    // Leave the first draw, since a cancel that wrongly moved to the first would go unnoticed
    // there.
    m_table->next();
    m_table->cancelRange();
    QCOMPARE(m_table->fieldText("BH"), std::string("07002"));
    QCOMPARE(m_table->recordCount(), 33);
}

void TestDrawTableRange::setRangeStartCommitsNothingElse()
{
    // Editing a bound reads back the bound; moving commits it without applying anything.
    m_table->setRangeStart();
    QCOMPARE(m_table->state(), TableState::EditingBound);
    // The sixth character is dropped as the bound is written, so reading it back already gives
    // five characters.
    m_table->setFieldText("BH", "070151");
    QCOMPARE(m_table->fieldText("BH"), std::string("07015"));
    // The move starts from the draw that was current before the edit, 07001, and so ends on 07002;
    // the bound 07015 has no influence on it.
    m_table->next();
    QCOMPARE(m_table->state(), TableState::Browsing);
    QVERIFY(!m_table->hasRange());
    QCOMPARE(m_table->fieldText("BH"), std::string("07002"));
    // The lower bound written above stays for the next apply.
    m_table->setRangeEnd();
    m_table->setFieldText("BH", "07016");
    // With the kept lower bound 07015 and the new upper bound 07016, exactly two draws match. A
    // lost lower bound would give 16.
    m_table->applyRange();
    QCOMPARE(m_table->recordCount(), 2);
}

void TestDrawTableRange::postInsideRangeShowsTheDraw()
{
    applyRange(*m_table, "07", "08");
    m_table->insert();
    // 07100 sorts after 07030 and before "08", so it becomes the last of 31 visible draws, at row
    // 30 counted from 0.
    m_table->setFieldText("BH", "07100");
    m_table->post();
    QCOMPARE(m_table->recordCount(), 31);
    QCOMPARE(m_table->fieldText("BH"), std::string("07100"));
    QCOMPARE(m_table->currentGridRow(), 30);
    QVERIFY(m_table->hasRange());
}

void TestDrawTableRange::postOutsideRangeKeepsRangeAndReadsThePostedDraw_data()
{
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("afterNext"); // BH after next(), empty: end of data

    QTest::newRow("above the range") << "07100"
                                     << "07100";
    // Stepping on from 07000 enters the range at its first draw. The other two rows have no
    // visible draw after them, so next() stays on the posted one.
    QTest::newRow("below the range") << "07000"
                                     << "07010";
    QTest::newRow("beyond every draw") << "99999"
                                       << "99999";
}

// The add dialog reads the period of the draw just stored, whatever range the user applied
// while it was open.
void TestDrawTableRange::postOutsideRangeKeepsRangeAndReadsThePostedDraw()
{
    QFETCH(QString, period);
    QFETCH(QString, afterNext);
    applyRange(*m_table, "07010", "07020");
    m_table->insert();
    m_table->setFieldText("BH", period.toStdString());
    m_table->setFieldText("H1", "1");
    m_table->post();
    QVERIFY(m_table->hasRange());
    QCOMPARE(m_table->recordCount(), 11);
    // Field names match whatever their case. toInt() reads decimal despite the leading zero, so
    // "07100" is compared as 7100.
    QCOMPARE(m_table->fieldInteger("bh"), period.toInt());
    QCOMPARE(m_table->fieldText("H1"), std::string("1"));
    // The posted draw can be read as the current one but has no row in the grid; -1 says so, and
    // the grid keeps its 11 rows.
    QCOMPARE(m_table->currentGridRow(), -1);
    QCOMPARE(m_table->gridRowCount(), 11);

    m_table->next();
    QCOMPARE(QString::fromStdString(m_table->fieldText("BH")), afterNext);
    // Moving to the first goes by the range again, so the posted draw is no longer current after
    // this.
    m_table->first();
    QCOMPARE(m_table->fieldText("BH"), std::string("07010"));

    m_table->cancelRange();
    QCOMPARE(m_table->recordCount(), 34);
    applyRange(*m_table, "07010", "07020");
    m_table->insert();
    m_table->setFieldText("BH", period.toStdString());
    // The duplicate is found although the range hides the stored draw, so the check covers all
    // draws and not just the visible ones.
    QVERIFY_THROWS_EXCEPTION(StoreError, m_table->post()); // it is stored
    m_table->cancel();
}

void TestDrawTableRange::emptyBoundsWithAnEmptyPeriodStored()
{
    // An empty period is accepted as a key of its own and sorts before all others.
    m_table->insert();
    m_table->setFieldText("BH", "");
    m_table->setFieldText("H1", "3");
    m_table->post();
    QCOMPARE(m_table->fieldText("BH"), std::string());
    QCOMPARE(m_table->fieldText("H1"), std::string("3"));
    // With both bounds empty just the draw with the empty period matches, since "" equals both of
    // them.
    applyRange(*m_table, "", "");
    QCOMPARE(m_table->recordCount(), 1);
    QCOMPARE(m_table->fieldText("H1"), std::string("3"));
    // The three are the empty period, 07001 and 07002: an empty lower bound includes the empty
    // period.
    applyRange(*m_table, "", "07002");
    QCOMPARE(m_table->recordCount(), 3);
}

// The tests need no application object or event loop. The moc output is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestDrawTableRange)
#include "tst_drawtablerange.moc"
