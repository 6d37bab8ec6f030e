// The runner window's settings file: where it lives, and reading and
// writing it as the outside input it is.
#pragma once

#include <QString>

#include <map>

class QByteArray;

namespace dunit {

// Key "Section/Name" to value.
using TSettings = std::map<QString, QString>;

// Beside the program when it runs from a folder its user can write, unless
// that folder is InstalledBinDir (where it was built to be installed);
// otherwise FileName in the user's configuration folder ($XDG_CONFIG_HOME,
// else ~/.config).
QString SettingsPath(const QString& ProgramDir, const QString& InstalledBinDir, const QString& FileName);

// The path for the running program, named after it.
QString DefaultSettingsPath();

// Reads at most the first MaxSettingsSize bytes of a regular file, without
// blocking; anything else (a FIFO, a device, no file) reads as empty.
constexpr qint64 MaxSettingsSize = 64 * 1024;
TSettings ReadSettings(const QString& Path);

// Parses INI text: "[Section]" lines and "Name=Value" lines.
TSettings ParseSettings(const QByteArray& Text);

// Replaces Path by a new file holding Text: written beside it, then renamed
// over it, so a kill leaves the old or the new file whole and a symlink in
// its place is replaced, never followed. false when it cannot be written.
bool WriteSettings(const QString& Path, const QByteArray& Text);

} // namespace dunit
