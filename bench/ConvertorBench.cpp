// ToString against std::to_chars plus the std::string it has to build, and
// ToNumber against std::from_chars, at every base from 2 to 36, over
// uniformly random 31-bit values and over the small values people type
// (0 to 999). Ends with a table of ratios per base (below 1.0 means the
// converter is faster) and the median and worst of each column.
//
//   ConvertorBench [--path=auto|portable|sse41] [benchmark options]
#include "Convertor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t SampleCount = 4096; // a power of two, so cycling is a mask

enum TSet { Uniform, Small };
const char* const SetNames[] = {"uniform", "small"};

bool ChosenPath = false;
TRadixmill::TPath Path = TRadixmill::TPath::Portable;

TRadixmill MakeConverter(int Base)
{
    return ChosenPath ? TRadixmill(Base, Path) : TRadixmill(Base);
}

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

// Texts as std writes them, in capitals: a text neither side has to make.
std::vector<std::string> TextsOf(TSet Set, int Base)
{
    std::vector<std::string> Texts;
    for (int Value : Values(Set)) {
        char Buffer[32];
        const auto End = std::to_chars(Buffer, Buffer + sizeof Buffer, Value, Base).ptr;
        std::transform(Buffer, End, Buffer, [](char C) { return C >= 'a' ? static_cast<char>(C - 32) : C; });
        Texts.emplace_back(Buffer, End);
    }
    return Texts;
}

void OursToString(benchmark::State& State, TSet Set)
{
    const TRadixmill Converter = MakeConverter(static_cast<int>(State.range(0)));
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
    const TRadixmill Converter = MakeConverter(Base);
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

double Median(std::vector<double> V)
{
    std::sort(V.begin(), V.end());
    const std::size_t N = V.size();
    return N % 2 ? V[N / 2] : (V[N / 2 - 1] + V[N / 2]) / 2;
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

    void PrintRatios() const
    {
        std::vector<std::string> Columns;
        for (const char* Set : SetNames)
            for (const TPair& Pair : Pairs)
                Columns.push_back(std::string(Pair.Operation) + "/" + Set);
        std::printf("\nratio ours/std per base (below 1 = faster)\n%5s", "base");
        for (const auto& C : Columns)
            std::printf(" %16s", C.c_str());
        std::printf("\n");
        std::map<std::string, std::vector<double>> Ratios;
        std::map<std::string, int> WorstBase;
        for (int Base = 2; Base <= 36; ++Base) {
            std::printf("%5d", Base);
            for (const auto& C : Columns) {
                const double R = Ratio(C, Base);
                if (R > 0) {
                    auto& List = Ratios[C];
                    if (List.empty() || R > *std::max_element(List.begin(), List.end()))
                        WorstBase[C] = Base;
                    List.push_back(R);
                    std::printf(" %16.3f", R);
                } else {
                    std::printf(" %16s", "-");
                }
            }
            std::printf("\n");
        }
        std::printf("%5s", "med");
        for (const auto& C : Columns)
            Ratios.count(C) ? std::printf(" %16.3f", Median(Ratios[C])) : std::printf(" %16s", "-");
        std::printf("\n%5s", "worst");
        for (const auto& C : Columns)
            if (Ratios.count(C)) {
                char Cell[32];
                std::snprintf(Cell, sizeof Cell, "%.3f (%d)",
                              *std::max_element(Ratios[C].begin(), Ratios[C].end()), WorstBase[C]);
                std::printf(" %16s", Cell);
            } else {
                std::printf(" %16s", "-");
            }
        std::printf("\n");
    }

private:
    // 0 when a filtered run lacks either side.
    double Ratio(const std::string& Column, int Base) const
    {
        const std::string Ours = Column + "/ours", Theirs = Column + "/std";
        if (!Times.count(Ours) || !Times.count(Theirs) || !Times.at(Ours).count(Base) ||
            !Times.at(Theirs).count(Base))
            return 0;
        return Times.at(Ours).at(Base) / Times.at(Theirs).at(Base);
    }

    std::map<std::string, std::map<int, double>> Times;
};

} // namespace

int main(int argc, char** argv)
{
    // Our own option, taken out before the library reads the rest.
    int Kept = 1;
    for (int I = 1; I < argc; ++I) {
        if (std::strncmp(argv[I], "--path=", 7) == 0) {
            const std::string Name = argv[I] + 7;
            ChosenPath = Name != "auto";
            Path = Name == "sse41" ? TRadixmill::TPath::SSE41 : TRadixmill::TPath::Portable;
            if (Name != "auto" && Name != "sse41" && Name != "portable") {
                std::fprintf(stderr, "unknown path %s (auto, portable or sse41)\n", Name.c_str());
                return 2;
            }
        } else {
            argv[Kept++] = argv[I];
        }
    }
    argc = Kept;
    const TRadixmill Probe = MakeConverter(10);
    std::printf("converter path: %s\n", Probe.Path() == TRadixmill::TPath::SSE41 ? "sse41" : "portable");

    benchmark::Initialize(&argc, argv);
    RegisterPairs();
    RatioReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    Reporter.PrintRatios();
    benchmark::Shutdown();
}
