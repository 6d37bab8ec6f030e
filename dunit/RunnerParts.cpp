/*
 * Holds the runner's commands, menus, counters and columns in constant tables and works out the
 * texts, pixel sizes and window places a view needs. The text functions build on one another, so a
 * hint is the plain label plus the shortcut's text. PaneHeights shares out the panes' height.
 * TPlaceKeeper is the one part with state: it must be told the window's places and states in the
 * order they come, because each report is judged against those before it.
 */
#include "RunnerParts.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>

#include <vcl/SysUtils.h>

namespace dunit {

namespace {

constexpr TShortcut Key(int Function, bool Ctrl = false, bool Shift = false)
{
    return {.Function = Function, .Ctrl = Ctrl, .Shift = Shift};
}
constexpr TShortcut Ctrl(char Letter, bool Shift = false)
{
    return {.Letter = Letter, .Ctrl = true, .Shift = Shift};
}

constexpr TCommandInfo RunCommands[] = {
    {.Id = TCommand::RunTicked, .Name = "runTicked", .Label = "&Run", .Shortcut = Key(9), .OnToolbar = true,
     .SeparatorBefore = false},
    {.Id = TCommand::RunSelected, .Name = "runSelected", .Label = "Run &selected", .Shortcut = Key(9, true),
     .OnToolbar = true, .SeparatorBefore = false},
    {.Id = TCommand::RunFailed, .Name = "runFailed", .Label = "Run &failed", .Shortcut = Key(9, false, true),
     .OnToolbar = true, .SeparatorBefore = false},
};
constexpr TCommandInfo EditCommands[] = {
    {.Id = TCommand::TickAll, .Name = "tickAll", .Label = "&Tick all", .Shortcut = Ctrl('T'), .OnToolbar = true,
     .SeparatorBefore = false},
    {.Id = TCommand::UntickAll, .Name = "untickAll", .Label = "&Untick all", .Shortcut = Ctrl('U'),
     .OnToolbar = true, .SeparatorBefore = false},
    {.Id = TCommand::CopyResults, .Name = "copyResults", .Label = "&Copy results", .Shortcut = Ctrl('C', true),
     .OnToolbar = true, .SeparatorBefore = true},
};
// Quit is not on the toolbar: it is no command on the checks.
constexpr TCommandInfo LinuxFileCommands[] = {
    {.Id = TCommand::Quit, .Name = "quit", .Label = "&Quit", .Shortcut = Ctrl('Q'), .OnToolbar = false,
     .SeparatorBefore = false},
};
constexpr TCommandInfo WindowsFileCommands[] = {
    {.Id = TCommand::Quit, .Name = "quit", .Label = "E&xit", .Shortcut = {}, .OnToolbar = false,
     .SeparatorBefore = false},
};
// Both conventions share RunCommands and EditCommands and differ only in the File menu, so a
// change to a shared table reaches both.
constexpr TMenuInfo LinuxMenus[] = {
    {"&File", "File", LinuxFileCommands},
    {"&Run", "Run", RunCommands},
    {"&Edit", "Edit", EditCommands},
};
constexpr TMenuInfo WindowsMenus[] = {
    {"&File", "File", WindowsFileCommands},
    {"&Run", "Run", RunCommands},
    {"&Edit", "Edit", EditCommands},
};

constexpr TColumn TreeColumnTable[] = {{"Test", 0, false}, {"Result", 0, false}};
constexpr TColumn ResultColumnTable[] = {{"Test", 25, true}, {"Class", 16, true}, {"Message", 45, false}};

} // namespace

std::span<const TMenuInfo> Menus(TMenuConvention Convention)
{
    if (Convention == TMenuConvention::Windows)
        return WindowsMenus;
    return LinuxMenus;
}

// Returns the first entry with this Id in the convention's menus. The reference points into a
// constant table, so it stays valid for the whole run.
const TCommandInfo& CommandInfo(TCommand Id, TMenuConvention Convention)
{
    for (const TMenuInfo& Menu : Menus(Convention))
        for (const TCommandInfo& Command : Menu.Commands)
            if (Command.Id == Id)
                return Command;
    vcl::RaiseAssertion("No command " + std::to_string(static_cast<int>(Id)), __FILE__, __LINE__);
}

std::string ShortcutText(const TShortcut& Shortcut)
{
    std::string Text;
    if (Shortcut.None())
        return Text;
    if (Shortcut.Ctrl)
        Text += "Ctrl+";
    if (Shortcut.Shift)
        Text += "Shift+";
    if (Shortcut.Function) {
        Text += 'F';
        Text += std::to_string(Shortcut.Function);
    } else {
        Text += Shortcut.Letter;
    }
    return Text;
}

std::string PlainLabel(const char* Label)
{
    std::string Text(Label);
    std::erase(Text, '&');
    return Text;
}

std::string HintOf(const TCommandInfo& Command)
{
    std::string Hint = PlainLabel(Command.Label);
    if (!Command.Shortcut.None()) {
        Hint += " (";
        Hint += ShortcutText(Command.Shortcut);
        Hint += ')';
    }
    return Hint;
}

std::span<const TCounter, CounterCount> Counters()
{
    // Static, since the span returned points at it. The order must match that of TCounts, because
    // CounterTexts pairs the two by index.
    static constexpr TCounter Table[CounterCount] = {
        {.Label = "Tests", .Name = "testsCount", .Width = 12},
        {.Label = "Run", .Name = "runCount", .Width = 10},
        {.Label = "Failures", .Name = "failuresCount", .Width = 13},
        {.Label = "Errors", .Name = "errorsCount", .Width = 12},
    };
    return Table;
}

std::array<std::string, CounterCount> CounterTexts(const TCounts& Counts)
{
    std::array<std::string, CounterCount> Texts;
    for (std::size_t Counter = 0; Counter < CounterCount; ++Counter)
        Texts[Counter] = std::string(Counters()[Counter].Label) + ": " + std::to_string(Counts[Counter]);
    return Texts;
}

std::string CountsLine(const TCounts& Counts)
{
    std::string Line;
    for (const std::string& Text : CounterTexts(Counts))
        Line += (Line.empty() ? "" : ", ") + Text;
    return Line;
}

std::string OutcomeLine(const TCounts& Counts)
{
    const auto Texts = CounterTexts(Counts);
    std::string Line;
    for (std::size_t Counter = 1; Counter < CounterCount; ++Counter)
        Line += (Line.empty() ? "" : ", ") + Texts[Counter];
    return Line;
}

std::span<const TColumn> TreeColumns()
{
    return TreeColumnTable;
}

std::span<const TColumn> ResultColumns()
{
    return ResultColumnTable;
}

// Rounds to the nearest pixel, halves away from zero: 22.5 lines of 15 pixels are 337.5, so 338.
int LinesToPixels(double Lines, const TTextMetrics& Font)
{
    return static_cast<int>(std::lround(Lines * Font.Line));
}

int CharsToPixels(double Chars, const TTextMetrics& Font)
{
    return static_cast<int>(std::lround(Chars * Font.Char));
}

// At least 1, so that an arrow key still moves the bar when a line comes out as 0 pixels.
int BarStep(const TTextMetrics& Font, bool Ctrl)
{
    return std::max(1, LinesToPixels(Ctrl ? BarStepLinesWithCtrl : BarStepLines, Font));
}

static std::string LinesText(double Lines)
{
    if (Lines == 1)
        return "a line";
    // A stream prints 4.0 as "4", where std::to_string would give "4.000000".
    std::ostringstream Text;
    Text << Lines << " lines";
    return Text.str();
}

std::string BarKeysText()
{
    std::string Text = "Up and Down move it ";
    Text += LinesText(BarStepLines);
    Text += ", Ctrl with them ";
    Text += LinesText(BarStepLinesWithCtrl);
    return Text;
}

// Scales the wanted heights to Total in rounds, holding panes that would fall below their least.
// With no kept heights, a Total of 100 and leasts of 20, 20 and 40, the shares 3, 2 and 1 first
// give 50, 33 and 16. The third pane is then held at 40, and the next round splits the other 60
// into 36 and 24.
TPaneHeights PaneHeights(std::span<const int> Kept, const TPaneHeights& Least, int Total)
{
    TPaneHeights Wanted{};
    long long Sum = 0;
    for (std::size_t Pane = 0; Pane < PaneCount; ++Pane) {
        Wanted[Pane] = Kept.size() == PaneCount ? std::max(0, Kept[Pane]) : Panes[Pane].Share;
        Sum += Wanted[Pane];
    }
    // With all kept heights 0 there is no ratio to scale by. The call without kept heights uses
    // the panes' shares, whose sum is 6, so it does not recurse again.
    if (Sum == 0)
        return PaneHeights({}, Least, Total);
    long long LeastSum = 0;
    for (const int Height : Least)
        LeastSum += std::max(0, Height);
    TPaneHeights Heights{};
    for (std::size_t Pane = 0; Pane < PaneCount; ++Pane)
        Heights[Pane] = std::max(0, Least[Pane]);
    // Past this line Total exceeds the leasts together, so the panes not yet held have more than
    // their own leasts left to share.
    if (Total <= LeastSum)
        return Heights;
    // Panes held at their least leave the rest to the others, shared as
    // wanted; one that then falls below its least is held too. Each round
    // holds one more pane or ends.
    std::array<bool, PaneCount> Held{};
    for (std::size_t Round = 0; Round <= PaneCount; ++Round) {
        long long Left = Total, Share = 0;
        for (std::size_t Pane = 0; Pane < PaneCount; ++Pane)
            if (Held[Pane])
                Left -= Heights[Pane];
            else
                Share += Wanted[Pane];
        bool HeldMore = false;
        long long Given = 0;
        std::size_t Last = PaneCount;
        for (std::size_t Pane = 0; Pane < PaneCount; ++Pane) {
            if (Held[Pane])
                continue;
            // Multiplied before dividing, in long long, so that the ratio is not lost to rounding
            // and large heights do not overflow.
            const long long Height = Share ? Left * Wanted[Pane] / Share : 0;
            if (Height < std::max(0, Least[Pane])) {
                Held[Pane] = HeldMore = true;
                Heights[Pane] = std::max(0, Least[Pane]);
                // Holding a pane changes Left and Share, so heights already set in this round are
                // stale; the next round works out the unheld panes afresh.
                break;
            }
            Heights[Pane] = static_cast<int>(Height);
            Given += Height;
            Last = Pane;
        }
        if (!HeldMore) {
            // What rounding left over goes to the last pane that shares.
            if (Last < PaneCount)
                Heights[Last] += static_cast<int>(Left - Given);
            return Heights;
        }
    }
    return Heights;
}

std::string WindowTitle(std::string_view FileName)
{
    // A leading full stop starts a hidden file's name, not its extension.
    const auto Dot = FileName.rfind('.');
    return std::string(Dot == std::string_view::npos || Dot == 0 ? FileName : FileName.substr(0, Dot));
}

// FBefore starts equal to FNormal, so a maximise cannot be taken as doubtful until a normal place
// of another size has been told.
TPlaceKeeper::TPlaceKeeper(const TRect& Opened, bool Maximized)
    : FNormal(Opened), FBefore(Opened), FState(Maximized ? TWindowState::Maximized : TWindowState::Normal)
{
}

static bool SameSize(const TRect& A, const TRect& B)
{
    return A.Width == B.Width && A.Height == B.Height;
}

// Say the normal place is 800 by 600 and the maximised one, 1920 by 1080, is told first as normal:
// FBefore keeps the smaller and FNormal takes the larger. When the maximised state follows with
// the same place, FDoubtful is set and Normal() answers 800 by 600. On leaving that state FNormal
// goes back to it, and is returned if the window is elsewhere.
std::optional<TRect> TPlaceKeeper::Told(const TRect& Client, TWindowState State)
{
    const TWindowState Was = std::exchange(FState, State);
    if (State == TWindowState::Minimized)
        return std::nullopt;
    if (State == TWindowState::Maximized) {
        if (Was != TWindowState::Maximized) {
            // Maximised at the last normal place: either the state came
            // first, and the maximised place follows, or that place was the
            // maximised one, told (in one step or more) before its state.
            FDoubtful = Client == FNormal && !SameSize(FBefore, FNormal);
            FMaximized = Client;
        } else if (FDoubtful && SameSize(Client, FBefore)) {
            // Back to the earlier size while still maximised: the restore
            // is told before its state, as the maximise was.
            FNormal = FBefore;
            FDoubtful = false;
        } else if (!SameSize(Client, FNormal)) {
            // A place of the normal size is the normal one told before its
            // state, whichever way the state goes; any other is maximised.
            FDoubtful = false;
            FMaximized = Client;
        }
        return std::nullopt;
    }
    if (std::exchange(FDoubtful, false))
        FNormal = FBefore;
    // FNormal keeps its value here, so when the view has put the window back, the place then told
    // equals it and changes nothing.
    if (Was == TWindowState::Maximized && Client != FNormal)
        return FNormal;
    const bool LeftAsMaximized = FMaximized && SameSize(Client, *FMaximized);
    if (!LeftAsMaximized && Client != FNormal) {
        // A mere move leaves FBefore alone, so a maximise told in steps, first the size and then
        // the position, still finds the place from before it.
        if (!SameSize(Client, FNormal))
            FBefore = FNormal;
        FNormal = Client;
    }
    return std::nullopt;
}

const TRect& TPlaceKeeper::Normal() const
{
    return FDoubtful ? FBefore : FNormal;
}

TWindowPlace TPlaceKeeper::ToSave(std::vector<int> Panes) const
{
    const TRect& Place = Normal();
    return {true, Place.Left, Place.Top, Place.Width, Place.Height, Maximized(), std::move(Panes)};
}

TSize LeastOnScreen(TSize Least, const TInsets& Frame, const TRect& Work)
{
    // In a work area 1000 wide with 8 pixels of frame on each side, a least width of 1200 becomes
    // 984. The result stays at 0 where the frame alone is wider than Work.
    return {std::max(0, std::min(Least.Width, Work.Width - Frame.Left - Frame.Right)),
            std::max(0, std::min(Least.Height, Work.Height - Frame.Top - Frame.Bottom))};
}

TRect WantedPlace(const TWindowPlace& Kept, const TRect& First)
{
    return Kept.Known ? TRect{Kept.X, Kept.Y, Kept.Width, Kept.Height} : First;
}

TRect FittedPlace(TRect Wanted, int LeastWidth, int LeastHeight, const TInsets& Frame, const TRect& Work)
{
    // The least size is applied before the fitting and not again after it, so a small Work has the
    // last word.
    Wanted.Width = std::max(Wanted.Width, LeastWidth);
    Wanted.Height = std::max(Wanted.Height, LeastHeight);
    // The frame around it within Work: shrunk to fit, then moved inside.
    return Shrunk(vcl::FittedInto(Grown(Wanted, Frame), Work), Frame);
}

} // namespace dunit
