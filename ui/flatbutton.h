#pragma once

#include <QTimer>
#include <QToolButton>

// A flat push button: no raised edge until the mouse is over it, never takes the keyboard
// focus, no tab stop. An "&" in the text makes Alt+letter click it (Qt's mnemonic).
class FlatButton : public QToolButton
{
    Q_OBJECT
public:
    FlatButton(const QString &objectName, const QString &text, QWidget *parent);

    // The access key's letter (upper case), or a null QChar when the text has none.
    QChar accessKey() const;

    // Clicks the button as its access key does: at once, so that the next key the user types
    // already meets whatever the click opened or focused, then shows the button pressed for a
    // moment. Does nothing while the button is disabled.
    void accessKeyClick();

protected:
    bool event(QEvent *event) override;

private:
    QTimer m_pressedLook;
};
