#include "maximizeguard.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>

// A guarded window refuses to be maximized or made full screen, by the program or by the
// window system, and keeps its geometry.
class TestMaximizeGuard : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_window.reset(); }

    void enlargedWindowReturnsToNormal_data();
    void enlargedWindowReturnsToNormal();
    void minimizingStillWorks();

private:
    std::unique_ptr<QWidget> m_window;
};

void TestMaximizeGuard::init()
{
    m_window = std::make_unique<QWidget>();
    new MaximizeGuard(m_window.get());
    m_window->setGeometry(80, 80, 579, 390);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestMaximizeGuard::enlargedWindowReturnsToNormal_data()
{
    QTest::addColumn<Qt::WindowState>("state");
    QTest::addColumn<bool>("byWindowSystem"); // else by QWidget::setWindowState
    QTest::newRow("maximized by the window system") << Qt::WindowMaximized << true;
    QTest::newRow("maximized by the program") << Qt::WindowMaximized << false;
    QTest::newRow("full screen by the window system") << Qt::WindowFullScreen << true;
    QTest::newRow("full screen by the program") << Qt::WindowFullScreen << false;
}

void TestMaximizeGuard::enlargedWindowReturnsToNormal()
{
    QFETCH(Qt::WindowState, state);
    QFETCH(bool, byWindowSystem);
    const QRect before = m_window->geometry();

    if (byWindowSystem)
        m_window->windowHandle()->setWindowState(state);
    else
        m_window->setWindowState(state);
    // The window system reports the change through the event queue.
    QTRY_COMPARE(m_window->windowHandle()->windowState(), Qt::WindowNoState);
    QCOMPARE(m_window->windowState() & ~Qt::WindowActive, Qt::WindowNoState);
    QTRY_COMPARE(m_window->geometry(), before);

    // Resizing afterwards, as the program's toggles do, still takes effect.
    m_window->resize(579, 515);
    QTRY_COMPARE(m_window->size(), QSize(579, 515));
    QCOMPARE(m_window->windowState() & ~Qt::WindowActive, Qt::WindowNoState);
}

void TestMaximizeGuard::minimizingStillWorks()
{
    m_window->setWindowState(Qt::WindowMinimized);
    QVERIFY(m_window->isMinimized());
    m_window->setWindowState(Qt::WindowMinimized | Qt::WindowMaximized);
    QCOMPARE(m_window->windowState() & ~Qt::WindowActive, Qt::WindowMinimized);
}

QTEST_MAIN(TestMaximizeGuard)
#include "tst_maximizeguard.moc"
