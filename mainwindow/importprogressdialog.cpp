#include "importprogressdialog.h"

#include <QApplication>
#include <QProgressDialog>

namespace {

// The bar's steps, whatever the number of items.
constexpr int BarSteps = 1000;
// The event loop runs at least this often while the dialog shows.
constexpr qint64 EventsEveryMs = 25;

} // namespace

ImportProgressDialog::ImportProgressDialog(QWidget *window, int delayMs)
    : m_window(window), m_delayMs(delayMs), m_step(QStringLiteral("正在读取开奖数据…"))
{
    m_started.start();
}

ImportProgressDialog::~ImportProgressDialog() = default;

void ImportProgressDialog::setStep(const QString &text)
{
    m_step = text;
    if (m_dialog) {
        m_dialog->setLabelText(QStringLiteral("正在导入开奖数据…\n%1").arg(m_step));
        m_dialog->setValue(0);
    }
}

ImportProgress ImportProgressDialog::progress()
{
    return [this](std::size_t done, std::size_t total) {
        return report(done, total);
    };
}

void ImportProgressDialog::pause()
{
    m_dialog.reset();
    if (m_everShown)
        m_delayMs = 0;
    m_started.start();
}

bool ImportProgressDialog::report(std::size_t done, std::size_t total)
{
    if (m_cancelled)
        return false;
    if (!m_dialog) {
        if (m_started.elapsed() < m_delayMs)
            return true;
        show();
    } else if (m_sinceEvents.elapsed() < EventsEveryMs && done < total) {
        return true;
    }
    m_dialog->setValue(total == 0 ? BarSteps : int(double(done) / double(total) * BarSteps));
    QApplication::processEvents();
    m_sinceEvents.start();
    m_cancelled = m_dialog->wasCanceled();
    return !m_cancelled;
}

void ImportProgressDialog::show()
{
    m_dialog = std::make_unique<QProgressDialog>(m_window);
    m_dialog->setObjectName(QStringLiteral("importProgress"));
    m_dialog->setWindowTitle(QStringLiteral("导入开奖数据"));
    m_dialog->setLabelText(QStringLiteral("正在导入开奖数据…\n%1").arg(m_step));
    m_dialog->setCancelButtonText(QStringLiteral("取消"));
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setRange(0, BarSteps);
    // Shown here, by the delay counted above, not by the dialog's own guess; the bar filling up
    // neither closes nor resets it.
    m_dialog->setMinimumDuration(0);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumWidth(360);
    m_dialog->show();
    m_everShown = true;
    m_sinceEvents.start();
}
