#include "flatbutton.h"

#include <QPointer>
#include <QShortcutEvent>

namespace {

// As long as Qt's animated click shows a button pressed.
constexpr int PressedLookMs = 100;

} // namespace

FlatButton::FlatButton(const QString &objectName, const QString &text, QWidget *parent)
    : QToolButton(parent)
{
    setObjectName(objectName);
    setText(text);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);

    m_pressedLook.setSingleShot(true);
    m_pressedLook.setInterval(PressedLookMs);
    connect(&m_pressedLook, &QTimer::timeout, this, [this] { setDown(false); });
}

QChar FlatButton::accessKey() const
{
    const QString caption = text();
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) != QLatin1Char('&'))
            return caption.at(i + 1).toUpper();
        ++i; // "&&" is a literal ampersand
    }
    return {};
}

void FlatButton::accessKeyClick()
{
    if (!isEnabled())
        return;
    // The click may close or destroy the window, this button with it.
    const QPointer<FlatButton> alive(this);
    click();
    if (!alive || !isEnabled())
        return;
    setDown(true);
    m_pressedLook.start();
}

// Qt's mnemonic clicks through animateClick(), a tenth of a second late: keys typed in that
// time would still go to the old focus. An ambiguous access key keeps Qt's handling (it only
// moves the focus, which this button never takes).
bool FlatButton::event(QEvent *event)
{
    if (event->type() == QEvent::Shortcut && isEnabled()) {
        const auto *shortcut = static_cast<QShortcutEvent *>(event);
        if (!shortcut->isAmbiguous() && shortcut->key() == QKeySequence::mnemonic(text())) {
            accessKeyClick();
            return true;
        }
    }
    return QToolButton::event(event);
}
