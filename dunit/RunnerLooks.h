// How the runner shows a state, for every view: a symbol with a word, so a
// state reads without colour vision, and a hue, shaded to read against the
// background of the moment. Colours are 0xRRGGBB.
#pragma once

#include <cstdint>

#include "RunnerModel.h"

namespace dunit {

using TRgb = std::uint32_t;

struct TStateLook {
    const char* Text;  // UTF-8
    TRgb Colour;       // the hue wanted; Readable() shades it
    const char* Plain; // Text in the symbols every Windows font has (WGL4)
};

const TStateLook& LookOf(TCaseState State);

// The contrast ratio of two colours as WCAG 2 defines it, 1 to 21.
double ContrastRatio(TRgb A, TRgb B);

// The least contrast a state's colour gets against its background.
inline constexpr double ReadableContrast = 4.5;

// Wanted, or the nearest shade of it towards black or white that reads
// against Background with at least Contrast.
TRgb Readable(TRgb Wanted, TRgb Background, double Contrast = ReadableContrast);

// The least contrast a control's outline gets against what it stands on.
inline constexpr double OutlineContrast = 3.0;

// The frame of a tick box on Background, where text is drawn in Text: a
// softer shade of the text that still stands out at OutlineContrast.
TRgb OutlineOn(TRgb Text, TRgb Background);

} // namespace dunit
