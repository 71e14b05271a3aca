/*
 * Turns the bit masks of tickets and draws into text, either as HTML with the matched balls
 * highlighted or as plain numbers. In a mask, ball n is bit n - 1, and walking the bits upwards
 * puts the balls in rising order. A banker ticket shows its bankers ahead of its drags; for other
 * kinds the drags mask holds the reds that are shown.
 */
#include "ballmarkup.h"

#include "balltext.h"
#include "colours.h"
#include "game.h"

#include <QStringList>

namespace {

const QString RedBack = BallRed.name();
const QString BlueBack = BallBlue.name();

// A mask of binary 101 gives balls 1 and 3. The shifted one is 64 bits wide because ball 33 needs
// a shift by 32, too far for a 32-bit int.
QStringList numbers(uint64_t mask, int count)
{
    QStringList list;
    for (int ball = 1; ball <= count; ++ball)
        if (mask & (uint64_t(1) << (ball - 1)))
            list << ballText(ball);
    return list;
}

QString marked(const QString &ball, const QString &background)
{
    return QStringLiteral("<span style=\"background-color:%1; color:#ffffff;\">"
                          "<b>&nbsp;%2&nbsp;</b></span>")
        .arg(background, ball);
}

QString plain(const QString &ball)
{
    return QStringLiteral("&nbsp;%1&nbsp;").arg(ball);
}

// The mask decides which balls appear and hits only how they look: with balls 3 and 5 in the mask
// and hits on 5 and 9, 3 is plain, 5 is marked and 9 is left out.
QString markedBalls(uint64_t mask, uint64_t hits, int count, const QString &background)
{
    QString html;
    for (int ball = 1; ball <= count; ++ball) {
        const uint64_t bit = uint64_t(1) << (ball - 1);
        if (mask & bit)
            html += (hits & bit) ? marked(ballText(ball), background) : plain(ballText(ball));
    }
    return html;
}

} // namespace

QString ticketMarkup(const Ticket &ticket, const CompactDraw &draw)
{
    const QString reds = markedBalls(ticket.drags, draw.reds, RedBallCount, RedBack);
    const QString blues = markedBalls(ticket.blues, draw.blue, BlueBallCount, BlueBack);
    if (ticket.kind != TicketKind::Banker)
        return reds + QStringLiteral(" + ") + blues;
    return QStringLiteral("胆") + markedBalls(ticket.bankers, draw.reds, RedBallCount, RedBack) +
           QStringLiteral(" 拖") + reds + QStringLiteral(" + ") + blues;
}

QString drawMarkup(const CompactDraw &draw)
{
    // The draw is passed as its own hits, so all its balls come out marked.
    return markedBalls(draw.reds, draw.reds, RedBallCount, RedBack) + QStringLiteral(" ") +
           markedBalls(draw.blue, draw.blue, BlueBallCount, BlueBack);
}

QString ticketText(const Ticket &ticket)
{
    const QString reds = numbers(ticket.drags, RedBallCount).join(QLatin1Char(' '));
    const QString blues = numbers(ticket.blues, BlueBallCount).join(QLatin1Char(' '));
    if (ticket.kind != TicketKind::Banker)
        return reds + QStringLiteral(" + ") + blues;
    return QStringLiteral("胆 ") + numbers(ticket.bankers, RedBallCount).join(QLatin1Char(' ')) +
           QStringLiteral(" 拖 ") + reds + QStringLiteral(" + ") + blues;
}

QString drawText(const CompactDraw &draw)
{
    return numbers(draw.reds, RedBallCount).join(QLatin1Char(' ')) + QStringLiteral(" + ") +
           numbers(draw.blue, BlueBallCount).join(QLatin1Char(' '));
}
