// The baseline of bench_startup: a program that links only Qt Widgets and shows the main window's
// pixels as probe_startup --describe wrote them down (the same widgets at the same places, the
// same fonts and colours, the grid's rows as fixed texts in memory), with no table, no file and no
// logic behind them, and ends right after its first paint. "--grab PNG" after the description
// saves the window's pixels there instead, to hold them against a screenshot of the program.
#include "firstpaintexit.h"
#include "windowdescription.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>

#include <cstdio>

using namespace windowdescription;

namespace {

// Fixed texts in memory, row by row.
class FixedRows : public QAbstractTableModel
{
public:
    // Qt's lists share their data implicitly, so these copies are cheap and the model does not
    // depend on the item staying alive.
    FixedRows(const Item &item, QObject *parent)
        : QAbstractTableModel(parent), m_headers(item.headers), m_rows(item.rows),
          m_backgrounds(item.backgrounds), m_foregrounds(item.foregrounds)
    {
    }
    int rowCount(const QModelIndex &parent) const override
    {
        // A valid parent means a cell, and cells of a flat table have no children.
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex &parent) const override
    {
        return parent.isValid() ? 0 : int(m_headers.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // The view asks only for rows below rowCount, so the row is indexed directly; value()
        // gives an empty text where a row is shorter than the headers.
        if (role == Qt::DisplayRole)
            return m_rows[index.row()].value(index.column());
        if (role == Qt::BackgroundRole)
            return colour(m_backgrounds, index);
        if (role == Qt::ForegroundRole)
            return colour(m_foregrounds, index);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
            return {};
        return m_headers.value(section);
    }

private:
    // A stored 0 becomes an invalid QVariant, which makes the view fall back to its palette.
    // value() also yields 0 for a row or column without an entry, so missing colours count as
    // none.
    static QVariant colour(const QList<QList<quint32>> &colours, const QModelIndex &index)
    {
        const quint32 rgba = colours.value(index.row()).value(index.column());
        return rgba ? QVariant(QColor::fromRgba(rgba)) : QVariant();
    }

    QStringList m_headers;
    QList<QStringList> m_rows;
    QList<QList<quint32>> m_backgrounds;
    QList<QList<quint32>> m_foregrounds;
};

// Builds the bare widget for one item, owned by its parent; main sets font, palette and geometry
// afterwards for all kinds alike. What item.flag means depends on the kind.
QWidget *make(const Item &item, QWidget *parent)
{
    switch (item.kind) {
    case Kind::Label: {
        auto *label = new QLabel(item.text, parent);
        // Setting a pixmap replaces a label's text, so it is done only when there is one.
        if (!item.pixmap.isNull())
            label->setPixmap(item.pixmap);
        label->setAlignment(Qt::Alignment(item.alignment));
        if (item.flag)
            label->setFrameShape(QFrame::StyledPanel);
        return label;
    }
    case Kind::Edit: {
        auto *edit = new QLineEdit(item.text, parent);
        edit->setAlignment(Qt::Alignment(item.alignment));
        edit->setFrame(item.flag);
        return edit;
    }
    case Kind::ToolButton: {
        auto *button = new QToolButton(parent);
        button->setText(item.text);
        button->setIcon(item.icon);
        button->setIconSize(item.iconSize);
        button->setAutoRaise(item.flag);
        // A tool button shows only its icon by default, and its text only if it has no icon. The
        // style therefore needs changing just when both are present.
        if (!item.icon.isNull() && !item.text.isEmpty())
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        return button;
    }
    case Kind::PushButton: {
        auto *button = new QPushButton(item.icon, item.text, parent);
        button->setIconSize(item.iconSize);
        return button;
    }
    case Kind::Radio: {
        auto *radio = new QRadioButton(item.text, parent);
        radio->setChecked(item.flag);
        return radio;
    }
    // The box comes out empty: its contents are items of their own that name it as their parent.
    case Kind::Group:
        return new QGroupBox(item.text, parent);
    case Kind::Table: {
        auto *table = new QTableView(parent);
        // A view does not own its model; the table as parent deletes it.
        table->setModel(new FixedRows(item, table));
        table->verticalHeader()->hide();
        table->verticalHeader()->setDefaultSectionSize(item.rowHeight);
        table->horizontalHeader()->setVisible(item.flag);
        for (int column = 0; column < item.columnWidths.size(); ++column)
            table->setColumnWidth(column, item.columnWidths[column]);
        // A current row of -1 gives an invalid index, which leaves no cell current.
        table->setCurrentIndex(table->model()->index(item.currentRow, 0));
        table->verticalScrollBar()->setValue(item.scrolledTo);
        return table;
    }
    // The writer uses this kind for views with at most one column, so the first text of each row
    // is all there is to show.
    case Kind::List: {
        auto *list = new QListWidget(parent);
        for (const QStringList &row : item.rows)
            list->addItem(row.value(0));
        return list;
    }
    case Kind::Plain:
        break;
    }
    return new QWidget(parent);
}

} // namespace

// Exit code 2 stands for a missing argument or an unreadable description, 4 for a picture that
// could not be saved.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: probe_samepixels DESCRIPTION [--grab PNG]\n");
        return 2;
    }
    Window description;
    if (!read(QString::fromLocal8Bit(argv[1]), description)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    QWidget window;
    window.setWindowTitle(description.title);
    window.setFont(description.font);
    window.setPalette(description.palette);
    window.setFixedSize(description.size);
    // made[i] is the widget of item i. The writer puts a parent ahead of its children, so the
    // lookup finds it already built: a group at index 3 is in made[3] when its radio buttons, with
    // parent 3, come up.
    std::vector<QWidget *> made;
    made.reserve(description.items.size());
    for (const Item &item : description.items) {
        QWidget *parent = item.parent < 0 ? &window : made[std::size_t(item.parent)];
        QWidget *widget = make(item, parent);
        // Set on the widget itself, so that the item's own font and palette win over those
        // inherited from the parent.
        widget->setFont(item.font);
        widget->setPalette(item.palette);
        widget->setAutoFillBackground(item.fillsBackground);
        // Relative to the parent widget, as the writer took it, so no conversion is needed.
        widget->setGeometry(item.geometry);
        made.push_back(widget);
    }
    if (argc == 4 && QByteArray(argv[2]) == "--grab") {
        window.show();
        // Handles the events that showing the window has queued before its pixels are taken.
        QApplication::processEvents();
        return window.grab().save(QString::fromLocal8Bit(argv[3])) ? 0 : 4;
    }
    static int exitCode = 0;
    // The filter has to be in place before show(), or the first paint could pass unseen. It keeps
    // only the address of exitCode and reads the value when it ends the process.
    FirstPaintExit exitAfterPaint(&window, &exitCode);
    window.show();
    return QApplication::exec();
}
