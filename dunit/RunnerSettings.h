// The runner window's settings file as text: its place on screen and which
// cases are ticked. The text is outside input: what cannot be read is
// ignored, and numbers are bounded before anything is made of them.
//   [Window]
//   Geometry=x,y,width,height
//   Maximized=0|1
//   Panes=height,height,height
//   [Ticks]
//   Suite/Case=0|1
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dunit {

// The normal (not maximised) client area, whether it was maximised, and
// the panes' heights from top to bottom, in the view's pixels.
struct TWindowPlace {
    bool Known = false; // false: no place given, the window manager chooses
    int X = 0, Y = 0, Width = 0, Height = 0;
    bool Maximized = false;
    std::vector<int> Panes{}; // empty: none kept, the panes take their shares
};

struct TRunnerSettings {
    TWindowPlace Place;
    // "Suite/Case" and whether it is ticked, in the file's order.
    std::vector<std::pair<std::string, bool>> Ticks;
};

// The most of a settings file that is read.
inline constexpr std::size_t MaxSettingsSize = 64 * 1024;
// Text, read from the start of a file of FileSize bytes and at most
// MaxSettingsSize long, without the line the limit cut: none is read half.
void DropCutLine(std::string& Text, unsigned long long FileSize);

// A save's temporary file is "<FileName>.saving-" and six letters or
// digits, beside the file; no user names a copy so.
inline constexpr std::string_view SavingMark = ".saving-";
inline constexpr std::size_t SavingLetters = 6;
// Whether Rest, what follows the file's name in another name, is a save's
// mark and letters; each system compares the name itself as it does.
template <class CharT>
bool IsSavingSuffix(std::basic_string_view<CharT> Rest)
{
    if (Rest.size() != SavingMark.size() + SavingLetters)
        return false;
    for (std::size_t At = 0; At < SavingMark.size(); ++At)
        if (Rest[At] != static_cast<CharT>(SavingMark[At]))
            return false;
    for (const CharT C : Rest.substr(SavingMark.size()))
        if (!((C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9')))
            return false;
    return true;
}

// Coordinates beyond this are clamped to it, so that no corner overflows.
inline constexpr int FarthestCoordinate = 1 << 20;
// The most panes a file may name; a view takes only as many as it has.
inline constexpr std::size_t MostPanes = 8;

// A kept place is in the design's 96-DPI pixels on every platform, so that
// a place saved at one DPI or scale comes back the same size in lines of
// text at another. A view whose pixels grow with the DPI gives and takes
// its own through ScaledPlace; Qt's logical pixels already are the design's.
inline constexpr int DesignDpi = 96;
// Place, in pixels at From DPI, in pixels at To DPI, each rounded to the
// nearest and bounded as a read place is.
TWindowPlace ScaledPlace(TWindowPlace Place, int From, int To);

TRunnerSettings ParseSettings(std::string_view Text);
std::string FormatSettings(const TRunnerSettings& Settings);

} // namespace dunit
