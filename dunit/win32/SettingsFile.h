// The runner's settings file on Windows: where it lives, and reading and
// writing it as the outside input it is. Paths are Windows' own (UTF-16).
#pragma once

#include <string>
#include <string_view>

namespace dunit::win32 {

// Beside the program when this user can create files in ProgramDir and it
// is not InstalledDir (compared as the same folder, however spelled);
// otherwise FileName in the user's roaming application data.
std::wstring SettingsPath(const std::wstring& ProgramDir, const std::wstring& InstalledDir,
                          const std::wstring& FileName);

// Where the per-user installer put the programs, as it records it in the
// user's registry (InstallerKey, value InstalledFolderValue); empty where
// they were not installed.
inline constexpr wchar_t InstallerKey[] = L"Software\\Radixmill\\Installer";
inline constexpr wchar_t InstalledFolderValue[] = L"Folder";
std::wstring InstalledFolder();

// A program's settings file name: its file name with ".ini" in place of its
// extension (RadixmillTests.exe: RadixmillTests.ini).
std::wstring SettingsFileName(const std::wstring& ProgramFileName);

// The path for the running program, named after it.
std::wstring DefaultSettingsPath();

// Reads at most the first MaxSettingsSize bytes of a file on disk, and no
// line cut at that limit; anything else (a directory, a device, a pipe, no
// file) reads as empty, without waiting for it.
std::string ReadSettingsFile(const std::wstring& Path);

// Replaces Path by a new file holding Text: written beside it, then renamed
// over it, so a kill leaves the old or the new file whole and a symlink in
// its place is replaced, never written through. The new file keeps what
// its user set of the old one's attributes (hidden, system, not indexed).
// First it removes what killed saves left beside it: only
// "<name>.saving-XXXXXX" files that no running save holds. false when it
// cannot be written, and for a directory or a read-only file in its place,
// which are left as they are; then Why, if given, says why in the system's
// words, but for a read-only file, which its user made so to keep it.
bool WriteSettingsFile(const std::wstring& Path, std::string_view Text, std::string* Why = nullptr);

} // namespace dunit::win32
