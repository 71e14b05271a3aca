#pragma once

#include <QMap>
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
    // Buttons whose texts are given (the old program's own), instead of Qt's translated ones.
    QMap<QMessageBox::StandardButton, QString> buttonTexts;
};

// Window owner: window-modal to that window. Application: application-modal, every window
// blocked.
// None: modeless; the call waits in a local event loop while every window keeps working.
// Returns the button the user chose.
QMessageBox::StandardButton showMessageBox(const MessageBoxRequest &request);

// An information box with the application's title as caption and one OK button, window-modal to
// window, or application-modal when window is null.
void showInformation(QWidget *window, const QString &text);

enum class BoxModality { Window, Application };

// A yes/no question with the question icon: Yes is the default and Esc answers No. Window-modal
// to window, or, with BoxModality::Application, every window blocked while it is open (centred
// on window). True when the answer is Yes.
bool askYesNo(QWidget *window, const QString &caption, const QString &text,
              BoxModality modality = BoxModality::Window,
              const QMap<QMessageBox::StandardButton, QString> &buttonTexts = {});

// Tests: while a hook is set, boxes are not shown; the hook records the request and answers it.
using MessageBoxHook = std::function<QMessageBox::StandardButton(const MessageBoxRequest &)>;
void setMessageBoxHook(MessageBoxHook hook);
