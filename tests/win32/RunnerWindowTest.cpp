// The runner window on the standard Windows controls, driven through its
// keys, menus, tree and lists as a user would.
#include <dunit/RunnerLooks.h>
#include <dunit/RunnerParts.h>
#include <dunit/RunnerSettings.h>
#include <dunit/win32/GUITestRunner.h>
#include <vcl/Forms.h>
#include <vcl/SysUtils.h>
#include <vcl/win32/CommonControls.h>
#include <vcl/win32/Text.h>
#include <vcl/win32/Widgets.h>

#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "FontHeight.h"
#include "HostileGeometries.h"
#include "LiveRegionWatcher.h"
#include "RunnerDriving.h"
#include "SpyFixture.h"

// Readable failure messages.
inline void PrintTo(const RECT& R, std::ostream* Out)
{
    *Out << R.left << ',' << R.top << ' ' << R.right - R.left << 'x' << R.bottom - R.top;
}

namespace {

using vcl::win32::Narrow;
using Calls = std::vector<std::string>;
using TRunner = dunit::TGUITestRunner;

// These are globals in this order on purpose: within one source file they are initialised from top
// to bottom, so the count and the null-ended argument list exist before Application is built from
// them, and Application exists before the first test runs. Program is a writable array because
// argv's entries are plain char pointers.
int Argc = 1;
char Program[] = "RunnerWindowTest";
char* Argv[] = {Program, nullptr};
vcl::TApplication Application(Argc, Argv);

// The edges are compared inclusively, so a rectangle that fills Outer exactly still counts as
// inside: with Outer 0,0 to 100,100 an Inner ending at 100 passes and one ending at 101 fails.
bool Contains(const RECT& Outer, const RECT& Inner)
{
    return Inner.left >= Outer.left && Inner.top >= Outer.top && Inner.right <= Outer.right &&
           Inner.bottom <= Outer.bottom;
}

// The area a window may use, in screen coordinates. The nearest monitor is asked, so a window that
// stands off every screen still gets an answer. TSmallWorkArea changes what this returns, so a
// test reads it again after making or dropping one.
RECT WorkArea(HWND Window)
{
    MONITORINFO Info{};
    // GetMonitorInfoW tells the structure's version by its size and fails if this is not set
    // first.
    Info.cbSize = sizeof Info;
    ::GetMonitorInfoW(::MonitorFromWindow(Window, MONITOR_DEFAULTTONEAREST), &Info);
    // Wine's monitors do not follow a work area set as the system's parameter.
    RECT Set{}, Both{};
    // On the primary monitor the smaller of the two answers counts. With a monitor of 1920x1040
    // and a parameter set to 1024x600 from the same corner, the overlap is 1024x600. Where the two
    // do not overlap, IntersectRect returns FALSE and the monitor's own area is used.
    if ((Info.dwFlags & MONITORINFOF_PRIMARY) && ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &Set, 0) &&
        ::IntersectRect(&Both, &Info.rcWork, &Set))
        return Both;
    return Info.rcWork;
}

// The primary screen's work area made smaller while it lives, as a panel
// or a small screen leaves it, and given back after.
class TSmallWorkArea {
public:
    // The old area is read before the new one is set, so the destructor can put it back. The small
    // one keeps the old top left corner: from 0,0 to 1920,1040 with a Size of 1024x600 it becomes
    // 0,0 to 1024,600. The last argument of 0 leaves the user's profile unwritten and broadcasts
    // no settings change, so windows already open are not told.
    explicit TSmallWorkArea(SIZE Size)
    {
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &FKept, 0);
        RECT Small{FKept.left, FKept.top, FKept.left + Size.cx, FKept.top + Size.cy};
        FSet = ::SystemParametersInfoW(SPI_SETWORKAREA, 0, &Small, 0) != FALSE;
    }
    ~TSmallWorkArea()
    {
        // Where the change was refused there is nothing to undo.
        if (FSet)
            ::SystemParametersInfoW(SPI_SETWORKAREA, 0, &FKept, 0);
    }
    // A copy would give the area back a second time, when the first object goes and again when the
    // other does, perhaps over an area set in between.
    TSmallWorkArea(const TSmallWorkArea&) = delete;
    TSmallWorkArea& operator=(const TSmallWorkArea&) = delete;
    // A system may refuse the change, so a test has to check this before it trusts the sizes it
    // asked for.
    bool Set() const { return FSet; }

private:
    RECT FKept{};
    bool FSet = false;
};

// The frame around a client area of the runner's window at Dpi.
RECT FrameAt(HWND Window, UINT Dpi)
{
    // Starting from an empty client area, the call pushes the edges outwards, so left and top come
    // back negative and right minus left is the width of both side frames together. The TRUE
    // counts one row of menu; a menu wrapped to more rows is not allowed for.
    RECT Frame{0, 0, 0, 0};
    ::AdjustWindowRectExForDpi(&Frame, static_cast<DWORD>(::GetWindowLongPtrW(Window, GWL_STYLE)), TRUE,
                               static_cast<DWORD>(::GetWindowLongPtrW(Window, GWL_EXSTYLE)), Dpi);
    return Frame;
}

using runner_driving::Clipboard;
using runner_driving::PlaceIn;

// The runner's own font as it sets its sizes in lines and characters.
dunit::TTextMetrics MetricsOf(HWND Window)
{
    // Measured from the font the given window answers with, so the caller passes the view whose
    // lines it counts. After a change of DPI the metrics have to be taken again, as the tests do
    // once they have moved the window.
    const vcl::win32::TFontSizes Sizes =
        vcl::win32::FontSizes(reinterpret_cast<HFONT>(::SendMessageW(Window, WM_GETFONT, 0, 0)));
    return {Sizes.Line, Sizes.AverageChar};
}

// Gives each test an open runner over two suites of the same four spy cases, eight in all, with a
// settings file in a folder of its own. The helpers send messages to the real controls and read
// the answers back from them, so what is checked is what a user would see. Closing and then
// calling Open again stands for ending the program and starting it anew with the same settings.
class RunnerWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The spy's log is static and so shared by the tests of the process; it is reset at both
        // ends of a test so that calls logged by one are not counted in the next.
        TSpy::Reset();
        Root.AddTest(dunit::TTestSuite::Of<TSpy>("TSpy"));
        Root.AddTest(dunit::TTestSuite::Of<TSpy>("Other"));
        wchar_t Temp[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, Temp);
        // The process id keeps test programs running side by side out of each other's settings,
        // and the tick count sets apart the runs of a process id that is used again.
        Folder = std::filesystem::path(Temp) /
                 (L"RunnerWindowTest." + std::to_wstring(::GetCurrentProcessId()) + L"." +
                  std::to_wstring(::GetTickCount64()));
        std::filesystem::create_directories(Folder);
        Settings = (Folder / L"Runner.ini").wstring();
        Open();
    }
    void TearDown() override
    {
        // The runner goes first, while the suites it was built on and its settings folder still
        // exist. The folder is then removed with an error code, so a file that cannot be deleted
        // does not end the test with an exception.
        Runner.reset();
        TSpy::Reset();
        std::error_code Ignored;
        std::filesystem::remove_all(Folder, Ignored);
    }

    // Starts the runner afresh from whatever the settings file now holds. The old one is reset
    // before the new one is made because an assignment alone would build the second runner while
    // the first still lived, leaving two windows at once on one settings file.
    void Open()
    {
        Runner.reset();
        Runner = std::make_unique<TRunner>(Root, Settings);
        Runner->Show();
        ::SetForegroundWindow(Runner->Window());
        Pump();
    }
    // Closes the window as its close button does, and sees it go.
    void Close()
    {
        ::PostMessageW(Runner->Window(), WM_CLOSE, 0, 0);
        // The close was only posted, so the window goes during this pump. The loop asks for the
        // window anew at each message, so those still waiting after it has gone skip the runner's
        // PreTranslate.
        Pump();
        EXPECT_EQ(Runner->Window(), nullptr) << "the window outlived its closing";
    }

    // Every message waiting, handled as the program's loop handles it.
    void Pump() { runner_driving::Pump(Runner.get()); }

    // Told it is on a screen of Dpi, as the system tells it, at the place
    // the system suggests: Size (at 96 DPI) scaled, within the work area.
    void MoveToDpi(UINT Dpi, SIZE Size)
    {
        // Works out the suggestion the system would make. A Size of 560x380 at 192 DPI scales to
        // 1120x760; on a work area of 1024x600 it is cut to 1024x600. The message carries the DPI
        // for both axes and a pointer to a local rectangle, which is why it is sent and not
        // posted.
        const RECT Work = WorkArea(Runner->Window());
        RECT Suggested{Work.left, Work.top,
                       Work.left + std::min<LONG>(::MulDiv(Size.cx, static_cast<int>(Dpi), 96), Work.right - Work.left),
                       Work.top + std::min<LONG>(::MulDiv(Size.cy, static_cast<int>(Dpi), 96), Work.bottom - Work.top)};
        ::SendMessageW(Runner->Window(), WM_DPICHANGED, MAKEWPARAM(Dpi, Dpi), reinterpret_cast<LPARAM>(&Suggested));
        Pump();
    }
    // Sized as small as it lets itself be.
    void Shrink()
    {
        ::SetWindowPos(Runner->Window(), nullptr, 0, 0, 1, 1, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // A request for 1 by 1 px leaves the result to the window's own limit, so the size read
        // back afterwards is the least one it really enforces.
        Pump();
    }

    // A key as the loop gets it in the view that has the focus, Shift or
    // Ctrl held or not.
    void Press(WPARAM Key, bool Shift = false, bool Ctrl = false) { runner_driving::Press(*Runner, Key, Shift, Ctrl); }

    // The row of "Suite/Case", or of the suite alone.
    std::size_t Node(const std::string& Path) const { return runner_driving::Node(*Runner, Path); }
    // Reads the label as the tree control holds it, not as the model would word it. A label longer
    // than the 255 characters that fit beside the null would come back cut.
    std::string ItemText(std::size_t Node) const
    {
        wchar_t Text[256] = {};
        TVITEMW Item{};
        Item.mask = TVIF_TEXT | TVIF_HANDLE;
        Item.hItem = Runner->Item(Node);
        Item.pszText = Text;
        Item.cchTextMax = 256;
        ::SendMessageW(Runner->Tree(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&Item));
        return Narrow(Text);
    }
    // 1 unticked, 2 ticked, 3 partly.
    int Tick(const std::string& Path) const
    {
        // Asks for the state image bits alone, which the tree uses to show the tick box.
        const auto State = static_cast<UINT>(::SendMessageW(Runner->Tree(), TVM_GETITEMSTATE,
                                                            reinterpret_cast<WPARAM>(Runner->Item(Node(Path))),
                                                            TVIS_STATEIMAGEMASK));
        // The state image's index sits in the bits from 12 up, so 0x1000 becomes 1, 0x2000 becomes
        // 2 and 0x3000 becomes 3. An index of 0 would mean a row with no tick box.
        return static_cast<int>(State >> 12);
    }
    // The focus goes to the tree as well as the selection, because Press posts its keys to the
    // window that has the focus. A shortcut or Space pressed after this therefore reaches the
    // chosen row.
    void Select(const std::string& Path)
    {
        ::SetFocus(Runner->Tree());
        ::SendMessageW(Runner->Tree(), TVM_SELECTITEM, TVGN_CARET,
                       reinterpret_cast<LPARAM>(Runner->Item(Node(Path))));
        Pump();
    }
    // Space on the row, as the keyboard ticks it.
    void ToggleWithSpace(const std::string& Path)
    {
        // Space acts on the selected row, so the row is selected first. The tests that tick this
        // way also leave it selected.
        Select(Path);
        Press(VK_SPACE);
    }
    // A click on the row's tick box, or on its name.
    void Click(const std::string& Path, bool OnTickBox = true) { runner_driving::ClickRow(*Runner, Node(Path), OnTickBox); }
    // SB_GETTEXTW is given no buffer size, so the length has to be asked for first. It is in the
    // low word of the answer; the high word tells how the part is drawn. For "Run: 8" the length
    // is 6, the buffer gets 7 with room for the null, and the string is cut back to 6.
    std::string StatusPart(int Part) const
    {
        const auto Length = LOWORD(::SendMessageW(Runner->StatusBar(), SB_GETTEXTLENGTHW, Part, 0));
        std::wstring Text(Length + 1u, L'\0');
        ::SendMessageW(Runner->StatusBar(), SB_GETTEXTW, Part, reinterpret_cast<LPARAM>(Text.data()));
        Text.resize(Length);
        return Narrow(Text);
    }
    int ResultCount() const { return static_cast<int>(::SendMessageW(Runner->Results(), LVM_GETITEMCOUNT, 0, 0)); }
    // The row goes in the message and the column in iSubItem, where 0 is the case's name. Text
    // beyond 511 characters would be cut to fit the buffer.
    std::string ResultText(int Row, int Column) const
    {
        wchar_t Text[512] = {};
        LVITEMW Item{};
        Item.iSubItem = Column;
        Item.pszText = Text;
        Item.cchTextMax = 512;
        ::SendMessageW(Runner->Results(), LVM_GETITEMTEXTW, Row, reinterpret_cast<LPARAM>(&Item));
        return Narrow(Text);
    }
    void SelectResult(int Row)
    {
        LVITEMW Item{};
        // Just the bits named in the mask are changed. Selection and focus are set together, as a
        // click on the row would leave them, and the pump that follows lets the runner catch up
        // before its details are read.
        Item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        Item.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendMessageW(Runner->Results(), LVM_SETITEMSTATE, Row, reinterpret_cast<LPARAM>(&Item));
        Pump();
    }
    // GetMenuState answers -1 for an id the menu does not hold, so a command that is missing
    // counts as not enabled. Callers that expect FALSE therefore cannot tell a greyed command from
    // an absent one; the test of the menus' contents covers that.
    bool MenuEnabled(UINT Id) const
    {
        const UINT State = ::GetMenuState(::GetMenu(Runner->Window()), Id, MF_BYCOMMAND);
        return State != static_cast<UINT>(-1) && !(State & (MF_GRAYED | MF_DISABLED));
    }
    bool ButtonEnabled(UINT Id) const
    {
        // The toolbar looks this up by the command's id, not by the button's place.
        return ::SendMessageW(Runner->Toolbar(), TB_ISBUTTONENABLED, Id, 0) != 0;
    }
    std::string FileText() const
    {
        // Read as binary, so that CR LF arrives as two characters and the line ends can be
        // counted; in text mode the CR would be dropped on Windows. A file that does not exist
        // gives an empty string.
        std::ifstream In(std::filesystem::path(Settings), std::ios::binary);
        std::ostringstream Text;
        Text << In.rdbuf();
        return Text.str();
    }
    void WriteFile(const std::string& Text) const
    {
        // Binary here too, so that a bare LF is written as one and does not become CR LF. The old
        // contents are replaced whole, so ticks and a place saved by an earlier close do not mix
        // with the new text.
        std::ofstream Out(std::filesystem::path(Settings), std::ios::binary | std::ios::trunc);
        Out << Text;
    }

    // Declared before Runner, and so destroyed after it: the runner is built on this suite and
    // must not outlive it.
    dunit::TTestSuite Root{"Program"};
    std::filesystem::path Folder;
    std::wstring Settings;
    std::unique_ptr<TRunner> Runner;
};

// A runner whose window the system refuses says so, where it would have
// run nothing and ended as if all went well.
LRESULT CALLBACK RefuseTopLevelWindows(int Code, WPARAM W, LPARAM L)
{
    // A nonzero answer to HCBT_CREATEWND makes the system refuse the window. Child windows are let
    // through, so it is the runner's own top level window that fails and not a control inside it.
    if (Code == HCBT_CREATEWND && !(reinterpret_cast<CBT_CREATEWNDW*>(L)->lpcs->style & WS_CHILD))
        return 1;
    return ::CallNextHookEx(nullptr, Code, W, L);
}

TEST_F(RunnerWindow, AWindowTheSystemRefusesIsAFailureNotAnEmptyRun)
{
    // The hook covers this thread alone and is set after SetUp has opened the fixture's runner, so
    // that window stays and just the second runner is refused. It is removed before the
    // expectation, so later windows can be created again.
    const HHOOK Hook = ::SetWindowsHookExW(WH_CBT, RefuseTopLevelWindows, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(Hook, nullptr);
    std::string Raised;
    try {
        TRunner Refused(Root, Settings);
        // Reached only if the constructor did not throw. The word makes the failure message tell
        // this case from an exception with an empty text.
        Raised = "nothing";
    } catch (const vcl::EAssertionFailed& Error) {
        Raised = Error.Message();
    }
    ::UnhookWindowsHookEx(Hook);
    EXPECT_TRUE(Raised.starts_with("Cannot create the runner's window")) << "raised: " << Raised;
}

TEST_F(RunnerWindow, ShowsTheTreeAllTickedAndRunsNothingBeforeAsked)
{
    EXPECT_EQ(vcl::win32::WindowText(Runner->Window()), "Program");
    // Eight is the two suites of four cases each. A suite's row counts its cases by state, while a
    // case's row shows its state's sign and name, as the checks below spell out.
    EXPECT_EQ(ItemText(0), "Program \u2014 8 not run");
    EXPECT_EQ(ItemText(Node("TSpy")), "TSpy \u2014 4 not run");
    EXPECT_EQ(ItemText(Node("Other")), "Other \u2014 4 not run");
    for (const char* Case : {"Passes", "FailsCheck", "RaisesAssertion", "RaisesStd"}) {
        EXPECT_EQ(ItemText(Node(std::string("TSpy/") + Case)), std::string(Case) + " \u2014 \u25CB not run");
        EXPECT_EQ(Tick(std::string("TSpy/") + Case), 2) << Case;
    }
    // Tick boxes the system knows as such, as a screen reader reads them.
    EXPECT_TRUE(::GetWindowLongPtrW(Runner->Tree(), GWL_STYLE) & TVS_CHECKBOXES);
    // The tree opens with every row in view, below the root.
    EXPECT_EQ(::SendMessageW(Runner->Tree(), TVM_GETNEXTITEM, TVGN_CARET, 0),
              reinterpret_cast<LRESULT>(Runner->Item(0)));
    EXPECT_TRUE(TSpy::Log().empty());
    EXPECT_EQ(StatusPart(TRunner::PartTests), "Tests: 8");
    EXPECT_EQ(StatusPart(TRunner::PartRun), "Run: 0");
    // Both commands work on the results of a run, so before the first one they have to be off in
    // the menu and on the toolbar alike, while running the ticked cases is already on.
    for (const UINT Id : {UINT{TRunner::CommandId(dunit::TCommand::RunFailed)},
                          UINT{TRunner::CommandId(dunit::TCommand::CopyResults)}}) {
        EXPECT_FALSE(MenuEnabled(Id)) << Id;
        EXPECT_FALSE(ButtonEnabled(Id)) << Id;
    }
    EXPECT_TRUE(MenuEnabled(TRunner::CommandId(dunit::TCommand::RunTicked)));
    EXPECT_EQ(::GetFocus(), Runner->Tree());
}

TEST_F(RunnerWindow, EveryCommandIsInAMenuWithItsShortcutAndOnTheToolbar)
{
    const struct {
        UINT Id;
        const char* Menu;
        const char* Item;
        const char* Button; // empty: not on the toolbar
    } Commands[] = {
        {TRunner::CommandId(dunit::TCommand::Quit), "&File", "E&xit", ""},
        {TRunner::CommandId(dunit::TCommand::RunTicked), "&Run", "&Run\tF9", "Run"},
        {TRunner::CommandId(dunit::TCommand::RunSelected), "&Run", "Run &selected\tCtrl+F9", "Run selected"},
        {TRunner::CommandId(dunit::TCommand::RunFailed), "&Run", "Run &failed\tShift+F9", "Run failed"},
        {TRunner::CommandId(dunit::TCommand::TickAll), "&Edit", "&Tick all\tCtrl+T", "Tick all"},
        {TRunner::CommandId(dunit::TCommand::UntickAll), "&Edit", "&Untick all\tCtrl+U", "Untick all"},
        {TRunner::CommandId(dunit::TCommand::CopyResults), "&Edit", "&Copy results\tCtrl+Shift+C", "Copy results"},
    };
    const HMENU Bar = ::GetMenu(Runner->Window());
    ASSERT_EQ(::GetMenuItemCount(Bar), 3);
    for (const auto& Command : Commands) {
        std::string InMenu;
        for (int Menu = 0; Menu < 3; ++Menu) {
            wchar_t Name[64] = {}, Item[64] = {};
            ::GetMenuStringW(Bar, Menu, Name, 64, MF_BYPOSITION);
            // The menus are searched by command id, and the text found is joined to the menu's own
            // name, as in "&Run > &Run", a tab and "F9". A command in none of the three leaves
            // InMenu empty, so the comparison fails and shows what was expected.
            if (::GetMenuStringW(::GetSubMenu(Bar, Menu), Command.Id, Item, 64, MF_BYCOMMAND) > 0)
                InMenu = Narrow(Name) + " > " + Narrow(Item);
        }
        EXPECT_EQ(InMenu, std::string(Command.Menu) + " > " + Command.Item);
        // TB_COMMANDTOINDEX answers -1 for a command without a button. Button then stays empty,
        // which is what the table expects of Exit.
        const auto Index = static_cast<int>(::SendMessageW(Runner->Toolbar(), TB_COMMANDTOINDEX, Command.Id, 0));
        std::string Button;
        if (Index >= 0) {
            wchar_t Text[64] = {};
            ::SendMessageW(Runner->Toolbar(), TB_GETBUTTONTEXTW, Command.Id, reinterpret_cast<LPARAM>(Text));
            Button = Narrow(Text);
        }
        EXPECT_EQ(Button, Command.Button) << Command.Item;
    }
}

TEST_F(RunnerWindow, ShortcutsRunTheCommands)
{
    // The rows are one story and must stay in this order. F9 runs all 8; each suite has one
    // failure and two errors, so Shift+F9 runs 6. Unticking, F9 with nothing ticked and ticking
    // again start no run, so the count stays at 6 until Ctrl+F9 runs the one selected case.
    const struct {
        const char* Name;
        WPARAM Key;
        bool Shift, Ctrl;
        int RunAfter;         // cases the status bar counts as run
        int FailsCheckTick;   // the tick of TSpy/FailsCheck after
    } Keys[] = {
        {"F9 runs every ticked case", VK_F9, false, false, 8, 2},
        {"Shift+F9 runs the failures and errors again", VK_F9, true, false, 6, 2},
        {"Ctrl+U unticks every row", 'U', false, true, 6, 1},
        {"F9 with nothing ticked keeps the last results", VK_F9, false, false, 6, 1},
        {"Ctrl+T ticks every row", 'T', false, true, 6, 2},
        {"Ctrl+F9 runs the selected row", VK_F9, false, true, 1, 2},
    };
    for (const auto& Key : Keys) {
        // Ctrl+F9 runs the selected row, so a single case is selected just before it. The other
        // shortcuts do not depend on the selection.
        if (Key.Ctrl && Key.Key == VK_F9)
            Select("Other/FailsCheck");
        Press(Key.Key, Key.Shift, Key.Ctrl);
        EXPECT_EQ(StatusPart(TRunner::PartRun), "Run: " + std::to_string(Key.RunAfter)) << Key.Name;
        EXPECT_EQ(Tick("TSpy/FailsCheck"), Key.FailsCheckTick) << Key.Name;
    }
    // The last call logged belongs to the one case that Ctrl+F9 ran, which shows that no other
    // case ran after it.
    EXPECT_EQ(TSpy::Log().back(), "FailsCheck:TearDown");
}

TEST_F(RunnerWindow, ARunShowsEachOutcomeInTheTreeTheResultsAndTheDetails)
{
    ToggleWithSpace("Other"); // unticks all its cases
    ToggleWithSpace("TSpy/RaisesStd");
    // Three of the suite's four cases are still ticked, so its own box stands at partly ticked,
    // and the run takes 3 cases.
    EXPECT_EQ(Tick("TSpy"), 3);
    Press(VK_F9);

    // The whole log is compared, so the order counts too: each case has its SetUp, its body and
    // its TearDown, and the TearDown comes even after a failed check or an exception. Neither the
    // unticked case nor the other suite appears.
    EXPECT_EQ(TSpy::Log(), (Calls{"Passes:SetUp", "Passes:Passes", "Passes:TearDown", "FailsCheck:SetUp",
                                  "FailsCheck:FailsCheck", "FailsCheck:TearDown", "RaisesAssertion:SetUp",
                                  "RaisesAssertion:RaisesAssertion", "RaisesAssertion:TearDown"}));
    // In the order of the status bar's parts, with one entry for each part up to PartCount, as the
    // loop below indexes it. The last part says the four counts in one line.
    const std::string Parts[] = {"Tests: 8", "Run: 3", "Failures: 1", "Errors: 1",
                                 "Tests: 8, Run: 3, Failures: 1, Errors: 1"};
    for (int Part = 0; Part < TRunner::PartCount; ++Part)
        EXPECT_EQ(StatusPart(Part), Parts[Part]);
    EXPECT_EQ(ItemText(Node("TSpy/Passes")), "Passes \u2014 \u221A passed");
    EXPECT_EQ(ItemText(Node("TSpy/FailsCheck")), "FailsCheck \u2014 \u00D7 failed");
    EXPECT_EQ(ItemText(Node("TSpy/RaisesAssertion")), "RaisesAssertion \u2014 ! error");
    EXPECT_EQ(ItemText(Node("TSpy/RaisesStd")), "RaisesStd \u2014 \u25CB not run");
    EXPECT_EQ(ItemText(Node("TSpy")), "TSpy \u2014 1 passed, 1 failed, 1 error, 1 not run");
    // The bar stands full, in the colour of the worst so far, an error.
    EXPECT_EQ(::SendMessageW(Runner->Progress(), PBM_GETPOS, 0, 0), 3);
    // With FALSE the message returns the upper end of the range. It is 3, the number of cases in
    // this run, not the 8 in the tree.
    EXPECT_EQ(::SendMessageW(Runner->Progress(), PBM_GETRANGE, FALSE, 0), 3);
    const auto Bar = static_cast<COLORREF>(::SendMessageW(Runner->Progress(), PBM_GETBARCOLOR, 0, 0));
    // The colour is checked by its balance, red more than twice green, so the exact shade can
    // change without breaking the test.
    EXPECT_GT(GetRValue(Bar), 2 * GetGValue(Bar)) << std::hex << Bar;

    ASSERT_EQ(ResultCount(), 2);
    // Results come in the order the cases ran, with the failed check ahead of the exception. The
    // case that passed has no row.
    const std::string First[] = {"TSpy/FailsCheck", "ETestFailure", "1 is not 2"};
    for (int Column = 0; Column < 3; ++Column)
        EXPECT_EQ(ResultText(0, Column), First[Column]);
    EXPECT_EQ(ResultText(1, 1), "EAssertionFailed");
    // The first row is selected, and its details shown, with Windows' line ends.
    EXPECT_EQ(vcl::win32::WindowText(Runner->Details()).rfind("Program/TSpy/FailsCheck\r\nETestFailure: 1 is not 2", 0),
              0u)
        << vcl::win32::WindowText(Runner->Details());
    SelectResult(1);
    EXPECT_EQ(vcl::win32::WindowText(Runner->Details()).rfind("Program/TSpy/RaisesAssertion\r\nEAssertionFailed: Broken (", 0),
              0u)
        << vcl::win32::WindowText(Runner->Details());
    EXPECT_TRUE(MenuEnabled(TRunner::CommandId(dunit::TCommand::RunFailed)));
    EXPECT_TRUE(ButtonEnabled(TRunner::CommandId(dunit::TCommand::CopyResults)));

    // Run again, and the last run's rows go.
    Press('T', false, true);
    // Everything was ticked again just above, so this and the three lines after it leave
    // Other/Passes as the one ticked case. It passes, which is why the results and details are
    // then empty and the bar is green.
    ToggleWithSpace("TSpy");
    ToggleWithSpace("Other/FailsCheck");
    ToggleWithSpace("Other/RaisesAssertion");
    ToggleWithSpace("Other/RaisesStd");
    Press(VK_F9);
    EXPECT_EQ(ResultCount(), 0);
    EXPECT_EQ(vcl::win32::WindowText(Runner->Details()), "");
    const auto Green = static_cast<COLORREF>(::SendMessageW(Runner->Progress(), PBM_GETBARCOLOR, 0, 0));
    EXPECT_GT(GetGValue(Green), 2 * GetRValue(Green)) << std::hex << Green;
}

// A screen reader hears how each run ended, as the counters say it, once.
TEST_F(RunnerWindow, EachRunAnnouncesItsOutcomeAsTheCountersSayIt)
{
    if (TLiveRegionWatcher::SystemHasNotifications())
        GTEST_SKIP() << "announced through UI Automation's notifications, which a WinEvent hook does not see";
    // The watcher is in place before the first run, so that neither announcement can come before
    // it listens.
    const TLiveRegionWatcher Watcher;
    ASSERT_TRUE(Watcher.Hooked());
    ToggleWithSpace("Other");
    Press(VK_F9);
    Press(VK_F9, true);
    // The first run takes the four cases of TSpy: 4 run, 1 failure, 2 errors. Shift+F9 then
    // repeats the three that went wrong: 3 run, still 1 failure and 2 errors. The whole lists are
    // compared, so the order of the announcements is checked as well.
    const std::vector<std::string> Expected = {dunit::OutcomeLine({8, 4, 1, 2}), dunit::OutcomeLine({8, 3, 1, 2})};
    EXPECT_EQ(Watcher.Wait(Expected.size()), Expected);
}

TEST_F(RunnerWindow, TicksFollowTheTickBoxAndSpaceAndShowInTheirSuite)
{
    // Each step starts from the ticks the one before it left, so the order matters. After the
    // third step TSpy is unticked but Other is still ticked, so the root shows 3; after the fourth
    // one case of TSpy is ticked, so its suite shows 3 as well. The last step clicks the name and
    // must leave the three values as they were.
    const struct {
        const char* Name;
        std::function<void()> Do;
        int Root, Suite, Case;
    } Steps[] = {
        {"a click unticks a case", [&] { Click("TSpy/FailsCheck"); }, 3, 3, 1},
        {"a click on a partly ticked suite ticks all of it", [&] { Click("TSpy"); }, 2, 2, 2},
        {"Space on a suite unticks it", [&] { ToggleWithSpace("TSpy"); }, 3, 1, 1},
        {"Space on a case ticks it", [&] { ToggleWithSpace("TSpy/FailsCheck"); }, 3, 3, 2},
        {"a click on the root ticks everything", [&] { Click("Program"); }, 2, 2, 2},
        {"a click on the name ticks nothing", [&] { Click("TSpy", false); }, 2, 2, 2},
    };
    for (const auto& Step : Steps) {
        Step.Do();
        EXPECT_EQ(Tick("Program"), Step.Root) << Step.Name;
        EXPECT_EQ(Tick("TSpy"), Step.Suite) << Step.Name;
        EXPECT_EQ(Tick("TSpy/FailsCheck"), Step.Case) << Step.Name;
    }
}

// Ctrl+C on a results row copies the row: its case, class and message.
TEST_F(RunnerWindow, CtrlCOnAResultsRowCopiesItsCaseClassAndMessage)
{
    Press(VK_F9);
    ASSERT_GE(ResultCount(), 2);
    SelectResult(1);
    ::SetFocus(Runner->Results());
    Pump();
    // A known text is put on the clipboard first. If the key copied nothing, the comparison would
    // find "kept" and not something that happens to match from earlier.
    ASSERT_TRUE(vcl::win32::SetClipboardText(nullptr, L"kept"));
    Press('C', false, true);
    // The three columns are joined by tabs, which lets a spreadsheet take them as separate cells.
    EXPECT_EQ(Clipboard(), ResultText(1, 0) + '\t' + ResultText(1, 1) + '\t' + ResultText(1, 2));
}

TEST_F(RunnerWindow, CopyResultsPutsThePlainReportOnTheClipboardAndOnlyAfterARun)
{
    ASSERT_TRUE(vcl::win32::SetClipboardText(nullptr, L"kept"));
    // Nothing has run yet, so the command has nothing to copy and must leave the clipboard as it
    // was instead of emptying it.
    Press('C', true, true);
    EXPECT_EQ(Clipboard(), "kept");
    Press(VK_F9);
    Press('C', true, true);
    std::string Expected;
    // The model's text ends its lines in LF and the clipboard's in CR LF, so a CR is put before
    // each LF: "a\nb" is expected as "a\r\nb".
    for (const char C : Runner->Model().ResultsText()) {
        if (C == '\n')
            Expected += '\r';
        Expected += C;
    }
    EXPECT_EQ(Clipboard(), Expected);
    EXPECT_NE(Expected.find("Tests: 8, Run: 8, Failures: 2, Errors: 4"), std::string::npos) << Expected;
}

TEST_F(RunnerWindow, TabGoesThroughTheViewsInScreenOrderAndBack)
{
    // The tree stands at both ends of the list, so the last Tab checks that the focus wraps round
    // from the details to the tree.
    const HWND Order[] = {Runner->Tree(),    Runner->Splitter(0), Runner->Results(),
                          Runner->Splitter(1), Runner->Details(),   Runner->Tree()};
    ASSERT_EQ(::GetFocus(), Order[0]);
    for (std::size_t Step = 1; Step < std::size(Order); ++Step) {
        Press(VK_TAB);
        EXPECT_EQ(::GetFocus(), Order[Step]) << "Tab " << Step;
    }
    // The condition counts down before the body runs. With six entries Step starts at 5 and the
    // first pass expects entry 4, the details, reached backwards from the tree; the last pass
    // expects entry 0.
    for (std::size_t Step = std::size(Order) - 1; Step-- > 0;) {
        Press(VK_TAB, true);
        EXPECT_EQ(::GetFocus(), Order[Step]) << "Shift+Tab to " << Step;
    }
}

TEST_F(RunnerWindow, SplittersMoveWithTheArrowKeysAndTheMouse)
{
    const HWND Window = Runner->Window();
    auto Height = [&](HWND Pane) {
        const RECT Place = PlaceIn(Window, Pane);
        return static_cast<int>(Place.bottom - Place.top);
    };
    const int Step = dunit::BarStep(MetricsOf(Runner->Tree()), false);
    const int Tree = Height(Runner->Tree()), Results = Height(Runner->Results()), Details = Height(Runner->Details());

    ::SetFocus(Runner->Splitter(0));
    Press(VK_DOWN);
    // A bar gives to one neighbour what it takes from the other, so the tree grows by one step,
    // the results lose the same and the details stay.
    EXPECT_EQ(Height(Runner->Tree()), Tree + Step);
    EXPECT_EQ(Height(Runner->Results()), Results - Step);
    EXPECT_EQ(Height(Runner->Details()), Details);

    ::SetFocus(Runner->Splitter(1));
    Press(VK_UP);
    // The results lost a step to the tree before and now lose another to the details, so two are
    // gone from their first height.
    EXPECT_EQ(Height(Runner->Results()), Results - 2 * Step);
    EXPECT_EQ(Height(Runner->Details()), Details + Step);

    // Dragged 30 px down with the mouse.
    const HWND Bar = Runner->Splitter(0);
    ::PostMessageW(Bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 2));
    Pump();
    ::PostMessageW(Bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 32));
    ::PostMessageW(Bar, WM_LBUTTONUP, 0, MAKELPARAM(5, 32));
    Pump();
    // From y 2 to y 32 in the bar's own coordinates is 30 px, which comes on top of the step the
    // Down key had already given the tree.
    EXPECT_EQ(Height(Runner->Tree()), Tree + Step + 30);

    // Dragged past the window, each pane keeps its least.
    ::PostMessageW(Bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 2));
    ::PostMessageW(Bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 30000));
    ::PostMessageW(Bar, WM_LBUTTONUP, 0, MAKELPARAM(5, 30000));
    Pump();
    RECT Client{};
    ::GetClientRect(Window, &Client);
    // A drag to y 30000, which still fits the signed 16 bits of a mouse message, goes far below
    // any pane. None may be pushed out of the client area or squeezed to less than the height of
    // its own font.
    for (const HWND Pane : {Runner->Tree(), Runner->Results(), Runner->Details()}) {
        EXPECT_TRUE(Contains(Client, PlaceIn(Window, Pane))) << testing::PrintToString(PlaceIn(Window, Pane));
        EXPECT_GE(Height(Pane), FontHeight(Pane)) << testing::PrintToString(PlaceIn(Window, Pane));
    }
}

// What a screen reader reads of each bar, as it reads a window that takes
// the focus: its name, and the keys that move it as its description. An
// object it keeps answers still once the bar is gone, without them.
TEST_F(RunnerWindow, EachBarTellsAScreenReaderItsNameAndTheKeysThatMoveIt)
{
    // The caller owns a string that an accessible object hands out, so it is freed here once it
    // has been read. A null string becomes "(none)", which lets an absent description be compared
    // like any other text.
    auto Taken = [](BSTR Text) {
        const std::string Read = Text ? Narrow(Text) : "(none)";
        ::SysFreeString(Text);
        return Read;
    };
    VARIANT Self{};
    Self.vt = VT_I4;
    Self.lVal = CHILDID_SELF;
    const struct {
        HWND Bar;
        // The names are indexed one ahead of the splitters: splitter 0 has Bars[1] and splitter 1
        // has Bars[2].
        const char* Name;
    } Bars[] = {{Runner->Splitter(0), dunit::Names::Bars[1]}, {Runner->Splitter(1), dunit::Names::Bars[2]}};
    std::vector<IAccessible*> Kept;
    for (const auto& Bar : Bars) {
        IAccessible* Object = nullptr;
        ASSERT_EQ(::AccessibleObjectFromWindow(Bar.Bar, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                               reinterpret_cast<void**>(&Object)),
                  S_OK)
            << Bar.Name;
        // The reference is kept past the closing of the window and given back after the last
        // question, so the second loop speaks to objects whose bars are already gone.
        Kept.push_back(Object);
        BSTR Name = nullptr, Description = nullptr;
        Object->get_accName(Self, &Name);
        Object->get_accDescription(Self, &Description);
        EXPECT_EQ(Taken(Name), Bar.Name);
        EXPECT_EQ(Taken(Description), dunit::BarKeysText()) << Bar.Name;
    }
    Close();
    for (IAccessible* Object : Kept) {
        BSTR Description = nullptr;
        Object->get_accDescription(Self, &Description);
        EXPECT_EQ(Taken(Description), "(none)");
        Object->Release();
    }
}

TEST_F(RunnerWindow, EscapeLeavesItOpenAndClosingDuringARunWaitsForTheRunToEnd)
{
    Press(VK_ESCAPE);
    EXPECT_TRUE(::IsWindowVisible(Runner->Window()));
    std::vector<bool> OpenDuring;
    // Runs inside the cases of the run. The close is sent, not posted, so the window has dealt
    // with it by the next line, which notes whether it is still there. Eight cases give eight
    // notes, and each has to be true.
    TSpy::During = [&](const TSpy&) {
        ::SendMessageW(Runner->Window(), WM_CLOSE, 0, 0);
        OpenDuring.push_back(Runner->Window() != nullptr);
    };
    Press(VK_F9);
    EXPECT_EQ(OpenDuring, std::vector<bool>(8, true));
    // The run counted to its end, and the window closed after it.
    EXPECT_EQ(Runner->Model().RunCount(), 8);
    // The close that was put off takes effect by the end of this pump, after the run has returned.
    Pump();
    EXPECT_EQ(Runner->Window(), nullptr);
}

// As Windows' own INI files are: every line ends in CR LF. A file of
// either kind reads the same.
TEST_F(RunnerWindow, ItsSettingsAreWrittenWithWindowsLineEndsAndReadWithEither)
{
    ToggleWithSpace("TSpy/FailsCheck");
    Close();
    const std::string Written = FileText();
    std::size_t Lines = 0, Bare = 0;
    for (std::size_t At = Written.find('\n'); At != std::string::npos; At = Written.find('\n', At + 1)) {
        ++Lines;
        // Counts an LF that has no CR before it. The test for place 0 comes first, since an LF
        // there has no character in front to look at.
        Bare += At == 0 || Written[At - 1] != '\r';
    }
    // Makes sure that there were lines to check, as an empty file would have no bare LF either.
    EXPECT_GT(Lines, 2u) << Written;
    EXPECT_EQ(Bare, 0u) << "lines ending in a bare LF in: " << Written;

    const struct {
        const char* Name;
        const char* End;
    } Ends[] = {{"LF", "\n"}, {"CR LF", "\r\n"}};
    for (const auto& End : Ends) {
        // The file now names two cases and nothing else. TSpy/FailsCheck, unticked in the file
        // saved before, is no longer mentioned, and the check below expects a case without a line
        // to come up ticked.
        WriteFile(std::string("[Ticks]") + End.End + "TSpy/Passes=0" + End.End + "Other/RaisesStd=0" + End.End);
        Open();
        EXPECT_EQ(Tick("TSpy/Passes"), 1) << End.Name;
        EXPECT_EQ(Tick("Other/RaisesStd"), 1) << End.Name;
        EXPECT_EQ(Tick("TSpy/FailsCheck"), 2) << End.Name;
        Close();
    }
}

// Windows' Exit has no key of its own: Ctrl+Q is no key here, and Alt+F4
// closes the window as it does any.
TEST_F(RunnerWindow, AltF4ClosesItAndTheNextStartHasTheTicksAndThePlace)
{
    ToggleWithSpace("TSpy/FailsCheck");
    ToggleWithSpace("Other");
    const RECT Work = WorkArea(Runner->Window());
    ::SetWindowPos(Runner->Window(), nullptr, Work.left + 20, Work.top + 30, 560, 440, SWP_NOZORDER);
    Pump();
    RECT Before{};
    ::GetWindowRect(Runner->Window(), &Before);
    // Tried before Alt+F4 while the window is still open, so that a close at this point can only
    // come from Ctrl+Q.
    Press('Q', false, true);
    ASSERT_NE(Runner->Window(), nullptr) << "Ctrl+Q closed the window";
    runner_driving::PressWithAlt(*Runner, VK_F4);
    EXPECT_EQ(Runner->Window(), nullptr) << "Alt+F4 did not close the window";
    EXPECT_NE(FileText().find("TSpy/FailsCheck=0"), std::string::npos) << FileText();

    Open();
    EXPECT_EQ(Tick("TSpy/Passes"), 2);
    EXPECT_EQ(Tick("TSpy/FailsCheck"), 1);
    // One case of TSpy is off and the rest are on, so the suite's partly ticked state has to come
    // out of the ticks of its cases after the restart.
    EXPECT_EQ(Tick("TSpy"), 3);
    EXPECT_EQ(Tick("Other/Passes"), 1);
    RECT After{};
    ::GetWindowRect(Runner->Window(), &After);
    // The place was chosen inside the work area, 20 px and 30 px in from its corner, so that
    // opening again has no reason to move or shrink it and the two rectangles must match exactly.
    EXPECT_TRUE(::EqualRect(&Before, &After)) << testing::PrintToString(Before) << " then "
                                              << testing::PrintToString(After);
}

TEST_F(RunnerWindow, ItsFirstSizeFitsTheWorkArea)
{
    RECT Outer{}, Client{};
    ::GetWindowRect(Runner->Window(), &Outer);
    ::GetClientRect(Runner->Window(), &Client);
    EXPECT_TRUE(Contains(WorkArea(Runner->Window()), Outer)) << testing::PrintToString(Outer);
    // The width is set for the client area, without the frame, in units of the font. A client
    // rectangle starts at 0, so its right edge is its width.
    EXPECT_EQ(Client.right, dunit::LinesToPixels(dunit::FirstSize.Width, MetricsOf(Runner->Tree())));
}

class HostileGeometries : public RunnerWindow, public ::testing::WithParamInterface<HostileGeometry> {};

// A size and place from the file are clamped to the work area the window
// opens on, and saved again as the window stood.
TEST_P(HostileGeometries, AreClampedToTheWorkAreaAndSavedAsShown)
{
    // The runner that SetUp opened goes before the file is written, so that nothing it saves as it
    // ends can replace the line under test.
    Runner.reset();
    WriteFile(std::string("[Window]\nGeometry=") + GetParam().Line + "\n");
    Open();
    RECT Outer{};
    ::GetWindowRect(Runner->Window(), &Outer);
    const RECT Work = WorkArea(Runner->Window());
    EXPECT_TRUE(Contains(Work, Outer)) << testing::PrintToString(Outer) << " on " << testing::PrintToString(Work);
    Close();
    // The file is read back with the runner's own parser, and Known tells whether it held a place
    // that could be used. The saved rectangle is checked by itself because a window shown inside
    // the screen could still have saved the place it was first asked for.
    const dunit::TWindowPlace Saved = dunit::ParseSettings(FileText()).Place;
    ASSERT_TRUE(Saved.Known) << FileText();
    const RECT Again{Saved.X, Saved.Y, Saved.X + Saved.Width, Saved.Y + Saved.Height};
    EXPECT_TRUE(Contains(Work, Again)) << testing::PrintToString(Again);
}

// The row's Name becomes part of the test's name, so it has to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(OnScreen, HostileGeometries, ::testing::ValuesIn(HostileGeometryRows),
                         [](const auto& Info) { return std::string(Info.param.Name); });

struct DpiCase {
    UINT Dpi;
};

void PrintTo(const DpiCase& Row, std::ostream* Out) { *Out << Row.Dpi << " DPI"; }

class RunnerAtDpi : public RunnerWindow, public ::testing::WithParamInterface<DpiCase> {};

// Moved to a screen of another DPI, the window takes the size the system
// suggests, and its text, tick boxes, bars and least size scale with it.
TEST_P(RunnerAtDpi, ScalesItsTextTickBoxesAndPanes)
{
    const HWND Window = Runner->Window();
    // The scale is taken from the DPI the window has now, which need not be 96 on the machine that
    // runs the tests.
    const UINT From = ::GetDpiForWindow(Window);
    const int TextBefore = FontHeight(Runner->Tree());
    const UINT Dpi = GetParam().Dpi;
    // As the system suggests it: the window's size at the new DPI, which
    // fits the screen.
    ::SetWindowPos(Window, nullptr, 0, 0, 560, 380, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT Suggested{};
    ::GetWindowRect(Window, &Suggested);
    // From 96 to 144 DPI the window of 560x380 becomes 840x570, growing from the same top left
    // corner.
    Suggested.right = Suggested.left + ::MulDiv(Suggested.right - Suggested.left, static_cast<int>(Dpi),
                                                static_cast<int>(From));
    Suggested.bottom = Suggested.top + ::MulDiv(Suggested.bottom - Suggested.top, static_cast<int>(Dpi),
                                                static_cast<int>(From));
    ::SendMessageW(Window, WM_DPICHANGED, MAKEWPARAM(Dpi, Dpi), reinterpret_cast<LPARAM>(&Suggested));
    Pump();
    RECT Outer{};
    ::GetWindowRect(Window, &Outer);
    EXPECT_TRUE(::EqualRect(&Outer, &Suggested)) << testing::PrintToString(Outer);
    // Font heights are rounded to whole pixels at each DPI, so the scaled height may be off by up
    // to 2 px. The other views must match the tree exactly, as they are to share its size.
    EXPECT_NEAR(FontHeight(Runner->Tree()), ::MulDiv(TextBefore, static_cast<int>(Dpi), static_cast<int>(From)), 2);
    for (const HWND View : {Runner->Results(), Runner->Details(), Runner->StatusBar(), Runner->Toolbar()})
        EXPECT_EQ(FontHeight(View), FontHeight(Runner->Tree()));
    const auto Images = reinterpret_cast<HIMAGELIST>(::SendMessageW(Runner->Tree(), TVM_GETIMAGELIST, TVSIL_STATE, 0));
    int Width = 0, Height = 0;
    ::ImageList_GetIconSize(Images, &Width, &Height);
    // The tick boxes are 16 px at 96 DPI, so 24 at 144 and 32 at 192. Their image list has to be
    // made anew for the DPI, as the images do not grow by themselves.
    EXPECT_EQ(Width, ::MulDiv(16, static_cast<int>(Dpi), 96));
    MINMAXINFO Least{};
    ::SendMessageW(Window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&Least));
    EXPECT_GE(Least.ptMinTrackSize.x, dunit::LinesToPixels(dunit::LeastSize.Width, MetricsOf(Runner->Tree())));

    // The bars and panes stand one below the other and fill the client area.
    RECT Client{};
    ::GetClientRect(Window, &Client);
    // Y carries the bottom of the part just checked. Each next part must begin exactly there, so a
    // gap or an overlap of a single pixel fails, and the status bar has to end where the client
    // area does.
    LONG Y = PlaceIn(Window, Runner->Toolbar()).bottom;
    for (const HWND Part : {Runner->Tree(), Runner->Splitter(0), Runner->Progress(), Runner->Results(),
                            Runner->Splitter(1), Runner->Details(), Runner->StatusBar()}) {
        const RECT Place = PlaceIn(Window, Part);
        EXPECT_EQ(Place.top, Y) << testing::PrintToString(Place);
        EXPECT_TRUE(Contains(Client, Place)) << testing::PrintToString(Place);
        Y = Place.bottom;
    }
    EXPECT_EQ(Y, Client.bottom);
    EXPECT_EQ(PlaceIn(Window, Runner->Splitter(0)).bottom - PlaceIn(Window, Runner->Splitter(0)).top,
              ::MulDiv(6, static_cast<int>(Dpi), 96));
}

// The names end in the DPI alone, as in 144, which lets one screen be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Screens, RunnerAtDpi, ::testing::Values(DpiCase{96}, DpiCase{144}, DpiCase{192}),
                         [](const auto& Info) { return std::to_string(Info.param.Dpi); });

// An arrow key moves a bar a line of the runner's font at its DPI, four
// with Ctrl; the top bar up, where the tall tests pane has room.
TEST_F(RunnerWindow, ABarStepsALineOfItsFontAndFourWithCtrl)
{
    // The DPI goes up and comes back to 96 at the end, so a step that stayed at the size of the
    // largest screen would be caught.
    const struct {
        UINT Dpi;
        bool Ctrl;
    } Cases[] = {{96, false}, {96, true}, {144, false}, {144, true}, {192, false}, {192, true}, {96, false}};
    for (const auto& Case : Cases) {
        MoveToDpi(Case.Dpi, {560, 380});
        const HWND Tree = Runner->Tree();
        const int Expected = dunit::BarStep(MetricsOf(Tree), Case.Ctrl);
        ::SetFocus(Runner->Splitter(0));
        // Up, then back down to where it was.
        for (const auto& [Key, Sign] : {std::pair{VK_UP, -1}, std::pair{VK_DOWN, 1}}) {
            // The tree's lower edge stands for the bar's place. Up makes the difference negative
            // and Sign turns it over, so both directions are compared with the same step. Up comes
            // first, as it makes the room that Down then uses.
            const int Before = PlaceIn(Runner->PaneArea(), Tree).bottom;
            Press(Key, false, Case.Ctrl);
            EXPECT_EQ(Sign * (PlaceIn(Runner->PaneArea(), Tree).bottom - Before), Expected)
                << Case.Dpi << " DPI, " << (Case.Ctrl ? "Ctrl+" : "") << (Key == VK_UP ? "Up" : "Down")
                << ": a line of " << MetricsOf(Tree).Line << " px";
        }
    }
}

// The least size the window asks for is the panes' and the model's, but
// never more than the work area has room for with the frame.
TEST_F(RunnerWindow, ItsLeastSizeIsCappedToTheWorkArea)
{
    const struct {
        UINT Dpi;
        SIZE Work; // {0, 0}: the screen's own
    } Cases[] = {{96, {0, 0}}, {192, {0, 0}}, {192, {1024, 600}}, {192, {1024, 400}}, {192, {480, 300}},
                 {144, {640, 360}}};
    for (const auto& Case : Cases) {
        // Made before the move, so that the suggested size and the window's answers already take
        // the small area into account. It goes at the end of each pass, so the next case starts
        // from the screen's own area.
        const auto Small = Case.Work.cx ? std::make_unique<TSmallWorkArea>(Case.Work) : nullptr;
        ASSERT_TRUE(!Small || Small->Set()) << "the work area could not be set";
        MoveToDpi(Case.Dpi, {560, 380});
        const RECT Work = WorkArea(Runner->Window()), Frame = FrameAt(Runner->Window(), Case.Dpi);
        const dunit::TTextMetrics Metrics = MetricsOf(Runner->Tree());
        // The answer is taken before the window is shrunk, and the size it then really has is
        // compared with it below.
        MINMAXINFO Least{};
        ::SendMessageW(Runner->Window(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&Least));
        Shrink();
        RECT Outer{};
        ::GetWindowRect(Runner->Window(), &Outer);
        // Room is what the work area offers, Model the least client size with the frame added,
        // Received what the window asks for and Shrunk what it comes down to. Both sides go
        // through the same checks.
        const struct {
            const char* Name;
            LONG Room, Model, Received, Shrunk;
        } Sides[] = {{"width", Work.right - Work.left,
                      dunit::LinesToPixels(dunit::LeastSize.Width, Metrics) + Frame.right - Frame.left,
                      Least.ptMinTrackSize.x, Outer.right - Outer.left},
                     {"height", Work.bottom - Work.top,
                      dunit::LinesToPixels(dunit::LeastSize.Height, Metrics) + Frame.bottom - Frame.top,
                      Least.ptMinTrackSize.y, Outer.bottom - Outer.top}};
        for (const auto& Side : Sides) {
            const std::string Input = std::to_string(Case.Dpi) + " DPI on a work area " +
                                      testing::PrintToString(Work) + ", the least " + Side.Name;
            // With a Room of 600 and a Model of 700 the window must ask for exactly 600. With a
            // Model of 500 it may ask for anything from 500 to 600, as the panes can need more
            // than the model's least.
            if (Side.Model >= Side.Room)
                EXPECT_EQ(Side.Received, Side.Room) << Input << ": expected the work area's, " << Side.Room;
            else
                EXPECT_TRUE(Side.Received >= Side.Model && Side.Received <= Side.Room)
                    << Input << ": expected from " << Side.Model << " to " << Side.Room << ", received "
                    << Side.Received;
            EXPECT_EQ(Side.Shrunk, Side.Received) << Input << ": the window shrunk as far as it goes";
        }
    }
}

// At 192 DPI on a small work area, shrunk as far as it goes: each pane
// shows its least lines, the status bar stays in view below them, and the
// panes scroll where they have less room than that; Tab brings the pane it
// goes to into view.
TEST_F(RunnerWindow, OnASmallWorkAreaThePanesKeepTheirLeastAndScroll)
{
    const struct {
        SIZE Work;
        bool Scrolls;
    } Cases[] = {{{1024, 600}, false}, {{1024, 300}, true}, {{800, 260}, true}};
    for (const auto& Case : Cases) {
        // Lives for one pass of the loop, so the screen's own area is back before the next size is
        // set.
        const TSmallWorkArea Small(Case.Work);
        ASSERT_TRUE(Small.Set()) << "the work area could not be set";
        MoveToDpi(192, {560, 380});
        Shrink();
        const std::string Input = "192 DPI on " + std::to_string(Case.Work.cx) + "x" + std::to_string(Case.Work.cy);
        const HWND Window = Runner->Window(), Area = Runner->PaneArea();
        RECT Outer{}, Client{}, Room{};
        ::GetWindowRect(Window, &Outer);
        ::GetClientRect(Window, &Client);
        ::GetClientRect(Area, &Room);
        EXPECT_TRUE(Contains(WorkArea(Window), Outer)) << Input << ": the window " << testing::PrintToString(Outer);

        // Each pane's least lines, in its own font.
        const auto TreeRows = static_cast<int>(::SendMessageW(Runner->Tree(), TVM_GETVISIBLECOUNT, 0, 0));
        // Both counts are of rows that fit whole, so a row cut off at the bottom does not help a
        // pane reach its least.
        const auto ResultRows = static_cast<int>(::SendMessageW(Runner->Results(), LVM_GETCOUNTPERPAGE, 0, 0));
        RECT Details{};
        ::GetClientRect(Runner->Details(), &Details);
        // The division drops the rest, so only whole lines count: 100 px with lines of 30 px are
        // 3.
        const int DetailsLines = Details.bottom / MetricsOf(Runner->Details()).Line;
        const struct {
            const char* Pane;
            double Least;
            int Shown;
        } Panes[] = {{"tests", dunit::Panes[dunit::TestsPane].LeastLines, TreeRows},
                     {"results", dunit::Panes[dunit::ResultsPane].LeastLines, ResultRows},
                     {"details", dunit::Panes[dunit::DetailsPane].LeastLines, DetailsLines}};
        for (const auto& Pane : Panes)
            EXPECT_GE(Pane.Shown, Pane.Least) << Input << ": the " << Pane.Pane << " pane's lines";

        // The status bar along the bottom, the panes above it.
        const RECT Status = PlaceIn(Window, Runner->StatusBar()), PaneArea = PlaceIn(Window, Area);
        EXPECT_TRUE(Contains(Client, Status) && Status.bottom == Client.bottom && PaneArea.bottom <= Status.top)
            << Input << ": the status bar " << testing::PrintToString(Status) << " below the panes "
            << testing::PrintToString(PaneArea) << " in " << testing::PrintToString(Client);

        // Scrolled or not as they need: the panes from the tree's top to the details' bottom.
        const int Content = PlaceIn(Area, Runner->Details()).bottom - PlaceIn(Area, Runner->Tree()).top;
        SCROLLINFO Scroll{};
        Scroll.cbSize = sizeof Scroll;
        Scroll.fMask = SIF_ALL;
        ::GetScrollInfo(Area, SB_VERT, &Scroll);
        // The range includes its last value, so its length is nMax + 1: with nMax 799 and a page
        // of 500 there are 800 px to show in 500, and the area scrolls. A page of 0 means no range
        // was set up.
        const bool Scrollable = Scroll.nMax + 1 > static_cast<int>(Scroll.nPage) && Scroll.nPage > 0;
        EXPECT_EQ(Content > Room.bottom, Case.Scrolls) << Input << ": panes of " << Content << " px in " << Room.bottom
                                                       << " px, the window " << testing::PrintToString(Outer);
        EXPECT_EQ(Scrollable, Case.Scrolls) << Input << ": a scroll range of " << Scroll.nMax + 1 << " in a page of "
                                            << Scroll.nPage;
        if (!Case.Scrolls)
            continue;
        ::SendMessageW(Area, WM_VSCROLL, SB_BOTTOM, 0);
        Pump();
        EXPECT_EQ(PlaceIn(Area, Runner->Details()).bottom, Room.bottom)
            << Input << ": scrolled to the bottom, the details end at the bottom";
        ::SendMessageW(Area, WM_VSCROLL, SB_TOP, 0);
        Pump();
        EXPECT_EQ(PlaceIn(Area, Runner->Tree()).top, 0) << Input << ": scrolled to the top, the tree starts there";
        ::SetFocus(Runner->Tree());
        // Four steps lead from the tree over the first splitter, the results and the second
        // splitter to the details. The area was scrolled to the top before, so the details come
        // into view only if the focus brings them there.
        for (int Tab = 0; Tab < 4; ++Tab)
            Press(VK_TAB);
        ASSERT_EQ(::GetFocus(), Runner->Details()) << Input;
        const RECT Shown = PlaceIn(Area, Runner->Details());
        // The top of the pane has to be in view. Its lower end is not asked for, as on an area
        // this small it may not fit.
        EXPECT_TRUE(Shown.top >= 0 && Shown.top < Room.bottom)
            << Input << ": Tab to the details, which stand at " << testing::PrintToString(Shown) << " in "
            << Room.bottom << " px";
    }
}

} // namespace

namespace {

// Where each part stands in the client area, toolbar to status bar.
std::string PartsOf(const TRunner& Runner)
{
    std::string Places;
    // Writes the places out as text, so that a whole layout is compared in one step and a failure
    // shows both layouts with the part that moved.
    for (const HWND Part : {Runner.Toolbar(), Runner.Tree(), Runner.Splitter(0), Runner.Progress(), Runner.Results(),
                            Runner.Splitter(1), Runner.Details(), Runner.StatusBar()})
        Places += testing::PrintToString(PlaceIn(Runner.Window(), Part)) + "; ";
    return Places;
}

// A minimised window has no client area: laid out on none, the toolbar
// wrapped a button a row and kept the rows.
TEST_F(RunnerWindow, AMinimiseAndRestoreLeavesTheToolbarAndPanesAsTheyWere)
{
    // The window stays open throughout. The third case comes back from maximised with SC_RESTORE,
    // so the normal size is tried both before and after the window has been maximised.
    const struct {
        const char* Name;
        bool Maximised;
    } Cases[] = {{"from normal", false}, {"from maximised", true}, {"from normal again", false}};
    const HWND Window = Runner->Window();
    for (const auto& Case : Cases) {
        ::SendMessageW(Window, WM_SYSCOMMAND, Case.Maximised ? SC_MAXIMIZE : SC_RESTORE, 0);
        Pump();
        const std::string Before = PartsOf(*Runner);
        // Done twice from the same start, so that a layout which shifts a little each time is
        // found as well as one that breaks at once.
        for (int Round = 1; Round <= 2; ++Round) {
            ::SendMessageW(Window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
            Pump();
            // Without this a system that refused to minimise would let the test pass with nothing
            // tested.
            ASSERT_TRUE(::IsIconic(Window)) << Case.Name;
            ::SendMessageW(Window, WM_SYSCOMMAND, SC_RESTORE, 0);
            Pump();
            EXPECT_EQ(::IsZoomed(Window) != FALSE, Case.Maximised) << Case.Name;
            EXPECT_EQ(PartsOf(*Runner), Before) << Case.Name << ", minimised and restored " << Round << " times";
        }
    }
    // Narrowed to its least the toolbar may take two rows; widened, one again.
    const std::string Wide = PartsOf(*Runner);
    RECT Outer{};
    ::GetWindowRect(Window, &Outer);
    MINMAXINFO Least{};
    ::SendMessageW(Window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&Least));
    ::SetWindowPos(Window, nullptr, 0, 0, Least.ptMinTrackSize.x, Outer.bottom - Outer.top, SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    ::SetWindowPos(Window, nullptr, 0, 0, Outer.right - Outer.left, Outer.bottom - Outer.top,
                   SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    EXPECT_EQ(PartsOf(*Runner), Wide) << "narrowed to its least and widened again";
}

// A window's client area as it stands drawn, read back pixel by pixel.
class TPicture {
public:
    // Copies what is on the window at this moment, so the caller has to pump first for pending
    // drawing to be done. The pixels are copied out here, and nothing of the window or its device
    // contexts is held afterwards.
    explicit TPicture(HWND Window)
    {
        RECT Client{};
        ::GetClientRect(Window, &Client);
        FWidth = Client.right;
        FHeight = Client.bottom;
        FPixels.assign(static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(FHeight), 0);
        BITMAPINFO Info{};
        Info.bmiHeader.biSize = sizeof Info.bmiHeader;
        Info.bmiHeader.biWidth = FWidth;
        // A negative height asks for the rows from the top down, so row Y starts at Y times the
        // width. With 32 bits a pixel the rows have no padding, which lets the vector be indexed
        // directly.
        Info.bmiHeader.biHeight = -FHeight;
        Info.bmiHeader.biPlanes = 1;
        Info.bmiHeader.biBitCount = 32;
        Info.bmiHeader.biCompression = BI_RGB;
        const HDC Source = ::GetDC(Window);
        const HDC Copy = ::CreateCompatibleDC(Source);
        // A client area without a size still gets a bitmap of 1 by 1, so there is one to select;
        // nothing is copied into it.
        const HBITMAP Bitmap = ::CreateCompatibleBitmap(Source, std::max(1, FWidth), std::max(1, FHeight));
        // The old bitmap is kept so that it can be selected back before GetDIBits, which requires
        // that the bitmap it reads is not selected into a device context.
        const HGDIOBJ Before = ::SelectObject(Copy, Bitmap);
        ::BitBlt(Copy, 0, 0, FWidth, FHeight, Source, 0, 0, SRCCOPY);
        ::SelectObject(Copy, Before);
        ::GetDIBits(Copy, Bitmap, 0, static_cast<UINT>(FHeight), FPixels.data(), &Info, DIB_RGB_COLORS);
        ::DeleteObject(Bitmap);
        ::DeleteDC(Copy);
        ::ReleaseDC(Window, Source);
    }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // The place is not checked against the picture's size, so the caller keeps it inside, as
    // ForEach does. In a picture 200 wide, 5,3 is entry 605. The mask drops the unused top byte
    // and leaves red, green and blue from high to low, the order SystemRgb gives.
    dunit::TRgb At(int X, int Y) const
    {
        return FPixels[static_cast<std::size_t>(Y) * static_cast<std::size_t>(FWidth) + static_cast<std::size_t>(X)] &
               0xFFFFFF;
    }
    // The colour most of Area is.
    dunit::TRgb Ground(const RECT& Area) const
    {
        // Text and lines cover less of an area than what they stand on, so the commonest colour is
        // taken as the ground. On a tie the lowest colour value wins, since the map is in order
        // and a later one needs a higher count. An area outside the picture gives 0.
        std::map<dunit::TRgb, int> Counts;
        ForEach(Area, [&](int X, int Y) { ++Counts[At(X, Y)]; });
        dunit::TRgb Most = 0;
        int Count = 0;
        for (const auto& [Colour, Times] : Counts)
            if (Times > Count) {
                Most = Colour;
                Count = Times;
            }
        return Most;
    }
    // The most contrast a pixel of Area has against Against, and how many
    // pixels have at least Least.
    std::pair<double, int> Ink(const RECT& Area, dunit::TRgb Against, double Least) const
    {
        // 1 is the contrast of a colour with itself and the lowest there is, so an area without
        // pixels returns 1 and a count of 0.
        double Most = 1;
        int Count = 0;
        ForEach(Area, [&](int X, int Y) {
            const double Ratio = dunit::ContrastRatio(At(X, Y), Against);
            Most = std::max(Most, Ratio);
            Count += Ratio >= Least;
        });
        return {Most, Count};
    }
    void ForEach(const RECT& Area, const std::function<void(int, int)>& Do) const
    {
        // The area is cut to the picture, so a row or cell partly out of view is read as far as it
        // shows. The right and bottom edges are not included, as in any RECT.
        for (int Y = std::max(0, static_cast<int>(Area.top)); Y < std::min(FHeight, static_cast<int>(Area.bottom)); ++Y)
            for (int X = std::max(0, static_cast<int>(Area.left)); X < std::min(FWidth, static_cast<int>(Area.right));
                 ++X)
                Do(X, Y);
    }

private:
    int FWidth = 0, FHeight = 0;
    std::vector<std::uint32_t> FPixels;
};

// Six digits, so that black prints as 000000 and failures show colours in one form. The buffer
// holds these and the null, which is enough for the 24 bit values At and SystemRgb give.
std::string Hex(dunit::TRgb Colour)
{
    char Text[8];
    std::snprintf(Text, sizeof Text, "%06X", static_cast<unsigned>(Colour));
    return Text;
}

// Windows keeps red in the lowest byte and a picture's pixels keep blue there, so the bytes are
// turned round: pure red, 0x0000FF as a COLORREF, becomes 0xFF0000. Without this the two could not
// be compared.
dunit::TRgb SystemRgb(int Index)
{
    const COLORREF Colour = ::GetSysColor(Index);
    return (static_cast<dunit::TRgb>(GetRValue(Colour)) << 16) | (static_cast<dunit::TRgb>(GetGValue(Colour)) << 8) |
           GetBValue(Colour);
}

// Moved with the window, the list's picture was copied, its header's among
// it, to where the header no longer was, and nothing drew it again.
TEST_F(RunnerWindow, TheResultsHeaderShowsEveryTitleAfterEachChangeOfPlace)
{
    const HWND Window = Runner->Window();
    const HWND Header = reinterpret_cast<HWND>(::SendMessageW(Runner->Results(), LVM_GETHEADER, 0, 0));
    // Each step starts where the last one left the window: maximised, normal, with the bar moved,
    // and then both sizes again with rows in the list. The header has to be drawn right after
    // every one of them.
    const struct {
        const char* Name;
        std::function<void()> Do;
    } Steps[] = {
        {"maximised with fresh settings", [&] { ::SendMessageW(Window, WM_SYSCOMMAND, SC_MAXIMIZE, 0); }},
        {"restored", [&] { ::SendMessageW(Window, WM_SYSCOMMAND, SC_RESTORE, 0); }},
        {"the bar above it moved down", [&] { ::SetFocus(Runner->Splitter(0)); Press(VK_DOWN, false, true); }},
        {"maximised after a run", [&] { Press(VK_F9); ::SendMessageW(Window, WM_SYSCOMMAND, SC_MAXIMIZE, 0); }},
        {"restored after a run", [&] { ::SendMessageW(Window, WM_SYSCOMMAND, SC_RESTORE, 0); }},
    };
    for (const auto& Step : Steps) {
        Step.Do();
        Pump();
        const TPicture Picture(Header);
        for (int Column = 0; Column < static_cast<int>(dunit::ResultColumns().size()); ++Column) {
            RECT Title{};
            ::SendMessageW(Header, HDM_GETITEMRECT, Column, reinterpret_cast<LPARAM>(&Title));
            // A title's ground is taken from its own rectangle, so the check holds in any colours.
            // A title that was not drawn shows hardly anything but its ground and falls short of
            // the 8 pixels at 3:1.
            const auto [Most, Count] = Picture.Ink(Title, Picture.Ground(Title), 3.0);
            EXPECT_GE(Count, 8) << Step.Name << ": the title of column " << Column << " in "
                                << testing::PrintToString(Title) << " of a " << Picture.Width() << "x"
                                << Picture.Height() << " header, the most contrast " << Most;
        }
    }
}

// What a screen reader is told each view is.
TEST_F(RunnerWindow, EachViewHasItsAccessibleName)
{
    ::CoInitialize(nullptr);
    const struct {
        HWND View;
        const char* Name;
    } Views[] = {{Runner->Tree(), dunit::Names::Tests},
                 {Runner->Results(), dunit::Names::Results},
                 {Runner->Details(), dunit::Names::Details}};
    for (const auto& View : Views) {
        IAccessible* Object = nullptr;
        ASSERT_EQ(::AccessibleObjectFromWindow(View.View, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                               reinterpret_cast<void**>(&Object)),
                  S_OK)
            << View.Name;
        VARIANT Self{};
        Self.vt = VT_I4;
        Self.lVal = CHILDID_SELF;
        // Stays null if the object gives no name. The comparison then shows "(no name)", and
        // SysFreeString accepts a null string.
        BSTR Name = nullptr;
        Object->get_accName(Self, &Name);
        EXPECT_EQ(Name ? Narrow(Name) : "(no name)", View.Name);
        ::SysFreeString(Name);
        Object->Release();
    }
    // The details' own text is still the selected result's alone.
    EXPECT_EQ(vcl::win32::WindowText(Runner->Details()), "");
    ::CoUninitialize();
}

// The system colours a scheme names, as the registry's Control Panel keeps them.
struct SchemeColour {
    const char* Name;
    int Index;
};
// The spellings are the registry's own, "Hilight" among them. SchemeOf compares names exactly, so
// a corrected spelling here would no longer be found.
constexpr SchemeColour SchemeColours[] = {
    {"Window", COLOR_WINDOW},         {"WindowText", COLOR_WINDOWTEXT},   {"Menu", COLOR_MENU},
    {"MenuText", COLOR_MENUTEXT},     {"MenuBar", COLOR_MENUBAR},         {"ButtonFace", COLOR_BTNFACE},
    {"ButtonText", COLOR_BTNTEXT},    {"ButtonShadow", COLOR_BTNSHADOW},  {"ButtonHilight", COLOR_BTNHIGHLIGHT},
    {"Hilight", COLOR_HIGHLIGHT},     {"HilightText", COLOR_HIGHLIGHTTEXT}, {"GrayText", COLOR_GRAYTEXT},
    {"WindowFrame", COLOR_WINDOWFRAME}, {"HotTrackingColor", COLOR_HOTLIGHT},
};

// A scheme as "Name=R G B;..." (RUNNER_SCHEME, RUNNER_NEXT_SCHEME): each
// colour's index and value.
std::vector<std::pair<int, COLORREF>> SchemeOf(const char* Variable)
{
    // "Window=255 255 255;WindowText=0 0 0" gives two pairs, COLOR_WINDOW with white and
    // COLOR_WINDOWTEXT with black. A variable that is not set gives an empty list and no failure,
    // which callers take as no scheme asked for.
    std::vector<std::pair<int, COLORREF>> Colours;
    const char* Text = std::getenv(Variable);
    std::istringstream Entries(Text ? Text : "");
    std::string Entry;
    while (std::getline(Entries, Entry, ';')) {
        const auto Equals = Entry.find('=');
        const std::string Name = Entry.substr(0, Equals);
        // With fewer than three numbers the reading stops before Blue, which then keeps its -1 and
        // has the entry reported. An entry without an equals sign is reported too: npos + 1 wraps
        // to 0, so the whole entry is taken for both name and numbers.
        int Red = -1, Green = -1, Blue = -1;
        std::istringstream(Entry.substr(Equals + 1)) >> Red >> Green >> Blue;
        const auto Known = std::find_if(std::begin(SchemeColours), std::end(SchemeColours),
                                        [&](const SchemeColour& Colour) { return Name == Colour.Name; });
        if (Known == std::end(SchemeColours) || Blue < 0)
            ADD_FAILURE() << Variable << ": no colour in '" << Entry << "'";
        else
            Colours.emplace_back(Known->Index, RGB(Red, Green, Blue));
    }
    return Colours;
}

// Both sides are turned into the same six digit form, so a failure shows the two colours as one
// would write them. An empty scheme checks nothing.
void ExpectScheme(const std::vector<std::pair<int, COLORREF>>& Scheme, const char* What)
{
    for (const auto& [Index, Colour] : Scheme)
        EXPECT_EQ(Hex(SystemRgb(Index)), Hex((static_cast<dunit::TRgb>(GetRValue(Colour)) << 16) |
                                             (static_cast<dunit::TRgb>(GetGValue(Colour)) << 8) | GetBValue(Colour)))
            << What << ": system colour " << Index;
}

// The parts the runner draws itself, in whatever colours the system has:
// its text reads at 4.5:1 on what it stands on, its controls stand out at
// 3:1. Run under the scheme of the prefix and, when one is given, after a
// change to another.
class RunnerColours : public RunnerWindow {
protected:
    // After a run where each state shows, Other unticked, the root partly ticked.
    void RunSome()
    {
        // Other stays not run and unticked while the four cases of TSpy run, so passed, failed,
        // error and not run are all in the tree at once. The root is selected at the end to keep
        // the selection's colours off the rows that are measured.
        ToggleWithSpace("Other");
        Press(VK_F9);
        Select("Program");
    }

    void ExpectItsOwnPartsRead(const std::string& Scheme)
    {
        // The system's colours are read at each call, so after a change the parts are measured
        // against the new ones. RunSome has to come first, as the checks count on its rows, ticks
        // and selection.
        const TRgb Window = SystemRgb(COLOR_WINDOW), Face = SystemRgb(COLOR_BTNFACE);
        ExpectTreeReads(Scheme, Window);
        ExpectResultsRead(Scheme, Window);
        ExpectBarsStandOut(Scheme, Face);
    }

    using TRgb = dunit::TRgb;

    void ExpectTreeReads(const std::string& Scheme, TRgb Window)
    {
        // One picture serves all the rows. Their places are asked for afterwards, so the tree must
        // not scroll or change while the checks run.
        const TPicture Tree(Runner->Tree());
        const auto Images =
            reinterpret_cast<HIMAGELIST>(::SendMessageW(Runner->Tree(), TVM_GETIMAGELIST, TVSIL_STATE, 0));
        int Box = 0, Height = 0;
        ::ImageList_GetIconSize(Images, &Box, &Height);
        // Each tick box as drawn, by its row's text.
        auto TickBox = [&](const std::string& Path) {
            RECT Text{};
            const HTREEITEM Item = Runner->Item(Node(Path));
            // TVM_GETITEMRECT reads the item's handle from the start of the rectangle it is about
            // to fill; memcpy puts it there without treating the RECT as another type.
            std::memcpy(&Text, &Item, sizeof Item);
            ::SendMessageW(Runner->Tree(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&Text));
            // The box is taken as the strip left of the text, as wide as the image and 2 px more:
            // with a 16 px image and text from 60, it runs from 42 to 60 over the row's height.
            return std::pair<RECT, RECT>{{Text.left - Box - 2, Text.top, Text.left, Text.bottom}, Text};
        };
        // The rows in a state's colour are the runner's; the rest, and the
        // selected row, are drawn by the tree.
        const struct {
            const char* Path;
            const char* Shows;
            bool InAStatesColour;
        } Rows[] = {{"TSpy/Passes", "passed, ticked", true},
                    {"TSpy/FailsCheck", "failed, ticked", true},
                    {"TSpy/RaisesAssertion", "error, ticked", true},
                    {"Other/Passes", "not run, unticked", false},
                    {"TSpy", "a suite, ticked", false},
                    {"Program", "selected, partly ticked", false}};
        for (const auto& Row : Rows) {
            const auto [Image, Text] = TickBox(Row.Path);
            const TRgb Ground = Tree.Ground(Text);
            const auto [TextContrast, TextPixels] = Tree.Ink(Text, Ground, dunit::ReadableContrast);
            // The runner answers for the text of the rows it colours itself. The others take their
            // colours from the scheme, so just their tick boxes are checked.
            if (Row.InAStatesColour) {
                EXPECT_EQ(Hex(Ground), Hex(Window)) << Scheme << ": the ground of " << Row.Path;
                EXPECT_GE(TextContrast, dunit::ReadableContrast)
                    << Scheme << ": the text of " << Row.Path << " (" << Row.Shows << ") on " << Hex(Ground);
            }
            const auto [Frame, FramePixels] = Tree.Ink(Image, Window, dunit::OutlineContrast);
            // The outline has to show as a line and not as a few stray pixels: a 16 px box needs
            // at least 24 that stand out from the window's colour.
            EXPECT_GE(FramePixels, 2 * (Box - 4))
                << Scheme << ": the tick box of " << Row.Path << " on the window's " << Hex(Window)
                << ", the most contrast " << Frame;
        }
        // What a tick and a partly tick add to an unticked box reads against the box.
        const RECT Off = TickBox("Other/Passes").first;
        for (const char* Path : {"TSpy/Passes", "Program"}) {
            const RECT On = TickBox(Path).first;
            double Most = 1;
            int Marked = 0;
            Tree.ForEach(On, [&](int X, int Y) {
                // Looks up the same spot in the unticked box, by the distance from each strip's
                // own corner, so what differs is the mark. At does not check its place, so the row
                // of Other/Passes has to be in view.
                const TRgb Unticked = Tree.At(static_cast<int>(Off.left) + X - static_cast<int>(On.left),
                                              static_cast<int>(Off.top) + Y - static_cast<int>(On.top));
                const double Ratio = dunit::ContrastRatio(Tree.At(X, Y), Unticked);
                Most = std::max(Most, Ratio);
                Marked += Ratio >= dunit::OutlineContrast;
            });
            // Half the box's width in pixels, 8 for a 16 px box, must stand out. The outline does
            // not count, as it is alike in both boxes.
            EXPECT_GE(Marked, Box / 2) << Scheme << ": the mark in the tick box of " << Path
                                       << " against the box, the most contrast " << Most;
        }
    }

    void ExpectResultsRead(const std::string& Scheme, TRgb Window)
    {
        const TPicture List(Runner->Results());
        // The run leaves one failure and two errors, so there are two rows left to measure once
        // the selected first one is passed over.
        ASSERT_GE(ResultCount(), 3) << Scheme;
        // The first is selected, and the list's to draw.
        for (int Row = 1; Row < ResultCount(); ++Row)
            for (int Column = 0; Column < 3; ++Column) {
                RECT Cell{};
                // LVM_GETSUBITEMRECT takes its question in the rectangle it fills: the column in
                // top and the part wanted in left. Both have to be set anew for each cell, as the
                // answer overwrites them.
                Cell.top = Column;
                Cell.left = LVIR_LABEL;
                ::SendMessageW(Runner->Results(), LVM_GETSUBITEMRECT, Row, reinterpret_cast<LPARAM>(&Cell));
                const TRgb Ground = List.Ground(Cell);
                const auto [Most, Count] = List.Ink(Cell, Ground, dunit::ReadableContrast);
                EXPECT_GE(Most, dunit::ReadableContrast) << Scheme << ": result " << Row << ", column " << Column
                                                         << " (" << ResultText(Row, Column) << ") on " << Hex(Ground);
                EXPECT_EQ(Hex(Ground), Hex(Window)) << Scheme << ": result " << Row << ", column " << Column;
            }
    }

    void ExpectBarsStandOut(const std::string& Scheme, TRgb Face)
    {
        // The window's own ground, beside the bars.
        const TPicture Client(Runner->Window());
        const RECT Below = PlaceIn(Runner->Window(), Runner->Splitter(0));
        EXPECT_EQ(Hex(Client.Ground({Below.left, Below.top - 0, Below.right, Below.top + 1})), Hex(Face)) << Scheme;

        const TPicture Progress(Runner->Progress());
        const int Middle = Progress.Height() / 2;
        // The edge is read at the left border at half height and the fill in the middle of the
        // bar. After a run the bar is full, so the middle is in the fill's colour.
        const TRgb Edge = Progress.At(0, Middle), Done = Progress.At(Progress.Width() / 2, Middle);
        EXPECT_GE(dunit::ContrastRatio(Edge, Face), dunit::OutlineContrast)
            << Scheme << ": the progress bar's edge " << Hex(Edge) << " on the window's " << Hex(Face);
        EXPECT_GE(dunit::ContrastRatio(Done, Face), dunit::OutlineContrast)
            << Scheme << ": the progress bar's fill " << Hex(Done) << " on the window's " << Hex(Face);

        for (int Index = 0; Index < 2; ++Index) {
            const HWND Bar = Runner->Splitter(Index);
            // Taken before the bar gets the focus: the tree has it on the first pass and the other
            // splitter on the second. This is the picture the focused one is compared with.
            const TPicture Idle(Bar);
            const RECT All{0, 0, Idle.Width(), Idle.Height()};
            const auto [IdleMost, IdleCount] = Idle.Ink(All, Face, dunit::OutlineContrast);
            EXPECT_GE(IdleCount, Idle.Width() / 2)
                << Scheme << ": splitter " << Index << " on the window's " << Hex(Face) << ", the most contrast "
                << IdleMost;
            ::SetFocus(Bar);
            Pump();
            const TPicture Focused(Bar);
            const auto [FocusMost, FocusCount] = Focused.Ink(All, Face, dunit::OutlineContrast);
            int Changed = 0;
            // Counts the pixels the focus changed, at least as many as the bar is wide. Contrast
            // alone would not do, as a bar that stands out just as well without the focus would
            // pass it.
            Focused.ForEach(All, [&](int X, int Y) { Changed += Focused.At(X, Y) != Idle.At(X, Y); });
            EXPECT_GE(FocusCount, Idle.Width()) << Scheme << ": splitter " << Index << " focused, the most contrast "
                                                << FocusMost;
            EXPECT_GE(Changed, Idle.Width()) << Scheme << ": splitter " << Index << " shows no focus";
        }
        ::SetFocus(Runner->Tree());
        Pump();
    }
};

TEST_F(RunnerColours, ItsOwnPartsReadOnTheSystemsColours)
{
    const char* Named = std::getenv("RUNNER_SCHEME_NAME");
    const std::string Scheme = Named ? Named : "the system's scheme";
    // First makes sure that the scheme the caller named is really in force, since otherwise the
    // contrasts would be measured on some other colours under its name. Without RUNNER_SCHEME the
    // colours are taken as they are.
    ExpectScheme(SchemeOf("RUNNER_SCHEME"), Scheme.c_str());
    RunSome();
    ExpectItsOwnPartsRead(Scheme);
}

TEST_F(RunnerColours, ItsOwnPartsFollowAChangeOfColours)
{
    const auto Next = SchemeOf("RUNNER_NEXT_SCHEME");
    // SetSysColors changes the colours of the whole session and not just of this program, so it is
    // done only where a next scheme was given.
    if (Next.empty())
        GTEST_SKIP() << "no RUNNER_NEXT_SCHEME: the colours of a shared prefix are left alone";
    // The run comes before the change, so the results, ticks and bar are already on the screen in
    // the old colours and have to be drawn again in the new ones.
    RunSome();
    std::vector<int> Indexes;
    std::vector<COLORREF> Colours;
    for (const auto& [Index, Colour] : Next) {
        // SetSysColors takes two arrays of equal length, so the pairs are split with each index
        // and its colour at the same place.
        Indexes.push_back(Index);
        Colours.push_back(Colour);
    }
    ASSERT_TRUE(::SetSysColors(static_cast<int>(Indexes.size()), Indexes.data(), Colours.data()));
    // Lets the window handle the news of the changed colours and redraw itself before any picture
    // is taken.
    Pump();
    ExpectScheme(Next, "the next scheme");
    const char* Named = std::getenv("RUNNER_NEXT_SCHEME_NAME");
    ExpectItsOwnPartsRead(std::string("changed to ") + (Named ? Named : "the next scheme"));
}

} // namespace
