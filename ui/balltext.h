#pragma once

#include "storetext.h"

#include <QString>

// A ball's number as the program writes it everywhere: two digits, "05" for 5.
inline QString ballText(int ball)
{
    return QString::fromLatin1(twoDigitText(ball).c_str());
}
