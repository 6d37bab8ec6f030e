#include "SettingsFile.h"

#include <windows.h>
#include <knownfolders.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#include <dunit/RunnerSettings.h>
#include <dunit/SettingsStore.h>
#include <vcl/SysUtils.h>
#include <vcl/win32/Text.h>

namespace dunit::win32 {

namespace {

namespace fs = std::filesystem;

std::wstring RandomName(std::size_t Length)
{
    static constexpr wchar_t Letters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device Device;
    std::uniform_int_distribution<std::size_t> Pick(0, std::size(Letters) - 2);
    std::wstring Name(Length, L'\0');
    for (wchar_t& Letter : Name)
        Letter = Letters[Pick(Device)];
    return Name;
}

std::wstring FullPath(const std::wstring& Path)
{
    if (Path.empty())
        return {};
    const DWORD Need = ::GetFullPathNameW(Path.c_str(), 0, nullptr, nullptr);
    if (Need == 0)
        return {};
    std::wstring Full(Need, L'\0');
    const DWORD Got = ::GetFullPathNameW(Path.c_str(), Need, Full.data(), nullptr);
    if (Got == 0 || Got >= Need)
        return {};
    Full.resize(Got);
    return Full;
}

// The path of what Handle has open, in the file system's spelling, without
// the "\\?\" lead; empty when it cannot be told.
std::wstring FinalPath(HANDLE Handle)
{
    constexpr DWORD Flags = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
    const DWORD Need = ::GetFinalPathNameByHandleW(Handle, nullptr, 0, Flags);
    std::wstring Final(Need, L'\0');
    const DWORD Got = Need ? ::GetFinalPathNameByHandleW(Handle, Final.data(), Need, Flags) : 0;
    if (Got == 0 || Got >= Need)
        return {};
    Final.resize(Got);
    if (Final.starts_with(L"\\\\?\\UNC\\"))
        return L"\\\\" + Final.substr(8);
    if (Final.starts_with(L"\\\\?\\"))
        return Final.substr(4);
    return Final;
}

// One spelling for a folder however it was named: full, with links, short
// names and case as the file system has them where it exists.
std::wstring FolderKey(const std::wstring& Folder)
{
    std::wstring Path = FullPath(Folder);
    if (Path.empty())
        return {};
    const HANDLE Handle = ::CreateFileW(Path.c_str(), FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (Handle != INVALID_HANDLE_VALUE) {
        if (std::wstring Final = FinalPath(Handle); !Final.empty())
            Path = std::move(Final);
        ::CloseHandle(Handle);
    }
    while (Path.size() > 3 && (Path.back() == L'\\' || Path.back() == L'/'))
        Path.pop_back();
    return Path;
}

bool SamePath(const std::wstring& A, const std::wstring& B)
{
    return !A.empty() && !B.empty() &&
           ::CompareStringOrdinal(A.c_str(), static_cast<int>(A.size()), B.c_str(), static_cast<int>(B.size()),
                                  TRUE) == CSTR_EQUAL;
}

bool SameFolder(const std::wstring& A, const std::wstring& B)
{
    return SamePath(FolderKey(A), FolderKey(B));
}

// Whether this user may create files in Folder, found by creating one: an
// access check would go by rights alone, and miss a read-only medium, a
// share's own rules or Wine's file system, which has none of them. The file
// goes when its handle closes, even if the program is killed.
bool CanCreateFilesIn(const std::wstring& Folder)
{
    for (int Attempt = 0; Attempt < 4; ++Attempt) {
        const std::wstring Probe = (fs::path(Folder) / (L"~" + RandomName(8) + L".tmp")).wstring();
        const HANDLE Handle = ::CreateFileW(Probe.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                           FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                                           nullptr);
        if (Handle != INVALID_HANDLE_VALUE) {
            ::CloseHandle(Handle);
            return true;
        }
        if (::GetLastError() != ERROR_FILE_EXISTS)
            return false;
    }
    return false;
}

} // namespace

std::wstring SettingsPath(const std::wstring& ProgramDir, const std::wstring& InstalledDir,
                          const std::wstring& FileName)
{
    const bool Installed = !InstalledDir.empty() && SameFolder(ProgramDir, InstalledDir);
    if (!ProgramDir.empty() && !Installed && CanCreateFilesIn(ProgramDir))
        return (fs::path(ProgramDir) / FileName).wstring();
    const std::wstring ConfigFolder = vcl::win32::Wide(vcl::UserConfigFolder());
    // No folder known: better no settings than a file in whatever folder is current.
    if (ConfigFolder.empty())
        return {};
    return (fs::path(ConfigFolder) / FileName).wstring();
}

std::wstring InstalledFolder()
{
    // The installer records where it put the programs; the registry is
    // read without loading the shell's DLLs at every start.
    std::wstring Folder(MAX_PATH, L'\0');
    for (int Attempt = 0; Attempt < 4; ++Attempt) {
        DWORD Bytes = static_cast<DWORD>(Folder.size() * sizeof(wchar_t));
        const LSTATUS Status = ::RegGetValueW(HKEY_CURRENT_USER, InstallerKey, InstalledFolderValue,
                                              RRF_RT_REG_SZ, nullptr, Folder.data(), &Bytes);
        if (Status == ERROR_MORE_DATA) {
            Folder.resize(Bytes / sizeof(wchar_t) + 1);
            continue;
        }
        if (Status != ERROR_SUCCESS)
            return {};
        Folder.resize(Bytes / sizeof(wchar_t));
        while (!Folder.empty() && Folder.back() == L'\0')
            Folder.pop_back();
        return Folder;
    }
    return {};
}

std::wstring SettingsFileName(const std::wstring& ProgramFileName)
{
    return fs::path(ProgramFileName).replace_extension(L".ini").wstring();
}

std::wstring DefaultSettingsPath()
{
    return SettingsPath(vcl::win32::Wide(vcl::ProgramFolder()), InstalledFolder(),
                        SettingsFileName(vcl::win32::Wide(vcl::ProgramFileName())));
}

std::string ReadSettingsFile(const std::wstring& Path)
{
    if (Path.empty())
        return {};
    // Shared every way, so that a save may replace the file meanwhile. A
    // pipe's server learns no more of this user than who it is.
    const HANDLE Handle = ::CreateFileW(Path.c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_SEQUENTIAL_SCAN | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION,
                                       nullptr);
    if (Handle == INVALID_HANDLE_VALUE)
        return {};
    std::string Text;
    FILE_STANDARD_INFO Info{};
    // Only a file on disk: a console, a device or a pipe could keep a read waiting.
    if (::GetFileType(Handle) == FILE_TYPE_DISK &&
        ::GetFileInformationByHandleEx(Handle, FileStandardInfo, &Info, sizeof Info) && !Info.Directory) {
        Text.resize(MaxSettingsSize);
        std::size_t Got = 0;
        while (Got < MaxSettingsSize) {
            DWORD Read = 0;
            if (!::ReadFile(Handle, Text.data() + Got, static_cast<DWORD>(MaxSettingsSize - Got), &Read, nullptr) ||
                Read == 0)
                break;
            Got += Read;
        }
        Text.resize(Got);
        DropCutLine(Text, static_cast<unsigned long long>(Info.EndOfFile.QuadPart));
    }
    ::CloseHandle(Handle);
    return Text;
}

namespace {

// A save holds its temporary file open, letting nobody else write or
// delete it, from its making until it is in place. So a file of that name
// that can be opened for deleting with no sharing belongs to no running
// save: a killed one left it. Its attributes are no sign: Wine gives a new
// file its attributes a moment after making it.
bool IsTemporaryOf(std::wstring_view Name, std::wstring_view FileName)
{
    return Name.size() > FileName.size() &&
           ::CompareStringOrdinal(Name.data(), static_cast<int>(FileName.size()), FileName.data(),
                                  static_cast<int>(FileName.size()), TRUE) == CSTR_EQUAL &&
           IsSavingSuffix(Name.substr(FileName.size()));
}

constexpr DWORD NotPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;

// Only a file that is what its name says: Wine shows a Unix symlink as
// the plain file it points to, and opens that, but names it by its own path.
void RemoveIfUnheld(const std::wstring& Folder, const std::wstring& Name)
{
    const std::wstring Path = Folder + L"\\" + Name;
    // The link itself, not what it points to; a directory does not open.
    const HANDLE Handle = ::CreateFileW(Path.c_str(), DELETE | FILE_READ_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (Handle == INVALID_HANDLE_VALUE)
        return; // held by a running save, or gone
    FILE_ATTRIBUTE_TAG_INFO Tag{};
    if (::GetFileType(Handle) == FILE_TYPE_DISK &&
        ::GetFileInformationByHandleEx(Handle, FileAttributeTagInfo, &Tag, sizeof Tag) &&
        !(Tag.FileAttributes & NotPlain) && SamePath(FinalPath(Handle), Path)) {
        FILE_DISPOSITION_INFO Disposition{};
        Disposition.DeleteFile = TRUE;
        ::SetFileInformationByHandle(Handle, FileDispositionInfo, &Disposition, sizeof Disposition);
    }
    ::CloseHandle(Handle);
}

void RemoveLeftovers(const fs::path& Folder, const std::wstring& FileName)
{
    const std::wstring Key = FolderKey(Folder.wstring());
    WIN32_FIND_DATAW Found{};
    const HANDLE Find = ::FindFirstFileExW((Folder / L"*").c_str(), FindExInfoBasic, &Found, FindExSearchNameMatch,
                                          nullptr, 0);
    if (Key.empty() || Find == INVALID_HANDLE_VALUE) {
        if (Find != INVALID_HANDLE_VALUE)
            ::FindClose(Find);
        return;
    }
    do {
        if (IsTemporaryOf(Found.cFileName, FileName) && !(Found.dwFileAttributes & NotPlain))
            RemoveIfUnheld(Key, Found.cFileName);
    } while (::FindNextFileW(Find, &Found));
    ::FindClose(Find);
}

// A new temporary file beside the settings file, held, with Attributes;
// INVALID_HANDLE_VALUE if none can be.
HANDLE MakeTemporary(const fs::path& Folder, const std::wstring& FileName, DWORD Attributes)
{
    for (int Attempt = 0; Attempt < 16; ++Attempt) {
        const std::wstring Name =
            (Folder / (FileName + std::wstring(SavingMark.begin(), SavingMark.end()) + RandomName(SavingLetters)))
                .wstring();
        const HANDLE Handle = ::CreateFileW(Name.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                           Attributes, nullptr);
        if (Handle != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS)
            return Handle;
    }
    return INVALID_HANDLE_VALUE;
}

bool WriteWhole(HANDLE Handle, std::string_view Text)
{
    while (!Text.empty()) {
        DWORD Written = 0;
        const auto Chunk = static_cast<DWORD>(std::min<std::size_t>(Text.size(), 1u << 20));
        if (!::WriteFile(Handle, Text.data(), Chunk, &Written, nullptr) || Written == 0)
            return false;
        Text.remove_prefix(Written);
    }
    return ::FlushFileBuffers(Handle) != 0;
}

// Renamed through the handle that made it: between its making and its
// arrival no other save's cleaning can take it, as it could in the moment
// between closing it and moving it by name. A name is replaced, never
// followed: a link there goes, its target stays as it was.
bool RenameOver(HANDLE Handle, const std::wstring& Target)
{
    const std::size_t Bytes = Target.size() * sizeof(wchar_t);
    // FileName's own element leaves room for the terminating zero.
    std::vector<std::byte> Buffer(sizeof(FILE_RENAME_INFO) + Bytes);
    auto* Info = reinterpret_cast<FILE_RENAME_INFO*>(Buffer.data());
    Info->ReplaceIfExists = TRUE;
    Info->RootDirectory = nullptr;
    Info->FileNameLength = static_cast<DWORD>(Bytes);
    std::memcpy(Buffer.data() + offsetof(FILE_RENAME_INFO, FileName), Target.c_str(), Bytes);
    return ::SetFileInformationByHandle(Handle, FileRenameInfo, Info, static_cast<DWORD>(Buffer.size())) != 0;
}

void Discard(HANDLE Handle)
{
    FILE_DISPOSITION_INFO Disposition{};
    Disposition.DeleteFile = TRUE;
    ::SetFileInformationByHandle(Handle, FileDispositionInfo, &Disposition, sizeof Disposition);
    ::CloseHandle(Handle);
}

// A directory is not replaced, and a file its user made read-only is kept
// as it is (as a rename over it fails on Windows, and not on Wine).
bool MayBeReplaced(const std::wstring& Path)
{
    const DWORD Attributes = ::GetFileAttributesW(Path.c_str());
    return Attributes == INVALID_FILE_ATTRIBUTES ||
           !(Attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY));
}

// What a new file keeps of the one it replaces: whether its user hid it,
// made it a system file or kept it out of the index. Nothing of a link's.
DWORD KeptAttributes(const std::wstring& Path)
{
    constexpr DWORD Kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD Attributes = ::GetFileAttributesW(Path.c_str());
    if (Attributes == INVALID_FILE_ATTRIBUTES || (Attributes & NotPlain) || !(Attributes & Kept))
        return FILE_ATTRIBUTE_NORMAL;
    return Attributes & Kept;
}

constexpr ULONGLONG RenameWaitMilliseconds = 3000;

// The system's words for Error, without the full stop and line break it
// ends them with.
std::string SystemReason(DWORD Error)
{
    wchar_t* Text = nullptr;
    const DWORD Length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, Error, 0,
        reinterpret_cast<wchar_t*>(&Text), 0, nullptr);
    std::wstring Words(Text ? Text : L"", Text ? Length : 0);
    ::LocalFree(Text);
    while (!Words.empty() && (Words.back() == L'\n' || Words.back() == L'\r' || Words.back() == L'.' || Words.back() == L' '))
        Words.pop_back();
    if (!Words.empty())
        return vcl::win32::Narrow(Words);
    std::string Number = "error ";
    Number += std::to_string(Error);
    return Number;
}

constexpr char NotAFile[] = "something that is not a plain file stands in its place";

// A rename fails for a moment while a reader or another save has the file
// open; one over a directory or a read-only file fails for good.
bool WorthRetrying(DWORD Error, const std::wstring& Target)
{
    return (Error == ERROR_ACCESS_DENIED || Error == ERROR_SHARING_VIOLATION || Error == ERROR_LOCK_VIOLATION) &&
           MayBeReplaced(Target);
}

} // namespace

bool WriteSettingsFile(const std::wstring& Path, std::string_view Text, std::string* Why)
{
    const auto Failed = [Why](std::string Reason) {
        if (Why)
            *Why = std::move(Reason);
        return false;
    };
    const std::wstring Full = FullPath(Path);
    // A device's name is no file to save to.
    if (Full.empty() || Full.starts_with(L"\\\\.\\"))
        return Failed(NotAFile);
    const fs::path Target(Full);
    const fs::path Folder = Target.parent_path();
    const std::wstring FileName = Target.filename().wstring();
    if (FileName.empty())
        return Failed(NotAFile);
    if (!MayBeReplaced(Full)) {
        // The user's read-only file is their wish, and says nothing.
        const DWORD Attributes = ::GetFileAttributesW(Full.c_str());
        return Attributes & FILE_ATTRIBUTE_DIRECTORY ? Failed(NotAFile) : false;
    }
    std::error_code Error;
    fs::create_directories(Folder, Error);
    if (Error)
        return Failed(SystemReason(static_cast<DWORD>(Error.value())));
    if (!fs::is_directory(Folder, Error))
        return Failed(SystemReason(ERROR_DIRECTORY));
    RemoveLeftovers(Folder, FileName);
    const DWORD Attributes = KeptAttributes(Full);
    // A reader (an editor, a virus scanner, a backup) may hold the file
    // for longer than a moment on a busy machine: the save waits for it a
    // while rather than losing the settings.
    const ULONGLONG GiveUp = ::GetTickCount64() + RenameWaitMilliseconds;
    for (int Attempt = 0;; ++Attempt) {
        const HANDLE Handle = MakeTemporary(Folder, FileName, Attributes);
        if (Handle == INVALID_HANDLE_VALUE)
            return Failed(SystemReason(::GetLastError()));
        if (!WriteWhole(Handle, Text)) {
            const DWORD Failure = ::GetLastError();
            Discard(Handle);
            return Failed(SystemReason(Failure));
        }
        if (RenameOver(Handle, Full)) {
            ::CloseHandle(Handle);
            return true;
        }
        const DWORD Failure = ::GetLastError();
        Discard(Handle);
        if (!MayBeReplaced(Full))
            return ::GetFileAttributesW(Full.c_str()) & FILE_ATTRIBUTE_DIRECTORY ? Failed(NotAFile) : false;
        if (::GetTickCount64() >= GiveUp || !WorthRetrying(Failure, Full))
            return Failed(SystemReason(Failure));
        ::Sleep(static_cast<DWORD>(std::min(10 << std::min(Attempt, 4), 100)));
    }
}

} // namespace dunit::win32

namespace dunit::settings_file {

std::filesystem::path Default() { return win32::DefaultSettingsPath(); }
std::string Read(const std::filesystem::path& Path) { return win32::ReadSettingsFile(Path.wstring()); }
// Windows' own INI files end their lines with CR LF; the model writes LF.
bool Write(const std::filesystem::path& Path, std::string_view Text, std::string& Why)
{
    std::string Lines;
    Lines.reserve(Text.size() + Text.size() / 16);
    for (const char C : Text) {
        if (C == '\n')
            Lines += '\r';
        Lines += C;
    }
    return win32::WriteSettingsFile(Path.wstring(), Lines, &Why);
}

} // namespace dunit::settings_file
