#pragma once

#include "drawrecord.h"
#include "storetext.h"

#include <cstdio>
#include <string>
#include <vector>

// Draw n's period: n in five digits, "00001" for 1.
inline std::string numberedPeriod(int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%05d", n);
    return text;
}

// Draws 1..count with the periods numberedPeriod gives, six distinct reds and a blue that shift
// with the period.
inline std::vector<DrawRecord> numberedDraws(int count)
{
    std::vector<DrawRecord> draws;
    draws.reserve(static_cast<std::size_t>(count));
    for (int n = 1; n <= count; ++n) {
        DrawRecord draw;
        draw.bh = numberedPeriod(n);
        for (int ball = 0; ball < 6; ++ball)
            draw.h[static_cast<std::size_t>(ball)] = twoDigitText((n * 7 + ball * 5) % 33 + 1);
        draw.h[6] = twoDigitText(n % 16 + 1);
        draws.push_back(draw);
    }
    return draws;
}
