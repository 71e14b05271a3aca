#pragma once

#include "boxrecorder.h"
#include "mainp.h"
#include "typing.h"

#include <QApplication>
#include <QMessageBox>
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

    // The message box up on the screen, if any.
    static QMessageBox *shownMessageBox()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
                return box;
        }
        return nullptr;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<BoxRecorder> m_boxes;
    std::unique_ptr<Tmain> m_main;
};
