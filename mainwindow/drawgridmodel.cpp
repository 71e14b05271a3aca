/*
 * Presents the draw table to Qt views without keeping a copy: row counts and cell texts are read
 * from the table on each call. Changes travel the other way, through the listener calls, which
 * must come in pairs around an insertion or removal. Because rowCount is live, the table has to
 * announce such a change before its own row count alters. Colours and titles depend on the column
 * alone.
 */
#include "drawgridmodel.h"

#include "colours.h"
#include "guard.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>

namespace {

constexpr int ColumnCount = 8;

QString columnTitle(int column)
{
    if (column == 0)
        return QStringLiteral("期号");
    if (column == ColumnCount - 1)
        return QStringLiteral("特别号");
    return QString::number(column);
}

QColor columnBackground(int column)
{
    // Column 0 is green, columns 1 to 6 are red and column 7 is navy.
    if (column == 0)
        return clGreen;
    if (column == ColumnCount - 1)
        return clNavy;
    return clRed;
}

// The ball columns take the grid's own text colour; the period and blue columns are white.
QVariant columnForeground(int column)
{
    if (column == 0 || column == ColumnCount - 1)
        return QBrush(clWhite);
    // Read from the application palette at each call, so a changed palette shows at the next
    // repaint.
    return QBrush(QGuiApplication::palette().color(QPalette::WindowText));
}

QFont titleFont()
{
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(13);
    return font;
}

} // namespace

DrawGridModel::DrawGridModel(DrawTable &table, QObject *parent)
    : QAbstractTableModel(parent), m_table(table)
{
    setObjectName(QStringLiteral("DataSource1"));
    m_table.setListener(this);
}

DrawGridModel::~DrawGridModel()
{
    // The table keeps no pointer to a destroyed listener. It must outlive this model, since it is
    // still called here.
    m_table.setListener(nullptr);
}

int DrawGridModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells have no children in a flat table.
    if (parent.isValid() || !m_table.isOpen())
        return 0;
    return m_table.gridRowCount();
}

int DrawGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DrawGridModel::data(const QModelIndex &index, int role) const
{
    // Also turns away an index whose row is no longer below rowCount, so gridText is not asked for
    // a row that has gone.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(m_table.gridText(index.row(), index.column()));
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::BackgroundRole:
        return QBrush(columnBackground(index.column()));
    case Qt::ForegroundRole:
        return columnForeground(index.column());
    default:
        return {};
    }
}

QVariant DrawGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole:
        return columnTitle(section);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::FontRole:
        return titleFont();
    case Qt::ForegroundRole:
        return QBrush(Qt::black);
    default:
        return {};
    }
}

Qt::ItemFlags DrawGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void DrawGridModel::rowsAboutToBeInserted(int first, int last)
{
    // Set before beginInsertRows and cleared only after endInsertRows, because selection models
    // react to the signals of both and may move the current row meanwhile.
    m_changingRows = true;
    beginInsertRows(QModelIndex(), first, last);
}

void DrawGridModel::rowsInserted()
{
    endInsertRows();
    m_changingRows = false;
}

void DrawGridModel::rowsAboutToBeRemoved(int first, int last)
{
    m_changingRows = true;
    beginRemoveRows(QModelIndex(), first, last);
}

void DrawGridModel::rowsRemoved()
{
    endRemoveRows();
    m_changingRows = false;
}

void DrawGridModel::rowChanged(int row)
{
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void DrawGridModel::currentRowChanged(int row)
{
    emit currentGridRowChanged(row);
}

bool DrawGridModel::canFetchMore(const QModelIndex &parent) const
{
    // Turns false once loading ends, which stops the view from asking for more.
    return !parent.isValid() && m_table.isOpen() && m_table.loading();
}

void DrawGridModel::fetchMore(const QModelIndex &parent)
{
    // Adds no rows itself: the view learns of new ones only through rowsAboutToBeInserted and
    // rowsInserted.
    if (!parent.isValid())
        runGuarded([this] { m_table.loadMore(); });
}
