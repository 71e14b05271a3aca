#pragma once

#include "boxrecorder.h"
#include "drawbulkfile.h"
#include "drawgrid.h"
#include "flatbutton.h"
#include "mainp.h"
#include "typing.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

// The main window on a table in a temporary folder of its own, every message box recorded and
// answered with OK.
class MainWindowFixture
{
protected:
    // Call from the test class's init(), as QVERIFY(setUpFixture()), and cleanup(). The shared
    // variables start as in a new process, whatever the test before left in them.
    [[nodiscard]] bool setUpFixture()
    {
        resetSharedState();
        m_dir = std::make_unique<QTemporaryDir>();
        if (!m_dir->isValid())
            return false;
        m_boxes = std::make_unique<BoxRecorder>();
        m_table = std::make_unique<DrawTable>();
        m_main = std::make_unique<Tmain>(*m_table, m_dir->path());
        return true;
    }

    void tearDownFixture()
    {
        // The window works on the table: it goes first.
        m_main.reset();
        m_table.reset();
        m_boxes.reset();
        m_dir.reset();
    }

    // Shows the window and makes it the active one, so that access keys reach it.
    [[nodiscard]] bool showActive()
    {
        m_main->show();
        if (!QTest::qWaitForWindowExposed(m_main.get()))
            return false;
        QApplication::setActiveWindow(m_main.get());
        return QTest::qWaitForWindowActive(m_main.get());
    }

    std::string dbPath() const { return m_dir->filePath("DATA.db").toStdString(); }

    // Stores the draws in the table file with the window closed, then opens a new window on it,
    // shown and active, the grid focused.
    [[nodiscard]] bool reopenWith(const std::vector<DrawRecord> &stored)
    {
        m_main.reset();
        m_table = std::make_unique<DrawTable>();
        appendDraws(dbPath(), stored);
        m_main = std::make_unique<Tmain>(*m_table, m_dir->path());
        if (!showActive())
            return false;
        control<DrawGrid>("RxDBGrid1")->setFocus();
        return true;
    }

    // Replaces a field's text as the user does: a click into it, select all, erase, type. False
    // when the field does not show the text afterwards.
    [[nodiscard]] bool enterText(QLineEdit *field, const QString &text)
    {
        QApplication::setActiveWindow(m_main.get());
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        return field->text() == text;
    }

    // Types the bounds into the period fields and clicks the filter button.
    [[nodiscard]] bool filter(const QString &from, const QString &to)
    {
        if (!enterText(control<QLineEdit>("LabeledEdit1"), from) ||
            !enterText(control<QLineEdit>("LabeledEdit2"), to))
            return false;
        QTest::mouseClick(control<FlatButton>("SpeedButton50"), Qt::LeftButton);
        return true;
    }

    // The same with the bounds set as the fields' texts, so that the focus stays where it is.
    void filterKeepingTheFocus(const QString &from, const QString &to)
    {
        control<QLineEdit>("LabeledEdit1")->setText(from);
        control<QLineEdit>("LabeledEdit2")->setText(to);
        QTest::mouseClick(control<FlatButton>("SpeedButton50"), Qt::LeftButton);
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
    std::unique_ptr<DrawTable> m_table;
    std::unique_ptr<Tmain> m_main;
};
