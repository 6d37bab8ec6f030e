#include "SettingsFile.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dunit/RunnerSettings.h>
#include <vcl/SysUtils.h>

namespace dunit {

namespace {

QString Canonical(const QString& Folder)
{
    const QString Path = QFileInfo(Folder).canonicalFilePath();
    return Path.isEmpty() ? QDir::cleanPath(Folder) : Path;
}

} // namespace

QString SettingsPath(const QString& ProgramDir, const QString& InstalledBinDir, const QString& FileName)
{
    const bool Installed = !InstalledBinDir.isEmpty() && Canonical(ProgramDir) == Canonical(InstalledBinDir);
    if (!Installed && ::access(QFile::encodeName(ProgramDir).constData(), W_OK) == 0)
        return QDir(ProgramDir).filePath(FileName);
    return QDir(QString::fromStdString(vcl::UserConfigFolder())).filePath(FileName);
}

QString DefaultSettingsPath()
{
#ifdef DUNIT_INSTALLED_BINDIR
    const QString InstalledBinDir = QStringLiteral(DUNIT_INSTALLED_BINDIR);
#else
    const QString InstalledBinDir;
#endif
    return SettingsPath(QString::fromStdString(vcl::ProgramFolder()), InstalledBinDir,
                        QString::fromStdString(vcl::ProgramFileName()) + ".ini");
}

std::string ReadSettingsFile(const QString& Path)
{
    // Non-blocking, so that a FIFO in its place cannot hold the start.
    const int Fd = ::open(QFile::encodeName(Path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (Fd < 0)
        return {};
    std::string Text;
    struct stat Info {};
    if (::fstat(Fd, &Info) == 0 && S_ISREG(Info.st_mode)) {
        Text.resize(MaxSettingsSize);
        std::size_t Got = 0;
        while (Got < MaxSettingsSize) {
            const ssize_t N = ::read(Fd, Text.data() + Got, MaxSettingsSize - Got);
            if (N <= 0)
                break;
            Got += static_cast<std::size_t>(N);
        }
        Text.resize(Got);
        // A line cut at the limit is not read half.
        if (Got == MaxSettingsSize && Info.st_size > static_cast<off_t>(MaxSettingsSize)) {
            const auto LastLine = Text.rfind('\n');
            Text.resize(LastLine == std::string::npos ? 0 : LastLine + 1);
        }
    }
    ::close(Fd);
    return Text;
}

namespace {

// How many letters mkstemp puts in place of its XXXXXX.
constexpr std::size_t RandomLetters = 6;

// "<FileName>.XXXXXX", the name of a save's temporary file.
bool IsTemporaryOf(std::string_view Name, std::string_view FileName)
{
    if (Name.size() != FileName.size() + 1 + RandomLetters || Name.substr(0, FileName.size()) != FileName ||
        Name[FileName.size()] != '.')
        return false;
    const auto Letter = [](char C) {
        return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9');
    };
    return std::all_of(Name.end() - RandomLetters, Name.end(), Letter);
}

// A save holds an exclusive lock on its temporary file from just after it
// is made until it has been renamed into place. So a file of that name that
// can be locked belongs to no running save: a save that was killed left it.
// It is removed while the lock is held, and only if it is a regular file of
// this user with the mode mkstemp gives (a copy the user made under such a
// name has other bits) that still stands under the name it was opened by.
void RemoveLeftovers(int Folder, std::string_view FileName)
{
    const int Listing = ::dup(Folder);
    DIR* Entries = Listing < 0 ? nullptr : ::fdopendir(Listing);
    if (!Entries) {
        if (Listing >= 0)
            ::close(Listing);
        return;
    }
    while (const dirent* Entry = ::readdir(Entries)) {
        const char* Name = Entry->d_name;
        if (!IsTemporaryOf(Name, FileName))
            continue;
        const int Fd = ::openat(Folder, Name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (Fd < 0)
            continue;
        struct stat Opened {}, Named {};
        if (::fstat(Fd, &Opened) == 0 && S_ISREG(Opened.st_mode) && (Opened.st_mode & 07777) == 0600 &&
            Opened.st_uid == ::geteuid() &&
            ::flock(Fd, LOCK_EX | LOCK_NB) == 0 && ::fstatat(Folder, Name, &Named, AT_SYMLINK_NOFOLLOW) == 0 &&
            Named.st_dev == Opened.st_dev && Named.st_ino == Opened.st_ino)
            ::unlinkat(Folder, Name, 0);
        ::close(Fd);
    }
    ::closedir(Entries);
}

bool WriteWhole(int Fd, std::string_view Text)
{
    while (!Text.empty()) {
        const ssize_t N = ::write(Fd, Text.data(), Text.size());
        if (N < 0 && errno == EINTR)
            continue;
        if (N <= 0)
            return false;
        Text.remove_prefix(static_cast<std::size_t>(N));
    }
    return ::fsync(Fd) == 0;
}

// A new temporary file beside FilePath, made and locked; -1 if none can be.
int MakeLockedTemporary(const QByteArray& FilePath, QByteArray& Name)
{
    for (int Attempt = 0; Attempt < 8; ++Attempt) {
        QByteArray Template = FilePath + '.' + QByteArray(RandomLetters, 'X');
        const int Fd = ::mkostemp(Template.data(), O_CLOEXEC);
        if (Fd < 0)
            return -1;
        Name = Template.mid(Template.lastIndexOf('/') + 1);
        const bool Locked = ::flock(Fd, LOCK_EX | LOCK_NB) == 0;
        // Where there are no locks, no cleaning can lock a file to remove it
        // either: the save goes on without one.
        if (!Locked && errno != EWOULDBLOCK)
            return Fd;
        // Another save's cleaning may take a new file before its maker locks
        // it, and removes it: then another is made.
        struct stat Info {};
        if (Locked && ::fstat(Fd, &Info) == 0 && Info.st_nlink > 0)
            return Fd;
        ::close(Fd);
    }
    return -1;
}

} // namespace

bool WriteSettingsFile(const QString& Path, std::string_view Text)
{
    const QFileInfo Target(Path);
    if (!QDir().mkpath(Target.absolutePath()))
        return false;
    const int Folder = ::open(QFile::encodeName(Target.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Folder < 0)
        return false;
    const QByteArray FileName = QFile::encodeName(Target.fileName());
    RemoveLeftovers(Folder, std::string_view(FileName.constData(), static_cast<std::size_t>(FileName.size())));
    QByteArray Temporary;
    const int Fd = MakeLockedTemporary(QFile::encodeName(Target.absoluteFilePath()), Temporary);
    bool Saved = false;
    if (Fd >= 0) {
        // rename() replaces the name itself: a symlink there is not followed.
        Saved = WriteWhole(Fd, Text) && ::renameat(Folder, Temporary.constData(), Folder, FileName.constData()) == 0;
        if (!Saved)
            ::unlinkat(Folder, Temporary.constData(), 0);
        // The lock goes only now, with the file in place.
        ::close(Fd);
    }
    ::close(Folder);
    return Saved;
}

} // namespace dunit
