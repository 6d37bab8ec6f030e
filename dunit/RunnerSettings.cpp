#include "RunnerSettings.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QTemporaryFile>

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vcl/SysUtils.h>

namespace dunit {

namespace {

QString UserConfigFolder()
{
    // XDG_CONFIG_HOME counts only when absolute, as freedesktop.org has it.
    const QString Xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!Xdg.isEmpty() && QDir::isAbsolutePath(Xdg))
        return Xdg;
    return QDir::homePath() + "/.config";
}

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
    return QDir(UserConfigFolder()).filePath(FileName);
}

QString DefaultSettingsPath()
{
#ifdef DUNIT_INSTALLED_BINDIR
    const QString InstalledBinDir = QStringLiteral(DUNIT_INSTALLED_BINDIR);
#else
    const QString InstalledBinDir;
#endif
    return SettingsPath(QCoreApplication::applicationDirPath(), InstalledBinDir,
                        QString::fromStdString(vcl::ProgramFileName()) + ".ini");
}

TSettings ParseSettings(const QByteArray& Text)
{
    TSettings Values;
    QString Section;
    for (const QByteArray& Raw : Text.split('\n')) {
        const QString Line = QString::fromUtf8(Raw).trimmed();
        if (Line.startsWith('[') && Line.endsWith(']'))
            Section = Line.mid(1, Line.size() - 2);
        else if (const auto Equals = Line.indexOf('='); Equals > 0)
            Values[Section + "/" + Line.left(Equals).trimmed()] = Line.mid(Equals + 1).trimmed();
    }
    return Values;
}

TSettings ReadSettings(const QString& Path)
{
    // Non-blocking, so that a FIFO in its place cannot hold the start.
    const int Fd = ::open(QFile::encodeName(Path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (Fd < 0)
        return {};
    QByteArray Text;
    struct stat Info {};
    if (::fstat(Fd, &Info) == 0 && S_ISREG(Info.st_mode)) {
        Text.resize(MaxSettingsSize);
        qint64 Got = 0;
        while (Got < MaxSettingsSize) {
            const ssize_t N = ::read(Fd, Text.data() + Got, static_cast<size_t>(MaxSettingsSize - Got));
            if (N <= 0)
                break;
            Got += N;
        }
        Text.truncate(Got);
        // A line cut at the limit is not read half.
        if (Got == MaxSettingsSize && Info.st_size > MaxSettingsSize)
            Text.truncate(Text.lastIndexOf('\n') + 1);
    }
    ::close(Fd);
    return ParseSettings(Text);
}

bool WriteSettings(const QString& Path, const QByteArray& Text)
{
    const QFileInfo Target(Path);
    if (!QDir().mkpath(Target.absolutePath()))
        return false;
    QTemporaryFile Temporary(Target.absoluteFilePath() + ".XXXXXX");
    if (!Temporary.open())
        return false;
    if (Temporary.write(Text) != Text.size() || !Temporary.flush() || ::fsync(Temporary.handle()) != 0)
        return false;
    // rename() replaces the name itself: a symlink there is not followed.
    if (std::rename(QFile::encodeName(Temporary.fileName()).constData(),
                    QFile::encodeName(Target.absoluteFilePath()).constData()) != 0)
        return false;
    Temporary.setAutoRemove(false);
    return true;
}

} // namespace dunit
