// Times both programs from process start until their window has painted
// and they have quit, against the minimal window, and reports the ratios
// of median wall time and peak memory.
//   StartupBench [runs] [platform]   platform: offscreen (default), or xcb
//                                    on the display DISPLAY names
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct TSample {
    double Seconds;
    long PeakKiB;
};

const char* Platform = "offscreen";

TSample RunOnce(const char* Program)
{
    const auto Start = std::chrono::steady_clock::now();
    const pid_t Child = fork();
    if (Child == 0) {
        setenv("QT_QPA_PLATFORM", Platform, 1);
        setenv("LD_PRELOAD", QUIT_WHEN_SHOWN, 1);
        execl(Program, Program, static_cast<char*>(nullptr));
        _exit(127);
    }
    int Status = 0;
    rusage Usage{};
    wait4(Child, &Status, 0, &Usage);
    const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0) {
        std::fprintf(stderr, "%s did not exit cleanly (status %d)\n", Program, Status);
        std::exit(1);
    }
    return {Seconds, Usage.ru_maxrss};
}

template <class T>
T Median(std::vector<T> Values)
{
    std::sort(Values.begin(), Values.end());
    return Values[Values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int Runs = argc > 1 ? std::atoi(argv[1]) : 30;
    if (argc > 2)
        Platform = argv[2];
    const char* const Programs[] = {MINIMAL_WINDOW, RADIXMILL, RADIXMILL_TESTS};
    const char* const Names[] = {"minimal window", "Radixmill", "RadixmillTests"};
    std::vector<double> Times[3];
    std::vector<long> Peaks[3];
    for (const char* Program : Programs) // warm the file cache
        RunOnce(Program);
    // Interleaved, so that drift on the machine hits all three alike.
    for (int Run = 0; Run < Runs; ++Run)
        for (int P = 0; P < 3; ++P) {
            const TSample Sample = RunOnce(Programs[P]);
            Times[P].push_back(Sample.Seconds);
            Peaks[P].push_back(Sample.PeakKiB);
        }

    std::printf("%s, %d runs each, medians\n%-16s %10s %10s %11s %11s\n", Platform, Runs, "program", "ms", "peak KiB",
                "time ratio", "mem ratio");
    const double FloorTime = Median(Times[0]);
    const long FloorPeak = Median(Peaks[0]);
    for (int P = 0; P < 3; ++P)
        std::printf("%-16s %10.1f %10ld %11.3f %11.3f\n", Names[P], 1000 * Median(Times[P]), Median(Peaks[P]),
                    Median(Times[P]) / FloorTime, static_cast<double>(Median(Peaks[P])) / FloorPeak);
}
