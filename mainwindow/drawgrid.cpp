#include "drawgrid.h"

#include "accessletter.h"
#include "guard.h"
#include "messagebox.h"
#include "storeerror.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

namespace {

constexpr int ColumnWidths[] = {47, 35, 35, 35, 35, 35, 35, 42};
// A row is the font's height plus three pixels of padding and the grid line.
constexpr int RowHeight = 17;
// Room between the first-start hint and the edges of the grid's empty area.
constexpr int HintMargin = 8;

// A newcomer's table is empty and the import and the other windows sit in context menus and
// shortcuts: the empty grid says where to find them.
const char *const FirstStartHint = "还没有开奖记录。\n\n"
                                   "右击表格选择导入，或按 Ctrl+O，\n"
                                   "或把文件拖到这里，都可以导入开奖记录；\n"
                                   "也可以点“添加(A)”逐期录入。\n\n"
                                   "在窗口里随时可按：Ctrl+J 兑奖，Ctrl+T 走势图，\n"
                                   "Ctrl+F 缩水，Ctrl+R 旋转矩阵，Ctrl+L 投注记录。";

bool isLeftDoubleClick(const QEvent *event)
{
    return event->type() == QEvent::MouseButtonDblClick &&
           static_cast<const QMouseEvent *>(event)->button() == Qt::LeftButton;
}

bool takesTypedText(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

// The local files a drag carries; empty when it carries anything else.
QStringList localFiles(const QMimeData *data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            return {};
        paths << url.toLocalFile();
    }
    return paths;
}

} // namespace

DrawGrid::DrawGrid(DrawTable &table, QWidget *parent)
    : UniformTableView(parent), m_table(table), m_model(new DrawGridModel(table, this))
{
    setObjectName(QStringLiteral("RxDBGrid1"));
    setModel(m_model);

    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);
    setShowGrid(true);
    setRowHeight(RowHeight);

    QHeaderView *titles = horizontalHeader();
    titles->setSectionsMovable(true);
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setDefaultAlignment(Qt::AlignCenter);
    titles->setHighlightSections(false);
    titles->setStretchLastSection(false);
    titles->setMinimumSectionSize(0);
    for (int column = 0; column < m_model->columnCount(); ++column)
        setColumnWidth(column, ColumnWidths[column]);
    // Column borders are dragged, never fitted to their contents by a double click: the view
    // connects nothing to a double click on a border.
    titles->viewport()->installEventFilter(this);
    // Files are dropped on the rows; the grid itself moves no items by drag and drop.
    viewport()->setAcceptDrops(true);

    // The selected row keeps its highlight when the focus is elsewhere.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight,
                     colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);

    connect(m_model, &DrawGridModel::currentGridRowChanged, this, &DrawGrid::followTable);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { selectionMoved(current); });
    followTable(m_table.isOpen() ? m_table.currentGridRow() : -1);
}

DrawGridModel *DrawGrid::gridModel() const
{
    return m_model;
}

// Puts the selection on the table's current row without moving the table again.
void DrawGrid::followTable(int row)
{
    const bool wasFollowing = m_following;
    m_following = true;
    if (row < 0 || row >= m_model->rowCount()) {
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    } else {
        const int column = currentIndex().isValid() ? currentIndex().column() : 0;
        const QModelIndex target = m_model->index(row, column);
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect |
                                                      QItemSelectionModel::Rows);
        scrollTo(target);
    }
    m_following = wasFollowing;
}

// A mouse press or key moves the current index before it selects; when the table refused the
// move, or a post during it shifted the rows, the selection made afterwards is put right here.
void DrawGrid::keepSelectionOnTableRow()
{
    if (!m_table.isOpen() || m_following)
        return;
    const int row = m_table.currentGridRow();
    const QModelIndexList selected = selectionModel()->selectedRows();
    const bool inStep = row < 0 ? selected.isEmpty()
                                : currentIndex().row() == row && selected.size() == 1 &&
                                      selected.first().row() == row;
    if (!inStep)
        followTable(row);
}

void DrawGrid::selectionMoved(const QModelIndex &current)
{
    if (m_following || m_model->isChangingRows() || !current.isValid() || !m_table.isOpen())
        return;
    if (current.row() == m_table.currentGridRow())
        return;
    runGuarded([&] { m_table.moveToGridRow(current.row()); });
    // A refused move (a pending record that cannot be stored) leaves the table where it was;
    // a successful one may have shifted the rows. Either way the table has the last word.
    followTable(m_table.isOpen() ? m_table.currentGridRow() : -1);
}

// The grid row the user sees selected, -1 when none is.
int DrawGrid::selectedRow() const
{
    const QModelIndexList selected = selectionModel()->selectedRows();
    return selected.size() == 1 ? selected.first().row() : -1;
}

// The grid row holding the stored draw with this period, -1 when there is none.
int DrawGrid::rowOfStoredDraw(const std::string &bh) const
{
    const int stored = m_table.findStored(bh);
    const auto [first, end] = m_table.visibleSpan();
    if (stored < first || stored >= end)
        return -1;
    int row = stored - first;
    // The new record's row stands among the stored draws' rows.
    if (m_table.state() == TableState::Inserting && row >= m_table.currentGridRow())
        ++row;
    return row < m_table.gridRowCount() ? row : -1;
}

// Deletes the draw of the selected row after the confirmation, and only that draw: whatever
// became current while the box was up, the draw the box asked about is the one deleted.
void DrawGrid::deleteCurrentRecord()
{
    if (!m_table.isOpen())
        return;
    const int row = selectedRow();
    if (row < 0)
        return;
    const bool pending =
        m_table.state() == TableState::Inserting && row == m_table.currentGridRow();
    const std::string bh = m_table.gridText(row, FieldBH);

    // Application-modal: nothing may store or move a draw while the question is open. The
    // buttons keep the old program's texts, whatever language Qt's own buttons speak.
    if (!askYesNo(
            window(), QStringLiteral("Confirm"), QStringLiteral("Delete record?"),
            BoxModality::Application,
            {{QMessageBox::Yes, QStringLiteral("&Yes")}, {QMessageBox::No, QStringLiteral("&No")}}))
        return;
    // A new record not yet stored is dropped rather than deleted.
    if (pending) {
        m_table.cancel();
        return;
    }
    const int current = m_table.currentGridRow();
    const bool stillCurrent = m_table.state() != TableState::Inserting && current >= 0 &&
                              m_table.gridText(current, FieldBH) == bh;
    if (!stillCurrent) {
        const int at = rowOfStoredDraw(bh);
        if (at < 0)
            throw StoreError("期号 " + bh + " 的记录已经不在表格中，没有删除任何记录");
        m_table.moveToGridRow(at);
    }
    m_table.deleteCurrent();
}

void DrawGrid::keyPressEvent(QKeyEvent *event)
{
    bool handled = true;
    runGuarded([&] {
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        switch (event->key()) {
        case Qt::Key_Delete:
            if (modifiers == Qt::ControlModifier)
                deleteCurrentRecord();
            return;
        case Qt::Key_Escape:
            if (m_table.isOpen() && m_table.state() == TableState::Inserting)
                m_table.cancel();
            return;
        case Qt::Key_Insert:
            return;
        default:
            // Typed characters neither edit nor search: the grid takes no text.
            handled = clickByAccessLetter(window(), *event) || takesTypedText(event);
        }
    });
    if (handled) {
        event->accept();
        return;
    }
    UniformTableView::keyPressEvent(event);
    keepSelectionOnTableRow();
}

bool DrawGrid::viewportEvent(QEvent *event)
{
    const bool result = UniformTableView::viewportEvent(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        keepSelectionOnTableRow();
        break;
    default:
        break;
    }
    return result;
}

QString DrawGrid::firstStartHint()
{
    return QString::fromUtf8(FirstStartHint);
}

// While no draw is stored (nor one being typed) in an open table.
bool DrawGrid::showsFirstStartHint() const
{
    return m_table.isOpen() && !m_table.loading() && m_table.storedCount() == 0 &&
           m_model->rowCount() == 0;
}

void DrawGrid::paintEvent(QPaintEvent *event)
{
    UniformTableView::paintEvent(event);
    if (!showsFirstStartHint())
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(viewport()->rect().adjusted(HintMargin, HintMargin, -HintMargin, -HintMargin),
                     Qt::AlignCenter | Qt::TextWordWrap, firstStartHint());
}

void DrawGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    UniformTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        runGuarded([this] { emit doubleClickedInside(); });
}

bool DrawGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == horizontalHeader()->viewport() && isLeftDoubleClick(event))
        runGuarded([this] { emit doubleClickedInside(); });
    return UniformTableView::eventFilter(watched, event);
}

void DrawGrid::dragEnterEvent(QDragEnterEvent *event)
{
    dragMoveEvent(event);
}

void DrawGrid::dragMoveEvent(QDragMoveEvent *event)
{
    if (localFiles(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

// The drop is acknowledged at once; whoever imports the files does it after the drag has ended,
// so that the program dragged from is not kept waiting while dialogs are open.
void DrawGrid::dropEvent(QDropEvent *event)
{
    const QStringList paths = localFiles(event->mimeData());
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    runGuarded([&] { emit filesDropped(paths); });
}
