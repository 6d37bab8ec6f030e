// The runner's settings file on Windows: where it lives, and that whatever
// stands in its place is read safely and replaced, never written through.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <dunit/RunnerSettings.h>
#include <dunit/win32/SettingsFile.h>
#include <vcl/SysUtils.h>
#include <vcl/win32/Text.h>

namespace {

namespace fs = std::filesystem;
using dunit::win32::ReadSettingsFile;
using dunit::win32::WriteSettingsFile;

void WriteAll(const std::wstring& Path, std::string_view Text)
{
    const HANDLE File = ::CreateFileW(Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(File, INVALID_HANDLE_VALUE) << vcl::win32::Narrow(Path) << ": error " << ::GetLastError();
    DWORD Written = 0;
    EXPECT_TRUE(::WriteFile(File, Text.data(), static_cast<DWORD>(Text.size()), &Written, nullptr));
    EXPECT_EQ(Written, Text.size());
    ::CloseHandle(File);
}

// The whole file, as it is on disk; "<none>" when it cannot be opened.
// Never waits: a FIFO is "<not a file>".
std::string ReadAll(const std::wstring& Path)
{
    const HANDLE File = ::CreateFileW(Path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (File == INVALID_HANDLE_VALUE)
        return "<none>";
    if (::GetFileType(File) != FILE_TYPE_DISK) {
        ::CloseHandle(File);
        return "<not a file>";
    }
    std::string Text;
    char Buffer[65536];
    DWORD Got = 0;
    while (::ReadFile(File, Buffer, sizeof Buffer, &Got, nullptr) && Got > 0)
        Text.append(Buffer, Got);
    ::CloseHandle(File);
    return Text;
}

// A text short enough to print in a failure.
std::string Shown(const std::string& Text)
{
    return Text.size() <= 80 ? "\"" + Text + "\"" : std::to_string(Text.size()) + " bytes: \"" + Text.substr(0, 40) + "...\"";
}

std::vector<std::string> FilesIn(const std::wstring& Folder)
{
    std::vector<std::string> Names;
    std::error_code Error;
    for (const auto& Entry : fs::directory_iterator(Folder, Error))
        Names.push_back(vcl::win32::Narrow(Entry.path().filename().wstring()));
    std::sort(Names.begin(), Names.end());
    return Names;
}

DWORD Attributes(const std::wstring& Path) { return ::GetFileAttributesW(Path.c_str()); }

bool CanCreateIn(const std::wstring& Folder)
{
    const std::wstring Probe = Folder + L"\\can-create";
    const HANDLE File = ::CreateFileW(Probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE,
                                      nullptr);
    if (File == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(File);
    return true;
}

// Under Wine, what Windows cannot make there (a symlink, a FIFO, a folder
// even root cannot write) is made on the Unix side of the same folder.
using UnixNameOf = char*(CDECL*)(LPCWSTR);

UnixNameOf WineUnixName()
{
    const FARPROC Proc = ::GetProcAddress(::GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name");
    return Proc ? std::bit_cast<UnixNameOf>(Proc) : nullptr;
}

bool UnderWine() { return WineUnixName() != nullptr; }

std::string UnixPath(const std::wstring& Path)
{
    char* Name = WineUnixName()(Path.c_str());
    std::string Result = Name ? Name : "";
    ::HeapFree(::GetProcessHeap(), 0, Name);
    return Result;
}

// Runs a shell command on the Unix side and returns once it has ended: a
// Unix process has no handle to wait for, so it leaves a mark when done.
void RunUnix(const std::string& Command, const std::wstring& MarkFolder)
{
    const std::wstring Mark = MarkFolder + L"\\unix-done-" + std::to_wstring(::GetCurrentProcessId());
    ::DeleteFileW(Mark.c_str());
    std::wstring Line = vcl::win32::Wide("Z:\\bin\\sh -c \"" + Command + "; touch '" + UnixPath(Mark) + "'\"");
    STARTUPINFOW Start{};
    Start.cb = sizeof Start;
    PROCESS_INFORMATION Process{};
    ASSERT_TRUE(::CreateProcessW(L"Z:\\bin\\sh", Line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &Start,
                                 &Process))
        << Command << ": error " << ::GetLastError();
    ::CloseHandle(Process.hThread);
    ::CloseHandle(Process.hProcess);
    for (int Wait = 0; Wait < 10000 && Attributes(Mark) == INVALID_FILE_ATTRIBUTES; ++Wait)
        ::Sleep(1);
    ASSERT_NE(Attributes(Mark), INVALID_FILE_ATTRIBUTES) << Command << " did not end";
    ::DeleteFileW(Mark.c_str());
}

std::string Quoted(const std::wstring& Path)
{
    std::string Result(1, '\'');
    Result += UnixPath(Path);
    Result += '\'';
    return Result;
}

// A fresh folder of the test's own in the user's temporary folder.
class SettingsFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t Temp[MAX_PATH + 1] = {};
        ASSERT_GT(::GetTempPathW(MAX_PATH + 1, Temp), 0u);
        TempFolder = Temp;
        TempFolder.pop_back();
        std::random_device Random;
        Root = TempFolder + L"\\SettingsFileTest-" + std::to_wstring(Random());
        ASSERT_TRUE(::CreateDirectoryW(Root.c_str(), nullptr)) << ::GetLastError();
        Folder = Root + L"\\settings";
        ASSERT_TRUE(::CreateDirectoryW(Folder.c_str(), nullptr)) << ::GetLastError();
        Path = Folder + L"\\Runner.ini";
    }
    // Under Wine, on the Unix side too: Wine can delete neither a FIFO nor
    // a symlink whose target is gone.
    void TearDown() override
    {
        if (UnderWine()) {
            std::string Command;
            for (const std::wstring& Locked : Unwritable)
                Command += "chattr -i " + Quoted(Locked) + " 2>/dev/null; chmod u+w " + Quoted(Locked) + "; ";
            RunUnix(Command + "rm -rf " + Quoted(Root), TempFolder);
            EXPECT_EQ(Attributes(Root), INVALID_FILE_ATTRIBUTES) << "the test's folder stayed";
        } else {
            std::error_code Error;
            fs::remove_all(Root, Error);
        }
    }
    // Made so that no file can be created in it, not even by root; skipped
    // where that cannot be done.
    void MakeUnwritable(const std::wstring& Target)
    {
        if (!UnderWine()) {
            GTEST_SKIP() << "folders are made unwritable on Wine's Unix side only";
        }
        Unwritable.push_back(Target);
        ASSERT_NO_FATAL_FAILURE(
            RunUnix("chmod a-w " + Quoted(Target) + "; chattr +i " + Quoted(Target) + " 2>/dev/null", Root));
        if (CanCreateIn(Target)) {
            GTEST_SKIP() << "this file system lets this user write every folder";
        }
    }
    // A symlink at Link to Target, on the Unix side under Wine (whose
    // CreateSymbolicLinkW makes nothing); skipped where none can be made.
    void MakeSymlink(const std::wstring& Link, const std::wstring& Target)
    {
        if (UnderWine()) {
            ASSERT_NO_FATAL_FAILURE(RunUnix("ln -s " + Quoted(Target) + " " + Quoted(Link), Root));
        } else if (!::CreateSymbolicLinkW(Link.c_str(), Target.c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)) {
            GTEST_SKIP() << "this user may not make symlinks";
        }
        ASSERT_NE(Attributes(Link), INVALID_FILE_ATTRIBUTES) << "no symlink was made";
    }

    std::wstring TempFolder, Root, Folder, Path;
    std::vector<std::wstring> Unwritable;
};

const std::string Saved = "[Window]\nGeometry=10,20,300,200\n[Ticks]\nSuite/Case=1\n";

// --- Where the file lives -------------------------------------------------

struct SettingsPlace {
    const char* Name;
    const wchar_t* Program;   // the program's folder, below the test's folder
    const wchar_t* Installed; // where it is installed, spelled as given; nullptr: none known
    bool Made;                // the program's folder exists
    bool Writable;            // ... and its user may create files in it
    bool Beside;              // the file is beside the program, else in the roaming AppData
};

void PrintTo(const SettingsPlace& Row, std::ostream* Out) { *Out << Row.Name; }

class SettingsPlaces : public SettingsFolder, public ::testing::WithParamInterface<SettingsPlace> {};

TEST_P(SettingsPlaces, FollowWhereTheProgramRuns)
{
    const SettingsPlace& Row = GetParam();
    const std::wstring Program = Root + L"\\" + Row.Program;
    ASSERT_TRUE(fs::create_directories(Root + L"\\Programs\\Radixmill\\bin"));
    if (Row.Made) {
        std::error_code Error;
        fs::create_directories(Program, Error);
        ASSERT_TRUE(fs::is_directory(Program));
    }
    if (!Row.Writable) {
        ASSERT_NO_FATAL_FAILURE(MakeUnwritable(Program));
    }
    if (IsSkipped())
        return;
    const auto Before = FilesIn(Program);
    const std::wstring Installed = Row.Installed ? Root + L"\\" + Row.Installed : L"";
    const std::wstring Expected = Row.Beside ? Program + L"\\RadixmillTests.ini"
                                             : vcl::win32::Wide(vcl::UserConfigFolder()) + L"\\RadixmillTests.ini";
    EXPECT_EQ(dunit::win32::SettingsPath(Program, Installed, L"RadixmillTests.ini"), Expected)
        << "program in " << vcl::win32::Narrow(Program) << ", installed in " << vcl::win32::Narrow(Installed);
    // Finding out leaves nothing behind.
    EXPECT_EQ(FilesIn(Program), Before);
}

INSTANTIATE_TEST_SUITE_P(
    Runner, SettingsPlaces,
    ::testing::Values(SettingsPlace{"BuildFolder", L"build", L"Programs\\Radixmill", true, true, true},
                      SettingsPlace{"NoInstalledFolderKnown", L"build", nullptr, true, true, true},
                      SettingsPlace{"BelowTheInstalledFolder", L"Programs\\Radixmill\\bin", L"Programs\\Radixmill",
                                    true, true, true},
                      SettingsPlace{"InstalledFolder", L"Programs\\Radixmill", L"Programs\\Radixmill", true, true,
                                    false},
                      SettingsPlace{"InstalledFolderSpelledOtherwise", L"Programs\\Radixmill",
                                    L"PROGRAMS/radixmill/bin/..\\.\\", true, true, false},
                      SettingsPlace{"FolderItsUserCannotWrite", L"build", nullptr, true, false, false},
                      SettingsPlace{"FolderThatDoesNotExist", L"gone", nullptr, false, true, false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The installed folder is where the per-user installer says it put the
// programs; without its word, none.
TEST(InstalledFolder, IsWhatTheInstallerRecordedForTheUser)
{
    HKEY Key = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, dunit::win32::InstallerKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                &Key, nullptr),
              ERROR_SUCCESS);
    const std::wstring Long = L"C:\\users\\me\\AppData\\Local\\Programs\\" + std::wstring(400, L'x');
    const struct {
        const char* Name;
        const wchar_t* Recorded; // null: no value
        std::wstring Expected;
    } Table[] = {
        {"NotInstalled", nullptr, L""},
        {"Installed", L"C:\\users\\me\\AppData\\Local\\Programs\\Radixmill\\",
         L"C:\\users\\me\\AppData\\Local\\Programs\\Radixmill\\"},
        {"LongerThanMaxPath", Long.c_str(), Long},
    };
    for (const auto& Row : Table) {
        if (Row.Recorded)
            ::RegSetValueExW(Key, dunit::win32::InstalledFolderValue, 0, REG_SZ,
                             reinterpret_cast<const BYTE*>(Row.Recorded),
                             static_cast<DWORD>((std::wcslen(Row.Recorded) + 1) * sizeof(wchar_t)));
        else
            ::RegDeleteValueW(Key, dunit::win32::InstalledFolderValue);
        const std::wstring Found = dunit::win32::InstalledFolder();
        EXPECT_EQ(Found, Row.Expected) << Row.Name << ": expected " << vcl::win32::Narrow(Row.Expected)
                                       << ", received " << vcl::win32::Narrow(Found);
    }
    ::RegDeleteValueW(Key, dunit::win32::InstalledFolderValue);
    ::RegCloseKey(Key);
}

TEST(SettingsFileName, IsTheProgramsWithIniInPlaceOfItsExtension)
{
    const struct {
        const wchar_t* Program;
        const wchar_t* Expected;
    } Table[] = {
        {L"RadixmillTests.exe", L"RadixmillTests.ini"},
        {L"Radixmill.EXE", L"Radixmill.ini"},
        {L"my.tests.exe", L"my.tests.ini"},
        {L"NoExtension", L"NoExtension.ini"},
    };
    for (const auto& Row : Table)
        EXPECT_EQ(dunit::win32::SettingsFileName(Row.Program), Row.Expected) << vcl::win32::Narrow(Row.Program);
}

// The build folder is this user's and not the installed one: beside the program.
TEST(DefaultSettingsPath, IsBesideTheRunningProgramInItsBuildFolder)
{
    const fs::path Expected = fs::path(vcl::win32::Wide(vcl::ProgramFolder())) / L"SettingsFileTest.ini";
    EXPECT_EQ(dunit::win32::DefaultSettingsPath(), Expected.wstring());
}

// --- Saving and reading ---------------------------------------------------

ULONGLONG FileId(const std::wstring& Path)
{
    const HANDLE File = ::CreateFileW(Path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      0, nullptr);
    BY_HANDLE_FILE_INFORMATION Info{};
    const bool Got = File != INVALID_HANDLE_VALUE && ::GetFileInformationByHandle(File, &Info);
    if (File != INVALID_HANDLE_VALUE)
        ::CloseHandle(File);
    return Got ? (ULONGLONG(Info.nFileIndexHigh) << 32) | Info.nFileIndexLow : 0;
}

// Each save is a new file renamed into place, never the old one rewritten,
// and leaves nothing else beside it, nor its file hidden.
TEST_F(SettingsFolder, ASaveReplacesTheFileWholeAndReadsBack)
{
    ASSERT_TRUE(WriteSettingsFile(Path, "[Ticks]\nA/B=0\n"));
    EXPECT_EQ(ReadSettingsFile(Path), "[Ticks]\nA/B=0\n");
    const ULONGLONG First = FileId(Path);
    ASSERT_TRUE(WriteSettingsFile(Path, Saved));
    EXPECT_EQ(ReadSettingsFile(Path), Saved);
    EXPECT_EQ(ReadAll(Path), Saved);
    EXPECT_NE(FileId(Path), First) << "the file was rewritten in place";
    EXPECT_EQ(FilesIn(Folder), (std::vector<std::string>{"Runner.ini"}));
    EXPECT_FALSE(Attributes(Path) & FILE_ATTRIBUTE_HIDDEN) << std::hex << Attributes(Path);
    ASSERT_TRUE(WriteSettingsFile(Path, ""));
    EXPECT_EQ(ReadAll(Path), "");
}

TEST_F(SettingsFolder, ASaveMakesTheFoldersThatDoNotYetExist)
{
    const std::wstring Deep = Root + L"\\AppData\\Roaming\\RadixmillTests.ini";
    EXPECT_TRUE(WriteSettingsFile(Deep, Saved));
    EXPECT_EQ(ReadAll(Deep), Saved);
}

// A file where its folder should be: no folder can be made, nothing is written.
TEST_F(SettingsFolder, ASaveBelowAFileFailsAndTouchesNothing)
{
    WriteAll(Root + L"\\blocked", "x");
    EXPECT_FALSE(WriteSettingsFile(Root + L"\\blocked\\folder\\Runner.ini", Saved));
    EXPECT_EQ(ReadAll(Root + L"\\blocked"), "x");
    EXPECT_EQ(FilesIn(Root), (std::vector<std::string>{"blocked", "settings"}));
}

TEST_F(SettingsFolder, ASaveIntoAFolderItCannotWriteFailsAndWritesNothing)
{
    WriteAll(Path, "[Ticks]\nOld/Case=1\n");
    ASSERT_NO_FATAL_FAILURE(MakeUnwritable(Folder));
    if (IsSkipped())
        return;
    EXPECT_FALSE(WriteSettingsFile(Path, Saved));
    EXPECT_EQ(ReadSettingsFile(Path), "[Ticks]\nOld/Case=1\n");
    EXPECT_EQ(FilesIn(Folder), (std::vector<std::string>{"Runner.ini"}));
}

// A save that fails says why in the system's words, and for something in
// the file's place that is no plain file, that it is left alone; the file
// its user made read-only is their wish, and says nothing.
TEST_F(SettingsFolder, ASaveThatFailsSaysWhyButAReadOnlyFileSaysNothing)
{
    const std::string NotAFile = "something that is not a plain file stands in its place";
    const struct {
        const char* What;
        std::function<std::wstring()> Make; // the path to save to
        bool Unwritable;                    // the folder, where this system can make it so
        std::string Why;                    // empty: any of the system's words
        bool Silent;
    } Table[] = {
        {"a folder in its place", [&] { ::CreateDirectoryW(Path.c_str(), nullptr); return Path; }, false, NotAFile, false},
        {"a device's name", [] { return std::wstring(L"\\\\.\\NUL"); }, false, NotAFile, false},
        {"its folder's place taken by a file",
         [&] {
             WriteAll(Root + L"\\config", "x");
             return Root + L"\\config\\Runner.ini";
         },
         false, "", false},
        {"a read-only file",
         [&] {
             WriteAll(Path, "[Ticks]\nOld/Case=1\n");
             ::SetFileAttributesW(Path.c_str(), FILE_ATTRIBUTE_READONLY);
             return Path;
         },
         false, "", true},
        // Last: the folder stays so.
        {"a folder it cannot write", [&] { return Path; }, true, "", false},
    };
    for (const auto& Row : Table) {
        SCOPED_TRACE(Row.What);
        // What the row before left in the file's place.
        ::RemoveDirectoryW(Path.c_str());
        ::SetFileAttributesW(Path.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(Path.c_str());
        const std::wstring Target = Row.Make();
        if (Row.Unwritable) {
            WriteAll(Path, "[Ticks]\nOld/Case=1\n");
            MakeUnwritable(Folder);
            if (IsSkipped())
                continue;
        }
        std::string Why;
        EXPECT_FALSE(WriteSettingsFile(Target, Saved, &Why));
        if (Row.Silent)
            EXPECT_EQ(Why, "");
        else if (!Row.Why.empty())
            EXPECT_EQ(Why, Row.Why);
        else
            EXPECT_TRUE(!Why.empty() && !Why.starts_with("error ") && Why.back() != '.' && Why.back() != '\n')
                << "the system's words, received '" << Why << "'";
    }
}

TEST_F(SettingsFolder, ReadsOnlyTheFirst64KiBAndNoLineCutThere)
{
    const std::size_t Max = dunit::MaxSettingsSize;
    const std::string Filled(Max - 1, '#');
    const struct {
        const char* Name;
        std::string Text, Expected;
    } Table[] = {
        {"LineCutAtTheLimit", "[Ticks]\nA/Early=0\n" + std::string(Max, '#') + "\nA/Late=0\n", "[Ticks]\nA/Early=0\n"},
        {"EndingAtTheLimit", Filled + "\n", Filled + "\n"},
        {"LastLineUnendedAtTheLimit", Filled + "#", Filled + "#"},
        {"OneLineLongerThanTheLimit", Filled + "##", ""},
        {"LineEndJustPastTheLimit", "A\n" + std::string(Max - 2, '#') + "\n", "A\n"},
    };
    for (const auto& Row : Table) {
        WriteAll(Path, Row.Text);
        const std::string Read = ReadSettingsFile(Path);
        EXPECT_EQ(Read, Row.Expected) << Row.Name << ": " << Row.Text.size() << " bytes, expected "
                                      << Shown(Row.Expected) << ", received " << Shown(Read);
    }
}

// Whatever stands where the settings file should be is read safely, and a
// save either replaces it or, for a directory, fails and leaves it alone.
struct Place {
    std::wstring Path, Folder, Elsewhere;
};

struct HostileFile {
    const char* Name;
    std::function<void(SettingsFolder&, const Place&)> Make;
    std::string Read;
    bool Saves;
    std::function<void(const Place&)> CheckAfter;
};

void PrintTo(const HostileFile& Row, std::ostream* Out) { *Out << Row.Name; }

class HostileSettingsFiles : public SettingsFolder, public ::testing::WithParamInterface<HostileFile> {
public:
    using SettingsFolder::MakeSymlink;
};

const std::string Target = "not the runner's\n";

std::string BinaryJunk()
{
    std::mt19937 Random(12345);
    std::string Junk(25000, '\0');
    for (char& C : Junk)
        C = static_cast<char>(Random() & 0xFF);
    return "[Window]\nGeometry=" + Junk + "\n[Ticks]\n" + Junk;
}

TEST_P(HostileSettingsFiles, AreReadSafelyAndReplacedNotWrittenThrough)
{
    const HostileFile& Row = GetParam();
    const Place Here{Path, Folder, Root + L"\\elsewhere"};
    ASSERT_TRUE(::CreateDirectoryW(Here.Elsewhere.c_str(), nullptr));
    ASSERT_NO_FATAL_FAILURE(Row.Make(*this, Here));
    if (IsSkipped())
        return;
    const std::string Read = ReadSettingsFile(Path);
    EXPECT_TRUE(Read == Row.Read) << "expected " << Shown(Row.Read) << ", received " << Shown(Read);
    EXPECT_EQ(WriteSettingsFile(Path, Saved), Row.Saves);
    Row.CheckAfter(Here);
    // No temporary file is left, whether the save went or not.
    const auto Left = FilesIn(Folder);
    EXPECT_EQ(Left, (std::vector<std::string>{"Runner.ini"}));
}

void SavedInItsPlace(const Place& Here)
{
    EXPECT_EQ(ReadAll(Here.Path), Saved);
}

INSTANTIATE_TEST_SUITE_P(
    InItsPlace, HostileSettingsFiles,
    ::testing::Values(
        // 100 MB without a disk's worth of writing: past the text, the file is a hole.
        HostileFile{"Huge",
                    [](SettingsFolder&, const Place& Here) {
                        const HANDLE File = ::CreateFileW(Here.Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                                          0, nullptr);
                        ASSERT_NE(File, INVALID_HANDLE_VALUE);
                        DWORD Written = 0;
                        ::WriteFile(File, "[Ticks]\nA/B=1\n", 14, &Written, nullptr);
                        LARGE_INTEGER End{};
                        End.QuadPart = 100LL * 1024 * 1024;
                        ASSERT_TRUE(::SetFilePointerEx(File, End, nullptr, FILE_BEGIN) && ::SetEndOfFile(File));
                        ::CloseHandle(File);
                    },
                    "[Ticks]\nA/B=1\n", true, SavedInItsPlace},
        HostileFile{"Binary", [](SettingsFolder&, const Place& Here) { WriteAll(Here.Path, BinaryJunk()); },
                    BinaryJunk(), true, SavedInItsPlace},
        HostileFile{"Directory",
                    [](SettingsFolder&, const Place& Here) {
                        ASSERT_TRUE(::CreateDirectoryW(Here.Path.c_str(), nullptr));
                        WriteAll(Here.Path + L"\\inside", "kept");
                    },
                    "", false,
                    [](const Place& Here) {
                        EXPECT_TRUE(Attributes(Here.Path) & FILE_ATTRIBUTE_DIRECTORY);
                        EXPECT_EQ(FilesIn(Here.Path), (std::vector<std::string>{"inside"}));
                        EXPECT_EQ(ReadAll(Here.Path + L"\\inside"), "kept");
                    }},
        // The user's own choice that the settings stay as they are.
        HostileFile{"ReadOnlyFile",
                    [](SettingsFolder&, const Place& Here) {
                        WriteAll(Here.Path, "[Ticks]\nA/B=1\n");
                        ASSERT_TRUE(::SetFileAttributesW(Here.Path.c_str(), FILE_ATTRIBUTE_READONLY));
                    },
                    "[Ticks]\nA/B=1\n", false,
                    [](const Place& Here) {
                        EXPECT_EQ(ReadAll(Here.Path), "[Ticks]\nA/B=1\n");
                        ::SetFileAttributesW(Here.Path.c_str(), FILE_ATTRIBUTE_NORMAL);
                    }},
        HostileFile{"SymlinkToAFileElsewhere",
                    [](SettingsFolder& Test, const Place& Here) {
                        WriteAll(Here.Elsewhere + L"\\target", Target);
                        static_cast<HostileSettingsFiles&>(Test).MakeSymlink(Here.Path, Here.Elsewhere + L"\\target");
                    },
                    Target, true,
                    [](const Place& Here) {
                        EXPECT_EQ(ReadAll(Here.Elsewhere + L"\\target"), Target) << "the save wrote through the link";
                        EXPECT_EQ(FilesIn(Here.Elsewhere), (std::vector<std::string>{"target"}));
                        SavedInItsPlace(Here);
                    }},
        // Read without waiting for a writer that never comes. Wine neither
        // replaces nor removes a FIFO: the save fails, and writes nothing.
        HostileFile{"Fifo",
                    [](SettingsFolder&, const Place& Here) {
                        if (!UnderWine()) {
                            GTEST_SKIP() << "FIFOs are Wine's Unix side's";
                        }
                        RunUnix("mkfifo " + Quoted(Here.Path), Here.Elsewhere);
                    },
                    "", false,
                    [](const Place& Here) { EXPECT_EQ(ReadAll(Here.Path), "<not a file>"); }}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A device or a pipe named as the file reads as empty at once: a read from
// the console or from a pipe nobody writes would wait for ever.
TEST_F(SettingsFolder, DevicesAndPipesReadAsEmptyWithoutWaiting)
{
    const std::wstring Pipe = L"\\\\.\\pipe\\SettingsFileTest-" + std::to_wstring(::GetCurrentProcessId());
    const HANDLE Server = ::CreateNamedPipeW(Pipe.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096,
                                             4096, 0, nullptr);
    ASSERT_NE(Server, INVALID_HANDLE_VALUE) << ::GetLastError();
    for (const std::wstring& Device : {std::wstring(L"NUL"), std::wstring(L"CON"), std::wstring(L"\\\\.\\NUL"),
                                       Folder + L"\\NUL", Pipe}) {
        EXPECT_EQ(ReadSettingsFile(Device), "") << vcl::win32::Narrow(Device);
    }
    ::CloseHandle(Server);
    for (const std::wstring& Device : {std::wstring(L"NUL"), std::wstring(L"\\\\.\\NUL")})
        EXPECT_FALSE(WriteSettingsFile(Device, Saved)) << vcl::win32::Narrow(Device);
    EXPECT_EQ(FilesIn(Folder), (std::vector<std::string>{}));
}

// What a save removes beside its file: only what killed saves leave,
// "<name>.saving-XXXXXX" files that no running save holds open, whatever
// their attributes.
TEST_F(SettingsFolder, ASaveRemovesTheLeftoversOfKilledSavesAndNothingElse)
{
    const std::wstring Outside = Root + L"\\outside";
    WriteAll(Outside, "kept");
    HANDLE Held = INVALID_HANDLE_VALUE;
    // As a save leaves its file when it is killed: as made, or as Wine
    // leaves it between making it and giving it its attributes.
    auto WithAttributes = [](DWORD Attributes) {
        return [Attributes](const std::wstring& P) {
            WriteAll(P, "stale");
            ASSERT_TRUE(::SetFileAttributesW(P.c_str(), Attributes));
        };
    };
    const auto Stale = WithAttributes(FILE_ATTRIBUTE_NORMAL);
    const auto Hidden = WithAttributes(FILE_ATTRIBUTE_HIDDEN);
    const struct {
        const char* Name;
        std::function<void(const std::wstring&)> Make;
        bool Removed;
    } Planted[] = {
        {"Runner.ini.saving-Ab3xY9", Stale, true},
        {"Runner.ini.saving-ZZZZZZ", Hidden, true},
        {"Runner.ini.saving-000000", Stale, true},
        // Windows' names are the same in any case.
        {"runner.INI.saving-abcdef", Stale, true},
        {"Runner.ini.saving-Ab3xY", Stale, false},
        {"Runner.ini.saving-Ab3xY9Z", Stale, false},
        {"Runner.ini.saving-Ab-xY9", Stale, false},
        {"Other.ini.saving-Ab3xY9", Stale, false},
        {"Runner.inisaving-Ab3xY9", Stale, false},
        // The user's own files, hidden or not: a copy, and one named as
        // saves named theirs before.
        {"Runner.ini.backup", Stale, false},
        {"Runner.ini.Ab3xY9", Hidden, false},
        // A running save holds its file open, sharing neither writing nor deleting.
        {"Runner.ini.saving-Held01",
         [&](const std::wstring& P) {
             Stale(P);
             Held = ::CreateFileW(P.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                  nullptr);
             ASSERT_NE(Held, INVALID_HANDLE_VALUE) << ::GetLastError();
         },
         false},
        {"Runner.ini.saving-Fold01", [](const std::wstring& P) { ASSERT_TRUE(::CreateDirectoryW(P.c_str(), nullptr)); },
         false},
        {"Runner.ini.saving-Link01", [&](const std::wstring& P) { MakeSymlink(P, Outside); }, false},
    };
    for (const auto& File : Planted) {
        ASSERT_NO_FATAL_FAILURE(File.Make(Folder + L"\\" + vcl::win32::Wide(File.Name))) << File.Name;
        if (IsSkipped())
            return;
    }
    ASSERT_TRUE(WriteSettingsFile(Path, Saved));
    EXPECT_EQ(ReadAll(Path), Saved);
    for (const auto& File : Planted)
        EXPECT_EQ(Attributes(Folder + L"\\" + vcl::win32::Wide(File.Name)) != INVALID_FILE_ATTRIBUTES, !File.Removed)
            << File.Name << (File.Removed ? ": expected removed, still there" : ": expected kept, removed");
    EXPECT_EQ(ReadAll(Outside), "kept");
    EXPECT_EQ(ReadAll(Folder + L"\\Runner.ini.backup"), "stale");
    // Once the save that held it is gone, its file is a leftover too.
    ::CloseHandle(Held);
    ASSERT_TRUE(WriteSettingsFile(Path, Saved));
    EXPECT_EQ(Attributes(Folder + L"\\Runner.ini.saving-Held01"), INVALID_FILE_ATTRIBUTES);
}

// A save keeps what its user set of the file's attributes; a read-only
// file it leaves as it is (HostileSettingsFiles).
TEST_F(SettingsFolder, ASaveKeepsTheAttributesItsUserSet)
{
    constexpr DWORD UserSet = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    const struct {
        const char* Name;
        DWORD Before; // 0: no file yet
        DWORD After;  // of UserSet
    } Table[] = {
        {"NoFileYet", 0, 0},
        {"Plain", FILE_ATTRIBUTE_NORMAL, 0},
        {"Hidden", FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_HIDDEN},
        {"HiddenSystemFile", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
    };
    for (const auto& Row : Table) {
        ::SetFileAttributesW(Path.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(Path.c_str());
        if (Row.Before) {
            WriteAll(Path, "[Ticks]\nOld/Case=1\n");
            ASSERT_TRUE(::SetFileAttributesW(Path.c_str(), Row.Before)) << Row.Name;
        }
        EXPECT_TRUE(WriteSettingsFile(Path, Saved)) << Row.Name;
        EXPECT_EQ(ReadAll(Path), Saved) << Row.Name;
        const DWORD After = Attributes(Path) & UserSet;
        EXPECT_EQ(After, Row.After) << Row.Name << ": expected " << std::hex << Row.After << ", received " << After;
        EXPECT_EQ(FilesIn(Folder), (std::vector<std::string>{"Runner.ini"})) << Row.Name;
    }
    ::SetFileAttributesW(Path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// --- Killed saves ---------------------------------------------------------

// The settings writer (SettingsWriter.cpp here), beside this test.
std::wstring WriterPath()
{
    std::wstring Own(MAX_PATH, L'\0');
    Own.resize(::GetModuleFileNameW(nullptr, Own.data(), static_cast<DWORD>(Own.size())));
    return (fs::path(Own).parent_path() / L"SettingsWriter.exe").wstring();
}

// A process, ended and closed when it goes out of scope.
struct Process {
    PROCESS_INFORMATION Info{};
    ~Process()
    {
        if (Info.hProcess) {
            ::TerminateProcess(Info.hProcess, 9);
            ::WaitForSingleObject(Info.hProcess, 30000);
            ::CloseHandle(Info.hProcess);
            ::CloseHandle(Info.hThread);
        }
    }
    bool Running() const { return ::WaitForSingleObject(Info.hProcess, 0) == WAIT_TIMEOUT; }
};

// A kill at any moment of a save (here TerminateProcess, as Task
// Manager's End task) leaves the old file or the new one, whole and not
// hidden; whatever else it leaves, the next save removes, and nothing of
// the user's.
TEST_F(SettingsFolder, AKillAtAnyMomentOfASaveLeavesNothingTheNextSaveKeeps)
{
    const std::string Texts[2] = {"[Ticks]\n" + std::string(40000, 'a') + "=1\n",
                                  "[Ticks]\n" + std::string(50000, 'b') + "=0\n"};
    const std::wstring TextFiles[2] = {Root + L"\\a", Root + L"\\b"};
    for (int I = 0; I < 2; ++I)
        WriteAll(TextFiles[I], Texts[I]);
    WriteAll(Folder + L"\\Runner.ini.backup", "the user's");
    WriteAll(Folder + L"\\Runner.ini.Ab3xY9", "the user's");
    ASSERT_TRUE(::SetFileAttributesW((Folder + L"\\Runner.ini.Ab3xY9").c_str(), FILE_ATTRIBUTE_HIDDEN));
    const std::vector<std::string> Expected = {"Runner.ini", "Runner.ini.Ab3xY9", "Runner.ini.backup"};
    const std::wstring Writer = WriterPath();
    ASSERT_NE(Attributes(Writer), INVALID_FILE_ATTRIBUTES) << "no " << vcl::win32::Narrow(Writer);
    const auto Written = [&] {
        const std::string Text = ReadAll(Path);
        return Text == Texts[0] || Text == Texts[1];
    };
    std::mt19937 Random(2024);
    std::uniform_int_distribution<DWORD> Delay(0, 12);
    int LeftSomething = 0;
    constexpr int Rounds = 100;
    for (int Round = 0; Round < Rounds; ++Round) {
        Process Saving;
        std::wstring Line = L"\"" + Writer + L"\" \"" + Path + L"\" \"" + TextFiles[0] + L"\" \"" + TextFiles[1] + L"\"";
        STARTUPINFOW Start{};
        Start.cb = sizeof Start;
        ASSERT_TRUE(::CreateProcessW(Writer.c_str(), Line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                                     nullptr, &Start, &Saving.Info))
            << "error " << ::GetLastError();
        // Once it has saved for the first time.
        const ULONGLONG Deadline = ::GetTickCount64() + 60000;
        while (!Written() && Saving.Running() && ::GetTickCount64() < Deadline)
            ::Sleep(1);
        ASSERT_TRUE(Written()) << "round " << Round << ": the writer saved nothing in 60 s"
                               << (Saving.Running() ? "" : ", and ended");
        // A moment anywhere in the saves, not a wait for anything.
        ::Sleep(Delay(Random));
        ASSERT_TRUE(::TerminateProcess(Saving.Info.hProcess, 9)) << ::GetLastError();
        ASSERT_EQ(::WaitForSingleObject(Saving.Info.hProcess, 30000), WAIT_OBJECT_0) << "round " << Round;
        const std::string Left = ReadAll(Path);
        EXPECT_TRUE(Left == Texts[0] || Left == Texts[1]) << "round " << Round << ": " << Shown(Left);
        EXPECT_FALSE(Attributes(Path) & FILE_ATTRIBUTE_HIDDEN)
            << "round " << Round << ": the kill left the settings file hidden";
        const auto Killed = FilesIn(Folder);
        LeftSomething += Killed != Expected;
        ASSERT_TRUE(WriteSettingsFile(Path, Saved)) << "round " << Round;
        EXPECT_EQ(FilesIn(Folder), Expected) << "round " << Round << ", after the next save; the kill left "
                                             << ::testing::PrintToString(Killed);
    }
    EXPECT_EQ(ReadAll(Folder + L"\\Runner.ini.backup"), "the user's");
    EXPECT_EQ(ReadAll(Folder + L"\\Runner.ini.Ab3xY9"), "the user's");
    RecordProperty("KillsThatLeftMoreThanTheFile", LeftSomething);
    std::printf("%d of %d kills left more than the file\n", LeftSomething, Rounds);
}

} // namespace
