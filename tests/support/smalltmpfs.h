#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

// A tmpfs of a few pages mounted on a folder, to make a disk that fills up. The mount lives in a
// mount namespace of the calling thread's own, so that nothing else on the machine sees it and
// it goes away with the process whatever happens. Needs root; mounted() is false (and reason()
// says why) where mounting is not permitted.
class SmallTmpfs
{
public:
    SmallTmpfs(const QString &folder, int kibibytes) : m_folder(QFile::encodeName(folder))
    {
        if (!enterPrivateNamespace())
            return;
        const QByteArray options = "size=" + QByteArray::number(kibibytes) + "k";
        if (::mount("tmpfs", m_folder.constData(), "tmpfs", 0, options.constData()) != 0) {
            m_reason = QStringLiteral("mount: ") + QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        m_mounted = true;
    }
    ~SmallTmpfs()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    SmallTmpfs(const SmallTmpfs &) = delete;
    SmallTmpfs &operator=(const SmallTmpfs &) = delete;

    bool mounted() const { return m_mounted; }
    QString reason() const { return m_reason; }

    qint64 freeBytes() const
    {
        struct statvfs info
        {
        };
        if (::statvfs(m_folder.constData(), &info) != 0)
            return -1;
        return qint64(info.f_bavail) * qint64(info.f_frsize);
    }

    // Takes all but left bytes (a whole number of pages) with a file of the given name.
    [[nodiscard]] bool fillLeaving(const QString &name, qint64 left)
    {
        const qint64 take = freeBytes() - left;
        if (take < 0)
            return false;
        QFile filler(QFile::decodeName(m_folder) + QLatin1Char('/') + name);
        return filler.open(QIODevice::WriteOnly) && filler.write(QByteArray(take, 'x')) == take &&
               filler.flush() && freeBytes() == left;
    }

private:
    bool enterPrivateNamespace()
    {
        static bool entered = false;
        if (entered)
            return true;
        if (::geteuid() != 0) {
            m_reason = QStringLiteral("mounting a tmpfs needs root");
            return false;
        }
        // Private below "/", so the mount is not passed back to the namespace we came from.
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            m_reason = QStringLiteral("no mount namespace of our own: ") +
                       QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        entered = true;
        return true;
    }

    QByteArray m_folder;
    QString m_reason;
    bool m_mounted = false;
};
