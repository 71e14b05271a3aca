#pragma once

#include <QToolButton>
#include <QWidget>

#include <cstdint>
#include <vector>

// A ball the player clicks to choose it: the main window's flat ball button (its number in the
// ball's colour) until chosen, then a drawn ball; a marked ball (a banker) gets a dark ring.
class BallButton : public QToolButton
{
    Q_OBJECT
public:
    BallButton(int number, bool red, QWidget *parent);

    void setMarked(bool marked);
    bool isMarked() const { return m_marked; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_number;
    bool m_red;
    bool m_marked = false;
};

// The balls 1..highest in rows of perRow, each a BallButton named prefix + number ("wheelRed7").
class BallPicker : public QWidget
{
    Q_OBJECT
public:
    BallPicker(const QString &prefix, int highest, bool red, int perRow, QWidget *parent);

    // Bit n - 1 for ball n.
    uint64_t balls() const;
    // Sets the chosen balls without emitting changed().
    void setBalls(uint64_t balls);
    void setMarked(uint64_t balls);
    BallButton *button(int number) const { return m_buttons[static_cast<size_t>(number - 1)]; }

signals:
    // The user clicked a ball.
    void changed();

private:
    std::vector<BallButton *> m_buttons;
};
