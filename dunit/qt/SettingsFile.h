// The runner's settings file for the Qt view: the POSIX file code, with
// paths as Qt spells them.
#pragma once

#include <QFile>
#include <QString>

#include <string>
#include <string_view>

#include <dunit/posix/SettingsFile.h>

namespace dunit {

inline QString DefaultSettingsPath() { return QFile::decodeName(posix::DefaultSettingsPath().c_str()); }

inline std::string ReadSettingsFile(const QString& Path)
{
    return posix::ReadSettingsFile(QFile::encodeName(Path).toStdString());
}

inline bool WriteSettingsFile(const QString& Path, std::string_view Text)
{
    return posix::WriteSettingsFile(QFile::encodeName(Path).toStdString(), Text);
}

} // namespace dunit
