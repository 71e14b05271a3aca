#pragma once

#include "compactdraw.h"
#include "ticket.h"

#include <QString>

// Rich text of balls for the result table: the balls a draw matched stand out as white numbers
// on red (reds) or blue (blues); the others are plain.

QString ticketMarkup(const Ticket &ticket, const CompactDraw &draw);
QString drawMarkup(const CompactDraw &draw);
// Plain text of a ticket in the box's own form.
QString ticketText(const Ticket &ticket);
QString drawText(const CompactDraw &draw);
