// The runner's settings file on POSIX: where it lives, what a save leaves
// when it is killed or meets another save, and what it reads.
#include <dunit/RunnerSettings.h>
#include <dunit/posix/SettingsFile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A fresh folder of the test's own, removed with all it holds.
class TempFolder {
public:
    TempFolder()
    {
        std::string Template = (fs::temp_directory_path() / "SettingsFileTest.XXXXXX").string();
        if (::mkdtemp(Template.data()))
            FPath = Template;
    }
    ~TempFolder()
    {
        std::error_code Ignored;
        fs::remove_all(FPath, Ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool IsValid() const { return !FPath.empty(); }
    const fs::path& Path() const { return FPath; }
    fs::path FilePath(const fs::path& Name) const { return FPath / Name; }

private:
    fs::path FPath;
};

std::string ReadAll(const fs::path& Path)
{
    std::ifstream File(Path, std::ios::binary);
    return File ? std::string(std::istreambuf_iterator<char>(File), {}) : std::string();
}

void WriteAll(const fs::path& Path, const std::string& Text)
{
    std::ofstream File(Path, std::ios::binary | std::ios::trunc);
    ASSERT_TRUE(File) << Path;
    File << Text;
    ASSERT_TRUE(File.flush()) << Path;
}

// Every entry below Folder but its folders, as sorted paths relative to it.
std::vector<std::string> FilesBelow(const fs::path& Folder)
{
    std::vector<std::string> Files;
    std::error_code Error;
    for (auto It = fs::recursive_directory_iterator(Folder, Error); !Error && It != fs::end(It); It.increment(Error))
        if (!It->is_directory() || It->is_symlink())
            Files.push_back(fs::relative(It->path(), Folder).string());
    std::sort(Files.begin(), Files.end());
    return Files;
}

bool Exists(const fs::path& Path)
{
    std::error_code Ignored;
    return fs::exists(fs::symlink_status(Path, Ignored));
}

// The settings writer (SettingsWriter.cpp), under the emulator that runs
// this test when there is one; killed and reaped when it goes out of scope.
class WriterProcess {
public:
    WriterProcess() = default;
    WriterProcess(const WriterProcess&) = delete;
    WriterProcess& operator=(const WriterProcess&) = delete;
    ~WriterProcess()
    {
        if (FPid > 0 && Running()) {
            ::kill(FPid, SIGKILL);
            Wait();
        }
    }

    bool Start(const std::vector<std::string>& Arguments)
    {
        std::vector<std::string> Words;
        std::istringstream Command(SETTINGS_WRITER);
        for (std::string Word; Command >> Word;)
            Words.push_back(Word);
        Words.insert(Words.end(), Arguments.begin(), Arguments.end());
        std::vector<char*> Argv;
        for (std::string& Word : Words)
            Argv.push_back(Word.data());
        Argv.push_back(nullptr);
        return ::posix_spawnp(&FPid, Argv[0], nullptr, nullptr, Argv.data(), environ) == 0;
    }
    pid_t Pid() const { return FPid; }
    // Reaps it if it has ended.
    bool Running()
    {
        if (FEnded)
            return false;
        int Status = 0;
        const pid_t Got = ::waitpid(FPid, &Status, WNOHANG);
        FEnded = Got == FPid || (Got < 0 && errno == ECHILD);
        return !FEnded;
    }
    void Wait()
    {
        if (FEnded)
            return;
        int Status = 0;
        while (::waitpid(FPid, &Status, 0) < 0 && errno == EINTR) {
        }
        FEnded = true;
    }

private:
    pid_t FPid = -1;
    bool FEnded = false;
};

TEST(RunnerSettingsFile, ReadsOnlyItsFirst64KiB)
{
    TempFolder Folder;
    ASSERT_TRUE(Folder.IsValid());
    const fs::path Path = Folder.FilePath("Runner.ini");
    std::string Text = "[Ticks]\nA/Early=0\n";
    Text += std::string(dunit::MaxSettingsSize, '#') + "\nA/Late=0\n";
    WriteAll(Path, Text);
    const auto Ticks = dunit::ParseSettings(dunit::posix::ReadSettingsFile(Path)).Ticks;
    EXPECT_EQ(Ticks, (std::vector<std::pair<std::string, bool>>{{"A/Early", false}}));
}

// A folder for the settings, with the two long texts that the writer
// process saves over and over in turn.
class SettingsWriting : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Folder.IsValid());
        WriteAll(Folder.FilePath("a"), Texts[0]);
        WriteAll(Folder.FilePath("b"), Texts[1]);
    }
    // Started, and once it has saved for the first time.
    void StartWriter(WriterProcess& Writer)
    {
        ASSERT_TRUE(Writer.Start({Path, Folder.FilePath("a"), Folder.FilePath("b")})) << SETTINGS_WRITER;
        const auto Deadline = std::chrono::steady_clock::now() + 60s;
        while (!Written() && Writer.Running() && std::chrono::steady_clock::now() < Deadline)
            std::this_thread::sleep_for(1ms);
        ASSERT_TRUE(Written()) << "the writer saved nothing in 60 s" << (Writer.Running() ? "" : ", and ended");
    }
    bool Written() const
    {
        const std::string Text = ReadAll(Path);
        return Text == Texts[0] || Text == Texts[1];
    }
    // Files of the user's beside the settings, under names like a save's:
    // a copy as saves once made them (0600), and one of the old pattern.
    void PlantUsersFiles()
    {
        for (const char* Name : UsersFiles) {
            WriteAll(Folder.FilePath(Name), "the user's");
            ASSERT_EQ(::chmod(Folder.FilePath(Name).c_str(), 0600), 0);
        }
    }
    static constexpr const char* UsersFiles[] = {"Runner.ini.backup", "Runner.ini.Ab3xY9", "Runner.ini.saving"};

    TempFolder Folder;
    const fs::path Path = Folder.FilePath("Runner.ini");
    const std::string Texts[2] = {"[Ticks]\n" + std::string(40000, 'a') + "=1\n",
                                  "[Ticks]\n" + std::string(50000, 'b') + "=0\n"};
};

mode_t ModeOf(const fs::path& Path)
{
    struct stat Info {};
    return ::lstat(Path.c_str(), &Info) == 0 ? Info.st_mode & 07777 : 0;
}

// A kill at any moment of a save leaves the old file or the new one, whole
// and with the mode the user gave it; what else it leaves, the next save
// removes, and nothing of the user's.
TEST_F(SettingsWriting, AKillLeavesTheOldOrTheNewFileWholeAndTheNextSaveNoLeftover)
{
    ASSERT_NO_FATAL_FAILURE(PlantUsersFiles());
    const std::vector<std::string> Expected = {"Runner.ini",        "Runner.ini.Ab3xY9", "Runner.ini.backup",
                                               "Runner.ini.saving", "a",                 "b"};
    std::mt19937 Random(2024);
    std::uniform_int_distribution<int> Delay(1, 14);
    for (int Round = 0; Round < 20; ++Round) {
        WriteAll(Path, "[Ticks]\n");
        ASSERT_EQ(::chmod(Path.c_str(), 0644), 0);
        WriterProcess Writer;
        ASSERT_NO_FATAL_FAILURE(StartWriter(Writer));
        // A moment anywhere in the saves, not a wait for anything.
        std::this_thread::sleep_for(std::chrono::milliseconds(Delay(Random)));
        ::kill(Writer.Pid(), SIGKILL);
        Writer.Wait();
        const std::string Left = ReadAll(Path);
        EXPECT_TRUE(Left == Texts[0] || Left == Texts[1]) << "round " << Round << ": " << Left.size() << " bytes";
        EXPECT_EQ(ModeOf(Path), 0644u) << "round " << Round << ": mode " << std::oct << ModeOf(Path);
        ASSERT_TRUE(dunit::posix::WriteSettingsFile(Path, "[Ticks]\n"));
        EXPECT_EQ(FilesBelow(Folder.Path()), Expected) << "round " << Round;
        EXPECT_EQ(ModeOf(Path), 0644u) << "round " << Round << ": mode " << std::oct << ModeOf(Path);
    }
    for (const char* Name : UsersFiles)
        EXPECT_EQ(ReadAll(Folder.FilePath(Name)), "the user's") << Name;
}

// An open file, closed when it goes out of scope.
struct OpenFile {
    int Fd = -1;
    ~OpenFile() { Close(); }
    void Close()
    {
        if (Fd >= 0)
            ::close(Fd);
        Fd = -1;
    }
};

// What a save removes beside its file: only what killed saves leave, the
// "<name>.saving-XXXXXX" files of its user that no running save holds
// locked, whatever their mode.
TEST(RunnerSettingsFile, ASaveRemovesTheLeftoversOfKilledSavesAndNothingElse)
{
    TempFolder Folder;
    ASSERT_TRUE(Folder.IsValid());
    const fs::path Path = Folder.FilePath("Runner.ini");
    const fs::path Outside = Folder.FilePath("outside");
    WriteAll(Outside, "kept");
    const fs::path HeldPath = Folder.FilePath("Runner.ini.saving-Held01");
    OpenFile Held;
    const bool Root = ::geteuid() == 0;
    auto WithMode = [](mode_t Mode) {
        return [Mode](const fs::path& P) {
            WriteAll(P, "stale");
            ASSERT_EQ(::chmod(P.c_str(), Mode), 0);
        };
    };
    // As a save makes its file, and as it leaves it once it has the mode of
    // the file it replaces.
    const auto Stale = WithMode(0600);
    const struct {
        const char* Name;
        std::function<void(const fs::path&)> Make;
        bool Removed;
    } Planted[] = {
        {"Runner.ini.saving-Ab3xY9", Stale, true},
        {"Runner.ini.saving-ZZZZZZ", Stale, true},
        {"Runner.ini.saving-000000", Stale, true},
        {"Runner.ini.saving-Mode44", WithMode(0644), true},
        {"Runner.ini.saving-Ab3xY", Stale, false},
        {"Runner.ini.saving-Ab3xY9Z", Stale, false},
        {"Runner.ini.saving-Ab-xY9", Stale, false},
        {"Runner.ini.Saving-Ab3xY9", Stale, false},
        {"Other.ini.saving-Ab3xY9", Stale, false},
        {"Runner.inisaving-Ab3xY9", Stale, false},
        // The user's own files, even with the mode a save's file has: a copy,
        // and one named as saves named theirs before.
        {"Runner.ini.backup", Stale, false},
        {"Runner.ini.Ab3xY9", Stale, false},
        // A running save holds its file locked until it is in place.
        {"Runner.ini.saving-Held01",
         [&](const fs::path& P) {
             Stale(P);
             Held.Fd = ::open(P.c_str(), O_RDONLY | O_CLOEXEC);
             ASSERT_GE(Held.Fd, 0) << P;
             ASSERT_EQ(::flock(Held.Fd, LOCK_EX | LOCK_NB), 0);
         },
         false},
        // Root can be given another user's file; anyone else keeps their own.
        {"Runner.ini.saving-Other1",
         [&](const fs::path& P) {
             Stale(P);
             if (Root) {
                 ASSERT_EQ(::chown(P.c_str(), 65534, 65534), 0);
             }
         },
         !Root},
        {"Runner.ini.saving-Link01", [&](const fs::path& P) { ASSERT_EQ(::symlink(Outside.c_str(), P.c_str()), 0); },
         false},
        {"Runner.ini.saving-Fold01", [](const fs::path& P) { ASSERT_TRUE(fs::create_directories(P)); }, false},
        {"Runner.ini.saving-Fifo01", [](const fs::path& P) { ASSERT_EQ(::mkfifo(P.c_str(), 0600), 0); }, false},
    };
    for (const auto& File : Planted)
        File.Make(Folder.FilePath(File.Name));
    ASSERT_TRUE(dunit::posix::WriteSettingsFile(Path, "[Ticks]\n"));
    EXPECT_EQ(ReadAll(Path), "[Ticks]\n");
    for (const auto& File : Planted)
        EXPECT_EQ(Exists(Folder.FilePath(File.Name)), !File.Removed)
            << File.Name << (File.Removed ? ": expected removed, still there" : ": expected kept, removed");
    EXPECT_EQ(ReadAll(Outside), "kept");
    // Once the save that held it is gone, its file is a leftover too.
    Held.Close();
    ASSERT_TRUE(dunit::posix::WriteSettingsFile(Path, "[Ticks]\n"));
    EXPECT_FALSE(Exists(HeldPath));
}

// A save keeps the file's mode; a file made read-only, to its owner or to
// this user, is the user's wish to keep it as it is. A new file is its
// user's alone.
TEST(RunnerSettingsFile, ASaveKeepsTheFilesModeAndLeavesAReadOnlyFileAsItIs)
{
    const struct {
        const char* Name;
        mode_t Mode;   // of the file in place; 0: none
        bool Saves;    // else the file stays as it was
        mode_t After;  // the file's mode after the save
    } Table[] = {
        {"NoFileYet", 0, true, 0600},
        {"Private", 0600, true, 0600},
        {"ReadableByAll", 0644, true, 0644},
        {"WritableByItsGroup", 0664, true, 0664},
        {"OddButWritable", 0604, true, 0604},
        {"ReadOnly", 0444, false, 0444},
        {"ReadOnlyToItsOwner", 0400, false, 0400},
        {"WritableByOthersButNotItsOwner", 0466, false, 0466},
    };
    for (const auto& Row : Table) {
        TempFolder Folder;
        ASSERT_TRUE(Folder.IsValid());
        const fs::path Path = Folder.FilePath("Runner.ini");
        if (Row.Mode) {
            WriteAll(Path, "[Ticks]\nOld/Case=1\n");
            ASSERT_EQ(::chmod(Path.c_str(), Row.Mode), 0);
        }
        const bool Saved = dunit::posix::WriteSettingsFile(Path, "[Ticks]\nNew/Case=0\n");
        EXPECT_EQ(Saved, Row.Saves) << Row.Name;
        EXPECT_EQ(ReadAll(Path), Row.Saves ? "[Ticks]\nNew/Case=0\n" : "[Ticks]\nOld/Case=1\n") << Row.Name;
        EXPECT_EQ(ModeOf(Path), Row.After) << Row.Name << ": expected mode " << std::oct << Row.After << ", received "
                                           << ModeOf(Path);
        EXPECT_EQ(FilesBelow(Folder.Path()), (std::vector<std::string>{"Runner.ini"})) << Row.Name;
        ::chmod(Path.c_str(), 0600);
    }
    // A symlink in the file's place is replaced by a file of the user's,
    // whatever its target's mode; the target stays as it was.
    TempFolder Folder;
    ASSERT_TRUE(Folder.IsValid());
    const fs::path Path = Folder.FilePath("Runner.ini"), Target = Folder.FilePath("target");
    WriteAll(Target, "not the runner's");
    ASSERT_EQ(::chmod(Target.c_str(), 0444), 0);
    ASSERT_EQ(::symlink(Target.c_str(), Path.c_str()), 0);
    EXPECT_TRUE(dunit::posix::WriteSettingsFile(Path, "[Ticks]\n"));
    EXPECT_EQ(ReadAll(Path), "[Ticks]\n");
    EXPECT_EQ(ModeOf(Path), 0600u);
    EXPECT_EQ(ReadAll(Target), "not the runner's");
    EXPECT_EQ(ModeOf(Target), 0444u);
}

// A user's file that root saves (sudo make run-tests in the user's clone)
// stays the user's, and so do the user's own saves after it. The user is
// nobody's id here, which no session runs as.
TEST(RunnerSettingsFile, RootSavingAUsersFileLeavesItTheirsAndTheirSavesGoOn)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may save a file of another user's";
    constexpr uid_t User = 65534;
    constexpr gid_t Group = 65534;
    TempFolder Folder;
    ASSERT_TRUE(Folder.IsValid());
    ASSERT_EQ(::chown(Folder.Path().c_str(), User, Group), 0);
    const fs::path Path = Folder.FilePath("Runner.ini");
    WriteAll(Path, "[Ticks]\nOld/Case=1\n");
    ASSERT_EQ(::chown(Path.c_str(), User, Group), 0);
    ASSERT_EQ(::chmod(Path.c_str(), 0644), 0);

    ASSERT_TRUE(dunit::posix::WriteSettingsFile(Path, "[Ticks]\nRoot/Case=0\n")) << "root's save";
    struct stat Info {};
    ASSERT_EQ(::stat(Path.c_str(), &Info), 0);
    EXPECT_EQ(Info.st_uid, User) << "root's save took the file: owner " << Info.st_uid;
    EXPECT_EQ(Info.st_gid, Group) << "group " << Info.st_gid;
    EXPECT_EQ(Info.st_mode & 0777, 0644u) << "mode " << std::oct << (Info.st_mode & 0777);

    // The user's own save, in a process of theirs.
    const pid_t Child = ::fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
        const bool Became = ::setgid(Group) == 0 && ::setuid(User) == 0;
        ::_exit(Became && dunit::posix::WriteSettingsFile(Path, "[Ticks]\nUser/Case=0\n") ? 0 : 1);
    }
    int Status = 0;
    ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << "the user's save after root's failed";
    EXPECT_EQ(ReadAll(Path), "[Ticks]\nUser/Case=0\n");
}

// Anything in the file's place that is neither a plain file nor a symlink
// is someone's, and left as it is: the save does not happen.
TEST(RunnerSettingsFile, ASaveLeavesAFolderAFifoOrASocketInItsPlaceAlone)
{
    const struct {
        const char* Name;
        std::function<void(const fs::path&)> Make;
        mode_t Type;
    } Table[] = {
        {"Folder", [](const fs::path& P) { ASSERT_TRUE(fs::create_directory(P)); }, S_IFDIR},
        {"Fifo", [](const fs::path& P) { ASSERT_EQ(::mkfifo(P.c_str(), 0600), 0); }, S_IFIFO},
        {"Socket",
         [](const fs::path& P) {
             const int Socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
             ASSERT_GE(Socket, 0);
             sockaddr_un Address{};
             Address.sun_family = AF_UNIX;
             ASSERT_LT(P.native().size(), sizeof Address.sun_path);
             std::copy(P.native().begin(), P.native().end(), Address.sun_path);
             EXPECT_EQ(::bind(Socket, reinterpret_cast<const sockaddr*>(&Address), sizeof Address), 0);
             ::close(Socket);
         },
         S_IFSOCK},
    };
    for (const auto& Row : Table) {
        TempFolder Folder;
        ASSERT_TRUE(Folder.IsValid());
        const fs::path Path = Folder.FilePath("Runner.ini");
        Row.Make(Path);
        EXPECT_FALSE(dunit::posix::WriteSettingsFile(Path, "[Ticks]\n")) << Row.Name << ": saved over it";
        struct stat Info {};
        ASSERT_EQ(::lstat(Path.c_str(), &Info), 0) << Row.Name;
        EXPECT_EQ(Info.st_mode & S_IFMT, Row.Type)
            << Row.Name << ": expected type " << std::oct << Row.Type << ", received " << (Info.st_mode & S_IFMT);
        std::vector<std::string> Names;
        for (const auto& Entry : fs::directory_iterator(Folder.Path()))
            Names.push_back(Entry.path().filename());
        EXPECT_EQ(Names, (std::vector<std::string>{"Runner.ini"})) << Row.Name << ": something left beside it";
    }
}

// A save running while another cleans up is left to finish: the stopped
// writer's file is locked, so it stays, and the writer goes on saving.
TEST_F(SettingsWriting, ASaveLeavesTheFileOfARunningSaveAlone)
{
    WriterProcess Writer;
    ASSERT_NO_FATAL_FAILURE(StartWriter(Writer));
    const pid_t Pid = Writer.Pid();
    auto Stopped = [&] {
        const std::string Line = ReadAll("/proc/" + std::to_string(Pid) + "/stat");
        const auto State = Line.rfind(") ");
        return State != std::string::npos && Line.compare(State + 2, 1, "T") == 0;
    };
    std::mt19937 Random(7);
    std::uniform_int_distribution<int> Delay(1, 4);
    int CaughtMidSave = 0;
    for (int Round = 0; Round < 40; ++Round) {
        ::kill(Pid, SIGSTOP);
        const auto Deadline = std::chrono::steady_clock::now() + 10s;
        while (!Stopped() && std::chrono::steady_clock::now() < Deadline)
            std::this_thread::sleep_for(100us);
        ASSERT_TRUE(Stopped()) << "round " << Round << ": the writer did not stop, or ended";
        const auto Files = FilesBelow(Folder.Path());
        const bool MidSave = std::any_of(Files.begin(), Files.end(), [](const std::string& Name) {
            return Name.rfind("Runner.ini.saving-", 0) == 0;
        });
        CaughtMidSave += MidSave;
        EXPECT_TRUE(dunit::posix::WriteSettingsFile(Path, "[Ticks]\n")) << "round " << Round;
        EXPECT_EQ(ReadAll(Path), "[Ticks]\n") << "round " << Round;
        ::kill(Pid, SIGCONT);
        // A moment of saving before the next stop, not a wait for anything.
        std::this_thread::sleep_for(std::chrono::milliseconds(Delay(Random)));
        ASSERT_TRUE(Writer.Running()) << "a save failed after round " << Round << (MidSave ? ", caught mid-save" : "");
    }
    ::kill(Pid, SIGKILL);
    Writer.Wait();
    const std::string Left = ReadAll(Path);
    EXPECT_TRUE(Left == Texts[0] || Left == Texts[1] || Left == "[Ticks]\n") << Left.size() << " bytes";
    EXPECT_GT(CaughtMidSave, 0) << "the writer was never stopped while it saved";
    RecordProperty("StoppedMidSave", CaughtMidSave);
}

struct SettingsPlace {
    const char* Name;
    bool Installed;       // the program's folder is the bin folder it was built for
    bool Writable;        // its user may write there
    const char* Xdg;      // XDG_CONFIG_HOME, nullptr for unset
    const char* Expected; // relative to the test's folder
};

void PrintTo(const SettingsPlace& Row, std::ostream* Out) { *Out << Row.Name; }

// An environment variable set or unset for a while, then as it was.
class EnvironmentVariable {
public:
    explicit EnvironmentVariable(const char* Name) : FName(Name)
    {
        if (const char* Value = std::getenv(Name))
            FOld = Value, FHad = true;
    }
    ~EnvironmentVariable() { FHad ? ::setenv(FName, FOld.c_str(), 1) : ::unsetenv(FName); }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

    void Set(const std::string& Value) { ::setenv(FName, Value.c_str(), 1); }
    void Unset() { ::unsetenv(FName); }

private:
    const char* FName;
    std::string FOld;
    bool FHad = false;
};

class SettingsPlaces : public ::testing::TestWithParam<SettingsPlace> {};

TEST_P(SettingsPlaces, FollowWhereTheProgramRuns)
{
    const SettingsPlace& Row = GetParam();
    if (!Row.Writable && ::geteuid() == 0) {
        GTEST_SKIP() << "root may write every folder";
    }
    TempFolder Folder;
    ASSERT_TRUE(Folder.IsValid());
    const fs::path Program = Folder.FilePath("prefix/bin");
    ASSERT_TRUE(fs::create_directories(Program));
    ASSERT_TRUE(fs::create_directories(Folder.FilePath("home")));
    if (!Row.Writable) {
        ASSERT_EQ(::chmod(Program.c_str(), 0500), 0);
    }
    EnvironmentVariable Home("HOME"), Xdg("XDG_CONFIG_HOME");
    Home.Set(Folder.FilePath("home"));
    if (Row.Xdg) {
        std::string Value = Row.Xdg;
        if (const auto At = Value.find("$T"); At != std::string::npos)
            Value.replace(At, 2, Folder.Path().string());
        Xdg.Set(Value);
    } else {
        Xdg.Unset();
    }

    // The installed bin folder, reached once directly and once through a link.
    const fs::path Installed = Row.Installed ? Folder.FilePath("prefix/../prefix/bin") : Folder.FilePath("elsewhere/bin");
    EXPECT_EQ(dunit::posix::SettingsPath(Program, Installed, "RadixmillTests.ini"),
              Folder.FilePath(Row.Expected).lexically_normal());

    ::chmod(Program.c_str(), 0700);
}

INSTANTIATE_TEST_SUITE_P(
    Runner, SettingsPlaces,
    ::testing::Values(SettingsPlace{"BuildFolder", false, true, "$T/xdg", "prefix/bin/RadixmillTests.ini"},
                      SettingsPlace{"InstalledWithXdg", true, true, "$T/xdg", "xdg/RadixmillTests.ini"},
                      SettingsPlace{"InstalledWithoutXdg", true, true, nullptr, "home/.config/RadixmillTests.ini"},
                      SettingsPlace{"InstalledWithRelativeXdg", true, true, "relative/xdg",
                                    "home/.config/RadixmillTests.ini"},
                      SettingsPlace{"FolderItsUserCannotWrite", false, false, nullptr,
                                    "home/.config/RadixmillTests.ini"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Writes Text to an open file of /proc/self; false where it cannot.
bool WriteProc(const char* Name, const std::string& Text)
{
    const int Fd = ::open(Name, O_WRONLY | O_CLOEXEC);
    const bool Written = Fd >= 0 && ::write(Fd, Text.data(), Text.size()) == static_cast<ssize_t>(Text.size());
    if (Fd >= 0)
        ::close(Fd);
    return Written;
}

constexpr char OldSettings[] = "[Ticks]\nOld/Case=1\n";

// A small file system of this process's own at Folder, holding the old
// settings, filled up: root's in a mount namespace of its own, else in a
// user namespace too. Nothing of it outlives the process.
bool MountFullDisk(const fs::path& Folder)
{
    if (::geteuid() != 0) {
        const std::string Uid = std::to_string(::geteuid()), Gid = std::to_string(::getegid());
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !WriteProc("/proc/self/setgroups", "deny") ||
            !WriteProc("/proc/self/uid_map", Uid + " " + Uid + " 1") ||
            !WriteProc("/proc/self/gid_map", Gid + " " + Gid + " 1"))
            return false;
    } else if (::unshare(CLONE_NEWNS) != 0) {
        return false;
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", Folder.c_str(), "tmpfs", 0, "size=64k") != 0)
        return false;
    std::ofstream(Folder / "RadixmillTests.ini") << OldSettings;
    std::ofstream Filler(Folder / "filler", std::ios::binary);
    const std::string Block(4096, 'x');
    while (Filler.write(Block.data(), Block.size()))
        ;
    return true;
}

// A save that fails keeps the old file and says why in the system's words.
// Each row runs in a process of its own: as nobody where root could write
// any folder, and with a file system of its own for the full disk.
TEST(RunnerSettingsFile, ASaveThatFailsKeepsTheOldFileAndSaysWhy)
{
    enum class TFault { None, AsUser, FullDisk };
    const struct {
        const char* What;
        const char* File;
        std::function<void(const fs::path&)> Make;
        TFault Fault;
        const char* Why;
    } Table[] = {
        {"~/.config is a file", "home/.config/RadixmillTests.ini",
         [](const fs::path& F) {
             fs::create_directory(F / "home");
             std::ofstream(F / "home/.config") << "x";
         },
         TFault::None, "Not a directory"},
        {"an unwritable HOME", "home/.config/RadixmillTests.ini",
         [](const fs::path& F) {
             fs::create_directory(F / "home");
             ::chmod((F / "home").c_str(), 0555);
         },
         TFault::AsUser, "Permission denied"},
        {"a read-only folder", "config/RadixmillTests.ini",
         [](const fs::path& F) {
             fs::create_directory(F / "config");
             std::ofstream(F / "config/RadixmillTests.ini") << OldSettings;
             ::chmod((F / "config/RadixmillTests.ini").c_str(), 0644);
             ::chmod((F / "config").c_str(), 0555);
             // The user's own, in their folder that they made read-only.
             if (::geteuid() == 0) {
                 EXPECT_EQ(::chown((F / "config/RadixmillTests.ini").c_str(), 65534, 65534), 0);
                 EXPECT_EQ(::chown((F / "config").c_str(), 65534, 65534), 0);
             }
         },
         TFault::AsUser, "Permission denied"},
        {"a full disk", "disk/RadixmillTests.ini", [](const fs::path& F) { fs::create_directory(F / "disk"); },
         TFault::FullDisk, "No space left on device"},
    };
    for (const auto& Row : Table) {
        TempFolder Folder;
        ASSERT_TRUE(Folder.IsValid());
        // Open to the user the row may run as.
        ASSERT_EQ(::chmod(Folder.Path().c_str(), 0755), 0);
        Row.Make(Folder.Path());
        const fs::path Path = Folder.FilePath(Row.File);
        // The full disk's file is written on it.
        const std::string Before = Row.Fault == TFault::FullDisk ? OldSettings : ReadAll(Path);
        int Pipe[2];
        ASSERT_EQ(::pipe(Pipe), 0);
        const pid_t Child = ::fork();
        ASSERT_GE(Child, 0);
        if (Child == 0) {
            ::close(Pipe[0]);
            bool Ready = true;
            if (Row.Fault == TFault::AsUser && ::geteuid() == 0)
                Ready = ::setgid(65534) == 0 && ::setuid(65534) == 0;
            if (Row.Fault == TFault::FullDisk)
                Ready = MountFullDisk(Path.parent_path());
            std::string Why;
            const bool Saved = Ready && dunit::posix::WriteSettingsFile(Path, "[Ticks]\nNew/Case=0\n", &Why);
            const std::string Kept = ReadAll(Path);
            const std::string Told = std::string(Ready ? "" : "cannot set up\n") + (Saved ? "saved" : "not saved") +
                                     "\n" + Why + "\n" + (Kept == Before ? "kept" : "changed to " + Kept);
            const bool Sent = ::write(Pipe[1], Told.data(), Told.size()) == static_cast<ssize_t>(Told.size());
            ::_exit(Sent ? 0 : 1);
        }
        ::close(Pipe[1]);
        std::string Told;
        char Buffer[512];
        for (ssize_t N; (N = ::read(Pipe[0], Buffer, sizeof Buffer)) > 0;)
            Told.append(Buffer, static_cast<std::size_t>(N));
        ::close(Pipe[0]);
        int Status = 0;
        ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
        if (Told.starts_with("cannot set up") && Row.Fault == TFault::FullDisk) {
            std::cout << "[ SKIPPED  ] " << Row.What << ": no file system of its own may be mounted here\n";
            continue;
        }
        EXPECT_EQ(Told, std::string("not saved\n") + Row.Why + "\nkept") << Row.What;
        // What nobody made in the row's folders goes with the folder.
        std::error_code Ignored;
        fs::permissions(Folder.Path() / "home", fs::perms::owner_all, fs::perm_options::add, Ignored);
        fs::permissions(Folder.Path() / "config", fs::perms::owner_all, fs::perm_options::add, Ignored);
    }
}

TEST(RunnerSettingsFile, SavedIntoAConfigFolderThatDoesNotYetExist)
{
    TempFolder Folder;
    ASSERT_TRUE(Folder.IsValid());
    const fs::path Path = Folder.FilePath("home/.config/RadixmillTests.ini");
    EXPECT_TRUE(dunit::posix::WriteSettingsFile(Path, "[Ticks]\n"));
    EXPECT_EQ(ReadAll(Path), "[Ticks]\n");
}

} // namespace
