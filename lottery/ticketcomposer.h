#pragma once

#include <cstdint>
#include <optional>
#include <string>

// A message box the composer asks for: caption, text and icon, one OK button.
struct TicketBox
{
    enum class Kind { Repeat, SixReds, TooFewReds };
    enum class Icon { Error, Information };
    Kind kind;
    Icon icon;
    std::string caption;
    std::string text;
};

// What one ball click gives, to be carried out in this order: the box (shown and closed before
// anything else), the new display text, the completed ticket line to append to the ticket list.
struct TicketStep
{
    std::optional<TicketBox> box;
    std::optional<std::string> display;
    std::optional<std::string> completedLine; // a TicketLine, 20 characters
};

// The manual ticket composition: six different reds, then one blue completes the ticket. Works on
// the main window's PickText and RedPickCount, which hold, between clicks, RedPickCount distinct
// two-digit reds in click order joined by commas.
class TicketComposer
{
public:
    TicketComposer(std::string &pickText, int32_t &redPickCount);

    // ball: the clicked button's caption, two digits.
    TicketStep redBallClicked(const std::string &ball);
    TicketStep blueBallClicked(const std::string &ball);

private:
    // A line of 20 characters is a finished ticket: hand it out and start the next one.
    void completeIfFull(TicketStep &step);

    std::string &m_pickText;
    int32_t &m_redPickCount;
};
