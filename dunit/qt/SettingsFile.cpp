#include "SettingsFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

#include <fcntl.h>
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

bool WriteSettingsFile(const QString& Path, std::string_view Text)
{
    const QFileInfo Target(Path);
    if (!QDir().mkpath(Target.absolutePath()))
        return false;
    QTemporaryFile Temporary(Target.absoluteFilePath() + ".XXXXXX");
    if (!Temporary.open())
        return false;
    if (Temporary.write(Text.data(), static_cast<qint64>(Text.size())) != static_cast<qint64>(Text.size()) || !Temporary.flush() || ::fsync(Temporary.handle()) != 0)
        return false;
    // rename() replaces the name itself: a symlink there is not followed.
    if (std::rename(QFile::encodeName(Temporary.fileName()).constData(),
                    QFile::encodeName(Target.absoluteFilePath()).constData()) != 0)
        return false;
    Temporary.setAutoRemove(false);
    return true;
}

} // namespace dunit
