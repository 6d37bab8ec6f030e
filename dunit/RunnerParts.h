// What every view of the runner shows, whatever draws it: the commands and
// their menus, the counters, the columns, the names a screen reader gets,
// the sizes in text lines, and where the window goes on the screen. A view
// maps these onto its controls; it restates none of them.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <vcl/Geometry.h>

#include "RunnerSettings.h"

namespace dunit {

enum class TCommand { RunTicked, RunSelected, RunFailed, Quit, TickAll, UntickAll, CopyResults };

// A key with its modifiers: a letter ('A' to 'Z') or a function key (F1
// is 1); neither for a command with no key of its own.
struct TShortcut {
    char Letter = 0;
    int Function = 0;
    bool Ctrl = false, Shift = false;

    constexpr bool None() const { return !Letter && !Function; }
};

struct TCommandInfo {
    TCommand Id;
    const char* Name;  // for automation, e.g. "runSelected"
    const char* Label; // with its access key, e.g. "Run &selected"
    TShortcut Shortcut;
    bool OnToolbar;
    bool SeparatorBefore; // in its menu
};

struct TMenuInfo {
    const char* Label; // with its access key
    const char* Name;  // what a screen reader calls it
    std::span<const TCommandInfo> Commands;
};

// Where a platform's users look for the command that ends the program:
// at the end of a File menu, first in the bar; on Linux desktops as Quit
// with Ctrl+Q, on Windows as Exit with no key of its own, where Alt+F4
// closes any window. Each view's platform layer says which it follows.
enum class TMenuConvention { LinuxDesktop, Windows };

// The menus in the menu bar's order; the toolbar repeats their commands
// that go on it, a separator between one menu's and the next.
std::span<const TMenuInfo> Menus(TMenuConvention Convention);
const TCommandInfo& CommandInfo(TCommand Id, TMenuConvention Convention);

// "Ctrl+Shift+C", as menus show a shortcut; empty for none.
std::string ShortcutText(const TShortcut& Shortcut);
// The label without its access key: "Run selected".
std::string PlainLabel(const char* Label);
// What a toolbar button tells of its command: "Run selected (Ctrl+F9)".
std::string HintOf(const TCommandInfo& Command);

// The counters, in the order shown, each with the name a screen reader
// gets and its least width in average characters, where a view sets
// widths itself.
struct TCounter {
    const char* Label; // "Tests", shown as "Tests: 8"
    const char* Name;  // for automation, e.g. "testsCount"
    int Width;
};
inline constexpr std::size_t CounterCount = 4;
std::span<const TCounter, CounterCount> Counters();
// The counts in the counters' order: tests, run, failures, errors.
using TCounts = std::array<int, CounterCount>;
// "Tests: 8", "Run: 4" and the rest.
std::array<std::string, CounterCount> CounterTexts(const TCounts& Counts);
// "Tests: 8, Run: 4, Failures: 1, Errors: 0", as a report's last line.
std::string CountsLine(const TCounts& Counts);
// "Run: 4, Failures: 1, Errors: 0": how a run ended, without the count of
// tests it did not change.
std::string OutcomeLine(const TCounts& Counts);

// The columns of the tree and of the results list. Width in average
// characters, where a view sets widths itself; a column that fits its
// text grows with it, the last takes the rest.
struct TColumn {
    const char* Title;
    int Width;
    bool FitsItsText;
};
std::span<const TColumn> TreeColumns();
std::span<const TColumn> ResultColumns();

// The names a screen reader gets for the parts that show no text of
// their own.
namespace Names {
inline constexpr const char* Menus = "Menus";
inline constexpr const char* Commands = "Commands";
inline constexpr const char* MoreCommands = "More commands";
inline constexpr const char* Tests = "Tests";
inline constexpr const char* Progress = "Progress";
inline constexpr const char* ProgressAndResults = "Progress and results";
inline constexpr const char* Results = "Results";
inline constexpr const char* Details = "Details";
inline constexpr const char* Panes = "Panes";
// Around the panes, which it scrolls where the window is smaller than their least.
inline constexpr const char* PaneArea = "Pane area";
// While the status line has no message.
inline constexpr const char* Status = "Status";
// The bars before, between and after the panes; the first is never shown.
inline constexpr std::array<const char*, 3> Bars = {"Top of the tests", "Between tests and results",
                                                    "Between results and details"};
} // namespace Names

// A view's text as its own font sets it, in the view's pixels: a line's
// height and an average character's width. The sizes below are in lines
// and characters, turned into pixels with these.
struct TTextMetrics {
    int Line, Char;
};
int LinesToPixels(double Lines, const TTextMetrics& Font);
int CharsToPixels(double Chars, const TTextMetrics& Font);

// Sizes in text lines, both ways.
struct TLines {
    double Width, Height;
};
// The first client area.
inline constexpr TLines FirstSize{45, 35};
// The least client area: a line or two of each pane on a small screen at 2x.
inline constexpr TLines LeastSize{22.5, 15};

// The three panes from top to bottom: the lines of text each shows at the
// least, and its share of the height the panes have.
struct TPane {
    double LeastLines;
    int Share;
};
enum TPaneIndex { TestsPane, ResultsPane, DetailsPane, PaneCount };
inline constexpr std::array<TPane, PaneCount> Panes = {TPane{1, 3}, TPane{1, 2}, TPane{2, 1}};

// An arrow key moves a bar between panes a line, four with Ctrl held.
inline constexpr double BarStepLines = 1, BarStepLinesWithCtrl = 4;
int BarStep(const TTextMetrics& Font, bool Ctrl);
// What a bar's keys do, as a screen reader says it after the bar's name:
// "Up and Down move it a line, Ctrl with them 4 lines".
std::string BarKeysText();

using TPaneHeights = std::array<int, PaneCount>;
// Each pane's height when the panes have Total between them (the bars
// left out): the Kept heights scaled to Total, none below its Least; the
// panes' shares where none are kept or not one for each pane. Where Total
// is less than the Least together, each gets its least and the window
// scrolls.
TPaneHeights PaneHeights(std::span<const int> Kept, const TPaneHeights& Least, int Total);

// The window's title: the program's file name without its extension,
// "RadixmillTests" for "RadixmillTests.exe".
std::string WindowTitle(std::string_view FileName);

// Places on the screen, in a view's pixels.
using vcl::TInsets;
using vcl::TRect;
using vcl::TSize;
// The least client area the window may ask for: Least, but never more than
// Work leaves inside the frame, where the window's contents then scroll.
TSize LeastOnScreen(TSize Least, const TInsets& Frame, const TRect& Work);

// The client area the window wants: the place kept, or First (where the
// system would open it, with the first size) when none is kept.
TRect WantedPlace(const TWindowPlace& Kept, const TRect& First);
// Wanted made no smaller than the least size, and with its frame (Frame
// around it) shrunk and moved into Work.
TRect FittedPlace(TRect Wanted, int LeastWidth, int LeastHeight, const TInsets& Frame, const TRect& Work);

// The window's normal place, kept apart from its maximised state. The view
// tells it each place the window takes and the state it is in then, as it
// is told them; only normal places are kept. A window manager may tell the
// places of a change of state before the state or after it, and in steps
// (the size, then the place). A normal place the size of the last
// maximised one is a window manager's that left the window as it was, not
// the user's; the places seen just before the maximised state, the last
// the same as it, were the maximised one told before its state, unless a
// maximised place of another size follows; a place of the normal size told
// while maximised is the normal one told before its state.
enum class TWindowState { Normal, Maximized, Minimized };
class TPlaceKeeper {
public:
    // The place the window was opened at: the kept one, fitted to the screen.
    TPlaceKeeper(const TRect& Opened, bool Maximized);
    // Returns the normal place for the view to put the window back at, when
    // the window has just left its maximised state and is elsewhere.
    std::optional<TRect> Told(const TRect& Client, TWindowState State);
    const TRect& Normal() const;
    bool Maximized() const { return FState == TWindowState::Maximized; }
    // The place to keep in the settings, with the panes' heights.
    TWindowPlace ToSave(std::vector<int> Panes) const;

private:
    TRect FNormal;
    TRect FBefore; // the last normal place of another size than FNormal
    TWindowState FState;
    bool FDoubtful = false; // FNormal may be the maximised place
    std::optional<TRect> FMaximized;
};

} // namespace dunit
