/*
 * Lets a test answer message boxes and look at them afterwards, through a hook that the
 * constructor sets and the destructor clears.
 */
#pragma once

#include "messagebox.h"

#include <vector>

// While it lives, every message box is recorded instead of shown and answered with `answer`.
struct BoxRecorder
{
    std::vector<MessageBoxRequest> requests;
    QMessageBox::StandardButton answer = QMessageBox::Ok;

    BoxRecorder()
    {
        setMessageBoxHook([this](const MessageBoxRequest &request) {
            requests.push_back(request);
            return answer;
        });
    }
    ~BoxRecorder() { setMessageBoxHook(nullptr); }
    // The hook holds this, and a copy's destructor would clear the hook while the first object
    // still needs it.
    BoxRecorder(const BoxRecorder &) = delete;
    BoxRecorder &operator=(const BoxRecorder &) = delete;

    std::vector<MessageBoxRequest> errorBoxes() const
    {
        std::vector<MessageBoxRequest> errors;
        for (const MessageBoxRequest &request : requests) {
            if (request.icon == QMessageBox::Critical)
                errors.push_back(request);
        }
        return errors;
    }
};
