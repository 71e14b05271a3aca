/*
 * Drives writeWholeFile through successful saves, a full disk, injected errors and targets that
 * are not plain files. The failure tests share one pattern: set up the folder, catch the
 * exception's text with thrownBy, then check the message, the old content and the folder's
 * listing. Real conditions come from a small mounted file system and special files, while the
 * fault hook stands in for errors that are hard to provoke. That hook is global state, so it is
 * reset after each test.
 */
#include "filebytes.h"
#include "filedialogs.h"
#include "smalltmpfs.h"
#include "wholefile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <memory>

// Lets QTest keep a FileSaveStep in a data column and QFETCH read it back.
Q_DECLARE_METATYPE(FileSaveStep)

namespace {

// A CSV export of a few hundred draws: more than the 4 KiB left on the full disk below, less
// than the 16 KiB Qt's own save file keeps in its buffer.
QByteArray exportBytes()
{
    QByteArray bytes;
    // Each line is 28 bytes, so the loop stops after 233 lines with 6524 bytes, the last line
    // numbered 07233.
    for (int i = 0; bytes.size() < 6500; ++i)
        bytes += QByteArray::number(7001 + i).rightJustified(5, '0') + ",01,02,03,04,05,06,07\r\n";
    return bytes;
}

// One line, shorter than the export and different from its first line, so a partial overwrite or a
// truncation would show.
const QByteArray EarlierBytes = "07001,10,11,12,13,26,28,11\r\n";

// Gives a null string when nothing is thrown. The callers then look for a cause in it, so a save
// that wrongly succeeds fails their checks.
QString thrownBy(const std::function<void()> &save)
{
    try {
        save();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
    return QString();
}

// Hidden files are listed so that a leftover temporary file is noticed, and System brings in pipes
// and devices. Folders are left out. Sorting by name lets callers compare with a fixed list.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

// Saving an export whole: every byte written and synced, or a message naming the cause with the
// earlier file left as it was; never a file cut short that is reported as saved, and never a
// pipe, device or folder replaced by a plain file.
class TestFileSave : public QObject
{
    Q_OBJECT

private slots:
    // Runs even when a test returned early on a failed check. The hook captures local variables by
    // reference, so it must not stay set for a later save.
    void cleanup() { setFileSaveFault(nullptr); }

    void savesEveryByteKeepingPermissionsAndLinks();
    void fullDiskKeepsEarlierFile_data();
    void fullDiskKeepsEarlierFile();
    void failedStepKeepsEarlierFile_data();
    void failedStepKeepsEarlierFile();
    void targetThatIsNoPlainFileIsRefused_data();
    void targetThatIsNoPlainFileIsRefused();
};

void TestFileSave::savesEveryByteKeepingPermissionsAndLinks()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("开奖数据.csv");
    writeWholeFile(path, exportBytes());
    QCOMPARE(readBytes(path), exportBytes());

    // Group read without access for others is distinctive enough to show whether the next save
    // carries the mode over.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
    const QString link = dir.filePath("link.csv");
    QVERIFY(QFile::link(path, link));
    // Writing through the link must change the file it points to and leave the link itself a link.
    writeWholeFile(link, EarlierBytes);
    QCOMPARE(readBytes(path), EarlierBytes);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(path).permissions(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                                QFile::WriteUser | QFile::ReadGroup);
    QCOMPARE(filesIn(dir.path()), (QStringList{"link.csv", "开奖数据.csv"}));
}

void TestFileSave::fullDiskKeepsEarlierFile_data()
{
    QTest::addColumn<bool>("earlierFile");
    QTest::newRow("new file") << false;
    QTest::newRow("file saved before") << true;
}

// On a disk with 4 KiB left, as a user whose disk is nearly full meets it.
void TestFileSave::fullDiskKeepsEarlierFile()
{
    QFETCH(bool, earlierFile);
    QTemporaryDir dir;
    const QString disk = dir.filePath("disk");
    QVERIFY(QDir().mkpath(disk));
    // The folder has to exist before it is mounted on. Being declared after dir, tmpfs is
    // destroyed first, before the temporary folder is removed.
    SmallTmpfs tmpfs(disk, 64);
    if (!tmpfs.mounted())
        QSKIP(qPrintable("no small disk to fill: " + tmpfs.reason()));
    const QString path = disk + "/开奖数据.csv";
    // Written before the filler, so the space it takes is already gone when the free space is set.
    if (earlierFile)
        QVERIFY(writeBytes(path, EarlierBytes));
    QVERIFY(tmpfs.fillLeaving("filler", 4096));

    const QString message = thrownBy([&] { writeWholeFile(path, exportBytes()); });
    // A failed first save must not leave an empty or partial file behind.
    QCOMPARE(QFileInfo::exists(path), earlierFile);
    if (earlierFile)
        QCOMPARE(readBytes(path), EarlierBytes);
    QVERIFY2(message.contains("磁盘空间已满") && message.contains(path), qPrintable(message));
    const QStringList left =
        earlierFile ? QStringList{"filler", "开奖数据.csv"} : QStringList{"filler"};
    QCOMPARE(filesIn(disk), left);
}

void TestFileSave::failedStepKeepsEarlierFile_data()
{
    QTest::addColumn<FileSaveStep>("step");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("cause");

    QTest::newRow("folder refuses a new file") << FileSaveStep::Create << EACCES << "没有写入权限";
    QTest::newRow("disk full while writing") << FileSaveStep::Write << ENOSPC << "磁盘空间已满";
    // EDQUOT shares its wording with ENOSPC, as EPERM does with EACCES below.
    QTest::newRow("quota reached while writing") << FileSaveStep::Write << EDQUOT << "磁盘空间已满";
    QTest::newRow("disk fails while syncing") << FileSaveStep::Sync << EIO << "磁盘读写出错";
    QTest::newRow("rename refused") << FileSaveStep::Rename << EPERM << "没有写入权限";
}

void TestFileSave::failedStepKeepsEarlierFile()
{
    QFETCH(FileSaveStep, step);
    QFETCH(int, error);
    QFETCH(QString, cause);
    QTemporaryDir dir;
    const QString path = dir.filePath("号码.txt");
    QVERIFY(writeBytes(path, EarlierBytes));
    // Returns the chosen errno at the step under test and 0 at the others.
    setFileSaveFault([&](FileSaveStep now) { return now == step ? error : 0; });

    const QString message = thrownBy([&] { writeWholeFile(path, exportBytes()); });
    QCOMPARE(readBytes(path), EarlierBytes);
    QVERIFY2(message.contains(cause) && message.contains(path), qPrintable(message));
    // The C library describes an errno it does not know this way, so the text would mean that the
    // real code got lost.
    QVERIFY2(!message.contains("Unknown error"), qPrintable(message));
    QCOMPARE(filesIn(dir.path()), QStringList{"号码.txt"});

    // The same save goes through once the step works again.
    setFileSaveFault(nullptr);
    writeWholeFile(path, exportBytes());
    QCOMPARE(readBytes(path), exportBytes());
}

void TestFileSave::targetThatIsNoPlainFileIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << "folder";
    QTest::newRow("pipe") << "pipe";
    QTest::newRow("link to a pipe") << "link";
    QTest::newRow("device node") << "device";
}

void TestFileSave::targetThatIsNoPlainFileIsRefused()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath("走势图.png");
    const QByteArray name = QFile::encodeName(path);
    const QByteArray pipe = QFile::encodeName(dir.filePath("pipe"));
    if (kind == "folder") {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == "pipe") {
        // Opening a pipe for writing normally blocks until a reader comes, and there is none here,
        // so a save that simply opened its target could hang.
        QVERIFY(::mkfifo(name.constData(), 0644) == 0);
    } else if (kind == "link") {
        QVERIFY(::mkfifo(pipe.constData(), 0644) == 0);
        QVERIFY(::symlink(pipe.constData(), name.constData()) == 0);
    } else if (::mknod(name.constData(), S_IFCHR | 0644, makedev(1, 3)) != 0) {
        QSKIP("making a device node needs root");
    }
    // The word struct is needed because stat also names a function; the empty braces zero the
    // fields.
    struct stat before
    {
    };
    // lstat looks at the link itself, where stat would follow it and miss a link replaced by
    // something else.
    QVERIFY(::lstat(name.constData(), &before) == 0);

    const QString message = thrownBy([&] { writeWholeFile(path, exportBytes()); });
    QVERIFY2(message.contains("不是普通文件") && message.contains(path), qPrintable(message));
    struct stat after
    {
    };
    QVERIFY(::lstat(name.constData(), &after) == 0);
    // The mode includes the file type, and the inode number tells the same object from a new one
    // put under its name.
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_ino, before.st_ino);
    // filesIn skips folders, hence 0; the link case has both the pipe and the link. A higher
    // number would mean a leftover file.
    QCOMPARE(filesIn(dir.path()).size(), qsizetype(kind == "folder" ? 0 : kind == "link" ? 2 : 1));
}

QTEST_MAIN(TestFileSave)
#include "tst_filesave.moc"
