/*
 * Turns a request into a QMessageBox, waits for the answer and returns the chosen button. The
 * helpers for information and questions only fill in requests, so the hook, the line breaks and
 * the modality are handled in showMessageBox alone. The hook is one shared value for the whole
 * program.
 */
#include "messagebox.h"

#include "apptitle.h"

#include <QEventLoop>
#include <QPushButton>

namespace {

MessageBoxHook &currentHook()
{
    static MessageBoxHook hook;
    return hook;
}

// The program's texts use carriage returns as line breaks, as the old message boxes did.
QString displayText(QString text)
{
    // The pairs go first; otherwise each CR LF would turn into two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

void setMessageBoxHook(MessageBoxHook hook)
{
    currentHook() = std::move(hook);
}

QMessageBox::StandardButton showMessageBox(const MessageBoxRequest &request)
{
    // The hook receives the request untouched, with its carriage returns, before any box is made.
    if (currentHook())
        return currentHook()(request);

    using Owner = MessageBoxRequest::Owner;
    // An application-modal box with a window is centred on that window and still blocks all.
    QWidget *parent = request.owner == Owner::None ? nullptr : request.window;
    QMessageBox box(request.icon, request.caption, displayText(request.text), request.buttons,
                    parent);
    // NoButton leaves the choice of default button to Qt, and likewise for the escape button
    // below.
    if (request.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.defaultButton);
    if (request.escapeButton != QMessageBox::NoButton)
        box.setEscapeButton(request.escapeButton);
    for (auto text = request.buttonTexts.cbegin(); text != request.buttonTexts.cend(); ++text) {
        // Texts for buttons that the box does not have are skipped.
        if (QAbstractButton *button = box.button(text.key()))
            button->setText(text.value());
    }

    switch (request.owner) {
    case Owner::Window:
        // Window modality needs a parent to block; without one the box blocks the whole
        // application.
        box.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
        break;
    case Owner::Application:
        box.setWindowModality(Qt::ApplicationModal);
        break;
    case Owner::None: {
        // Modeless: every window keeps taking input while the caller waits here.
        box.setWindowModality(Qt::NonModal);
        // exec() would make the box modal, so it is shown with show(), which returns at once, and
        // this loop holds the caller until the box is finished.
        QEventLoop loop;
        QObject::connect(&box, &QMessageBox::finished, &loop, &QEventLoop::quit);
        box.show();
        loop.exec();
        return box.standardButton(box.clickedButton());
    }
    }
    // The modality set above stays in force while exec() waits.
    box.exec();
    return box.standardButton(box.clickedButton());
}

void showInformation(QWidget *window, const QString &text)
{
    MessageBoxRequest request;
    request.owner =
        window ? MessageBoxRequest::Owner::Window : MessageBoxRequest::Owner::Application;
    request.window = window;
    request.caption = applicationTitle();
    request.text = text;
    request.icon = QMessageBox::Information;
    showMessageBox(request);
}

bool askYesNo(QWidget *window, const QString &caption, const QString &text, BoxModality modality,
              const QMap<QMessageBox::StandardButton, QString> &buttonTexts)
{
    MessageBoxRequest request;
    // Without a window there is nothing to be modal to, so the question falls back to blocking the
    // application.
    request.owner = modality == BoxModality::Window && window
                        ? MessageBoxRequest::Owner::Window
                        : MessageBoxRequest::Owner::Application;
    request.window = window;
    request.caption = caption;
    request.text = text;
    request.icon = QMessageBox::Question;
    request.buttons = QMessageBox::Yes | QMessageBox::No;
    request.defaultButton = QMessageBox::Yes;
    request.escapeButton = QMessageBox::No;
    request.buttonTexts = buttonTexts;
    // Whatever is not Yes counts as No, an answer from the hook included.
    return showMessageBox(request) == QMessageBox::Yes;
}
