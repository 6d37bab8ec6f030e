// Times Radixmill.exe under Wine from process start until its window is
// shown, against the minimal Win32 window, and reports the ratios of the
// median time and of the median peak working set.
//   StartupBench RUNS PROGRAM FLOOR
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct TSample {
    double Seconds;
    double PeakKiB;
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

TSample RunOnce(const std::wstring& Program)
{
    std::wstring Command = L"\"" + Program + L"\"";
    STARTUPINFOW Start{};
    Start.cb = sizeof Start;
    PROCESS_INFORMATION Process{};
    const auto Begin = std::chrono::steady_clock::now();
    if (!::CreateProcessW(nullptr, Command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &Start, &Process)) {
        std::fprintf(stderr, "cannot start %ls\n", Program.c_str());
        std::exit(1);
    }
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
    ::PostMessageW(Find.Found, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(Process.hProcess, 10000) != WAIT_OBJECT_0)
        ::TerminateProcess(Process.hProcess, 1);
    ::CloseHandle(Process.hThread);
    ::CloseHandle(Process.hProcess);
    return {Seconds, static_cast<double>(Memory.PeakWorkingSetSize) / 1024.0};
}

double Median(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    const std::size_t N = Values.size();
    return N % 2 ? Values[N / 2] : (Values[N / 2 - 1] + Values[N / 2]) / 2;
}

} // namespace

int wmain(int Argc, wchar_t** Argv)
{
    if (Argc != 4) {
        std::fprintf(stderr, "StartupBench RUNS PROGRAM FLOOR\n");
        return 2;
    }
    const int Runs = std::max(1, _wtoi(Argv[1]));
    std::vector<double> Time[2], Peak[2];
    // Alternated, so that whatever else the machine does weighs on both alike.
    for (int Run = 0; Run < Runs; ++Run)
        for (int Which = 0; Which < 2; ++Which) {
            const TSample Sample = RunOnce(Argv[2 + Which]);
            Time[Which].push_back(Sample.Seconds);
            Peak[Which].push_back(Sample.PeakKiB);
        }
    const double T[2] = {Median(Time[0]), Median(Time[1])};
    const double P[2] = {Median(Peak[0]), Median(Peak[1])};
    std::printf("Under Wine, median of %d runs, to the first shown window\n", Runs);
    std::printf("  Radixmill.exe     %7.1f ms  peak working set %8.0f KiB\n", T[0] * 1000, P[0]);
    std::printf("  minimal window    %7.1f ms  peak working set %8.0f KiB\n", T[1] * 1000, P[1]);
    std::printf("  ratio             %7.2fx (goal 1.1x)       %8.2fx (goal 1.1x)\n", T[0] / T[1], P[0] / P[1]);
    return 0;
}
