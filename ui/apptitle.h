#pragma once

#include <QString>

// The application's title: its name on the taskbar and the caption of the error box.
inline QString applicationTitle()
{
    return QStringLiteral("Tessalo");
}
