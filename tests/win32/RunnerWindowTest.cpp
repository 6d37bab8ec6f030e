// The runner window on the standard Windows controls, driven through its
// keys, menus, tree and lists as a user would.
#include <dunit/RunnerLooks.h>
#include <dunit/RunnerSettings.h>
#include <dunit/win32/GUITestRunner.h>
#include <vcl/Forms.h>
#include <vcl/win32/Text.h>
#include <vcl/win32/Widgets.h>

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "FontHeight.h"
#include "HostileGeometries.h"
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

int Argc = 1;
char Program[] = "RunnerWindowTest";
char* Argv[] = {Program, nullptr};
vcl::TApplication Application(Argc, Argv);

bool Contains(const RECT& Outer, const RECT& Inner)
{
    return Inner.left >= Outer.left && Inner.top >= Outer.top && Inner.right <= Outer.right &&
           Inner.bottom <= Outer.bottom;
}

RECT WorkArea(HWND Window)
{
    MONITORINFO Info{};
    Info.cbSize = sizeof Info;
    ::GetMonitorInfoW(::MonitorFromWindow(Window, MONITOR_DEFAULTTONEAREST), &Info);
    return Info.rcWork;
}

// A child's place in its parent's client area.
RECT PlaceIn(HWND Parent, HWND Child)
{
    RECT Rect{};
    ::GetWindowRect(Child, &Rect);
    ::MapWindowPoints(nullptr, Parent, reinterpret_cast<POINT*>(&Rect), 2);
    return Rect;
}

std::string Clipboard()
{
    std::string Text;
    if (!::OpenClipboard(nullptr))
        return Text;
    if (const HANDLE Data = ::GetClipboardData(CF_UNICODETEXT)) {
        Text = Narrow(static_cast<const wchar_t*>(::GlobalLock(Data)));
        ::GlobalUnlock(Data);
    }
    ::CloseClipboard();
    return Text;
}

class RunnerWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        TSpy::Reset();
        Root.AddTest(dunit::TTestSuite::Of<TSpy>("TSpy"));
        Root.AddTest(dunit::TTestSuite::Of<TSpy>("Other"));
        wchar_t Temp[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, Temp);
        Folder = std::filesystem::path(Temp) /
                 (L"RunnerWindowTest." + std::to_wstring(::GetCurrentProcessId()) + L"." +
                  std::to_wstring(::GetTickCount64()));
        std::filesystem::create_directories(Folder);
        Settings = (Folder / L"Runner.ini").wstring();
        Open();
    }
    void TearDown() override
    {
        Runner.reset();
        TSpy::Reset();
        std::error_code Ignored;
        std::filesystem::remove_all(Folder, Ignored);
    }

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
        Pump();
        EXPECT_EQ(Runner->Window(), nullptr) << "the window outlived its closing";
    }

    // Every message waiting, handled as the program's loop handles it.
    void Pump()
    {
        MSG Message;
        while (::PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE)) {
            if (Runner && Runner->PreTranslate(Message))
                continue;
            ::TranslateMessage(&Message);
            ::DispatchMessageW(&Message);
        }
    }

    // A key as the loop gets it in the view that has the focus, Shift or
    // Ctrl held or not.
    void Press(WPARAM Key, bool Shift = false, bool Ctrl = false)
    {
        BYTE State[256] = {};
        ::GetKeyboardState(State);
        State[VK_SHIFT] = Shift ? 0x80 : 0;
        State[VK_CONTROL] = Ctrl ? 0x80 : 0;
        ::SetKeyboardState(State);
        const HWND Target = ::GetFocus() ? ::GetFocus() : Runner->Tree();
        ::PostMessageW(Target, WM_KEYDOWN, Key, 1);
        ::PostMessageW(Target, WM_KEYUP, Key, static_cast<LPARAM>(0xC0000001u));
        Pump();
        State[VK_SHIFT] = 0;
        State[VK_CONTROL] = 0;
        ::SetKeyboardState(State);
    }

    // The row of "Suite/Case", or of the suite alone.
    std::size_t Node(const std::string& Path) const
    {
        for (std::size_t Node = 0; Node < Runner->Model().Nodes().size(); ++Node)
            if (Runner->Model().PathOf(Node) == Path)
                return Node;
        ADD_FAILURE() << "no row " << Path;
        return 0;
    }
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
        const auto State = static_cast<UINT>(::SendMessageW(Runner->Tree(), TVM_GETITEMSTATE,
                                                            reinterpret_cast<WPARAM>(Runner->Item(Node(Path))),
                                                            TVIS_STATEIMAGEMASK));
        return static_cast<int>(State >> 12);
    }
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
        Select(Path);
        Press(VK_SPACE);
    }
    // A click on the row's tick box, or on its name.
    void Click(const std::string& Path, bool OnTickBox = true)
    {
        RECT Text{};
        const HTREEITEM Item = Runner->Item(Node(Path));
        std::memcpy(&Text, &Item, sizeof Item);
        ASSERT_TRUE(::SendMessageW(Runner->Tree(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&Text)));
        const int Box = ::GetSystemMetricsForDpi(SM_CXSMICON, ::GetDpiForWindow(Runner->Window()));
        const POINT At{OnTickBox ? Text.left - Box / 2 - 1 : Text.left + 4, (Text.top + Text.bottom) / 2};
        POINT OnScreen = At;
        ::ClientToScreen(Runner->Tree(), &OnScreen);
        // The tree takes where a click was from the message's own place.
        ::SetCursorPos(OnScreen.x, OnScreen.y);
        ::PostMessageW(Runner->Tree(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(At.x, At.y));
        ::PostMessageW(Runner->Tree(), WM_LBUTTONUP, 0, MAKELPARAM(At.x, At.y));
        Pump();
    }
    std::string StatusPart(int Part) const
    {
        const auto Length = LOWORD(::SendMessageW(Runner->StatusBar(), SB_GETTEXTLENGTHW, Part, 0));
        std::wstring Text(Length + 1u, L'\0');
        ::SendMessageW(Runner->StatusBar(), SB_GETTEXTW, Part, reinterpret_cast<LPARAM>(Text.data()));
        Text.resize(Length);
        return Narrow(Text);
    }
    int ResultCount() const { return static_cast<int>(::SendMessageW(Runner->Results(), LVM_GETITEMCOUNT, 0, 0)); }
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
        Item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        Item.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendMessageW(Runner->Results(), LVM_SETITEMSTATE, Row, reinterpret_cast<LPARAM>(&Item));
        Pump();
    }
    bool MenuEnabled(UINT Id) const
    {
        const UINT State = ::GetMenuState(::GetMenu(Runner->Window()), Id, MF_BYCOMMAND);
        return State != static_cast<UINT>(-1) && !(State & (MF_GRAYED | MF_DISABLED));
    }
    bool ButtonEnabled(UINT Id) const
    {
        return ::SendMessageW(Runner->Toolbar(), TB_ISBUTTONENABLED, Id, 0) != 0;
    }
    std::string FileText() const
    {
        std::ifstream In(std::filesystem::path(Settings), std::ios::binary);
        std::ostringstream Text;
        Text << In.rdbuf();
        return Text.str();
    }
    void WriteFile(const std::string& Text) const
    {
        std::ofstream Out(std::filesystem::path(Settings), std::ios::binary | std::ios::trunc);
        Out << Text;
    }

    dunit::TTestSuite Root{"Program"};
    std::filesystem::path Folder;
    std::wstring Settings;
    std::unique_ptr<TRunner> Runner;
};

TEST_F(RunnerWindow, ShowsTheTreeAllTickedAndRunsNothingBeforeAsked)
{
    EXPECT_EQ(vcl::win32::WindowText(Runner->Window()), "Program");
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
        {TRunner::CommandId(dunit::TCommand::RunTicked), "&Run", "&Run\tF9", "Run"},
        {TRunner::CommandId(dunit::TCommand::RunSelected), "&Run", "Run &selected\tCtrl+F9", "Run selected"},
        {TRunner::CommandId(dunit::TCommand::RunFailed), "&Run", "Run &failed\tShift+F9", "Run failed"},
        {TRunner::CommandId(dunit::TCommand::Quit), "&Run", "&Quit\tCtrl+Q", ""},
        {TRunner::CommandId(dunit::TCommand::TickAll), "&Edit", "&Tick all\tCtrl+T", "Tick all"},
        {TRunner::CommandId(dunit::TCommand::UntickAll), "&Edit", "&Untick all\tCtrl+U", "Untick all"},
        {TRunner::CommandId(dunit::TCommand::CopyResults), "&Edit", "&Copy results\tCtrl+Shift+C", "Copy results"},
    };
    const HMENU Bar = ::GetMenu(Runner->Window());
    ASSERT_EQ(::GetMenuItemCount(Bar), 2);
    for (const auto& Command : Commands) {
        std::string InMenu;
        for (int Menu = 0; Menu < 2; ++Menu) {
            wchar_t Name[64] = {}, Item[64] = {};
            ::GetMenuStringW(Bar, Menu, Name, 64, MF_BYPOSITION);
            if (::GetMenuStringW(::GetSubMenu(Bar, Menu), Command.Id, Item, 64, MF_BYCOMMAND) > 0)
                InMenu = Narrow(Name) + " > " + Narrow(Item);
        }
        EXPECT_EQ(InMenu, std::string(Command.Menu) + " > " + Command.Item);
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
        if (Key.Ctrl && Key.Key == VK_F9)
            Select("Other/FailsCheck");
        Press(Key.Key, Key.Shift, Key.Ctrl);
        EXPECT_EQ(StatusPart(TRunner::PartRun), "Run: " + std::to_string(Key.RunAfter)) << Key.Name;
        EXPECT_EQ(Tick("TSpy/FailsCheck"), Key.FailsCheckTick) << Key.Name;
    }
    EXPECT_EQ(TSpy::Log().back(), "FailsCheck:TearDown");
}

TEST_F(RunnerWindow, ARunShowsEachOutcomeInTheTreeTheResultsAndTheDetails)
{
    ToggleWithSpace("Other"); // unticks all its cases
    ToggleWithSpace("TSpy/RaisesStd");
    EXPECT_EQ(Tick("TSpy"), 3);
    Press(VK_F9);

    EXPECT_EQ(TSpy::Log(), (Calls{"Passes:SetUp", "Passes:Passes", "Passes:TearDown", "FailsCheck:SetUp",
                                  "FailsCheck:FailsCheck", "FailsCheck:TearDown", "RaisesAssertion:SetUp",
                                  "RaisesAssertion:RaisesAssertion", "RaisesAssertion:TearDown"}));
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
    EXPECT_EQ(::SendMessageW(Runner->Progress(), PBM_GETRANGE, FALSE, 0), 3);
    const auto Bar = static_cast<COLORREF>(::SendMessageW(Runner->Progress(), PBM_GETBARCOLOR, 0, 0));
    EXPECT_GT(GetRValue(Bar), 2 * GetGValue(Bar)) << std::hex << Bar;

    ASSERT_EQ(ResultCount(), 2);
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

TEST_F(RunnerWindow, TicksFollowTheTickBoxAndSpaceAndShowInTheirSuite)
{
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

TEST_F(RunnerWindow, CopyResultsPutsThePlainReportOnTheClipboardAndOnlyAfterARun)
{
    ASSERT_TRUE(vcl::win32::SetClipboardText(nullptr, L"kept"));
    Press('C', true, true);
    EXPECT_EQ(Clipboard(), "kept");
    Press(VK_F9);
    Press('C', true, true);
    std::string Expected;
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
    const HWND Order[] = {Runner->Tree(),    Runner->Splitter(0), Runner->Results(),
                          Runner->Splitter(1), Runner->Details(),   Runner->Tree()};
    ASSERT_EQ(::GetFocus(), Order[0]);
    for (std::size_t Step = 1; Step < std::size(Order); ++Step) {
        Press(VK_TAB);
        EXPECT_EQ(::GetFocus(), Order[Step]) << "Tab " << Step;
    }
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
    const int Step = ::MulDiv(8, static_cast<int>(::GetDpiForWindow(Window)), 96);
    const int Tree = Height(Runner->Tree()), Results = Height(Runner->Results()), Details = Height(Runner->Details());

    ::SetFocus(Runner->Splitter(0));
    Press(VK_DOWN);
    EXPECT_EQ(Height(Runner->Tree()), Tree + Step);
    EXPECT_EQ(Height(Runner->Results()), Results - Step);
    EXPECT_EQ(Height(Runner->Details()), Details);

    ::SetFocus(Runner->Splitter(1));
    Press(VK_UP);
    EXPECT_EQ(Height(Runner->Results()), Results - 2 * Step);
    EXPECT_EQ(Height(Runner->Details()), Details + Step);

    // Dragged 30 px down with the mouse.
    const HWND Bar = Runner->Splitter(0);
    ::PostMessageW(Bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 2));
    Pump();
    ::PostMessageW(Bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 32));
    ::PostMessageW(Bar, WM_LBUTTONUP, 0, MAKELPARAM(5, 32));
    Pump();
    EXPECT_EQ(Height(Runner->Tree()), Tree + Step + 30);

    // Dragged past the window, each pane keeps its least.
    ::PostMessageW(Bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 2));
    ::PostMessageW(Bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 30000));
    ::PostMessageW(Bar, WM_LBUTTONUP, 0, MAKELPARAM(5, 30000));
    Pump();
    RECT Client{};
    ::GetClientRect(Window, &Client);
    for (const HWND Pane : {Runner->Tree(), Runner->Results(), Runner->Details()}) {
        EXPECT_TRUE(Contains(Client, PlaceIn(Window, Pane))) << testing::PrintToString(PlaceIn(Window, Pane));
        EXPECT_GE(Height(Pane), FontHeight(Pane)) << testing::PrintToString(PlaceIn(Window, Pane));
    }
}

TEST_F(RunnerWindow, EscapeLeavesItOpenAndClosingDuringARunWaitsForTheRunToEnd)
{
    Press(VK_ESCAPE);
    EXPECT_TRUE(::IsWindowVisible(Runner->Window()));
    std::vector<bool> OpenDuring;
    TSpy::During = [&](const TSpy&) {
        ::SendMessageW(Runner->Window(), WM_CLOSE, 0, 0);
        OpenDuring.push_back(Runner->Window() != nullptr);
    };
    Press(VK_F9);
    EXPECT_EQ(OpenDuring, std::vector<bool>(8, true));
    // The run counted to its end, and the window closed after it.
    EXPECT_EQ(Runner->Model().RunCount(), 8);
    Pump();
    EXPECT_EQ(Runner->Window(), nullptr);
}

TEST_F(RunnerWindow, QuitClosesItAndTheNextStartHasTheTicksAndThePlace)
{
    ToggleWithSpace("TSpy/FailsCheck");
    ToggleWithSpace("Other");
    const RECT Work = WorkArea(Runner->Window());
    ::SetWindowPos(Runner->Window(), nullptr, Work.left + 20, Work.top + 30, 560, 440, SWP_NOZORDER);
    Pump();
    RECT Before{};
    ::GetWindowRect(Runner->Window(), &Before);
    Press('Q', false, true);
    EXPECT_EQ(Runner->Window(), nullptr) << "Ctrl+Q did not close the window";
    EXPECT_NE(FileText().find("TSpy/FailsCheck=0"), std::string::npos) << FileText();

    Open();
    EXPECT_EQ(Tick("TSpy/Passes"), 2);
    EXPECT_EQ(Tick("TSpy/FailsCheck"), 1);
    EXPECT_EQ(Tick("TSpy"), 3);
    EXPECT_EQ(Tick("Other/Passes"), 1);
    RECT After{};
    ::GetWindowRect(Runner->Window(), &After);
    EXPECT_TRUE(::EqualRect(&Before, &After)) << testing::PrintToString(Before) << " then "
                                              << testing::PrintToString(After);
}

TEST_F(RunnerWindow, ItsFirstSizeFitsTheWorkArea)
{
    RECT Outer{}, Client{};
    ::GetWindowRect(Runner->Window(), &Outer);
    ::GetClientRect(Runner->Window(), &Client);
    EXPECT_TRUE(Contains(WorkArea(Runner->Window()), Outer)) << testing::PrintToString(Outer);
    const int Dpi = static_cast<int>(::GetDpiForWindow(Runner->Window()));
    EXPECT_EQ(Client.right, ::MulDiv(720, Dpi, 96));
}

class HostileGeometries : public RunnerWindow, public ::testing::WithParamInterface<HostileGeometry> {};

// A size and place from the file are clamped to the work area the window
// opens on, and saved again as the window stood.
TEST_P(HostileGeometries, AreClampedToTheWorkAreaAndSavedAsShown)
{
    Runner.reset();
    WriteFile(std::string("[Window]\nGeometry=") + GetParam().Line + "\n");
    Open();
    RECT Outer{};
    ::GetWindowRect(Runner->Window(), &Outer);
    const RECT Work = WorkArea(Runner->Window());
    EXPECT_TRUE(Contains(Work, Outer)) << testing::PrintToString(Outer) << " on " << testing::PrintToString(Work);
    Close();
    const dunit::TWindowPlace Saved = dunit::ParseSettings(FileText()).Place;
    ASSERT_TRUE(Saved.Known) << FileText();
    const RECT Again{Saved.X, Saved.Y, Saved.X + Saved.Width, Saved.Y + Saved.Height};
    EXPECT_TRUE(Contains(Work, Again)) << testing::PrintToString(Again);
}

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
    const UINT From = ::GetDpiForWindow(Window);
    const int TextBefore = FontHeight(Runner->Tree());
    const UINT Dpi = GetParam().Dpi;
    // As the system suggests it: the window's size at the new DPI, which
    // fits the screen.
    ::SetWindowPos(Window, nullptr, 0, 0, 560, 380, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT Suggested{};
    ::GetWindowRect(Window, &Suggested);
    Suggested.right = Suggested.left + ::MulDiv(Suggested.right - Suggested.left, static_cast<int>(Dpi),
                                                static_cast<int>(From));
    Suggested.bottom = Suggested.top + ::MulDiv(Suggested.bottom - Suggested.top, static_cast<int>(Dpi),
                                                static_cast<int>(From));
    ::SendMessageW(Window, WM_DPICHANGED, MAKEWPARAM(Dpi, Dpi), reinterpret_cast<LPARAM>(&Suggested));
    Pump();
    RECT Outer{};
    ::GetWindowRect(Window, &Outer);
    EXPECT_TRUE(::EqualRect(&Outer, &Suggested)) << testing::PrintToString(Outer);
    EXPECT_NEAR(FontHeight(Runner->Tree()), ::MulDiv(TextBefore, static_cast<int>(Dpi), static_cast<int>(From)), 2);
    for (const HWND View : {Runner->Results(), Runner->Details(), Runner->StatusBar(), Runner->Toolbar()})
        EXPECT_EQ(FontHeight(View), FontHeight(Runner->Tree()));
    const auto Images = reinterpret_cast<HIMAGELIST>(::SendMessageW(Runner->Tree(), TVM_GETIMAGELIST, TVSIL_STATE, 0));
    int Width = 0, Height = 0;
    ::ImageList_GetIconSize(Images, &Width, &Height);
    EXPECT_EQ(Width, ::MulDiv(16, static_cast<int>(Dpi), 96));
    MINMAXINFO Least{};
    ::SendMessageW(Window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&Least));
    EXPECT_GE(Least.ptMinTrackSize.x, ::MulDiv(360, static_cast<int>(Dpi), 96));

    // The bars and panes stand one below the other and fill the client area.
    RECT Client{};
    ::GetClientRect(Window, &Client);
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

INSTANTIATE_TEST_SUITE_P(Screens, RunnerAtDpi, ::testing::Values(DpiCase{96}, DpiCase{144}, DpiCase{192}),
                         [](const auto& Info) { return std::to_string(Info.param.Dpi); });

} // namespace
