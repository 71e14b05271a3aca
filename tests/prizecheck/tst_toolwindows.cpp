// Run on offscreen screens of 1600x1000 and 1366x768 pixels, at scale factors 1 and 2 (set by
// CTest): the prize check, the trend chart and the bet ledger open inside the screen's available
// area, over the main window, and keep the size and place the user gave them; a wheel is shown
// without scrolling where the screen has room for it.
#include "../mainwindow/mainwindowfixture.h"
#include "prizecheckwindow.h"
#include "toolwindow.h"
#include "trendchartwindow.h"
#include "typing.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace {

std::vector<DrawRecord> history()
{
    std::vector<DrawRecord> draws;
    for (int i = 0; i < 300; ++i) {
        DrawRecord record;
        record.bh = QString("07%1").arg(i + 1, 3, 10, QChar('0')).toStdString();
        for (int k = 0; k < 6; ++k)
            record.h[size_t(k)] = std::to_string((7 * i + 5 * k) % 33 + 1);
        record.h[6] = std::to_string(i % 16 + 1);
        draws.push_back(record);
    }
    return draws;
}

// Whether one axis of frame is as close to the owner's middle as the area allows: centred on it,
// or pushed against the area's edge on the side the middle is beyond.
bool closestOnAxis(int frameLow, int frameHigh, int ownerMiddle, int areaLow, int areaHigh)
{
    const int middle = (frameLow + frameHigh) / 2;
    if (std::abs(middle - ownerMiddle) <= 1)
        return true;
    return (ownerMiddle < middle && frameLow == areaLow) ||
           (ownerMiddle > middle && frameHigh == areaHigh);
}

} // namespace

class TestToolWindows : public QObject, private MainWindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opensInsideTheScreenOverTheMainWindow_data();
    void opensInsideTheScreenOverTheMainWindow();
    void keepsTheGeometryTheUserGave_data();
    void keepsTheGeometryTheUserGave();
    void showsAWheelWithoutScrolling_data();
    void showsAWheelWithoutScrolling();

private:
    QWidget *open(const QByteArray &which);
};

void TestToolWindows::init()
{
    forgetToolWindowPlaces();
    QVERIFY(setUpFixture());
    QVERIFY(reopenWith(history()));
}

void TestToolWindows::cleanup()
{
    tearDownFixture();
}

// Opens the window through its shortcut: Ctrl+J on the ticket list, Ctrl+T, Ctrl+L and Ctrl+R on
// the grid.
QWidget *TestToolWindows::open(const QByteArray &which)
{
    const bool prize = which == "prizeCheck";
    QWidget *from = prize ? static_cast<QWidget *>(control<QListWidget>("CheckListBox1"))
                          : control<QWidget>("RxDBGrid1");
    const Qt::Key key = prize               ? Qt::Key_J
                        : which == "ledger" ? Qt::Key_L
                        : which == "wheel"  ? Qt::Key_R
                                            : Qt::Key_T;
    QApplication::setActiveWindow(m_main.get());
    from->setFocus();
    QTest::keyClick(from, key, Qt::ControlModifier);
    auto *window = m_main->findChild<QWidget *>(QString::fromLatin1(which));
    if (!window || !QTest::qWaitForWindowExposed(window))
        return nullptr;
    return window;
}

void TestToolWindows::opensInsideTheScreenOverTheMainWindow_data()
{
    QTest::addColumn<QByteArray>("window");
    QTest::addColumn<QPoint>("corner"); // where the main window stands: -1 left/top, 1 right/bottom
    for (const QByteArray &window :
         {QByteArray("prizeCheck"), QByteArray("trendChart"), QByteArray("ledger")}) {
        QTest::newRow(window + " main top left") << window << QPoint(-1, -1);
        QTest::newRow(window + " main bottom right") << window << QPoint(1, 1);
        QTest::newRow(window + " main middle") << window << QPoint(0, 0);
    }
}

void TestToolWindows::opensInsideTheScreenOverTheMainWindow()
{
    QFETCH(QByteArray, window);
    QFETCH(QPoint, corner);
    const QRect area = m_main->screen()->availableGeometry();
    const QRect mainFrame = m_main->frameGeometry();
    const QPoint place(corner.x() < 0   ? area.left()
                       : corner.x() > 0 ? area.right() - mainFrame.width() + 1
                                        : area.center().x() - mainFrame.width() / 2,
                       corner.y() < 0   ? area.top()
                       : corner.y() > 0 ? area.bottom() - mainFrame.height() + 1
                                        : area.center().y() - mainFrame.height() / 2);
    m_main->move(place);
    QTRY_COMPARE(m_main->frameGeometry().topLeft(), place);
    QWidget *tool = open(window);
    QVERIFY(tool);
    const QRect frame = tool->frameGeometry();
    const QString seen = QString("%1 frame %2,%3 %4x%5 in %6x%7")
                             .arg(QString(window))
                             .arg(frame.x())
                             .arg(frame.y())
                             .arg(frame.width())
                             .arg(frame.height())
                             .arg(area.width())
                             .arg(area.height());
    QVERIFY2(area.contains(frame), qPrintable(seen));
    const QPoint middle = m_main->frameGeometry().center();
    QVERIFY2(closestOnAxis(frame.left(), frame.right(), middle.x(), area.left(), area.right()),
             qPrintable(seen));
    QVERIFY2(closestOnAxis(frame.top(), frame.bottom(), middle.y(), area.top(), area.bottom()),
             qPrintable(seen));
    // Every button can be reached: it is in sight, or scrolled to once it has the focus.
    auto *scroll = tool->findChild<QScrollArea *>("toolWindowScroll");
    QVERIFY(scroll);
    for (QAbstractButton *button : tool->findChildren<QAbstractButton *>()) {
        if (!button->isVisibleTo(tool) || button->objectName().isEmpty() ||
            !scroll->isAncestorOf(button))
            continue;
        scroll->ensureWidgetVisible(button, 0, 0);
        const QRect shown(button->mapToGlobal(QPoint(0, 0)), button->size());
        QVERIFY2(area.contains(shown), qPrintable(seen + " " + button->objectName()));
    }
}

void TestToolWindows::keepsTheGeometryTheUserGave_data()
{
    QTest::addColumn<QByteArray>("window");
    QTest::newRow("prize check") << QByteArray("prizeCheck");
    QTest::newRow("trend chart") << QByteArray("trendChart");
    QTest::newRow("ledger") << QByteArray("ledger");
}

void TestToolWindows::keepsTheGeometryTheUserGave()
{
    QFETCH(QByteArray, window);
    QWidget *tool = open(window);
    QVERIFY(tool);
    const QRect area = m_main->screen()->availableGeometry();
    const QSize given =
        tool->minimumSizeHint().expandedTo(QSize(area.width() / 2, area.height() / 2));
    const QRect chosen(area.topLeft() + QPoint(10, 20), given);
    tool->setGeometry(chosen);
    QTRY_COMPARE(tool->geometry(), chosen);
    tool->close();
    m_main->move(area.center() - QPoint(50, 50));
    QCOMPARE(open(window), tool);
    QCOMPARE(tool->geometry(), chosen);
}

void TestToolWindows::showsAWheelWithoutScrolling_data()
{
    QTest::addColumn<double>("textScale");
    QTest::newRow("the platform's text") << 1.0;
    QTest::newRow("text half as large again, as a player may set it") << 1.5;
}

// The wheel's texts and tickets come in once reds are chosen: the window then needs no scroll
// bar unless it already fills the screen's height (or width).
void TestToolWindows::showsAWheelWithoutScrolling()
{
    QFETCH(double, textScale);
    const QFont platformFont = QApplication::font();
    QFont font = platformFont;
    font.setPointSizeF(platformFont.pointSizeF() * textScale);
    QApplication::setFont(font);
    const auto restoreFont = qScopeGuard([&platformFont] { QApplication::setFont(platformFont); });
    QWidget *tool = open("wheel");
    QVERIFY(tool);
    auto *reds = tool->findChild<QLineEdit *>("wheelRedEdit");
    QVERIFY(reds);
    QApplication::setActiveWindow(tool);
    QTest::mouseClick(reds, Qt::LeftButton);
    QVERIFY(commit("01-12"));
    QTRY_COMPARE(tool->findChild<QListWidget *>("wheelTickets")->count(), 38);
    QCoreApplication::sendPostedEvents();
    const QRect area = tool->screen()->availableGeometry();
    const QRect frame = tool->frameGeometry();
    auto *scroll = tool->findChild<QScrollArea *>("toolWindowScroll");
    QVERIFY(scroll);
    const QString seen = QString("frame %1x%2 in %3x%4")
                             .arg(frame.width())
                             .arg(frame.height())
                             .arg(area.width())
                             .arg(area.height());
    if (frame.height() < area.height())
        QVERIFY2(scroll->verticalScrollBar()->maximum() == 0, qPrintable(seen));
    if (frame.width() < area.width())
        QVERIFY2(scroll->horizontalScrollBar()->maximum() == 0, qPrintable(seen));
}

QTEST_MAIN(TestToolWindows)
#include "tst_toolwindows.moc"
