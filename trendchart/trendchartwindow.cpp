#include "trendchartwindow.h"

#include "filedialogs.h"
#include "frequencypage.h"
#include "guard.h"
#include "messagebox.h"
#include "rowchoice.h"
#include "toolwindow.h"
#include "trendexport.h"
#include "trendview.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <stdexcept>

TrendChartWindow::TrendChartWindow(DrawTable &table, TrendHistory &history, const double &redLimit,
                                   const double &blueLimit, QWidget *parent)
    : QWidget(parent, Qt::Window), m_table(table), m_redLimit(redLimit), m_blueLimit(blueLimit),
      m_history(history), m_sheet(font()), m_exportFolder(QDir::homePath())
{
    setObjectName(QStringLiteral("trendChart"));
    setWindowTitle(QStringLiteral("走势图"));
    createControls();
    m_table.addWatcher(this);
    // As wide as the whole table when the screen allows.
    setUpToolWindow(this, toolWindowContent(this)->sizeHint());
}

TrendChartWindow::~TrendChartWindow()
{
    m_table.removeWatcher(this);
}

void TrendChartWindow::createControls()
{
    m_rowChoice = new QComboBox(this);
    m_rowChoice->setObjectName(QStringLiteral("rowChoice"));
    for (int choice = 0; choice < RowChoiceCount; ++choice)
        m_rowChoice->addItem(QString::fromUtf8(rowChoiceText(RowChoice(choice))));
    auto *choiceLabel = new QLabel(QStringLiteral("显示(&S)："), this);
    choiceLabel->setBuddy(m_rowChoice);
    m_omissionShown = new QCheckBox(QStringLiteral("显示遗漏(&O)"), this);
    m_omissionShown->setObjectName(QStringLiteral("omissionShown"));
    m_omissionShown->setChecked(true);
    m_rowsLabel = new QLabel(this);
    m_rowsLabel->setObjectName(QStringLiteral("rowsLabel"));
    auto *imageButton = new QPushButton(QStringLiteral("导出图片(&P)…"), this);
    imageButton->setObjectName(QStringLiteral("exportImage"));
    auto *csvButton = new QPushButton(QStringLiteral("导出 CSV(&C)…"), this);
    csvButton->setObjectName(QStringLiteral("exportCsv"));

    m_view = new TrendView(m_sheet, this);
    connect(m_view, &TrendView::redForFilter, this, &TrendChartWindow::addToFilterPool);
    m_frequency = new FrequencyPage(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    m_pages->addTab(m_view, QStringLiteral("走势图"));
    m_pages->addTab(m_frequency, QStringLiteral("出现次数"));

    auto *bar = new QHBoxLayout;
    bar->addWidget(choiceLabel);
    bar->addWidget(m_rowChoice);
    bar->addSpacing(12);
    bar->addWidget(m_omissionShown);
    bar->addSpacing(12);
    bar->addWidget(m_rowsLabel, 1);
    bar->addWidget(imageButton);
    bar->addWidget(csvButton);
    auto *layout = new QVBoxLayout(toolWindowContent(this));
    layout->addLayout(bar);
    layout->addWidget(m_pages, 1);

    connect(m_rowChoice, &QComboBox::currentIndexChanged, this,
            guarded([this] { showChosenRows(); }));
    connect(m_omissionShown, &QCheckBox::toggled, this, guarded([this] {
                m_sheet.setOmissionShown(m_omissionShown->isChecked());
                m_view->viewport()->update();
            }));
    // The switch is the trend chart's; the picture is of the page shown.
    connect(m_pages, &QTabWidget::currentChanged, this,
            [this] { m_omissionShown->setEnabled(m_pages->currentWidget() == m_view); });
    connect(imageButton, &QPushButton::clicked, this, guarded([this] { exportImage(); }));
    connect(csvButton, &QPushButton::clicked, this, guarded([this] { exportCsv(); }));
}

// The history follows every change, shown or not, reading only the draws the change touched, so
// that showing the window again is only laying it out. A range changes no stored draw, and a
// draw stored after the others is one more row. Reading a million draws takes a moment, though:
// a hidden window that would have to read the whole table (the history was never read, or the
// table is still being read after it was opened) only notes that it must read it when shown.
void TrendChartWindow::drawsChanged()
{
    if (isVisible()) {
        runGuarded([this] { reload(); });
        return;
    }
    m_stale = true;
    if (m_history.inStepWith(m_table) || m_table.loading())
        return;
    // A history one change behind reads from that change on; any other reads when shown. The
    // rows are chosen again when the window shows.
    runGuarded([this] {
        if (m_history.followsOneChange(m_table))
            m_history.follow(m_table);
    });
}

void TrendChartWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_stale)
        runGuarded([this] { reload(); });
}

// The limits may have been changed in the main window meanwhile.
void TrendChartWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_stale)
        runGuarded([this] { showChosenRows(); });
}

void TrendChartWindow::reload()
{
    m_history.follow(m_table);
    m_stale = false;
    showChosenRows();
}

void TrendChartWindow::showChosenRows()
{
    // Showing the window reads the draws and shows the chosen ones then.
    if (m_stale)
        return;
    const bool atEnd = m_sheet.rowCount() == 0 || m_view->showsLastRow();
    const auto [first, last] =
        chosenRows(RowChoice(m_rowChoice->currentIndex()), m_history.size(), m_table.visibleSpan());
    const TrendHistory::Summaries summaries = m_history.summarize(first, last);
    m_sheet.setRows(&m_history, &m_table, first, last, summaries);
    m_view->sheetChanged(atEnd);
    m_frequency->setCounts(summaries, last - first, m_redLimit, m_blueLimit);
    if (last > first)
        m_rowsLabel->setText(QStringLiteral("共 %1 期（%2 至 %3）")
                                 .arg(last - first)
                                 .arg(m_sheet.periodText(0), m_sheet.periodText(last - first - 1)));
    else
        m_rowsLabel->setText(QStringLiteral("没有可显示的开奖号码"));
}

namespace {

// The picture as a PNG file's bytes; failure says what to do.
QByteArray pngBytes(const QImage &image, const char *failure)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw std::runtime_error(failure);
    return bytes;
}

} // namespace

void TrendChartWindow::exportImage()
{
    if (m_pages->currentWidget() == m_frequency) {
        exportFrequencyImage();
        return;
    }
    const QString caption =
        QStringLiteral("导出走势图图片（最多 %1 期；多于 %1 期时导出最后 %1 期）")
            .arg(ImageRowLimit);
    const QString path = askExportFileName(this, caption, QStringLiteral("走势图.png"),
                                           QStringLiteral("PNG 图片 (*.png)"), m_exportFolder);
    if (path.isEmpty())
        return;
    writeWholeFile(path, pngBytes(trendImage(m_sheet),
                                  "走势图图片生成失败（内存可能不足）。请在“显示”中选择较少的期数后"
                                  "再导出"));
    const int rows = std::min(m_sheet.rowCount(), ImageRowLimit);
    showInformation(this, QStringLiteral("已把 %1 期走势图导出为图片“%2”。")
                              .arg(rows)
                              .arg(QDir::toNativeSeparators(path)));
}

// The bars as the page shows them, at the screen's pixel ratio.
void TrendChartWindow::exportFrequencyImage()
{
    const QString path =
        askExportFileName(this, QStringLiteral("导出出现次数图片"), QStringLiteral("出现次数.png"),
                          QStringLiteral("PNG 图片 (*.png)"), m_exportFolder);
    if (path.isEmpty())
        return;
    writeWholeFile(path, pngBytes(m_frequency->grab().toImage(),
                                  "出现次数图片生成失败（内存可能不足）。请关闭其他程序后再导出"));
    showInformation(this, QStringLiteral("已把 %1 期的出现次数导出为图片“%2”。")
                              .arg(m_sheet.rowCount())
                              .arg(QDir::toNativeSeparators(path)));
}

void TrendChartWindow::exportCsv()
{
    const QString path =
        askExportFileName(this, QStringLiteral("导出走势图表格"), QStringLiteral("走势图.csv"),
                          QStringLiteral("CSV 文件 (*.csv)"), m_exportFolder);
    if (path.isEmpty())
        return;
    writeWholeFile(path, trendCsv(m_sheet));
    showInformation(this, QStringLiteral("已把 %1 期走势图表格导出到“%2”。")
                              .arg(m_sheet.rowCount())
                              .arg(QDir::toNativeSeparators(path)));
}
