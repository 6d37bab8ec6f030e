/*
 * Holds a fixed table of looks for the case states and the colour arithmetic that makes text stand
 * out on a given background. Readable() mixes the wanted colour towards black or white in steps
 * and measures each with ContrastRatio(), which compares the Luminance() of both. Nothing here
 * keeps state between calls.
 */
#include "RunnerLooks.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace dunit {

namespace {

// Indexed by TCaseState.
constexpr TStateLook StateLooks[] = {
    {"\u25CB not run", 0x808080, "\u25CB not run"}, {"\u25B6 running", 0x1565c0, "\u25BA running"},
    {"\u2714 passed", 0x2e7d32, "\u221A passed"},   {"\u2716 failed", 0x8e24aa, "\u00D7 failed"},
    {"\u26A0 error", 0xc62828, "! error"},
};
static_assert(std::size(StateLooks) == static_cast<std::size_t>(TCaseState::Error) + 1,
              "one look for every state");

double Channel(TRgb Colour, int Shift)
{
    return static_cast<double>((Colour >> Shift) & 0xFF) / 255.0;
}

double Luminance(TRgb Colour)
{
    auto Linear = [](double C) { return C <= 0.04045 ? C / 12.92 : std::pow((C + 0.055) / 1.055, 2.4); };
    return 0.2126 * Linear(Channel(Colour, 16)) + 0.7152 * Linear(Channel(Colour, 8)) +
           0.0722 * Linear(Channel(Colour, 0));
}

// T runs from 0 (From) to 1 (To). Black to white at 0.5 gives 127.5 per channel, rounded to 128,
// so 0x808080.
TRgb Mixed(TRgb From, TRgb To, double T)
{
    TRgb Result = 0;
    for (const int Shift : {16, 8, 0}) {
        const double C = Channel(From, Shift) + (Channel(To, Shift) - Channel(From, Shift)) * T;
        Result |= static_cast<TRgb>(std::lround(C * 255.0)) << Shift;
    }
    return Result;
}

} // namespace

const TStateLook& LookOf(TCaseState State)
{
    return StateLooks[static_cast<std::size_t>(State)];
}

double ContrastRatio(TRgb A, TRgb B)
{
    const double La = Luminance(A), Lb = Luminance(B);
    // Larger over smaller makes the order of A and B irrelevant; black on white gives 1.05 / 0.05
    // = 21.
    return (std::max(La, Lb) + 0.05) / (std::min(La, Lb) + 0.05);
}

TRgb Readable(TRgb Wanted, TRgb Background, double Contrast)
{
    if (ContrastRatio(Wanted, Background) >= Contrast)
        return Wanted;
    constexpr TRgb Black = 0x000000, White = 0xFFFFFF;
    const TRgb Far = ContrastRatio(Black, Background) > ContrastRatio(White, Background) ? Black : White;
    // Step 20 is Far itself, so leaving the loop means that even Far misses Contrast, as with a
    // request above 21.
    for (int Step = 1; Step <= 20; ++Step) {
        const TRgb Shade = Mixed(Wanted, Far, Step / 20.0);
        if (ContrastRatio(Shade, Background) >= Contrast)
            return Shade;
    }
    return Far;
}

TRgb OutlineOn(TRgb Text, TRgb Background)
{
    // Lighter than the text so that a tick inside it still stands out.
    return Readable(Mixed(Text, Background, 0.4), Background, OutlineContrast);
}

} // namespace dunit
