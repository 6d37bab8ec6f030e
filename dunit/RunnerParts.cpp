#include "RunnerParts.h"

#include <algorithm>
#include <iterator>

#include "RunnerModel.h"

namespace dunit {

namespace {

constexpr TShortcut F9{0, 9};

constexpr TCommandInfo RunCommands[] = {
    {TCommand::RunTicked, "runTicked", "&Run", F9, true, false},
    {TCommand::RunSelected, "runSelected", "Run &selected", {0, 9, true}, true, false},
    {TCommand::RunFailed, "runFailed", "Run &failed", {0, 9, false, true}, true, false},
    // Not on the toolbar: it is no command on the checks.
    {TCommand::Quit, "quit", "&Quit", {'Q', 0, true}, false, true},
};
constexpr TCommandInfo EditCommands[] = {
    {TCommand::TickAll, "tickAll", "&Tick all", {'T', 0, true}, true, false},
    {TCommand::UntickAll, "untickAll", "&Untick all", {'U', 0, true}, true, false},
    {TCommand::CopyResults, "copyResults", "&Copy results", {'C', 0, true, true}, true, true},
};
constexpr TMenuInfo MenuTable[] = {
    {"&Run", "Run", RunCommands},
    {"&Edit", "Edit", EditCommands},
};

constexpr TColumn TreeColumnTable[] = {{"Test", 0, false}, {"Result", 0, false}};
constexpr TColumn ResultColumnTable[] = {{"Test", 25, true}, {"Class", 16, true}, {"Message", 45, false}};

} // namespace

std::span<const TMenuInfo> Menus()
{
    return MenuTable;
}

const TCommandInfo& CommandInfo(TCommand Id)
{
    for (const TMenuInfo& Menu : MenuTable)
        for (const TCommandInfo& Command : Menu.Commands)
            if (Command.Id == Id)
                return Command;
    return RunCommands[0];
}

std::string ShortcutText(const TShortcut& Shortcut)
{
    std::string Text;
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
    return PlainLabel(Command.Label) + " (" + ShortcutText(Command.Shortcut) + ")";
}

std::array<std::string, CounterCount> CounterTexts(const TRunnerModel& Model)
{
    return {"Tests: " + std::to_string(Model.TestCount()), "Run: " + std::to_string(Model.RunCount()),
            "Failures: " + std::to_string(Model.FailureCount()), "Errors: " + std::to_string(Model.ErrorCount())};
}

std::span<const TColumn> TreeColumns()
{
    return TreeColumnTable;
}

std::span<const TColumn> ResultColumns()
{
    return ResultColumnTable;
}

TArea WantedPlace(const TWindowPlace& Kept, const TArea& First)
{
    return Kept.Known ? TArea{Kept.X, Kept.Y, Kept.Width, Kept.Height} : First;
}

TArea FittedPlace(TArea Wanted, int LeastWidth, int LeastHeight, const TInsets& Frame, const TArea& Work)
{
    Wanted.Width = std::max(Wanted.Width, LeastWidth);
    Wanted.Height = std::max(Wanted.Height, LeastHeight);
    // The frame around it within Work: shrunk to fit, then moved inside.
    const int FrameWidth = Frame.Left + Frame.Right, FrameHeight = Frame.Top + Frame.Bottom;
    Wanted.Width = std::max(0, std::min(Wanted.Width, Work.Width - FrameWidth));
    Wanted.Height = std::max(0, std::min(Wanted.Height, Work.Height - FrameHeight));
    Wanted.X = std::clamp(Wanted.X, Work.X + Frame.Left,
                          std::max(Work.X + Frame.Left, Work.X + Work.Width - Frame.Right - Wanted.Width));
    Wanted.Y = std::clamp(Wanted.Y, Work.Y + Frame.Top,
                          std::max(Work.Y + Frame.Top, Work.Y + Work.Height - Frame.Bottom - Wanted.Height));
    return Wanted;
}

} // namespace dunit
