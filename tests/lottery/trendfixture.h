#pragma once

#include "drawballs.h"
#include "trendhistory.h"

#include <QString>
#include <QStringList>

#include <string>

// A draw written as its seven ball texts separated by blanks, "01 02 03 04 05 06 16", or by "|"
// when a text holds blanks.
inline DrawBalls trendDraw(const QString &balls)
{
    const QStringList parts = balls.split(balls.contains('|') ? '|' : ' ');
    std::array<std::string, BallsPerDraw> texts;
    for (int i = 0; i < BallsPerDraw; ++i)
        texts[i] = parts.value(i).toStdString();
    DrawBallTexts views;
    for (int i = 0; i < BallsPerDraw; ++i)
        views[i] = texts[i];
    return readDrawBalls(views);
}

inline TrendHistory trendHistory(const QStringList &draws)
{
    TrendHistory history;
    for (const QString &draw : draws)
        history.append(trendDraw(draw));
    return history;
}

// "R7" is red 7, "B16" blue 16: the ball's index in the trend's arrays.
inline int trendBall(const QString &name)
{
    const int number = name.mid(1).toInt();
    return name.startsWith('R') ? number - 1 : blueBallIndex(number);
}
