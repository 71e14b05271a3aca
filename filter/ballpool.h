#pragma once

#include "filterset.h"

#include <QWidget>

#include <array>

class FlatButton;
class QLineEdit;
class QRadioButton;

// The pool of the filter: 33 red and 16 blue balls drawn like the main window's ball buttons,
// clicked into or out of the pool, or, with the other choice, made 胆码 or 杀号; and the same as
// typed ball lists ("01-20 25 33").
class BallPool : public QWidget
{
    Q_OBJECT
public:
    explicit BallPool(QWidget *parent = nullptr);

    // The pool's part of set (reds, blues, bankers, kills).
    void show(const FilterSet &set);
    void takeInto(FilterSet &set) const;

    // A red clicked or added from outside: into the pool.
    void addRed(int ball);

signals:
    void changed();

private:
    void redClicked(int ball);
    void blueClicked(int ball);
    void fieldEdited(int field);
    void refresh();

    RedMask m_reds = 0;
    BlueMask m_blues = 0;
    RedMask m_bankers = 0;
    RedMask m_kills = 0;
    std::array<FlatButton *, RedBallCount> m_redButtons{};
    std::array<FlatButton *, BlueBallCount> m_blueButtons{};
    std::array<QLineEdit *, 4> m_fields{}; // 红球, 蓝球, 胆码, 杀号
    QRadioButton *m_poolMode = nullptr;
    QRadioButton *m_bankerMode = nullptr;
    QRadioButton *m_killMode = nullptr;
};
