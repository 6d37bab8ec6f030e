// Times both programs from process start until their window has painted
// and they have quit, against the minimal window, and reports the ratios
// of median wall time and peak memory, with the median CPU time and
// context switches; on a loaded machine wall time swings, those do less.
//   StartupBench [runs] [platform] [--instructions]
//     platform: offscreen (default), or xcb on the display DISPLAY names
//     --instructions: also counts each program's instructions once under
//     callgrind, which repeats whatever else the machine is doing (on xcb
//     too: make bench-startup counts them offscreen)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Median.h"

namespace {

struct TSample {
    double Seconds;
    long PeakKiB;
    double CpuSeconds;
    long Switches;
};

const char* Platform = "offscreen";

double Seconds(const timeval& Time)
{
    return static_cast<double>(Time.tv_sec) + static_cast<double>(Time.tv_usec) / 1e6;
}

void StartProgram(const char* Program)
{
    setenv("QT_QPA_PLATFORM", Platform, 1);
    setenv("LD_PRELOAD", QUIT_WHEN_SHOWN, 1);
    execl(Program, Program, static_cast<char*>(nullptr));
    _exit(127);
}

TSample RunOnce(const char* Program)
{
    const auto Start = std::chrono::steady_clock::now();
    const pid_t Child = fork();
    if (Child == 0)
        StartProgram(Program);
    int Status = 0;
    rusage Usage{};
    wait4(Child, &Status, 0, &Usage);
    const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0) {
        std::fprintf(stderr, "%s did not exit cleanly (status %d)\n", Program, Status);
        std::exit(1);
    }
    return {Seconds, Usage.ru_maxrss, ::Seconds(Usage.ru_utime) + ::Seconds(Usage.ru_stime),
            Usage.ru_nvcsw + Usage.ru_nivcsw};
}

// The instructions callgrind counts for one start, or -1.
long long Instructions(const char* Program)
{
    int Pipe[2];
    if (pipe(Pipe) != 0)
        return -1;
    const pid_t Child = fork();
    if (Child == 0) {
        dup2(Pipe[1], 2);
        close(Pipe[0]);
        setenv("QT_QPA_PLATFORM", Platform, 1);
        setenv("LD_PRELOAD", QUIT_WHEN_SHOWN, 1);
        execlp("valgrind", "valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", Program,
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(Pipe[1]);
    std::string Output;
    char Buffer[4096];
    for (ssize_t Got; (Got = read(Pipe[0], Buffer, sizeof Buffer)) > 0;)
        Output.append(Buffer, static_cast<std::size_t>(Got));
    close(Pipe[0]);
    int Status = 0;
    waitpid(Child, &Status, 0);
    // The program's own count: on X11 a child it forks late (libdbus
    // starting a session bus) reports first, with the parent's count so far.
    const std::string Own = "==" + std::to_string(Child) + "== Collected : ";
    const auto At = Output.find(Own);
    if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0 || At == std::string::npos)
        return -1;
    return std::atoll(Output.c_str() + At + Own.size());
}

} // namespace

int main(int argc, char** argv)
{
    const int Runs = argc > 1 ? std::atoi(argv[1]) : 30;
    if (argc > 2)
        Platform = argv[2];
    const bool Count = argc > 3 && std::strcmp(argv[3], "--instructions") == 0;
    const char* const Programs[] = {MINIMAL_WINDOW, RADIXMILL, RADIXMILL_TESTS};
    const char* const Names[] = {"minimal window", "Radixmill", "RadixmillTests"};
    std::vector<double> Times[3], Cpu[3];
    std::vector<long> Peaks[3], Switches[3];
    for (const char* Program : Programs) // warm the file cache
        RunOnce(Program);
    // Interleaved, so that drift on the machine hits all three alike.
    for (int Run = 0; Run < Runs; ++Run)
        for (int P = 0; P < 3; ++P) {
            const TSample Sample = RunOnce(Programs[P]);
            Times[P].push_back(Sample.Seconds);
            Peaks[P].push_back(Sample.PeakKiB);
            Cpu[P].push_back(Sample.CpuSeconds);
            Switches[P].push_back(Sample.Switches);
        }
    long long Counted[3] = {-1, -1, -1};
    if (Count)
        for (int P = 0; P < 3; ++P)
            Counted[P] = Instructions(Programs[P]);

    std::printf("%s, %d runs each, medians\n%-16s %8s %9s %8s %9s %11s %11s %10s %11s\n", Platform, Runs, "program", "ms",
                "peak KiB", "cpu ms", "switches", "time ratio", "mem ratio", "cpu ratio", "instr ratio");
    const double FloorTime = Median(Times[0]), FloorCpu = Median(Cpu[0]), FloorPeak = Median(Peaks[0]);
    for (int P = 0; P < 3; ++P) {
        std::printf("%-16s %8.1f %9.0f %8.1f %9.0f %11.3f %11.3f %10.3f", Names[P], 1000 * Median(Times[P]),
                    Median(Peaks[P]), 1000 * Median(Cpu[P]), Median(Switches[P]), Median(Times[P]) / FloorTime,
                    Median(Peaks[P]) / FloorPeak, Median(Cpu[P]) / FloorCpu);
        if (Counted[P] > 0 && Counted[0] > 0)
            std::printf(" %11.3f  (%.1f M instructions)", static_cast<double>(Counted[P]) / Counted[0], Counted[P] / 1e6);
        std::printf("\n");
    }
}
