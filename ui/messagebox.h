#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

// Every box the program shows goes through here, so that tests can record and answer them.
struct MessageBoxRequest
{
    enum class Owner { Window, Application, None };
    Owner owner = Owner::Application;
    // The owner when owner == Window; with Application, the window the box is centred on.
    QWidget *window = nullptr;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;
};

// Window owner: window-modal to that window. Application: application-modal, every window
// blocked.
// None: modeless; the call waits in a local event loop while every window keeps working.
// Returns the button the user chose.
QMessageBox::StandardButton showMessageBox(const MessageBoxRequest &request);

// An information box with the application's title as caption and one OK button, window-modal to
// window, or application-modal when window is null.
void showInformation(QWidget *window, const QString &text);

// Tests: while a hook is set, boxes are not shown; the hook records the request and answers it.
using MessageBoxHook = std::function<QMessageBox::StandardButton(const MessageBoxRequest &)>;
void setMessageBoxHook(MessageBoxHook hook);
