#include "ticketcomposer.h"

namespace {

constexpr size_t TicketLineLength = 20;

TicketBox repeatBox()
{
    return {TicketBox::Kind::Repeat, TicketBox::Icon::Error, "错误", "不能重复选球，请重新选择！"};
}

TicketBox sixRedsBox()
{
    return {TicketBox::Kind::SixReds, TicketBox::Icon::Information, "提示",
            "红球已选足6个，请选蓝球！"};
}

TicketBox tooFewRedsBox()
{
    return {TicketBox::Kind::TooFewReds, TicketBox::Icon::Information, "提示",
            "红球不足6个，请先选红球！"};
}

} // namespace

TicketComposer::TicketComposer(std::string &pickText, int32_t &redPickCount)
    : m_pickText(pickText), m_redPickCount(redPickCount)
{
}

TicketStep TicketComposer::redBallClicked(const std::string &ball)
{
    TicketStep step;
    // Items are two digits with a comma between neighbours, so a two-digit ball can only match a
    // whole item: 11 is no repeat of 01,10.
    if (m_pickText.find(ball) != std::string::npos) {
        step.box = repeatBox();
        return step;
    }
    if (m_redPickCount == 6) {
        step.box = sixRedsBox();
    } else {
        if (!m_pickText.empty())
            m_pickText += ',';
        m_pickText += ball;
        ++m_redPickCount;
    }
    step.display = m_pickText;
    completeIfFull(step);
    return step;
}

TicketStep TicketComposer::blueBallClicked(const std::string &ball)
{
    TicketStep step;
    if (m_redPickCount < 6) {
        step.box = tooFewRedsBox();
    } else {
        // The blue is not compared with the reds: it may share a number with one of them.
        m_pickText += ',';
        m_pickText += ball;
    }
    step.display = m_pickText;
    completeIfFull(step);
    return step;
}

void TicketComposer::completeIfFull(TicketStep &step)
{
    if (m_pickText.size() != TicketLineLength)
        return;
    // The state is cleared before the line is handed out, so a list that refuses the line cannot
    // leave a full ticket behind that every later click would trip over.
    step.completedLine = m_pickText;
    m_pickText.clear();
    m_redPickCount = 0;
}
