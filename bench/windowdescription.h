/*
 * Turns the widget tree of a live window into a flat list of items and carries that list to a file
 * and back through QDataStream. describe walks the children depth first and appends a parent
 * before its children, so parent indices always point backwards and a reader can rebuild the
 * widgets in one pass. The file holds bare values without field names, so both stream operators,
 * and likewise write and read, must keep the same fields in the same order and types. Fonts, icons
 * and pixmaps need the application object to exist first.
 */
#pragma once

// A window's widgets written down as plain Qt widgets would show them (kind, place, font, colours,
// texts, pictures, and a table's rows as texts), so that a program linking only Qt Widgets can put
// the same pixels on the screen without the work behind them: the baseline of bench_startup.
// Written by probe_startup --describe, read by probe_samepixels.

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QDataStream>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>

#include <vector>

namespace windowdescription {

// The file stores these as numbers, so a changed order would make existing descriptions read back
// as other kinds.
enum class Kind : qint32 { Plain, Label, Edit, ToolButton, PushButton, Radio, Group, Table, List };

// One struct serves all kinds; fields that a kind does not use keep their defaults but are still
// written.
struct Item
{
    qint32 parent = -1; // index of the parent item; -1: the window itself
    Kind kind = Kind::Plain;
    QRect geometry;
    QFont font;
    QPalette palette;
    bool fillsBackground = false;
    QString text;
    QIcon icon;
    QSize iconSize;
    QPixmap pixmap;
    qint32 alignment = 0;
    // For tables and lists it tells whether the view's header is visible.
    bool flag = false; // a frame (labels, edits), auto-raise (tool buttons), checked (radios)
    // Tables and lists: column titles and widths, the row height, every row's texts, the first
    // row in view and the current row.
    QStringList headers;
    QList<qint32> columnWidths;
    qint32 rowHeight = 0;
    QList<QStringList> rows;
    QList<QList<quint32>> backgrounds; // each cell's colours, 0 for none
    QList<QList<quint32>> foregrounds;
    qint32 scrolledTo = 0;
    qint32 currentRow = -1;
};

struct Window
{
    QString title;
    QSize size;
    QFont font;
    QPalette palette;
    std::vector<Item> items;
};

// The font as the screen resolved it, so that the reader gets the same face without the
// writer's replacement table.
inline QFont resolved(const QFont &font)
{
    // Only the family is replaced; size, weight and style stay as requested.
    QFont plain = font;
    plain.setFamilies({QFontInfo(font).family()});
    return plain;
}

// The icon at the size it is shown only: the reader needs no other.
inline QIcon onlyShownSize(const QIcon &icon, const QSize &size)
{
    return icon.isNull() ? QIcon() : QIcon(icon.pixmap(size));
}

// A colour as a number, 0 for none.
inline quint32 colourOf(const QVariant &brush)
{
    // The number is 0xAARRGGBB, so opaque black is 0xFF000000 and stays distinct from none; only
    // fully transparent black is 0 too.
    return brush.isValid() ? quint32(brush.value<QBrush>().color().rgba()) : 0;
}

// Serves tables and lists alike. A view without a model counts as having no rows and no columns.
inline void describeTable(const QAbstractItemView *view, Item &item)
{
    const QAbstractItemModel *model = view->model();
    const int columns = model ? model->columnCount() : 0;
    const int rowCount = model ? model->rowCount() : 0;
    // Without a header the columns get width 0 and the flag stays false.
    const auto *header = view->findChild<const QHeaderView *>();
    for (int column = 0; column < columns; ++column) {
        item.headers << model->headerData(column, Qt::Horizontal).toString();
        item.columnWidths << (header ? header->sectionSize(column) : 0);
    }
    // Takes the rows the model has at this moment, so a model that loads in the background must be
    // finished first; probe_startup waits for its row count to settle.
    for (int row = 0; row < rowCount; ++row) {
        QStringList texts;
        QList<quint32> backgrounds;
        QList<quint32> foregrounds;
        for (int column = 0; column < columns; ++column) {
            const QModelIndex index = model->index(row, column);
            texts << index.data().toString();
            backgrounds << colourOf(index.data(Qt::BackgroundRole));
            foregrounds << colourOf(index.data(Qt::ForegroundRole));
        }
        item.rows << texts;
        item.backgrounds << backgrounds;
        item.foregrounds << foregrounds;
    }
    // The first row's height stands for all rows, as the reader sets a single default height; with
    // no rows it stays 0.
    if (rowCount > 0)
        item.rowHeight = view->visualRect(model->index(0, 0)).height();
    item.flag = header && header->isVisible();
    item.scrolledTo = view->verticalScrollBar()->value();
    // An invalid current index has row -1, which the reader takes as no current row.
    item.currentRow = view->currentIndex().row();
}

// Siblings come in Qt's stacking order, lowest first. The reader creates them in the same order,
// so overlapping widgets cover each other as before.
inline void describeChildren(const QWidget *parent, qint32 parentIndex, Window &window)
{
    for (QObject *child : parent->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        // Skips layouts, timers and other objects that are not widgets, and drops separate windows
        // and hidden widgets together with everything inside them. isHidden asks about the widget
        // itself, not about whether its parents are on screen.
        if (!widget || widget->isWindow() || widget->isHidden())
            continue;
        Item item;
        item.parent = parentIndex;
        item.geometry = widget->geometry();
        item.font = resolved(widget->font());
        item.palette = widget->palette();
        item.fillsBackground = widget->autoFillBackground();
        // Stays false for the kinds whose inner widgets Qt makes by itself, such as a table's
        // headers and scroll bars; describing those as well would put them in the new window
        // twice.
        bool descend = false;
        // The casts also match derived classes, so a custom button based on QToolButton is written
        // down as a plain tool button.
        if (auto *view = qobject_cast<QAbstractItemView *>(widget)) {
            item.kind =
                view->model() && view->model()->columnCount() > 1 ? Kind::Table : Kind::List;
            describeTable(view, item);
        } else if (auto *group = qobject_cast<QGroupBox *>(widget)) {
            item.kind = Kind::Group;
            item.text = group->title();
            descend = true;
        } else if (auto *radio = qobject_cast<QRadioButton *>(widget)) {
            item.kind = Kind::Radio;
            item.text = radio->text();
            item.flag = radio->isChecked();
        } else if (auto *tool = qobject_cast<QToolButton *>(widget)) {
            item.kind = Kind::ToolButton;
            item.text = tool->text();
            item.icon = onlyShownSize(tool->icon(), tool->iconSize());
            item.iconSize = tool->iconSize();
            item.flag = tool->autoRaise();
        } else if (auto *push = qobject_cast<QPushButton *>(widget)) {
            item.kind = Kind::PushButton;
            item.text = push->text();
            item.icon = onlyShownSize(push->icon(), push->iconSize());
            item.iconSize = push->iconSize();
        } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
            item.kind = Kind::Edit;
            item.text = edit->text();
            item.alignment = qint32(edit->alignment());
            item.flag = edit->hasFrame();
        } else if (auto *label = qobject_cast<QLabel *>(widget)) {
            item.kind = Kind::Label;
            item.text = label->text();
            item.pixmap = label->pixmap();
            item.alignment = qint32(label->alignment());
            item.flag = label->frameShape() != QFrame::NoFrame;
        } else {
            descend = true;
        }
        // Appended before the descent, so its index is size() - 1: a group added to three items
        // gets index 3, and its children store parent 3. Passing the index rather than a pointer
        // matters, as the vector may reallocate while children are added.
        window.items.push_back(item);
        if (descend)
            describeChildren(widget, qint32(window.items.size() - 1), window);
    }
}

inline Window describe(const QWidget &shown)
{
    Window window;
    window.title = shown.windowTitle();
    window.size = shown.size();
    window.font = resolved(shown.font());
    window.palette = shown.palette();
    describeChildren(&shown, -1, window);
    return window;
}

inline QDataStream &operator<<(QDataStream &out, const Item &item)
{
    return out << item.parent << qint32(item.kind) << item.geometry << item.font << item.palette
               << item.fillsBackground << item.text << item.icon << item.iconSize << item.pixmap
               << item.alignment << item.flag << item.headers << item.columnWidths << item.rowHeight
               << item.rows << item.backgrounds << item.foregrounds << item.scrolledTo
               << item.currentRow;
}

inline QDataStream &operator>>(QDataStream &in, Item &item)
{
    // Read as the same qint32 that the writer's cast produced. A number outside the enum matches
    // no case in the reader's make() and ends as a plain QWidget.
    qint32 kind = 0;
    in >> item.parent >> kind >> item.geometry >> item.font >> item.palette >>
        item.fillsBackground >> item.text >> item.icon >> item.iconSize >> item.pixmap >>
        item.alignment >> item.flag >> item.headers >> item.columnWidths >> item.rowHeight >>
        item.rows >> item.backgrounds >> item.foregrounds >> item.scrolledTo >> item.currentRow;
    item.kind = Kind(kind);
    return in;
}

// Replaces an existing file. The item count goes ahead of the items because the reader sizes its
// list from it.
inline bool write(const Window &window, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out << window.title << window.size << window.font << window.palette
        << qint32(window.items.size());
    for (const Item &item : window.items)
        out << item;
    // QFile buffers its output, so a full disk may show only at the flush; both checks are needed
    // before reporting success.
    return out.status() == QDataStream::Ok && file.flush();
}

// On false the window may be partly filled and should not be used.
inline bool read(const QString &path, Window &window)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    qint32 count = 0;
    in >> window.title >> window.size >> window.font >> window.palette >> count;
    // A negative count is raised to 0 first, as the cast to size_t would turn it into a huge size.
    window.items.resize(std::size_t(std::max(count, 0)));
    for (Item &item : window.items)
        in >> item;
    // A stream keeps its first error, so one check at the end covers the header and every item,
    // including a file that ends early.
    return in.status() == QDataStream::Ok;
}

} // namespace windowdescription
