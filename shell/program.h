#pragma once

#include "drawtable.h"

#include <QString>

#include <memory>

class QApplication;
class Tmain;
class Ttj;

// Start-up steps that need only the application object: the application's title and the
// replacement faces for the fonts the windows ask for.
void prepareApplication(QApplication &app);

// The program: the draw table and both windows, created in start-up order, working on DATA.db
// in tableFolder. Closing the main window ends the running message loop, whether or not the
// dialog is shown. The table outlives both windows; it closes when the program is destroyed.
class Program
{
public:
    explicit Program(const QString &tableFolder);
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    Tmain &mainWindow() const;
    Ttj &addDialog() const;

    // Shows the main window; its first showing fills the period fields.
    void show();

private:
    DrawTable m_table;
    std::unique_ptr<Tmain> m_main;
    std::unique_ptr<Ttj> m_tj;
};

// The whole run after prepareApplication: both windows, the message loop, shut-down.
// Returns the process exit code.
int runProgram(const QString &tableFolder);
