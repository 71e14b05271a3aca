#pragma once

#include <QString>

#include <exception>
#include <utility>

// The error box: application-modal, caption "Tessalo", error icon, one OK button.
// The message gets a "." appended when its last character comes after "." in code order.
void showErrorBox(const QString &message);
QString withFullStop(const QString &message);

// Runs a handler; a failure ends it and is shown in the error box. Nothing escapes.
template <typename F> void runGuarded(F &&handler)
{
    try {
        std::forward<F>(handler)();
    } catch (const std::exception &e) {
        showErrorBox(QString::fromUtf8(e.what()));
    } catch (...) {
        showErrorBox(QStringLiteral("未知错误"));
    }
}

// Wraps a handler for connect(): the slot runs it under runGuarded.
template <typename F> auto guarded(F handler)
{
    return [handler]() mutable {
        runGuarded(handler);
    };
}
