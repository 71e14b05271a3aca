#pragma once

#include <QDialog>

class QLineEdit;
class QSpinBox;

// Changes one entry of a period not drawn yet: its line, multiple and note. Window-modal to the
// ledger window; what it asks for is checked by the ledger when it is accepted.
class EntryDialog : public QDialog
{
    Q_OBJECT
public:
    EntryDialog(const QString &line, int multiple, const QString &note, QWidget *parent);

    QString line() const;
    int multiple() const;
    QString note() const;

private:
    QLineEdit *m_line;
    QSpinBox *m_multiple;
    QLineEdit *m_note;
};
