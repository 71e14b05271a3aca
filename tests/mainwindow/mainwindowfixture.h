#pragma once

#include "boxrecorder.h"
#include "drawbulkfile.h"
#include "drawgrid.h"
#include "flatbutton.h"
#include "mainp.h"
#include "typing.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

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
        m_table = std::make_unique<DrawTable>();
        m_main = std::make_unique<Tmain>(*m_table, m_dir->path());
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
    void showActive()
    {
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
        QApplication::setActiveWindow(m_main.get());
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
    }

    std::string dbPath() const { return m_dir->filePath("DATA.db").toStdString(); }

    // Stores the draws in the table file with the window closed, then opens a new window on it,
    // shown and active, the grid focused.
    void reopenWith(const std::vector<DrawRecord> &stored)
    {
        m_main.reset();
        m_table = std::make_unique<DrawTable>();
        appendDraws(dbPath(), stored);
        m_main = std::make_unique<Tmain>(*m_table, m_dir->path());
        showActive();
        m_main->RxDBGrid1->setFocus();
    }

    // Replaces a field's text as the user does: a click into it, select all, erase, type.
    void enterText(QLineEdit *field, const QString &text)
    {
        QApplication::setActiveWindow(m_main.get());
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        QCOMPARE(field->text(), text);
    }

    // Types the bounds into the period fields and clicks the filter button.
    void filter(const QString &from, const QString &to)
    {
        enterText(m_main->LabeledEdit1, from);
        enterText(m_main->LabeledEdit2, to);
        QTest::mouseClick(m_main->SpeedButton50, Qt::LeftButton);
    }

    // The same with the bounds set as the fields' texts, so that the focus stays where it is.
    void filterKeepingTheFocus(const QString &from, const QString &to)
    {
        m_main->LabeledEdit1->setText(from);
        m_main->LabeledEdit2->setText(to);
        QTest::mouseClick(m_main->SpeedButton50, Qt::LeftButton);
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
