#include "program.h"

#include "add.h"
#include "apptitle.h"
#include "mainp.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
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

// Qt's own dialogs and buttons (file dialogs, standard buttons) speak Chinese like the rest of
// the program. Missing translations leave them in English; nothing else depends on them.
void loadQtTranslations(QApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

void prepareApplication(QApplication &app)
{
    app.setApplicationName(applicationTitle());
    // Ties the windows to the installed menu entry and its icon.
    app.setDesktopFileName(QStringLiteral("org.tessalo.Tessalo"));
    // The add dialog may still be shown when the main window closes; the main window alone
    // decides when the program ends (see Program::show).
    app.setQuitOnLastWindowClosed(false);
    substituteFonts();
    loadQtTranslations(app);
}

Program::Program(const QString &tableFolder)
{
    m_main = std::make_unique<Tmain>(m_table, tableFolder);
    m_tj = std::make_unique<Ttj>(m_table, *m_main->LabeledEdit2, LastPeriodNo);
    m_tj->hide();
    m_main->setAddDialog(m_tj.get());
}

Program::~Program()
{
    // The dialog writes into the main window's end-period field: it goes first.
    m_tj.reset();
    m_main.reset();
}

Tmain &Program::mainWindow() const
{
    return *m_main;
}

Ttj &Program::addDialog() const
{
    return *m_tj;
}

void Program::show()
{
    m_main->show();
    // A close hides the window; minimising leaves it visible. The handle exists once shown.
    QObject::connect(m_main->windowHandle(), &QWindow::visibleChanged, m_main.get(),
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
