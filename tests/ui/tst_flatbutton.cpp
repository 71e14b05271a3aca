#include "flatbutton.h"

#include "typing.h"

#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The flat button's access key: it clicks at once, so that keys typed right after it already
// reach what the click brought up.
class TestFlatButton : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_window.reset(); }

    void accessKeyClicksAtOnce_data();
    void accessKeyClicksAtOnce();
    void disabledButtonIgnoresItsAccessKey();
    void clickMayDestroyTheButton_data();
    void clickMayDestroyTheButton();
    void accessKeyLetter_data();
    void accessKeyLetter();

private:
    // A window with two fields, the first focused, and a button "添加(&A)" that focuses the
    // second, as "添加(&A)" of the program moves the focus into the add dialog.
    std::unique_ptr<QWidget> m_window;
    QLineEdit *m_first = nullptr;
    QLineEdit *m_second = nullptr;
    FlatButton *m_button = nullptr;
};

void TestFlatButton::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->setGeometry(100, 100, 300, 100);
    m_first = new QLineEdit(m_window.get());
    m_first->setGeometry(10, 10, 80, 21);
    m_second = new QLineEdit(m_window.get());
    m_second->setGeometry(10, 40, 80, 21);
    m_button =
        new FlatButton(QStringLiteral("SpeedButton52"), QStringLiteral("添加(&A)"), m_window.get());
    m_button->setGeometry(120, 10, 55, 22);
    connect(m_button, &FlatButton::clicked, m_second, [this] { m_second->setFocus(); });

    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_first->setFocus();
    QCOMPARE(focused(), m_first);
}

void TestFlatButton::accessKeyClicksAtOnce_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("Alt+A") << true;
    QTest::newRow("accessKeyClick()") << false;
}

void TestFlatButton::accessKeyClicksAtOnce()
{
    QFETCH(bool, byKey);
    QSignalSpy clicks(m_button, &FlatButton::clicked);

    if (byKey)
        QTest::keyClick(m_window.get(), Qt::Key_A, Qt::AltModifier);
    else
        m_button->accessKeyClick();
    // No event loop has run since the key: the click has happened and moved the focus.
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(focused(), m_second);
    QVERIFY(type(QStringLiteral("26009")));
    QCOMPARE(m_second->text(), QStringLiteral("26009"));
    QVERIFY(m_first->text().isEmpty());

    // The pressed look shows for a moment and goes; the click is not repeated.
    QVERIFY(m_button->isDown());
    QTRY_VERIFY(!m_button->isDown());
    QCOMPARE(clicks.count(), 1);
}

void TestFlatButton::disabledButtonIgnoresItsAccessKey()
{
    QSignalSpy clicks(m_button, &FlatButton::clicked);
    m_button->setEnabled(false);
    QTest::keyClick(m_window.get(), Qt::Key_A, Qt::AltModifier);
    m_button->accessKeyClick();
    QVERIFY(type(QStringLiteral("7")));
    QCOMPARE(clicks.count(), 0);
    QVERIFY(!m_button->isDown());
    QCOMPARE(m_first->text(), QStringLiteral("7"));
}

void TestFlatButton::clickMayDestroyTheButton_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("Alt+A") << true;
    QTest::newRow("accessKeyClick()") << false;
}

// As "退出(&Q)" may end with the window that holds it.
void TestFlatButton::clickMayDestroyTheButton()
{
    QFETCH(bool, byKey);
    QPointer<FlatButton> button = m_button;
    connect(m_button, &FlatButton::clicked, this, [this] { m_window.reset(); });
    if (byKey)
        QTest::keyPress(m_window.get(), Qt::Key_A, Qt::AltModifier);
    else
        m_button->accessKeyClick();
    QVERIFY(!m_window);
    QVERIFY(!button);
}

void TestFlatButton::accessKeyLetter_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QChar>("letter");
    QTest::newRow("添加(&A)") << "添加(&A)" << QChar('A');
    QTest::newRow("lower case") << "&quit" << QChar('Q');
    QTest::newRow("literal ampersand") << "R&&D" << QChar();
    QTest::newRow("after a literal one") << "R&&&D" << QChar('D');
    QTest::newRow("none") << ">>>" << QChar();
}

void TestFlatButton::accessKeyLetter()
{
    QFETCH(QString, caption);
    QFETCH(QChar, letter);
    m_button->setText(caption);
    QCOMPARE(m_button->accessKey(), letter);
}

QTEST_MAIN(TestFlatButton)
#include "tst_flatbutton.moc"
