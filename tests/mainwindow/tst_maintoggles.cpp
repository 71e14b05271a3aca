/*
 * Checks the main window's two-state sizes and its farewell on closing. Each test gets its own
 * window from the fixture, shows it, and then drives it by mouse, key or a direct call. The size
 * tests switch the grid between 185 and 337 pixels and the window between outer heights of 415 and
 * 540, and check that other heights are left alone. The closing tests read the recorded box
 * requests, except the last, which drops the recorder to work with a real box. Outer heights
 * include the window frame, so helpers convert before resizing.
 */
#include "mainwindowfixture.h"

#include "authorinfo.h"
#include "drawgrid.h"
#include "flatbutton.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QMessageBox>
#include <QTimer>

namespace {

// Kept as separate lines because the separator differs: the recorded request joins them with
// "\r\r", while the real box shows "\n\n".
const QStringList FarewellLines = {
    QStringLiteral("你中了500万做什么？"),
    QStringLiteral("也许你跟本就没有中500万的命,"),
    QStringLiteral("也许500万和你擦肩而过,"),
    QStringLiteral("如果你真的中了500万,你会好好把握吗?"),
    QStringLiteral("希望每一个人都能以一颗平常的心来对待."),
    QStringLiteral("作者: Vorlind"),
    QStringLiteral("QQ: " TESSALO_AUTHOR_QQ),
    QStringLiteral("Email: " TESSALO_AUTHOR_EMAIL),
};

} // namespace

class TestMainToggles : public QObject, private MainWindowFixture
{
    Q_OBJECT
private slots:
    // A failed QVERIFY in init() makes Qt Test skip the test function, so the tests can count on
    // m_main.
    void init() { QVERIFY(setUpFixture()); }
    void cleanup() { tearDownFixture(); }

    void startsAt80x80WithOuterHeight415AndTheTicketBandOutOfSight();
    void doubleClickSwitchesGridHeight_data();
    void doubleClickSwitchesGridHeight();
    void tallGridCoversTheLeftOfTheBallRows();
    void moreButtonSwitchesWindowHeight_data();
    void moreButtonSwitchesWindowHeight();
    void everyCloseShowsTheFarewellOnceAndCloses_data();
    void everyCloseShowsTheFarewellOnceAndCloses();
    void closingAgainWhileTheFarewellIsUpShowsNoSecondBox();
    void farewellBoxLeavesTheMainWindowWorking();

private:
    FlatButton *moreButton() const { return control<FlatButton>("SpeedButton57"); }
    [[nodiscard]] bool moreButtonIsInTheCorner() const
    {
        // Worked out from the current client size, so the same check holds at each height. At the
        // width of 579 the button starts at x = 559.
        return moreButton()->geometry() ==
               QRect(m_main->width() - 20, m_main->height() - 10, 20, 10);
    }
    [[nodiscard]] bool setOuterHeight(int outer)
    {
        // resize() takes the client size. With a frame of 2 pixels in height, an outer height of
        // 450 asks for a client height of 448.
        const int frame = m_main->frameGeometry().height() - m_main->height();
        m_main->resize(m_main->width(), outer - frame);
        return QTest::qWaitFor([&] { return m_main->frameGeometry().height() == outer; });
    }
};

void TestMainToggles::startsAt80x80WithOuterHeight415AndTheTicketBandOutOfSight()
{
    QVERIFY(showActive());
    QCOMPARE(m_main->frameGeometry().topLeft(), QPoint(80, 80));
    QCOMPARE(m_main->frameGeometry().height(), 415);
    QCOMPARE(m_main->width(), 579);
    QVERIFY(moreButtonIsInTheCorner());
    // The frame is what the platform gives (2 pixels offscreen, a title bar under a window
    // manager); the client area takes the rest of the 415 pixels.
    QCOMPARE(m_main->height(), 415 - (m_main->frameGeometry().height() - m_main->height()));
    // The blue percentage cells, the lowest row above the ticket band, stay in view.
    QVERIFY(control<QWidget>("Edit49")->geometry().bottom() < m_main->height());
}

void TestMainToggles::doubleClickSwitchesGridHeight_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("short to tall") << 185 << 337;
    QTest::newRow("tall to short") << 337 << 185;
    // Only 185 and 337 are switched. At 200 both double clicks of the test leave the grid as it
    // is.
    QTest::newRow("any other height stays") << 200 << 200;
}

void TestMainToggles::doubleClickSwitchesGridHeight()
{
    QFETCH(int, before);
    QFETCH(int, after);
    QVERIFY(showActive());
    auto *grid = control<DrawGrid>("RxDBGrid1");
    grid->resize(grid->width(), before);
    // A scroll area gets its mouse events on the viewport, so that is where the double click goes.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(40, 60));
    // Compares the whole rectangle: the height may change, but position and width may not.
    QCOMPARE(grid->geometry(), QRect(16, 40, 329, after));

    // A second double click brings a switched grid back.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(40, 60));
    QCOMPARE(grid->height(), before);
}

void TestMainToggles::tallGridCoversTheLeftOfTheBallRows()
{
    QVERIFY(showActive());
    auto *grid = control<DrawGrid>("RxDBGrid1");
    m_main->RxDBGrid1DblClick();
    QCOMPARE(grid->height(), 337);
    for (int n : {1, 18, 34}) {
        const QWidget *hidden = control<QWidget>(QStringLiteral("SpeedButton%1").arg(n));
        const QWidget *atPoint = m_main->childAt(hidden->geometry().center());
        // childAt() returns the deepest child at the point, which may be the grid's viewport and
        // not the grid itself.
        QVERIFY(atPoint == grid || grid->isAncestorOf(atPoint));
    }
    for (int n : {12, 29, 45}) {
        auto *visible = control<QWidget>(QStringLiteral("SpeedButton%1").arg(n));
        QCOMPARE(m_main->childAt(visible->geometry().center()), visible);
    }
    // Back to the short grid, which must uncover the first ball again.
    m_main->RxDBGrid1DblClick();
    const QWidget *first = control<QWidget>("SpeedButton1");
    QCOMPARE(m_main->childAt(first->geometry().center()), first);
}

void TestMainToggles::moreButtonSwitchesWindowHeight_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("short to tall") << 415 << 540;
    QTest::newRow("tall to short") << 540 << 415;
    // The button knows just the two heights; a window dragged to 450 stays at 450 when it is
    // clicked.
    QTest::newRow("dragged to another height") << 450 << 450;
}

void TestMainToggles::moreButtonSwitchesWindowHeight()
{
    QFETCH(int, before);
    QFETCH(int, after);
    QVERIFY(showActive());
    QVERIFY(setOuterHeight(before));
    QVERIFY(moreButtonIsInTheCorner());
    // Taken before the click, to show that the window grows or shrinks in height only, with its
    // top left corner fixed.
    const QRect frame = m_main->frameGeometry();

    QTest::mouseClick(moreButton(), Qt::LeftButton);
    QTRY_COMPARE(m_main->frameGeometry().height(), after);
    QCOMPARE(m_main->frameGeometry().topLeft(), frame.topLeft());
    QCOMPARE(m_main->frameGeometry().width(), frame.width());
    QVERIFY(moreButtonIsInTheCorner());

    // The ticket list has to fit completely only in the tall window.
    if (after == 540)
        QVERIFY(control<QListWidget>("CheckListBox1")->geometry().bottom() < m_main->height());
}

void TestMainToggles::everyCloseShowsTheFarewellOnceAndCloses_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("exit button") << "click";
    QTest::newRow("Alt+Q") << "key";
    QTest::newRow("close box") << "close";
}

void TestMainToggles::everyCloseShowsTheFarewellOnceAndCloses()
{
    QFETCH(QString, how);
    QVERIFY(showActive());
    if (how == "click")
        QTest::mouseClick(control<FlatButton>("SpeedButton54"), Qt::LeftButton);
    else if (how == "key")
        QTest::keyClick(m_main.get(), 'q', Qt::AltModifier);
    else
        m_main->close();

    // Waits, as the window may close only after further events have been processed.
    QTRY_VERIFY(!m_main->isVisible());
    QCOMPARE(m_boxes->requests.size(), std::size_t(1));
    const MessageBoxRequest &box = m_boxes->requests.front();
    // The farewell has no owner window, unlike the ticket boxes, which name the main window as
    // theirs.
    QCOMPARE(box.owner, MessageBoxRequest::Owner::None);
    QCOMPARE(box.caption, QStringLiteral("Tessalo作者"));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box.text, FarewellLines.join(QStringLiteral("\r\r")));
}

void TestMainToggles::closingAgainWhileTheFarewellIsUpShowsNoSecondBox()
{
    QVERIFY(showActive());
    setMessageBoxHook([&](const MessageBoxRequest &request) {
        m_boxes->requests.push_back(request);
        // Tries to close twice more, by button and by close(), from inside the first box. The size
        // check limits this to the first request, so a second box would be counted and not start
        // an endless chain.
        if (m_boxes->requests.size() == 1) {
            QTest::mouseClick(control<FlatButton>("SpeedButton54"), Qt::LeftButton);
            m_main->close();
        }
        return QMessageBox::Ok;
    });
    QVERIFY(m_main->close());
    QCOMPARE(m_boxes->requests.size(), std::size_t(1));
    QVERIFY(!m_main->isVisible());
}

// The real box: modeless, the main window takes clicks while it is up, and its lines stand apart.
void TestMainToggles::farewellBoxLeavesTheMainWindowWorking()
{
    // Without the recorder a real box comes up. close() then returns only once the box is gone, so
    // the timer below has to be queued first.
    m_boxes.reset();
    QVERIFY(showActive());
    QString shownText;
    bool modeless = false;
    int heightWhileUp = 0;
    bool boxShown = false;
    QTimer::singleShot(0, this, [&] {
        QMessageBox *box = shownMessageBox();
        if (!box)
            return;
        boxShown = true;
        shownText = box->text();
        // Checks the box's own modality and also that no other modal widget is active.
        modeless = box->windowModality() == Qt::NonModal && !QApplication::activeModalWidget();
        QTest::mouseClick(moreButton(), Qt::LeftButton);
        heightWhileUp = m_main->frameGeometry().height();
        // Ends the box's event loop; without this close() would not return.
        box->button(QMessageBox::Ok)->click();
    });
    QVERIFY(m_main->close());
    // Tells a box that never appeared apart from one with the wrong text or modality.
    QVERIFY(boxShown);
    QVERIFY(modeless);
    QCOMPARE(heightWhileUp, 540);
    QCOMPARE(shownText, FarewellLines.join(QStringLiteral("\n\n")));
    QVERIFY(!m_main->isVisible());
}

QTEST_MAIN(TestMainToggles)
#include "tst_maintoggles.moc"
