// The runner's settings file on a POSIX system: where it lives, and reading
// and writing it as the outside input it is. Paths are the system's bytes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace dunit::posix {

// Beside the program when it runs from a folder its user can write, unless
// that folder is InstalledBinDir (where it was built to be installed);
// otherwise FileName in the user's configuration folder ($XDG_CONFIG_HOME,
// else ~/.config).
std::filesystem::path SettingsPath(const std::filesystem::path& ProgramDir,
                                   const std::filesystem::path& InstalledBinDir,
                                   const std::filesystem::path& FileName);

// The path for the running program, named after it.
std::filesystem::path DefaultSettingsPath();

// Reads at most the first MaxSettingsSize bytes of a regular file, without
// blocking, and no line cut at that limit; anything else (a FIFO, a
// device, no file) reads as empty.
std::string ReadSettingsFile(const std::filesystem::path& Path);

// Replaces Path by a new file holding Text: written beside it, then renamed
// over it, so a kill leaves the old or the new file whole and a symlink in
// its place is replaced, never followed. The new file has the old one's
// mode, 0600 where there was none, and, saved by root, its owner and
// group. A file that its owner or this user may not write is the user's
// wish to keep it: it is left as it is, and so is anything else that is
// not a plain file or a symlink (a directory, a FIFO, a device, a socket).
// First it removes the temporary files that killed saves left beside it:
// only "<name>.saving-XXXXXX" files of this user that no running save
// holds. false when nothing was written; then Why, where given, gets the
// system's reason, but for a file its user froze, which says nothing.
bool WriteSettingsFile(const std::filesystem::path& Path, std::string_view Text, std::string* Why = nullptr);

} // namespace dunit::posix
