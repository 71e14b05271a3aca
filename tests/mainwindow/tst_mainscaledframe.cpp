// Run with QT_SCALE_FACTOR=2 (set by CTest): the program is scaled by Qt alone, and the window
// manager's frame is not.
#include "mainwindowfixture.h"

#include "flatbutton.h"

class TestMainScaledFrame : public QObject, private MainWindowFixture
{
    Q_OBJECT
private slots:
    void init() { QVERIFY(setUpFixture()); }
    void cleanup() { tearDownFixture(); }

    void heightsCountTheFrameAtTheProgramsScale();
};

// A frame drawn without the program's factor is thinner in the program's pixels; the window's
// heights count it as drawn, so the client area is what it would be at scale 1 and the ticket
// band stays out of sight at the short height.
void TestMainScaledFrame::heightsCountTheFrameAtTheProgramsScale()
{
    QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("2"));
    QVERIFY(showActive());
    const int logicalFrame = m_main->frameGeometry().height() - m_main->height();
    if (logicalFrame <= 0)
        QSKIP("the platform gives the window no frame, so there is nothing to count");
    const int drawnFrame = 2 * logicalFrame;

    QCOMPARE(m_main->outerHeight(), 415);
    QCOMPARE(m_main->height(), 415 - drawnFrame);
    auto *more = m_main->findChild<FlatButton *>("SpeedButton57");
    QVERIFY(more);
    QTest::mouseClick(more, Qt::LeftButton);
    QTRY_COMPARE(m_main->height(), 540 - drawnFrame);
    QCOMPARE(m_main->outerHeight(), 540);
    QTest::mouseClick(more, Qt::LeftButton);
    QTRY_COMPARE(m_main->height(), 415 - drawnFrame);
}

QTEST_MAIN(TestMainScaledFrame)
#include "tst_mainscaledframe.moc"
