#include "SettingsFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dunit/RunnerSettings.h>
#include <dunit/SettingsStore.h>
#include <vcl/SysUtils.h>

namespace dunit::posix {

namespace fs = std::filesystem;

namespace {

// The folder with its links resolved where it exists, else as written
// without "." and ".." steps or a closing slash.
fs::path Canonical(const fs::path& Folder)
{
    std::error_code Error;
    fs::path Path = fs::canonical(Folder, Error);
    if (!Error)
        return Path;
    Path = Folder.lexically_normal();
    return Path.has_filename() || Path == Path.root_path() ? Path : Path.parent_path();
}

} // namespace

fs::path SettingsPath(const fs::path& ProgramDir, const fs::path& InstalledBinDir, const fs::path& FileName)
{
    const bool Installed = !InstalledBinDir.empty() && Canonical(ProgramDir) == Canonical(InstalledBinDir);
    if (!Installed && ::access(ProgramDir.c_str(), W_OK) == 0)
        return ProgramDir / FileName;
    return fs::path(vcl::UserConfigFolder()) / FileName;
}

fs::path DefaultSettingsPath()
{
#ifdef DUNIT_INSTALLED_BINDIR
    const fs::path InstalledBinDir = DUNIT_INSTALLED_BINDIR;
#else
    const fs::path InstalledBinDir;
#endif
    return SettingsPath(vcl::ProgramFolder(), InstalledBinDir, vcl::ProgramFileName() + ".ini");
}

std::string ReadSettingsFile(const fs::path& Path)
{
    // Non-blocking, so that a FIFO in its place cannot hold the start.
    const int Fd = ::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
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
        DropCutLine(Text, static_cast<unsigned long long>(Info.st_size));
    }
    ::close(Fd);
    return Text;
}

namespace {

// mkstemp puts the save's letters in place of the template's X's.
bool IsTemporaryOf(std::string_view Name, std::string_view FileName)
{
    return Name.starts_with(FileName) && IsSavingSuffix(Name.substr(FileName.size()));
}

// A save holds an exclusive lock on its temporary file from just after it
// is made until it has been renamed into place. So a file of that name that
// can be locked belongs to no running save: a save that was killed left it.
// It is removed while the lock is held, and only if it is a regular file of
// this user that still stands under the name it was opened by. Its mode is
// no sign: a save gives its file the mode of the file it replaces.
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
        if (::fstat(Fd, &Opened) == 0 && S_ISREG(Opened.st_mode) && Opened.st_uid == ::geteuid() &&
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
    return true;
}

// A new temporary file beside FilePath, made and locked; -1 if none can be.
int MakeLockedTemporary(const std::string& FilePath, std::string& Name)
{
    for (int Attempt = 0; Attempt < 8; ++Attempt) {
        std::string Template = FilePath + std::string(SavingMark) + std::string(SavingLetters, 'X');
        const int Fd = ::mkostemp(Template.data(), O_CLOEXEC);
        if (Fd < 0)
            return -1;
        Name = Template.substr(Template.rfind('/') + 1);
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

// What stands under the file's name: kept as it is (a file its user made
// read-only), replaced with its mode, or replaced by a new file (0600).
struct TInPlace {
    bool Kept = false;
    mode_t Mode = 0600;
    bool NotAFile = false; // kept as someone's, not as the user's frozen file
    // Its owner and group: root saving a user's file leaves it theirs.
    uid_t Owner = static_cast<uid_t>(-1);
    gid_t Group = static_cast<gid_t>(-1);
};

TInPlace InPlace(int Folder, const char* Name)
{
    struct stat Info {};
    if (::fstatat(Folder, Name, &Info, AT_SYMLINK_NOFOLLOW) != 0 || S_ISLNK(Info.st_mode))
        return {};
    // A folder, a FIFO, a device or a socket in its place is someone's:
    // left alone, as on Windows.
    if (!S_ISREG(Info.st_mode))
        return {true, 0600, true};
    // Read-only to its owner, or to this user: root may write it, but its
    // owner has made it so as to keep it.
    const bool ReadOnly = !(Info.st_mode & S_IWUSR) ||
                          (::faccessat(Folder, Name, W_OK, AT_EACCESS) != 0 && errno == EACCES);
    return {ReadOnly, static_cast<mode_t>(Info.st_mode & 0777), false, Info.st_uid, Info.st_gid};
}

} // namespace

bool WriteSettingsFile(const fs::path& Path, std::string_view Text, std::string* Why)
{
    const auto Failed = [Why](std::string Reason) {
        if (Why)
            *Why = std::move(Reason);
        return false;
    };
    std::error_code Error;
    const fs::path Target = fs::absolute(Path, Error).lexically_normal();
    if (Error)
        return Failed(Error.message());
    const fs::path FolderPath = Target.parent_path();
    fs::create_directories(FolderPath, Error);
    if (Error)
        return Failed(Error.message());
    const int Folder = ::open(FolderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Folder < 0)
        return Failed(std::strerror(errno));
    const std::string FileName = Target.filename();
    RemoveLeftovers(Folder, FileName);
    const TInPlace Old = InPlace(Folder, FileName.c_str());
    if (Old.Kept) {
        ::close(Folder);
        // The user's frozen file is their wish, and says nothing.
        return Old.NotAFile ? Failed("something that is not a plain file stands in its place") : false;
    }
    std::string Temporary;
    const int Fd = MakeLockedTemporary(Target, Temporary);
    if (Fd < 0) {
        const int Reason = errno;
        ::close(Folder);
        return Failed(std::strerror(Reason));
    }
    // A file of another's, which only root may replace, stays theirs, so
    // that their own saves go on; no one else can give a file away.
    if (Old.Owner != static_cast<uid_t>(-1) && Old.Owner != ::geteuid() && ::geteuid() == 0) {
        [[maybe_unused]] const int Given = ::fchown(Fd, Old.Owner, Old.Group);
    }
    // rename() replaces the name itself: a symlink there is not followed.
    const bool Saved = WriteWhole(Fd, Text) && (Old.Mode == 0600 || ::fchmod(Fd, Old.Mode) == 0) &&
                       ::fsync(Fd) == 0 && ::renameat(Folder, Temporary.c_str(), Folder, FileName.c_str()) == 0;
    const int Reason = errno;
    if (!Saved)
        ::unlinkat(Folder, Temporary.c_str(), 0);
    // The lock goes only now, with the file in place.
    ::close(Fd);
    ::close(Folder);
    return Saved ? true : Failed(std::strerror(Reason));
}

} // namespace dunit::posix

namespace dunit::settings_file {

std::filesystem::path Default() { return posix::DefaultSettingsPath(); }
std::string Read(const std::filesystem::path& Path) { return posix::ReadSettingsFile(Path); }
bool Write(const std::filesystem::path& Path, std::string_view Text, std::string& Why)
{
    return posix::WriteSettingsFile(Path, Text, &Why);
}

} // namespace dunit::settings_file
