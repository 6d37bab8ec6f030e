// ToString against std::to_chars plus the std::string it has to build, and
// ToNumber against std::from_chars, at every base from 2 to 36, over
// uniformly random 31-bit values and over the small values people type
// (0 to 999). Ends with a table of ratios per base (below 1.0 means the
// converter is faster) and the median and worst of each column.
//
//   ConvertorBench [--path=auto|portable|sse41] [benchmark options]
//   ConvertorBench --median-of=FILE [--runs=N]
//
// The second reads the tables of several runs from FILE (N of them, when
// given) and prints one of each base's median ratio over the runs: each
// run is a process with its own code and data layout, so one unlucky
// layout moves one run's ratio of a base, not the median.
#include "Convertor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Median.h"
#include "PathOption.h"
#include "Reference.h"

namespace {

constexpr std::size_t SampleCount = 4096; // a power of two, so cycling is a mask

enum TSet { Uniform, Small };
const char* const SetNames[] = {"uniform", "small"};

TPathOption PathOption;

std::vector<int> Sample(unsigned Seed, int Largest)
{
    std::mt19937 Generator(Seed);
    std::uniform_int_distribution<int> D(0, Largest);
    std::vector<int> V(SampleCount);
    for (int& X : V)
        X = D(Generator);
    return V;
}

const std::vector<int>& Values(TSet Set)
{
    static const std::vector<int> Sets[2] = {Sample(20261222, 2147483647), Sample(999, 999)};
    return Sets[Set];
}

// The texts of the values, made beforehand: texts neither side has to make.
std::vector<std::string> TextsOf(TSet Set, int Base)
{
    std::vector<std::string> Texts;
    for (int Value : Values(Set))
        Texts.push_back(reference::ToString(Base, static_cast<std::uint32_t>(Value)));
    return Texts;
}

void OursToString(benchmark::State& State, TSet Set)
{
    const TRadixmill Converter = PathOption.Make(static_cast<int>(State.range(0)));
    const auto& V = Values(Set);
    std::size_t I = 0;
    for (auto _ : State) {
        std::string Text = Converter.ToString(V[I++ & (SampleCount - 1)]);
        benchmark::DoNotOptimize(Text);
    }
}

void StdToString(benchmark::State& State, TSet Set)
{
    const int Base = static_cast<int>(State.range(0));
    const auto& V = Values(Set);
    std::size_t I = 0;
    for (auto _ : State) {
        char Buffer[32];
        const auto End = std::to_chars(Buffer, Buffer + sizeof Buffer, V[I++ & (SampleCount - 1)], Base).ptr;
        std::string Text(Buffer, End);
        benchmark::DoNotOptimize(Text);
    }
}

void OursToNumber(benchmark::State& State, TSet Set)
{
    const int Base = static_cast<int>(State.range(0));
    const TRadixmill Converter = PathOption.Make(Base);
    const auto Texts = TextsOf(Set, Base);
    std::size_t I = 0;
    for (auto _ : State) {
        int Value = Converter.ToNumber(Texts[I++ & (SampleCount - 1)]);
        benchmark::DoNotOptimize(Value);
    }
}

void StdToNumber(benchmark::State& State, TSet Set)
{
    const int Base = static_cast<int>(State.range(0));
    const auto Texts = TextsOf(Set, Base);
    std::size_t I = 0;
    for (auto _ : State) {
        const std::string& Text = Texts[I++ & (SampleCount - 1)];
        int Value = 0;
        std::from_chars(Text.data(), Text.data() + Text.size(), Value, Base);
        benchmark::DoNotOptimize(Value);
    }
}

using TBody = void (*)(benchmark::State&, TSet);
struct TPair {
    const char* Operation;
    TBody Ours, Theirs;
};
const TPair Pairs[] = {{"ToString", OursToString, StdToString}, {"ToNumber", OursToNumber, StdToNumber}};

// Ours and std side by side at each base, so that the machine's drift over
// the run falls on both sides of a ratio alike.
void RegisterPairs()
{
    for (TSet Set : {Uniform, Small})
        for (const TPair& Pair : Pairs)
            for (int Base = 2; Base <= 36; ++Base)
                for (bool Ours : {true, false}) {
                    const std::string Name = std::string(Pair.Operation) + "/" + SetNames[Set] + "/" +
                                             (Ours ? "ours" : "std");
                    benchmark::RegisterBenchmark(Name.c_str(), Ours ? Pair.Ours : Pair.Theirs, Set)
                        ->Arg(Base)
                        ->MinTime(0.05)
                        ->MinWarmUpTime(0.02);
                }
}

// Ratios by column (operation and value set), then by base.
using TRatios = std::map<std::string, std::map<int, double>>;

const char* const RatioTitle = "ratio ours/std per base (below 1 = faster)";

std::vector<std::string> Columns()
{
    std::vector<std::string> Names;
    for (const char* Set : SetNames)
        for (const TPair& Pair : Pairs)
            Names.push_back(std::string(Pair.Operation) + "/" + Set);
    return Names;
}

// A row for each base that has a ratio, then the median and the worst of
// each column; "-" where a filtered run left a cell out.
void PrintRatios(const std::string& Title, const TRatios& Ratios)
{
    const std::vector<std::string> Names = Columns();
    auto Has = [&](const std::string& C, int Base) { return Ratios.count(C) && Ratios.at(C).count(Base); };
    std::printf("\n%s\n%5s", Title.c_str(), "base");
    for (const auto& C : Names)
        std::printf(" %16s", C.c_str());
    std::printf("\n");
    for (int Base = 2; Base <= 36; ++Base) {
        if (std::none_of(Names.begin(), Names.end(), [&](const std::string& C) { return Has(C, Base); }))
            continue;
        std::printf("%5d", Base);
        for (const auto& C : Names)
            Has(C, Base) ? std::printf(" %16.3f", Ratios.at(C).at(Base)) : std::printf(" %16s", "-");
        std::printf("\n");
    }
    std::printf("%5s", "med");
    for (const auto& C : Names) {
        std::vector<double> Column;
        if (Ratios.count(C))
            for (const auto& Cell : Ratios.at(C))
                Column.push_back(Cell.second);
        Column.empty() ? std::printf(" %16s", "-") : std::printf(" %16.3f", Median(Column));
    }
    std::printf("\n%5s", "worst");
    for (const auto& C : Names) {
        if (!Ratios.count(C) || Ratios.at(C).empty()) {
            std::printf(" %16s", "-");
            continue;
        }
        const auto Worst = std::max_element(Ratios.at(C).begin(), Ratios.at(C).end(),
                                            [](const auto& A, const auto& B) { return A.second < B.second; });
        char Cell[32];
        std::snprintf(Cell, sizeof Cell, "%.3f (%d)", Worst->second, Worst->first);
        std::printf(" %16s", Cell);
    }
    std::printf("\n");
}

// The tables PrintRatios wrote, read back from the runs' output, and each
// cell's median over them. Fails unless there are Expected (when above 0).
int PrintMedians(const char* Path, int Expected)
{
    std::ifstream In(Path);
    if (!In) {
        std::fprintf(stderr, "cannot read %s\n", Path);
        return 1;
    }
    std::map<std::string, std::map<int, std::vector<double>>> Samples;
    const std::vector<std::string> Names = Columns();
    int Runs = 0;
    bool InTable = false;
    for (std::string Line; std::getline(In, Line);) {
        if (Line == RatioTitle) {
            ++Runs;
            InTable = true;
            continue;
        }
        if (!InTable)
            continue;
        std::istringstream Cells(Line);
        std::string First;
        Cells >> First;
        if (First == "worst") // the table's last row
            InTable = false;
        if (First.empty() || First.find_first_not_of("0123456789") != std::string::npos)
            continue; // its header, median and worst
        for (const auto& C : Names) {
            std::string Cell;
            if (Cells >> Cell && Cell != "-")
                Samples[C][std::atoi(First.c_str())].push_back(std::atof(Cell.c_str()));
        }
    }
    if (Runs == 0 || (Expected > 0 && Runs != Expected)) {
        std::fprintf(stderr, "%d ratio tables in %s, %d expected\n", Runs, Path, Expected);
        return 1;
    }
    TRatios Medians;
    for (const auto& [Column, ByBase] : Samples)
        for (const auto& [Base, List] : ByBase)
            Medians[Column][Base] = Median(List);
    PrintRatios("median over " + std::to_string(Runs) + " runs of each base's ratio ours/std (below 1 = faster)",
                Medians);
    return 0;
}

// Keeps each run's processor time per iteration (a busy machine's
// preemptions fall out of it) (the median of its repetitions when
// repeated) so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& Runs) override
    {
        ConsoleReporter::ReportRuns(Runs);
        for (const Run& R : Runs)
            if (R.run_type == Run::RT_Iteration || R.aggregate_name == "median")
                Times[R.run_name.function_name][std::stoi(R.run_name.args)] = R.GetAdjustedCPUTime();
    }

    // Each base's ratio where a filtered run timed both sides.
    TRatios Ratios() const
    {
        TRatios Result;
        for (const auto& C : Columns()) {
            const auto Ours = Times.find(C + "/ours"), Theirs = Times.find(C + "/std");
            if (Ours == Times.end() || Theirs == Times.end())
                continue;
            for (const auto& [Base, Time] : Ours->second)
                if (Theirs->second.count(Base))
                    Result[C][Base] = Time / Theirs->second.at(Base);
        }
        return Result;
    }

private:
    TRatios Times; // of each benchmark and base, not yet ratios
};

} // namespace

int main(int argc, char** argv)
{
    // Our own options, taken out before the library reads the rest.
    const std::string MedianOf = "--median-of=", RunCount = "--runs=";
    const char* Runs = nullptr;
    int Expected = 0;
    int Kept = 1;
    for (int I = 1; I < argc; ++I) {
        const std::string Arg = argv[I];
        if (PathOption.Take(Arg)) {
            if (!PathOption.Known()) {
                std::fprintf(stderr, "unknown path in %s (%s)\n", Arg.c_str(), TPathOption::Usage().c_str());
                return 2;
            }
        } else if (Arg.rfind(MedianOf, 0) == 0) {
            Runs = argv[I] + MedianOf.size();
        } else if (Arg.rfind(RunCount, 0) == 0) {
            Expected = std::atoi(argv[I] + RunCount.size());
        } else {
            argv[Kept++] = argv[I];
        }
    }
    argc = Kept;
    if (Runs != nullptr)
        return PrintMedians(Runs, Expected);
    std::printf("converter path: %s\n", PathOption.Running());

    benchmark::Initialize(&argc, argv);
    RegisterPairs();
    RatioReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    PrintRatios(RatioTitle, Reporter.Ratios());
    benchmark::Shutdown();
}
