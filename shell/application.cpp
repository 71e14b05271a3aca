#include "application.h"

#include "add.h"
#include "apptitle.h"
#include "mainp.h"

#include <QApplication>
#include <QFont>
#include <QWindow>

namespace {

// True while runProgram's message loop runs: only that loop ends when the main window closes.
bool messageLoopRunning = false;

// The faces the windows ask for are those of the old Windows system; these are their nearest
// installed equivalents with the same character heights.
void substituteFonts()
{
    const QString song = QStringLiteral("AR PL UMing CN");
    QFont::insertSubstitution(QStringLiteral("宋体"), song);
    QFont::insertSubstitution(QStringLiteral("@宋体"), song);
    QFont::insertSubstitution(QStringLiteral("幼圆"), QStringLiteral("WenQuanYi Zen Hei"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    // fontconfig lists Lato's black cut as a family of its own.
    QFont::insertSubstitution(QStringLiteral("Arial Black"), QStringLiteral("Lato Black"));
}

} // namespace

void prepareApplication(QApplication &app)
{
    app.setApplicationName(applicationTitle());
    // The add dialog may still be shown when the main window closes; the main window alone
    // decides when the program ends (see Program::show).
    app.setQuitOnLastWindowClosed(false);
    substituteFonts();
}

Program::Program(const QString &tableFolder)
{
    main_ = std::make_unique<Tmain>(tableFolder);
    tj_ = std::make_unique<Ttj>(main_->Table1, *main_->LabeledEdit2, LastPeriodNo);
    tj_->hide();
    main_->setAddDialog(tj_.get());
}

Program::~Program()
{
    // The dialog works on the main window's table and field: it goes first.
    tj_.reset();
    main_.reset();
}

Tmain &Program::mainWindow() const
{
    return *main_;
}

Ttj &Program::addDialog() const
{
    return *tj_;
}

void Program::show()
{
    main_->show();
    // A close hides the window; minimising leaves it visible. The handle exists once shown.
    QObject::connect(main_->windowHandle(), &QWindow::visibleChanged, main_.get(),
                     [](bool visible) {
                         if (!visible && messageLoopRunning)
                             QCoreApplication::exit(0);
                     });
}

int runProgram(const QString &tableFolder)
{
    Program program(tableFolder);
    program.show();
    messageLoopRunning = true;
    const int code = QApplication::exec();
    messageLoopRunning = false;
    return code;
}
