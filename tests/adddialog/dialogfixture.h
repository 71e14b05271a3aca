#pragma once

#include "add.h"
#include "boxrecorder.h"
#include "drawtable.h"
#include "messagebox.h"

#include "tablefixture.h"
#include "typing.h"

#include <QLineEdit>
#include <QTest>

#include <memory>
#include <vector>

// The add dialog on a real table in a temporary folder, a stand-in main window holding the end
// period field, and every message box recorded and answered with OK.

inline const QString EmptyFieldText = QStringLiteral("输入数据有错误,请检查.");

inline DrawRecord draw(const std::string &bh, const std::array<std::string, 7> &balls)
{
    return DrawRecord{bh, balls};
}

class DialogFixture
{
protected:
    // Call from the test class's init() and cleanup().
    void setUpFixture() { m_boxes = std::make_unique<BoxRecorder>(); }

    void tearDownFixture()
    {
        destroyDialogAndTable();
        m_main.reset();
        m_files.reset();
        m_boxes.reset();
    }

    // Creates the dialog, hidden, on a table holding these draws; the end field shows the last.
    void start(const std::vector<DrawRecord> &stored, int32_t lastPeriodNo)
    {
        m_files = std::make_unique<TableFixture>();
        m_files->createWith(stored);
        m_table = std::make_unique<DrawTable>();
        m_table->open(m_files->path());

        m_main = std::make_unique<QWidget>();
        m_main->setObjectName(QStringLiteral("main"));
        m_endField = new QLineEdit(m_main.get());
        m_endField->setObjectName(QStringLiteral("LabeledEdit2"));
        m_endField->setText(stored.empty() ? QString() : QString::fromStdString(stored.back().bh));
        m_lastPeriodNo = lastPeriodNo;

        m_dialog = std::make_unique<Ttj>(*m_table, *m_endField, m_lastPeriodNo);
    }

    void destroyDialogAndTable()
    {
        m_dialog.reset();
        m_table.reset();
    }

    QLineEdit *edit(int number) const
    {
        auto *found = m_dialog->findChild<QLineEdit *>(QStringLiteral("LabeledEdit%1").arg(number));
        Q_ASSERT(found);
        return found;
    }

    QStringList texts() const
    {
        QStringList all;
        for (int n = 1; n <= 8; ++n)
            all << edit(n)->text();
        return all;
    }

    [[nodiscard]] static bool activate(QWidget *window)
    {
        window->show();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window);
    }

    // Nothing new in the file, and nothing changed outside the dialog.
    [[nodiscard]] bool nothingStored(const std::vector<DrawRecord> &stored, int32_t lastPeriodNo,
                                     const QString &endText) const
    {
        return m_files->fileDraws() == stored && m_lastPeriodNo == lastPeriodNo &&
               m_endField->text() == endText;
    }

    // The period field holds the proposal, selected, with the focus.
    [[nodiscard]] bool showsProposal(const QString &proposal) const
    {
        return edit(1)->text() == proposal && edit(1)->selectedText() == proposal &&
               focused() == edit(1);
    }

    std::unique_ptr<TableFixture> m_files;
    std::unique_ptr<DrawTable> m_table;
    std::unique_ptr<QWidget> m_main; // stands in for the main window
    QLineEdit *m_endField = nullptr;
    int32_t m_lastPeriodNo = 0;
    std::unique_ptr<Ttj> m_dialog;
    std::unique_ptr<BoxRecorder> m_boxes;
};
