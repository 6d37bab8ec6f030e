// What a user does to the runner window and what follows, once for every
// view: each platform's test gives a driver of its view, and every row
// runs against it. What a row reads back is in the model's units (lines,
// counts, texts), so that one expected text holds on every view.
#pragma once

#include <dunit/RunnerParts.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "SpyFixture.h"

namespace contract {

// How a command is given.
enum class TWay { Menu, Key, Toolbar };
// How a tick box is ticked.
enum class TTickWay { Space, Mouse, Accessibility };
// The platforms the views are drawn on, whose guidelines differ in places.
enum class TPlatform { Linux, Windows };

// Where an item stands in the menu bar: its menu's place and its own
// among that menu's items, from 0; -1 for none.
struct TItemPlace {
    int Menu = -1, Item = -1;
};

// The window of the two TSpy suites "TSpy" and "Other" below "Program",
// opened on settings of its own, and what its user does to it.
class TRunnerDriver {
public:
    virtual ~TRunnerDriver() = default;

    virtual void Give(dunit::TCommand Command, TWay Way) = 0;
    // False where the view's platform has no such way.
    virtual bool Tick(const std::string& Path, TTickWay Way) = 0;
    // The row of "Suite/Case", or of a suite, selected in the tree.
    virtual void Select(const std::string& Path) = 0;
    // As the window's close button asks it.
    virtual void Close() = 0;
    // An arrow key on bar 0 (tests/results) or 1 (results/details),
    // Towards -1 up, 1 down.
    virtual void MoveBar(int Bar, int Towards, bool Ctrl) = 0;
    // Ctrl+C on results row Row, once selected.
    virtual void CopyResultRow(int Row) = 0;
    // As a user drags the window's corner as far in as it goes.
    virtual void ShrinkToLeast() = 0;
    // As a user drags it to a client area of that many lines of its text.
    virtual void SizeInLines(double Width, double Height) = 0;
    // The window taken to another scale or DPI, as a move to another
    // screen does; false where the driver has none.
    virtual bool ChangeScale() = 0;
    // Closes it and opens it again on the same settings.
    virtual void Reopen() = 0;

    virtual bool Shown() const = 0;
    // "on", "off" or "partly".
    virtual std::string TickOf(const std::string& Path) const = 0;
    // The counters as the status line shows them, by ", ".
    virtual std::string Counters() const = 0;
    // A line of the view's own text, in its pixels.
    virtual int Line() const = 0;
    virtual int BarTop(int Bar) const = 0;
    // Of the tests, the results and the details: each pane's height and
    // the height of it that shows when scrolled to, in its pixels.
    virtual std::array<int, dunit::PaneCount> PaneHeights() const = 0;
    virtual bool StatusLineInView() const = 0;
    // The window's frame within the free area of its screen.
    virtual bool OnItsScreen() const = 0;
    virtual std::string Clipboard() const = 0;
    virtual int ResultCount() const = 0;
    // Its cells by tabs, as the list shows them.
    virtual std::string ResultCells(int Row) const = 0;
    virtual int SelectedResult() const = 0;
    virtual std::string Details() const = 0;
    // The place the settings file holds, as written there.
    virtual std::string SavedGeometry() const = 0;
    // The menu bar as shown, in its order: each menu's title, then its
    // items as "label\tshortcut" ("label" where none is shown), its
    // separators left out.
    virtual std::vector<std::vector<std::string>> MenuBar() const = 0;
    // Where the item that gives Command stands in MenuBar().
    virtual TItemPlace PlaceOf(dunit::TCommand Command) const = 0;
    // From now on, hears what the view tells a screen reader away from the
    // focus; false where the driver cannot.
    virtual bool HearAnnouncements() = 0;
    // Each announcement heard since, in order, once all made have come.
    virtual std::vector<std::string> Announced() = 0;
    // How the view's model says the last run ended.
    virtual std::string Outcome() const = 0;
};

struct TContractRow {
    std::string Name;
    std::function<std::string(TRunnerDriver&)> Run;
    std::string Expected;
    // Where Windows' guidelines want otherwise; empty where they agree.
    std::string ExpectedOnWindows = {};

    const std::string& ExpectedOn(TPlatform Platform) const
    {
        return Platform == TPlatform::Windows && !ExpectedOnWindows.empty() ? ExpectedOnWindows : Expected;
    }
};

inline void PrintTo(const TContractRow& Row, std::ostream* Out) { *Out << Row.Name; }

inline const char* WayName(TWay Way)
{
    return Way == TWay::Menu ? "Menu" : Way == TWay::Key ? "Key" : "Toolbar";
}

inline const char* TickWayName(TTickWay Way)
{
    return Way == TTickWay::Space ? "Space" : Way == TTickWay::Mouse ? "Mouse" : "Accessibility";
}

// What a row returns where the view's platform cannot do what it asks here.
inline constexpr const char* CannotHere = "cannot here: ";

// Every case ran: the counters of the two suites' eight, as the model counts them.
inline constexpr const char* AllRun = "Tests: 8, Run: 8, Failures: 2, Errors: 4";

inline std::string Ticks(TRunnerDriver& View, std::initializer_list<const char*> Paths)
{
    std::string Text;
    for (const char* Path : Paths)
        Text += std::string(Text.empty() ? "" : ", ") + Path + " " + View.TickOf(Path);
    return Text;
}

// A bar's move in the view's lines.
inline std::string LinesMoved(TRunnerDriver& View, int Bar, int Towards, bool Ctrl)
{
    const int Before = View.BarTop(Bar);
    View.MoveBar(Bar, Towards, Ctrl);
    const double Lines = static_cast<double>(View.BarTop(Bar) - Before) / View.Line();
    return std::to_string(static_cast<int>(std::lround(Lines)));
}

// Each pane that shows fewer lines than its least, by name; "every pane" if none.
inline std::string PanesBelowTheirLeast(TRunnerDriver& View)
{
    static constexpr const char* Names[] = {"tests", "results", "details"};
    const auto Heights = View.PaneHeights();
    std::string Short;
    for (int Pane = 0; Pane < dunit::PaneCount; ++Pane)
        if (Heights[static_cast<std::size_t>(Pane)] <
            dunit::LinesToPixels(dunit::Panes[static_cast<std::size_t>(Pane)].LeastLines, {View.Line(), 0}))
            Short += std::string(Short.empty() ? "" : ", ") + Names[Pane] + " " +
                     std::to_string(Heights[static_cast<std::size_t>(Pane)]) + " px";
    return Short.empty() ? "every pane" : Short;
}

// Texts as "'a', 'b'"; "nothing" for none.
inline std::string Quoted(const std::vector<std::string>& Texts)
{
    std::string Line;
    for (const std::string& Text : Texts)
        Line += (Line.empty() ? "'" : ", '") + Text + "'";
    return Line.empty() ? "nothing" : Line;
}

// Two places saved as "4,42,720,560,0" of one size, but for a frame's
// pixel or two rounded at another scale.
inline bool SameSize(const std::string& A, const std::string& B)
{
    auto Size = [](const std::string& Geometry) {
        std::vector<int> Parts(1);
        for (const char C : Geometry)
            if (C == ',')
                Parts.push_back(0);
            else if (C >= '0' && C <= '9')
                Parts.back() = Parts.back() * 10 + (C - '0');
            else
                return std::array<int, 2>{-1, -1};
        return Parts.size() >= 4 ? std::array<int, 2>{Parts[2], Parts[3]} : std::array<int, 2>{-1, -1};
    };
    const auto [WidthA, HeightA] = Size(A);
    const auto [WidthB, HeightB] = Size(B);
    return WidthA > 0 && HeightA > 0 && std::abs(WidthA - WidthB) <= 2 && std::abs(HeightA - HeightB) <= 2;
}

inline std::vector<TContractRow> ContractRows()
{
    using dunit::TCommand;
    std::vector<TContractRow> Rows;
    for (const TWay Way : {TWay::Menu, TWay::Key, TWay::Toolbar}) {
        const std::string By = std::string("By") + WayName(Way);
        Rows.push_back({"RunTickedRunsEveryTickedCase" + By,
                        [Way](TRunnerDriver& View) {
                            View.Give(TCommand::RunTicked, Way);
                            return View.Counters();
                        },
                        AllRun});
        Rows.push_back({"RunSelectedRunsTheSelectedRow" + By,
                        [Way](TRunnerDriver& View) {
                            View.Select("TSpy/FailsCheck");
                            View.Give(TCommand::RunSelected, Way);
                            return View.Counters();
                        },
                        "Tests: 8, Run: 1, Failures: 1, Errors: 0"});
        Rows.push_back({"RunFailedRepeatsWhatDidNotPass" + By,
                        [Way](TRunnerDriver& View) {
                            View.Give(TCommand::RunTicked, TWay::Key);
                            View.Give(TCommand::RunFailed, Way);
                            return View.Counters();
                        },
                        "Tests: 8, Run: 6, Failures: 2, Errors: 4"});
        Rows.push_back({"UntickAllThenTickAll" + By,
                        [Way](TRunnerDriver& View) {
                            View.Give(TCommand::UntickAll, Way);
                            const std::string Unticked = Ticks(View, {"Program", "TSpy/Passes"});
                            View.Give(TCommand::TickAll, Way);
                            return Unticked + "; " + Ticks(View, {"Program", "TSpy/Passes"});
                        },
                        "Program off, TSpy/Passes off; Program on, TSpy/Passes on"});
        Rows.push_back({"CopyResultsOnlyAfterARun" + By,
                        [Way](TRunnerDriver& View) {
                            View.Give(TCommand::CopyResults, Way);
                            const bool Before = View.Clipboard().find("TSpy") != std::string::npos;
                            View.Give(TCommand::RunTicked, TWay::Key);
                            View.Give(TCommand::CopyResults, Way);
                            const std::string After = View.Clipboard();
                            return std::string(Before ? "copied before a run" : "nothing before a run") + "; " +
                                   (After.find(dunit::CountsLine({8, 8, 2, 4})) != std::string::npos
                                        ? "the report after"
                                        : "after: " + After);
                        },
                        "nothing before a run; the report after"});
        Rows.push_back({"QuitCloses" + By,
                        [Way](TRunnerDriver& View) {
                            View.Give(TCommand::Quit, Way);
                            return std::string(View.Shown() ? "shown" : "closed");
                        },
                        "closed"});
    }
    // Each platform's users look for the command that ends the program
    // at the end of the first menu, File: Linux desktops' as Quit with
    // Ctrl+Q, Windows' as Exit with no key of its own (Alt+F4 closes any
    // window there).
    Rows.push_back({"FileComesFirstAndEndsWithThePlatformsQuit",
                    [](TRunnerDriver& View) {
                        const auto Bar = View.MenuBar();
                        std::string Seen;
                        for (const auto& Menu : Bar)
                            Seen += (Seen.empty() ? "" : ", ") + (Menu.empty() ? std::string("?") : Menu[0]);
                        const auto [Menu, Item] = View.PlaceOf(TCommand::Quit);
                        if (Menu < 0 || static_cast<std::size_t>(Menu) >= Bar.size() ||
                            static_cast<std::size_t>(Item) + 1 >= Bar[static_cast<std::size_t>(Menu)].size())
                            return Seen + "; quit in no menu";
                        const auto& Items = Bar[static_cast<std::size_t>(Menu)];
                        Seen += "; quit " + std::to_string(Item + 1) + " of " + std::to_string(Items.size() - 1) +
                                " in ";
                        Seen += Items[0];
                        Seen += ": ";
                        return Seen += Items[static_cast<std::size_t>(Item) + 1];
                    },
                    "&File, &Run, &Edit; quit 1 of 1 in &File: &Quit\tCtrl+Q",
                    "&File, &Run, &Edit; quit 1 of 1 in &File: E&xit"});
    for (const TTickWay Way : {TTickWay::Space, TTickWay::Mouse, TTickWay::Accessibility})
        Rows.push_back({std::string("TickBoxUnticksASuiteAndItsCasesBy") + TickWayName(Way),
                        [Way](TRunnerDriver& View) {
                            if (!View.Tick("Other", Way))
                                return std::string(CannotHere) + "no such way to tick on this platform";
                            const std::string Off = Ticks(View, {"Program", "Other", "Other/Passes", "TSpy"});
                            View.Tick("Other", Way);
                            return Off + "; " + Ticks(View, {"Program", "Other"});
                        },
                        "Program partly, Other off, Other/Passes off, TSpy on; Program on, Other on"});
    Rows.push_back({"ACloseDuringARunWaitsForItsEnd",
                    [](TRunnerDriver& View) {
                        int OpenDuring = 0, Cases = 0;
                        TSpy::During = [&](const TSpy&) {
                            View.Close();
                            ++Cases;
                            OpenDuring += View.Shown() ? 1 : 0;
                        };
                        View.Give(dunit::TCommand::RunTicked, TWay::Key);
                        TSpy::During = nullptr;
                        return "open during " + std::to_string(OpenDuring) + " of " + std::to_string(Cases) +
                               " cases; " + (View.Shown() ? "open" : "closed") + " after";
                    },
                    "open during 8 of 8 cases; closed after"});
    Rows.push_back({"ArrowKeysMoveABarALineAndFourWithCtrl",
                    [](TRunnerDriver& View) {
                        // Each move is taken back, and each first takes from
                        // the results, which need four lines over their least.
                        const int Results = View.PaneHeights()[dunit::ResultsPane];
                        if (Results < dunit::LinesToPixels(dunit::Panes[dunit::ResultsPane].LeastLines + 4,
                                                           {View.Line(), 0}))
                            return std::string(CannotHere) + "no room to move a bar: the results have " +
                                   std::to_string(Results) + " px";
                        std::string Moves;
                        for (const int Bar : {0, 1})
                            for (const bool Ctrl : {false, true})
                                for (const int Towards : {1, -1}) {
                                    if (!Moves.empty())
                                        Moves += ", ";
                                    Moves += LinesMoved(View, Bar, Bar == 0 ? Towards : -Towards, Ctrl);
                                }
                        return Moves;
                    },
                    "1, -1, 4, -4, -1, 1, -4, 4"});
    Rows.push_back({"AtItsLeastEveryPaneShowsItsLinesAndTheStatusLine",
                    [](TRunnerDriver& View) {
                        View.ShrinkToLeast();
                        return PanesBelowTheirLeast(View) + "; status line " +
                               (View.StatusLineInView() ? "in view" : "hidden") + "; " +
                               (View.OnItsScreen() ? "on its screen" : "off its screen");
                    },
                    "every pane; status line in view; on its screen"});
    Rows.push_back({"AnotherScaleSavesTheSameSizeInTheDesignsPixels",
                    [](TRunnerDriver& View) {
                        // A size the user chose, which the screen has room for at either scale.
                        View.SizeInLines(30, 20);
                        View.Close();
                        const std::string Before = View.SavedGeometry();
                        View.Reopen();
                        if (!View.ChangeScale())
                            return std::string(CannotHere) + "its screen has no other scale";
                        View.Close();
                        const std::string After = View.SavedGeometry();
                        return SameSize(Before, After) ? std::string("the same")
                                                       : "saved " + Before + ", then " + After;
                    },
                    "the same"});
    Rows.push_back({"CtrlCOnAResultsRowCopiesItsCells",
                    [](TRunnerDriver& View) {
                        View.Give(dunit::TCommand::RunTicked, TWay::Key);
                        View.CopyResultRow(1);
                        const std::string Cells = View.ResultCells(1);
                        if (View.Clipboard() == Cells)
                            return std::string("its cells");
                        std::string Seen = "copied '";
                        Seen += View.Clipboard();
                        Seen += "' for '";
                        Seen += Cells;
                        return Seen += "'";
                    },
                    "its cells"});
    // A screen reader hears, wherever the focus is, how each run ended in
    // the model's words: once when cases ran, once when none could.
    Rows.push_back({"ARunsEndIsAnnouncedOnceInTheModelsWords",
                    [](TRunnerDriver& View) {
                        if (!View.HearAnnouncements())
                            return std::string(CannotHere) + "the view's announcements cannot be heard here";
                        View.Give(TCommand::RunTicked, TWay::Key);
                        const std::string Ran = View.Outcome();
                        View.Give(TCommand::UntickAll, TWay::Key);
                        View.Give(TCommand::RunTicked, TWay::Key);
                        const std::string NothingRan = View.Outcome();
                        const std::vector<std::string> Said = {Ran, NothingRan}, Heard = View.Announced();
                        std::string Seen;
                        if (Heard != Said) {
                            Seen = "heard ";
                            Seen += Quoted(Heard);
                            Seen += " where the model said ";
                            return Seen += Quoted(Said);
                        }
                        Seen = Ran + " once, then ";
                        Seen += NothingRan.empty() || NothingRan == Ran ? "'" + NothingRan + "'" : "why nothing ran";
                        return Seen += " once";
                    },
                    dunit::OutcomeLine({8, 8, 2, 4}) + " once, then why nothing ran once"});
    Rows.push_back({"ARunSelectsTheFirstFailureAndShowsItsDetails",
                    [](TRunnerDriver& View) {
                        View.Give(dunit::TCommand::RunTicked, TWay::Key);
                        return "row " + std::to_string(View.SelectedResult()) + " of " +
                               std::to_string(View.ResultCount()) + "; details " +
                               (View.Details().empty() ? "empty" : "shown");
                    },
                    "row 0 of 6; details shown"});
    return Rows;
}

} // namespace contract
