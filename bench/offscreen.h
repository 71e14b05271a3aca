#pragma once

#include <QByteArray>
#include <QtGlobal>

// Windows of a benchmark draw on Qt's offscreen platform unless QT_QPA_PLATFORM names another;
// called before the application object is made.
inline void drawOffscreenUnlessTold()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
