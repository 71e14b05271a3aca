#pragma once

#include <QWidget>

#include <array>
#include <cstdint>

class DrawTable;
class FlatButton;
class QKeyEvent;
class QLabel;
class QLineEdit;

// The add-draw dialog "添加": the period and the seven balls of one draw, typed from the
// keyboard and stored in the main window's table. Modeless, a top-level window of its own with
// no parent, so that a box it owns blocks only the dialog. It keeps nothing but the texts of
// its eight edits; hiding it keeps those and its position.
class Ttj : public QWidget
{
    Q_OBJECT
public:
    // table is the main window's Table1, endPeriodField its "止期号：" field and lastPeriodNo the
    // shared LastPeriodNo; the dialog writes into all three after each stored draw. All three
    // must outlive the dialog. parent stays null in the program (see above).
    Ttj(DrawTable &table, QLineEdit &endPeriodField, int32_t &lastPeriodNo,
        QWidget *parent = nullptr);

    // The opening by the main window's "添加(&A)", its steps up to the range: puts proposal into
    // the period field, shows the dialog (restored when minimized) or brings it to the front,
    // focuses the period field and selects its text so that typing replaces the proposal and
    // Enter accepts it. The caller cancels the range on its table afterwards.
    void openWithProposal(const QString &proposal);

    void FormCreate();
    // Enter (any modifiers) in LabeledEdit1..7 moves to the next edit. True when the key was used.
    bool LabeledEdit1KeyDown(const QKeyEvent &event);
    // Enter in LabeledEdit8 submits, as a click on SpeedButton1. True when the key was used.
    bool LabeledEdit8KeyDown(const QKeyEvent &event);
    void SpeedButton1Click();
    void SpeedButton2Click();

    QLineEdit *const LabeledEdit1;
    QLineEdit *const LabeledEdit2;
    QLineEdit *const LabeledEdit3;
    QLineEdit *const LabeledEdit4;
    QLineEdit *const LabeledEdit5;
    QLineEdit *const LabeledEdit6;
    QLineEdit *const LabeledEdit7;
    QLineEdit *const LabeledEdit8;
    FlatButton *const SpeedButton1;
    FlatButton *const SpeedButton2;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The eight edits in field order: BH, H1..H7.
    std::array<QLineEdit *, 8> edits() const;
    void setUpEdits();
    void setUpButtons();

    DrawTable &m_table;
    QLineEdit &m_endPeriodField;
    int32_t &m_lastPeriodNo;
};
