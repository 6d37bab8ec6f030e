// ToString against std::to_chars plus the std::string it has to build, and
// ToNumber against std::from_chars, at a few bases over random values.
// Ends with a table of ratios: below 1.0 means the converter is faster.
#include "Convertor.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t SampleCount = 4096; // a power of two, so cycling is a mask
constexpr int Bases[] = {2, 10, 16, 36};

const std::vector<int>& RandomValues()
{
    static const std::vector<int> Values = [] {
        std::mt19937 Generator(20261222);
        std::uniform_int_distribution<int> Distribution(0, 2147483647);
        std::vector<int> V(SampleCount);
        for (int& Value : V)
            Value = Distribution(Generator);
        return V;
    }();
    return Values;
}

std::vector<std::string> TextsIn(int Base)
{
    const TRadixmill Converter(Base);
    std::vector<std::string> Texts;
    for (int Value : RandomValues())
        Texts.push_back(Converter.ToString(Value));
    return Texts;
}

void ConvertorToString(benchmark::State& State)
{
    const TRadixmill Converter(static_cast<int>(State.range(0)));
    const auto& Values = RandomValues();
    std::size_t I = 0;
    for (auto _ : State) {
        std::string Text = Converter.ToString(Values[I++ & (SampleCount - 1)]);
        benchmark::DoNotOptimize(Text);
    }
}

void StdToChars(benchmark::State& State)
{
    const int Base = static_cast<int>(State.range(0));
    const auto& Values = RandomValues();
    std::size_t I = 0;
    for (auto _ : State) {
        char Buffer[32];
        const auto End = std::to_chars(Buffer, Buffer + sizeof Buffer, Values[I++ & (SampleCount - 1)], Base).ptr;
        std::string Text(Buffer, End);
        benchmark::DoNotOptimize(Text);
    }
}

void ConvertorToNumber(benchmark::State& State)
{
    const int Base = static_cast<int>(State.range(0));
    const TRadixmill Converter(Base);
    const auto Texts = TextsIn(Base);
    std::size_t I = 0;
    for (auto _ : State) {
        int Value = Converter.ToNumber(Texts[I++ & (SampleCount - 1)]);
        benchmark::DoNotOptimize(Value);
    }
}

void StdFromChars(benchmark::State& State)
{
    const int Base = static_cast<int>(State.range(0));
    const auto Texts = TextsIn(Base);
    std::size_t I = 0;
    for (auto _ : State) {
        const std::string& Text = Texts[I++ & (SampleCount - 1)];
        int Value = 0;
        std::from_chars(Text.data(), Text.data() + Text.size(), Value, Base);
        benchmark::DoNotOptimize(Value);
    }
}

// Each pair is registered side by side at each base, so that the machine's
// drift over the run falls on both sides of a ratio alike.
void RegisterPairs()
{
    const std::pair<const char*, void (*)(benchmark::State&)> Functions[] = {
        {"ConvertorToString", ConvertorToString}, {"StdToChars", StdToChars},
        {"ConvertorToNumber", ConvertorToNumber}, {"StdFromChars", StdFromChars}};
    for (std::size_t Pair = 0; Pair < 4; Pair += 2)
        for (int Base : Bases)
            for (std::size_t Side = Pair; Side < Pair + 2; ++Side)
                // Warm-up keeps the first benchmark from paying for the heap and the clock ramp.
                benchmark::RegisterBenchmark(Functions[Side].first, Functions[Side].second)
                    ->Arg(Base)
                    ->MinWarmUpTime(0.1);
}

// Keeps each run's time per iteration so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& Runs) override
    {
        ConsoleReporter::ReportRuns(Runs);
        for (const Run& R : Runs)
            if (R.run_type == Run::RT_Iteration || R.aggregate_name == "median")
                Times[R.run_name.function_name][std::stoi(R.run_name.args)] = R.GetAdjustedRealTime();
    }

    void PrintRatios() const
    {
        std::printf("\n%-10s %6s %10s %10s %7s\n", "operation", "base", "ours ns", "std ns", "ratio");
        const std::pair<const char*, const char*> Pairs[] = {
            {"ConvertorToString", "StdToChars"}, {"ConvertorToNumber", "StdFromChars"}};
        for (const auto& [Ours, Theirs] : Pairs)
            for (int Base : Bases) {
                // A filtered run may lack either side.
                if (!Times.count(Ours) || !Times.count(Theirs) || !Times.at(Ours).count(Base) ||
                    !Times.at(Theirs).count(Base))
                    continue;
                const double A = Times.at(Ours).at(Base);
                const double B = Times.at(Theirs).at(Base);
                std::printf("%-10s %6d %10.2f %10.2f %7.3f\n", Ours + 9, Base, A, B, A / B);
            }
    }

private:
    std::map<std::string, std::map<int, double>> Times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RegisterPairs();
    RatioReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    Reporter.PrintRatios();
    benchmark::Shutdown();
}
