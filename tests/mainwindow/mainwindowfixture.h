#pragma once

#include "boxrecorder.h"
#include "mainp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The main window on a table in a temporary folder of its own, every message box recorded and
// answered with OK.
class MainWindowFixture
{
protected:
    // Call from the test class's init() and cleanup().
    void setUpFixture()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_boxes = std::make_unique<BoxRecorder>();
        m_main = std::make_unique<Tmain>(m_dir->path());
    }

    void tearDownFixture()
    {
        m_main.reset();
        m_boxes.reset();
        m_dir.reset();
    }

    // Shows the window and makes it the active one, so that access keys reach it.
    void showActive()
    {
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
        QApplication::setActiveWindow(m_main.get());
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
    }

    template <typename T> T *control(const QString &name) const
    {
        return m_main->findChild<T *>(name);
    }

    // Types into the focused control one key at a time; characters outside ASCII come as key
    // events carrying their text, as an input method without composition sends them.
    static void type(const QString &text)
    {
        for (const QChar ch : text) {
            QWidget *target = QApplication::focusWidget();
            QVERIFY(target);
            if (ch.unicode() < 0x80) {
                QTest::keyClick(target, static_cast<char>(ch.unicode()));
                continue;
            }
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(target, &press);
            QApplication::sendEvent(target, &release);
        }
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<BoxRecorder> m_boxes;
    std::unique_ptr<Tmain> m_main;
};
