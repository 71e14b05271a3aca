#pragma once

#include <QListWidget>

// The ticket list: lines with a check box each, wrapped top to bottom into columns of rows of
// rowHeight pixels that share the visible width equally.
class CheckListBox : public QListWidget
{
    Q_OBJECT
public:
    CheckListBox(const QString &objectName, int columns, int rowHeight, QWidget *parent);
    ~CheckListBox() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void allowScrollBarWhenNeeded();

    int m_columns;
    int m_rowHeight;
};
