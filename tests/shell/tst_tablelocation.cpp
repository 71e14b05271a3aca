#include "boxrecorder.h"
#include "drawgrid.h"
#include "drawtable.h"
#include "mainp.h"
#include "program.h"
#include "tablelocation.h"
#include "withoutfilepermissionoverride.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QFile::Permissions ReadOnlyFolder = QFile::ReadOwner | QFile::ExeOwner;
const QFile::Permissions WritableFolder = ReadOnlyFolder | QFile::WriteOwner;

bool makeFolder(const QString &path, QFile::Permissions permissions)
{
    return QDir().mkpath(path) && QFile::setPermissions(path, permissions);
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

// Where the program keeps DATA.db: beside itself when it can, in the user's data folder when it
// is installed where the user cannot write. Permissions decide, so the cases run with root's
// power to ignore them given up.
class TestTableLocation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void chosenFolder_data();
    void chosenFolder();
    void installedProgramCreatesTableInUserDataFolder();
    void unusableUserFolderIsNamedInTheMessage_data();
    void unusableUserFolderIsNamedInTheMessage();
    void relativeDataHomeIsIgnored();

private:
    QString path(const QString &name) const { return m_root->filePath(name); }
    // False when this process writes into read-only folders anyway.
    bool permissionsBind() const { return m_asPlainUser->held(); }

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<WithoutFilePermissionOverride> m_asPlainUser;
    std::unique_ptr<BoxRecorder> m_boxes;
    QByteArray m_savedDataHome;
    QByteArray m_savedHome;
};

void TestTableLocation::initTestCase()
{
    prepareApplication(*qApp);
    m_savedDataHome = qgetenv("XDG_DATA_HOME");
    m_savedHome = qgetenv("HOME");
}

void TestTableLocation::init()
{
    resetSharedState();
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(path(QStringLiteral("home/.local/share"))));
    m_asPlainUser = std::make_unique<WithoutFilePermissionOverride>();
    m_boxes = std::make_unique<BoxRecorder>();
}

void TestTableLocation::cleanup()
{
    m_boxes.reset();
    m_asPlainUser.reset();
    // Give every folder its write permission back so the temporary folder can go.
    QDirIterator folders(m_root->path(), QDir::Dirs | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (folders.hasNext())
        QFile::setPermissions(folders.next(), WritableFolder);
    m_root.reset();
    if (m_savedDataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", m_savedDataHome);
    qputenv("HOME", m_savedHome);
}

void TestTableLocation::chosenFolder_data()
{
    QTest::addColumn<bool>("tableThere");
    QTest::addColumn<bool>("folderWritable");
    QTest::addColumn<bool>("besideProgram");

    QTest::newRow("portable folder without DATA.db") << false << true << true;
    QTest::newRow("portable folder with DATA.db") << true << true << true;
    // Opening it then says what is wrong; the table is never looked for elsewhere.
    QTest::newRow("read-only folder with DATA.db") << true << false << true;
    QTest::newRow("read-only folder without DATA.db") << false << false << false;
}

void TestTableLocation::chosenFolder()
{
    QFETCH(bool, tableThere);
    QFETCH(bool, folderWritable);
    QFETCH(bool, besideProgram);
    if (!permissionsBind())
        QSKIP("running as root, and the power to ignore file permissions cannot be given up");

    const QString program = path(QStringLiteral("program"));
    const QString user = path(QStringLiteral("user/Tessalo"));
    QVERIFY(QDir().mkpath(program));
    if (tableThere)
        DrawTable::create(QFile::encodeName(QDir(program).filePath("DATA.db")).toStdString());
    QVERIFY(QFile::setPermissions(program, folderWritable ? WritableFolder : ReadOnlyFolder));

    QCOMPARE(tableFolder(program, user), besideProgram ? program : user);
    // The user's folder exists only when it is used: a portable copy leaves no trace elsewhere.
    QCOMPARE(QFileInfo(user).isDir(), !besideProgram);
    QCOMPARE(filesIn(program), tableThere ? QStringList{"DATA.db"} : QStringList{});
}

// As installed: the program under <prefix>/bin, which the user cannot write, no DATA.db there.
void TestTableLocation::installedProgramCreatesTableInUserDataFolder()
{
    if (!permissionsBind())
        QSKIP("running as root, and the power to ignore file permissions cannot be given up");
    const QString bin = path(QStringLiteral("usr/bin"));
    QVERIFY(makeFolder(bin, ReadOnlyFolder));
    const QString expected = path(QStringLiteral("home/.local/share/Tessalo"));
    QCOMPARE(userTableFolder(), expected);

    {
        Program program(tableFolder(bin, userTableFolder()));
        QVERIFY(m_boxes->errorBoxes().empty());
        QVERIFY(program.mainWindow().Table1.isOpen());
        program.show();
        QVERIFY(QTest::qWaitForWindowExposed(&program.mainWindow()));
        QCOMPARE(program.mainWindow().RxDBGrid1->model()->rowCount(), 0);
    }
    QCOMPARE(filesIn(expected), QStringList{"DATA.db"});
    QVERIFY(filesIn(bin).isEmpty());

    // The next start finds the table it made and stores into it.
    DrawTable table;
    table.open(QFile::encodeName(QDir(expected).filePath("DATA.db")).toStdString());
    QVERIFY(table.isOpen());
    QCOMPARE(tableFolder(bin, userTableFolder()), expected);
}

void TestTableLocation::unusableUserFolderIsNamedInTheMessage_data()
{
    QTest::addColumn<QString>("dataHome");
    QTest::addColumn<QString>("readOnly");

    // The data folder cannot be made in a home folder the user cannot write...
    QTest::newRow("read-only home folder") << "home/.local/share"
                                           << "home";
    // ... nor where a home folder that is missing would be.
    QTest::newRow("missing home folder") << "locked/home/.local/share"
                                         << "locked";
}

// The message says which folder could not be made, where, and why, rather than advising to move
// an installed program.
void TestTableLocation::unusableUserFolderIsNamedInTheMessage()
{
    QFETCH(QString, dataHome);
    QFETCH(QString, readOnly);
    if (!permissionsBind())
        QSKIP("running as root, and the power to ignore file permissions cannot be given up");
    qputenv("XDG_DATA_HOME", QFile::encodeName(path(dataHome)));
    const QString bin = path(QStringLiteral("usr/bin"));
    QVERIFY(makeFolder(bin, ReadOnlyFolder));
    QVERIFY(makeFolder(path(readOnly), ReadOnlyFolder));

    const QString folder = tableFolder(bin, userTableFolder());
    QCOMPARE(folder, path(dataHome + "/Tessalo"));
    Program program(folder);
    QVERIFY(!program.mainWindow().Table1.isOpen());
    const auto errors = m_boxes->errorBoxes();
    QCOMPARE(errors.size(), size_t(1));
    const QString text = errors[0].text;
    QVERIFY2(text.contains(QDir(folder).filePath(QStringLiteral("DATA.db"))), qPrintable(text));
    QVERIFY2(text.contains("“" + folder + "”") && text.contains("不能建立") &&
                 text.contains("“" + path(readOnly) + "”") && text.contains("没有写入权限"),
             qPrintable(text));
    QVERIFY2(!text.contains("请把程序放到可以写入的文件夹中再运行"), qPrintable(text));
}

// The XDG rules: a relative XDG_DATA_HOME is not valid and is ignored, so the table does not
// follow the folder the program was started from.
void TestTableLocation::relativeDataHomeIsIgnored()
{
    qputenv("HOME", QFile::encodeName(path(QStringLiteral("home"))));
    qputenv("XDG_DATA_HOME", "relative/share");
    QCOMPARE(userTableFolder(), path(QStringLiteral("home/.local/share/Tessalo")));
}

QTEST_MAIN(TestTableLocation)
#include "tst_tablelocation.moc"
