// Times programs under Wine from process start until their window is
// shown, each against its floor, a minimal Win32 window with the same
// controls, and reports the median time and peak working set of each and
// their ratios against goals. A benchmark reports: a missed goal is told,
// not an error.
//   StartupBench RUNS PROGRAM FLOOR TIME_GOAL MEMORY_GOAL [PROGRAM FLOOR TIME_GOAL MEMORY_GOAL]...
// Each run starts a fresh copy of the program in an empty folder of its
// own, deleted after it: the check program keeps its settings beside
// itself, and a kept window place or tick would make runs differ.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <set>
#include <string>
#include <vector>

namespace {

struct TSample {
    double Seconds;
    double PeakKiB;
    std::set<std::wstring> Modules; // lower case
};

struct TFind {
    DWORD Process;
    HWND Found;
};

BOOL CALLBACK ShownBy(HWND Window, LPARAM Data)
{
    auto& Find = *reinterpret_cast<TFind*>(Data);
    DWORD Process = 0;
    ::GetWindowThreadProcessId(Window, &Process);
    if (Process == Find.Process && ::IsWindowVisible(Window) && !::GetWindow(Window, GW_OWNER)) {
        Find.Found = Window;
        return FALSE;
    }
    return TRUE;
}

struct TPair {
    std::wstring Program, Floor;
    double TimeGoal, MemoryGoal;
    std::vector<double> Time[2], Peak[2];
    std::set<std::wstring> Modules[2];
};

std::wstring FileNameOf(const std::wstring& Path)
{
    const auto Slash = Path.find_last_of(L"\\/");
    return Slash == std::wstring::npos ? Path : Path.substr(Slash + 1);
}

void Fail(const char* What, const std::wstring& Path)
{
    std::fprintf(stderr, "%s %ls (error %lu)\n", What, Path.c_str(), ::GetLastError());
    std::exit(1);
}

// An empty folder with a copy of Program in it.
std::wstring FreshCopy(const std::wstring& Program)
{
    static unsigned Made = 0;
    wchar_t Temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, Temp);
    std::wstring Folder;
    // Wine reuses process ids: a folder that an ended bench left is passed over.
    do
        Folder = std::wstring(Temp) + L"StartupBench-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                 std::to_wstring(++Made);
    while (!::CreateDirectoryW(Folder.c_str(), nullptr) && ::GetLastError() == ERROR_ALREADY_EXISTS);
    if (::GetFileAttributesW(Folder.c_str()) == INVALID_FILE_ATTRIBUTES)
        Fail("cannot make", Folder);
    const std::wstring Copy = Folder + L"\\" + FileNameOf(Program);
    if (!::CopyFileW(Program.c_str(), Copy.c_str(), TRUE))
        Fail("cannot copy", Program);
    return Copy;
}

// The copy's folder with whatever the program left in it.
void RemoveCopy(const std::wstring& Copy)
{
    const std::wstring Folder = Copy.substr(0, Copy.find_last_of(L'\\'));
    WIN32_FIND_DATAW Found;
    const HANDLE Search = ::FindFirstFileW((Folder + L"\\*").c_str(), &Found);
    if (Search != INVALID_HANDLE_VALUE) {
        do
            if (!(Found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                ::DeleteFileW((Folder + L"\\" + Found.cFileName).c_str());
        while (::FindNextFileW(Search, &Found));
        ::FindClose(Search);
    }
    ::RemoveDirectoryW(Folder.c_str());
}

// What the program has loaded once its window is up: what a program
// loads beyond its floor is most of what it costs beyond it.
std::set<std::wstring> ModulesOf(HANDLE Process)
{
    std::vector<HMODULE> Handles(256);
    DWORD Needed = 0;
    std::set<std::wstring> Names;
    if (!::EnumProcessModulesEx(Process, Handles.data(), static_cast<DWORD>(Handles.size() * sizeof(HMODULE)),
                                &Needed, LIST_MODULES_ALL))
        return Names;
    Handles.resize(std::min<std::size_t>(Handles.size(), Needed / sizeof(HMODULE)));
    // The first is the program itself, named apart from its floor.
    for (std::size_t At = 1; At < Handles.size(); ++At) {
        wchar_t Name[MAX_PATH];
        if (!::GetModuleBaseNameW(Process, Handles[At], Name, MAX_PATH))
            continue;
        std::wstring Lower(Name);
        for (wchar_t& C : Lower)
            C = static_cast<wchar_t>(std::towlower(C));
        Names.insert(Lower);
    }
    return Names;
}

TSample RunCopy(const std::wstring& Program)
{
    std::wstring Command = L"\"" + Program + L"\"";
    STARTUPINFOW Start{};
    Start.cb = sizeof Start;
    PROCESS_INFORMATION Process{};
    const auto Begin = std::chrono::steady_clock::now();
    if (!::CreateProcessW(nullptr, Command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &Start, &Process))
        Fail("cannot start", Program);
    TFind Find{Process.dwProcessId, nullptr};
    while (!Find.Found) {
        ::EnumWindows(ShownBy, reinterpret_cast<LPARAM>(&Find));
        if (!Find.Found)
            ::Sleep(1);
        if (std::chrono::steady_clock::now() - Begin > std::chrono::seconds(60)) {
            std::fprintf(stderr, "%ls showed no window\n", Program.c_str());
            std::exit(1);
        }
    }
    const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Begin).count();
    // Once the window has painted, memory has reached what a user's window takes.
    ::Sleep(300);
    PROCESS_MEMORY_COUNTERS Memory{};
    Memory.cb = sizeof Memory;
    ::GetProcessMemoryInfo(Process.hProcess, &Memory, sizeof Memory);
    const std::set<std::wstring> Modules = ModulesOf(Process.hProcess);
    ::PostMessageW(Find.Found, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(Process.hProcess, 10000) != WAIT_OBJECT_0)
        ::TerminateProcess(Process.hProcess, 1);
    ::CloseHandle(Process.hThread);
    ::CloseHandle(Process.hProcess);
    return {Seconds, static_cast<double>(Memory.PeakWorkingSetSize) / 1024.0, Modules};
}

double Median(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    const std::size_t N = Values.size();
    return N % 2 ? Values[N / 2] : (Values[N / 2 - 1] + Values[N / 2]) / 2;
}

TSample RunOnce(const std::wstring& Program)
{
    const std::wstring Copy = FreshCopy(Program);
    const TSample Sample = RunCopy(Copy);
    RemoveCopy(Copy);
    return Sample;
}

void Report(const TPair& Pair)
{
    const double T[2] = {Median(Pair.Time[0]), Median(Pair.Time[1])};
    const double P[2] = {Median(Pair.Peak[0]), Median(Pair.Peak[1])};
    const double TimeRatio = T[0] / T[1], MemoryRatio = P[0] / P[1];
    for (int Which = 0; Which < 2; ++Which)
        std::printf("  %-24ls %7.1f ms  peak working set %8.0f KiB\n",
                    FileNameOf(Which ? Pair.Floor : Pair.Program).c_str(), T[Which] * 1000, P[Which]);
    const bool TimeMet = TimeRatio <= Pair.TimeGoal, MemoryMet = MemoryRatio <= Pair.MemoryGoal;
    std::wstring Beyond;
    for (const std::wstring& Module : Pair.Modules[0])
        if (!Pair.Modules[1].count(Module))
            Beyond += L" " + Module;
    std::printf("  %-24s%ls\n", "loads beyond its floor:", Beyond.empty() ? L" nothing" : Beyond.c_str());
    std::printf("  %-24s %7.2fx (goal %.1fx)  %8.2fx (goal %.1fx)  ", "ratio", TimeRatio, Pair.TimeGoal,
                MemoryRatio, Pair.MemoryGoal);
    if (TimeMet && MemoryMet)
        std::printf("goal met\n");
    else
        std::printf("goal missed (%s)\n", !TimeMet && !MemoryMet ? "time and memory" : !TimeMet ? "time" : "memory");
}

} // namespace

int wmain(int Argc, wchar_t** Argv)
{
    if (Argc < 6 || (Argc - 2) % 4 != 0) {
        std::fprintf(stderr, "StartupBench RUNS PROGRAM FLOOR TIME_GOAL MEMORY_GOAL"
                             " [PROGRAM FLOOR TIME_GOAL MEMORY_GOAL]...\n");
        return 2;
    }
    const int Runs = std::max(1, _wtoi(Argv[1]));
    std::vector<TPair> Pairs;
    for (int Arg = 2; Arg < Argc; Arg += 4)
        Pairs.push_back({Argv[Arg], Argv[Arg + 1], _wtof(Argv[Arg + 2]), _wtof(Argv[Arg + 3]), {}, {}, {}});
    // Interleaved, so that whatever else the machine does weighs on all alike.
    for (int Run = 0; Run < Runs; ++Run)
        for (TPair& Pair : Pairs)
            for (int Which = 0; Which < 2; ++Which) {
                const TSample Sample = RunOnce(Which ? Pair.Floor : Pair.Program);
                Pair.Time[Which].push_back(Sample.Seconds);
                Pair.Peak[Which].push_back(Sample.PeakKiB);
                Pair.Modules[Which].insert(Sample.Modules.begin(), Sample.Modules.end());
            }
    std::printf("Under Wine, median of %d runs, to the first shown window, each from a fresh copy\n", Runs);
    for (const TPair& Pair : Pairs)
        Report(Pair);
    return 0;
}
