// The runner's one contract, run against the Win32 view at 96, 144 and 192
// DPI: menus, keys and toolbar buttons as the window gets them, tick boxes
// by Space, a click and the screen reader's action.
#include <dunit/RunnerParts.h>
#include <dunit/win32/GUITestRunner.h>
#include <vcl/Forms.h>
#include <vcl/win32/Text.h>
#include <vcl/win32/Widgets.h>

#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "FontHeight.h"
#include "LiveRegionWatcher.h"
#include "RunnerContract.h"
#include "RunnerDriving.h"

namespace {

using contract::TTickWay;
using contract::TWay;
using vcl::win32::Narrow;
using TRunner = dunit::TGUITestRunner;

// Argv ends in a null pointer that Argc doesn't count, as main's does. Globals of one file are set
// up in the order written, so these stay above Application, which takes them.
int Argc = 1;
char Program[] = "RunnerContractTest";
char* Argv[] = {Program, nullptr};
// Built before main runs and kept until the process ends, so the runners of all rows share this
// one application.
vcl::TApplication Application(Argc, Argv);

// A client rectangle starts at 0, 0, so its bottom is its height.
int ClientHeight(HWND Window)
{
    RECT Client{};
    ::GetClientRect(Window, &Client);
    return Client.bottom;
}

// Turns the contract's steps into messages to a real runner window and reads the answers back from
// its controls. Most steps end in Pump, so that what they posted is handled before the next step
// or reading.
class TWin32Driver : public contract::TRunnerDriver {
public:
    explicit TWin32Driver(UINT Dpi) : FDpi(Dpi)
    {
        // The same spy tests under two suite names. Both go in before Reopen builds a runner from
        // Root.
        Root.AddTest(dunit::TTestSuite::Of<TSpy>("TSpy"));
        Root.AddTest(dunit::TTestSuite::Of<TSpy>("Other"));
        wchar_t Temp[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, Temp);
        // Process id and tick count keep test processes that run side by side out of each other's
        // folder: process 1234 at tick 5678 gets RunnerContractTest.1234.5678.
        Folder = std::filesystem::path(Temp) / (L"RunnerContractTest." + std::to_wstring(::GetCurrentProcessId()) +
                                                L"." + std::to_wstring(::GetTickCount64()));
        std::filesystem::create_directories(Folder);
        // Only the path is set: the row's first runner finds no settings file there.
        Settings = (Folder / L"Runner.ini").wstring();
        // What an earlier row copied is not this one's.
        if (::OpenClipboard(nullptr)) {
            ::EmptyClipboard();
            ::CloseClipboard();
        }
        // Comes last, as it needs Root filled and Settings named. Called from a constructor, it is
        // this class's own Reopen that runs, even if a class derived from this one overrides it.
        Reopen();
    }
    ~TWin32Driver() override
    {
        // The runner goes before the folder that holds its settings file.
        Runner.reset();
        std::error_code Ignored;
        // With an error code to fill, remove_all reports a failure there instead of throwing out
        // of the destructor; a folder left behind fails no test.
        std::filesystem::remove_all(Folder, Ignored);
    }

    // A failed ASSERT leaves only this function, not the test that called it, and it compiles only
    // where the function returns void.
    void Give(dunit::TCommand Command, TWay Way) override
    {
        const dunit::TCommandInfo& Info = dunit::CommandInfo(Command, dunit::TGUITestRunner::Convention);
        const WORD Id = TRunner::CommandId(Command);
        switch (Way) {
        case TWay::Menu: {
            // A click on its item: nothing where the item is disabled.
            const UINT State = ::GetMenuState(::GetMenu(Runner->Window()), Id, MF_BYCOMMAND);
            // The -1 for a missing item has every bit set, so it would pass for a disabled item
            // below if it weren't caught first.
            ASSERT_NE(State, static_cast<UINT>(-1)) << Info.Name << " is in no menu";
            // A posted WM_COMMAND reaches the window even when the item is grey, so the state has
            // to be asked here.
            if (!(State & (MF_GRAYED | MF_DISABLED)))
                ::PostMessageW(Runner->Window(), WM_COMMAND, MAKEWPARAM(Id, 0), 0);
            Pump();
            return;
        }
        case TWay::Key: {
            const dunit::TShortcut& Keys = Info.Shortcut;
            // Exit has no key of its own: Alt+F4 closes the window, as it does any.
            if (Keys.None())
                return runner_driving::PressWithAlt(*Runner, VK_F4);
            // Letters are their own virtual key codes, and the function keys follow each other: F9
            // is VK_F1 + 9 - 1.
            Press(Keys.Letter ? static_cast<WPARAM>(Keys.Letter) : static_cast<WPARAM>(VK_F1 + Keys.Function - 1),
                  Keys.Shift, Keys.Ctrl);
            return;
        }
        case TWay::Toolbar: {
            // A command without a button goes by the menu, so a row can ask for this way with any
            // command.
            if (!Info.OnToolbar)
                return Give(Command, TWay::Menu);
            // TB_GETITEMRECT wants the button's index, not its command. For an unknown command the
            // index is -1, and the assertion below fails.
            const auto Index = ::SendMessageW(Runner->Toolbar(), TB_COMMANDTOINDEX, Id, 0);
            RECT Button{};
            ASSERT_TRUE(::SendMessageW(Runner->Toolbar(), TB_GETITEMRECT, static_cast<WPARAM>(Index),
                                       reinterpret_cast<LPARAM>(&Button)))
                << Info.Name << " has no button";
            // The middle of the button, in the toolbar's own coordinates: edges 24 and 48 give 36.
            // Press and release fall on the same point, as a toolbar gives its command only when
            // released over the pressed button.
            const LPARAM At = MAKELPARAM((Button.left + Button.right) / 2, (Button.top + Button.bottom) / 2);
            ::PostMessageW(Runner->Toolbar(), WM_LBUTTONDOWN, MK_LBUTTON, At);
            ::PostMessageW(Runner->Toolbar(), WM_LBUTTONUP, 0, At);
            Pump();
            return;
        }
        }
    }

    // The result says whether this way exists here, not whether the tick changed.
    bool Tick(const std::string& Path, TTickWay Way) override
    {
        switch (Way) {
        case TTickWay::Space:
            // Space acts on the focused control's current row, so the row is selected first.
            Select(Path);
            Press(VK_SPACE);
            return true;
        case TTickWay::Mouse:
            runner_driving::ClickRow(*Runner, Node(Path));
            return true;
        case TTickWay::Accessibility:
            // Wine's accessibility has no tree items, nor actions on them.
            return false;
        }
        return false;
    }

    void Select(const std::string& Path) override
    {
        ::SetFocus(Runner->Tree());
        ::SendMessageW(Runner->Tree(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(Runner->Item(Node(Path))));
        Pump();
    }
    // As the close button asks it: at once, whatever runs.
    void Close() override
    {
        // A window already closed is passed over, so a second Close only pumps.
        if (Runner && Runner->Window())
            ::SendMessageW(Runner->Window(), WM_CLOSE, 0, 0);
        Pump();
    }
    // Only the sign of Towards counts: below 0 is one press of Up, anything else one of Down.
    void MoveBar(int Bar, int Towards, bool Ctrl) override
    {
        ::SetFocus(Runner->Splitter(Bar));
        Press(Towards < 0 ? VK_UP : VK_DOWN, false, Ctrl);
    }
    void CopyResultRow(int Row) override
    {
        LVITEMW Item{};
        // stateMask names the bits to change and state their new values; without the mask nothing
        // would be selected.
        Item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        Item.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendMessageW(Runner->Results(), LVM_SETITEMSTATE, static_cast<WPARAM>(Row), reinterpret_cast<LPARAM>(&Item));
        ::SetFocus(Runner->Results());
        Pump();
        // Ctrl+C goes to the list only because it has the focus by now.
        Press('C', false, true);
    }
    void ShrinkToLeast() override
    {
        ::SetWindowPos(Runner->Window(), nullptr, 0, 0, 1, 1, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // The window was asked for 1 by 1 pixel; the size it has now is the least it allows.
        Pump();
    }
    void SizeInLines(double Width, double Height) override
    {
        const dunit::TTextMetrics Font{Line(), 0};
        // SetWindowPos takes the outer size, so what frame, title and menu add is put on top: 816
        // outside and 800 inside add 16 to the width.
        RECT Outer{}, Client{};
        ::GetWindowRect(Runner->Window(), &Outer);
        ::GetClientRect(Runner->Window(), &Client);
        ::SetWindowPos(Runner->Window(), nullptr, 0, 0,
                       dunit::LinesToPixels(Width, Font) + (Outer.right - Outer.left) - Client.right,
                       dunit::LinesToPixels(Height, Font) + (Outer.bottom - Outer.top) - Client.bottom,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Pump();
    }
    // As the system moves it to a screen of the next DPI up, or back down.
    bool ChangeScale() override
    {
        const UINT From = ::GetDpiForWindow(Runner->Window());
        // 96 goes to 144, 144 to 192, and 192 or more back to 96.
        const UINT To = From >= 192 ? 96 : From + 48;
        SetDpi(To);
        return ::GetDpiForWindow(Runner->Window()) == To || FDpiSent == To;
    }
    void Reopen() override
    {
        // Without this the old runner would live until the new one was built, and both would use
        // the same settings file for a while.
        Runner.reset();
        Runner = std::make_unique<TRunner>(Root, Settings);
        Runner->Show();
        ::SetForegroundWindow(Runner->Window());
        Pump();
        // A new window starts at its screen's DPI, whatever the last one was told, and SetDpi
        // scales from this value.
        FDpiSent = ::GetDpiForWindow(Runner->Window());
        if (FDpi != FDpiSent)
            SetDpi(FDpi);
    }

    bool Shown() const override { return Runner && Runner->Window() && ::IsWindowVisible(Runner->Window()); }
    std::string TickOf(const std::string& Path) const override
    {
        // The tree keeps the number of the tick box image in bits 12 to 15, so 0x2000 shifted by
        // 12 gives 2.
        const auto State = static_cast<UINT>(::SendMessageW(Runner->Tree(), TVM_GETITEMSTATE,
                                                            reinterpret_cast<WPARAM>(Runner->Item(Node(Path))),
                                                            TVIS_STATEIMAGEMASK)) >>
                           12;
        // Any number but 1 and 2 reads as partly, 0 for no image included.
        return State == 2 ? "on" : State == 1 ? "off" : "partly";
    }
    std::string Counters() const override
    {
        std::string Text;
        // Stops short of the message part. SB_GETTEXTW is told no buffer size, so a part's text
        // has to stay under 128 characters.
        for (int Part = 0; Part < TRunner::PartMessage; ++Part) {
            wchar_t Part_[128] = {};
            ::SendMessageW(Runner->StatusBar(), SB_GETTEXTW, static_cast<WPARAM>(Part), reinterpret_cast<LPARAM>(Part_));
            if (!Text.empty())
                Text += ", ";
            Text += Narrow(Part_);
        }
        return Text;
    }
    // The tree's font, which every view draws in.
    int Line() const override { return LineHeight(Runner->Tree()); }
    int BarTop(int Bar) const override { return runner_driving::PlaceIn(Runner->Window(), Runner->Splitter(Bar)).top; }
    std::array<int, dunit::PaneCount> PaneHeights() const override
    {
        // A list's rows in lines: a tree's rows are taller than its text.
        const int Row = std::max(static_cast<int>(::SendMessageW(Runner->Tree(), TVM_GETITEMHEIGHT, 0, 0)), Line());
        const HWND Header = reinterpret_cast<HWND>(::SendMessageW(Runner->Results(), LVM_GETHEADER, 0, 0));
        RECT HeaderPlace{};
        if (Header)
            ::GetWindowRect(Header, &HeaderPlace);
        // The header lies inside the list's client area: 200 pixels with a header of 24 leave 176
        // for rows. Without a header the place stays zero and nothing is taken off.
        const int Results = ClientHeight(Runner->Results()) - (HeaderPlace.bottom - HeaderPlace.top);
        // Scales the tree as if its rows were one text line high: 300 pixels with rows of 20 and
        // lines of 16 give 240, which is 15 lines for 15 rows.
        return {ClientHeight(Runner->Tree()) * Line() / Row, Results, ClientHeight(Runner->Details())};
    }
    bool StatusLineInView() const override
    {
        RECT Client{};
        ::GetClientRect(Runner->Window(), &Client);
        const RECT Status = runner_driving::PlaceIn(Runner->Window(), Runner->StatusBar());
        // The last condition refuses a status bar squeezed to no height, which would pass the
        // others.
        return ::IsWindowVisible(Runner->StatusBar()) && Status.top >= Client.top && Status.bottom <= Client.bottom &&
               Status.bottom > Status.top;
    }
    bool OnItsScreen() const override
    {
        MONITORINFO Info{};
        // GetMonitorInfoW fails unless the size is filled in first.
        Info.cbSize = sizeof Info;
        ::GetMonitorInfoW(::MonitorFromWindow(Runner->Window(), MONITOR_DEFAULTTONEAREST), &Info);
        RECT Outer{};
        ::GetWindowRect(Runner->Window(), &Outer);
        // The work area leaves out the taskbar. A window that just touches its edges still counts
        // as inside.
        return Outer.left >= Info.rcWork.left && Outer.top >= Info.rcWork.top && Outer.right <= Info.rcWork.right &&
               Outer.bottom <= Info.rcWork.bottom;
    }
    std::string Clipboard() const override
    {
        // Windows' lines, read as the model writes them.
        std::string Text = runner_driving::Clipboard();
        // Drops only the \r of each pair, so "a\r\nb" becomes "a\nb" and a lone \r stays.
        for (std::size_t At; (At = Text.find("\r\n")) != std::string::npos;)
            Text.erase(At, 1);
        return Text;
    }
    int ResultCount() const override
    {
        return static_cast<int>(::SendMessageW(Runner->Results(), LVM_GETITEMCOUNT, 0, 0));
    }
    std::string ResultCells(int Row) const override
    {
        std::string Text;
        for (int Column = 0; Column < static_cast<int>(dunit::ResultColumns().size()); ++Column) {
            wchar_t Cell[512] = {};
            LVITEMW Item{};
            Item.iSubItem = Column;
            Item.pszText = Cell;
            // Counts the closing null, so a longer cell is cut to 511 characters.
            Item.cchTextMax = 512;
            ::SendMessageW(Runner->Results(), LVM_GETITEMTEXTW, static_cast<WPARAM>(Row), reinterpret_cast<LPARAM>(&Item));
            if (Column)
                Text += '\t';
            Text += Narrow(Cell);
        }
        return Text;
    }
    int SelectedResult() const override
    {
        // Starting from -1 includes row 0 in the search. The result is the topmost selected row,
        // or -1 if there is none.
        return static_cast<int>(
            ::SendMessageW(Runner->Results(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    }
    std::string Details() const override { return vcl::win32::WindowText(Runner->Details()); }
    std::string SavedGeometry() const override
    {
        // Opened as binary, so a line keeps its \r, which is cut off below.
        std::ifstream In(std::filesystem::path(Settings), std::ios::binary);
        if (!In)
            return "no settings file";
        for (std::string Line; std::getline(In, Line);)
            if (Line.rfind("Geometry=", 0) == 0) {
                if (!Line.empty() && Line.back() == '\r')
                    Line.pop_back();
                // Skips the 9 characters of "Geometry=".
                return Line.substr(9);
            }
        return "no Geometry line";
    }
    std::vector<std::vector<std::string>> MenuBar() const override
    {
        std::vector<std::vector<std::string>> Bar;
        const HMENU Menus = ::GetMenu(Runner->Window());
        for (int Menu = 0; Menu < ::GetMenuItemCount(Menus); ++Menu) {
            // Each entry holds the menu's title first, then its items without the separators.
            Bar.push_back({TextOf(Menus, Menu)});
            const HMENU Items = ::GetSubMenu(Menus, Menu);
            for (int Item = 0; Item < ::GetMenuItemCount(Items); ++Item)
                if (!(::GetMenuState(Items, static_cast<UINT>(Item), MF_BYPOSITION) & MF_SEPARATOR))
                    Bar.back().push_back(TextOf(Items, Item));
        }
        return Bar;
    }
    contract::TItemPlace PlaceOf(dunit::TCommand Command) const override
    {
        const HMENU Menus = ::GetMenu(Runner->Window());
        for (int Menu = 0; Menu < ::GetMenuItemCount(Menus); ++Menu) {
            const HMENU Items = ::GetSubMenu(Menus, Menu);
            // Counts items as MenuBar lists them: in New, separator, Exit, the last has position 2
            // but is shown as 1.
            int Shown = 0;
            for (int Item = 0; Item < ::GetMenuItemCount(Items); ++Item) {
                if (::GetMenuState(Items, static_cast<UINT>(Item), MF_BYPOSITION) & MF_SEPARATOR)
                    continue;
                if (::GetMenuItemID(Items, Item) == TRunner::CommandId(Command))
                    return {Menu, Shown};
                ++Shown;
            }
        }
        // The default place stands for a command that is in no menu.
        return {};
    }

    // What a screen reader hears of the live region the view announces in.
    // Where the system raises UI Automation's notifications instead, a
    // WinEvent hook hears nothing.
    bool HearAnnouncements() override
    {
        if (TLiveRegionWatcher::SystemHasNotifications())
            return false;
        Watcher = std::make_unique<TLiveRegionWatcher>();
        return Watcher->Hooked();
    }
    std::vector<std::string> Announced() override
    {
        // Needs a HearAnnouncements that returned true before. Heard keeps growing, so each call
        // returns everything since the start, not just what is new.
        for (std::string& Text : Watcher->TakeUntilMark())
            Heard.push_back(std::move(Text));
        return Heard;
    }
    std::string Outcome() const override { return Runner->Model().Outcome(); }

private:
    // Asks by position, as a menu's title has no command id to ask by.
    static std::string TextOf(HMENU Menu, int Position)
    {
        wchar_t Text[128] = {};
        ::GetMenuStringW(Menu, static_cast<UINT>(Position), Text, 128, MF_BYPOSITION);
        return Narrow(Text);
    }

    void Pump() { runner_driving::Pump(Runner.get()); }
    void Press(WPARAM Key, bool Shift = false, bool Ctrl = false) { runner_driving::Press(*Runner, Key, Shift, Ctrl); }
    // As the system tells a window moved to a screen of Dpi, with the
    // size it suggests there.
    void SetDpi(UINT Dpi)
    {
        RECT Suggested{};
        ::GetWindowRect(Runner->Window(), &Suggested);
        // Scales from the DPI last told, since a WM_DPICHANGED sent by hand leaves the window's
        // real DPI as it was. From 96 to 144, a width of 800 becomes 1200; the top left corner
        // stays.
        const int From = static_cast<int>(FDpiSent);
        Suggested.right = Suggested.left + ::MulDiv(Suggested.right - Suggested.left, static_cast<int>(Dpi), From);
        Suggested.bottom = Suggested.top + ::MulDiv(Suggested.bottom - Suggested.top, static_cast<int>(Dpi), From);
        ::SendMessageW(Runner->Window(), WM_DPICHANGED, MAKEWPARAM(Dpi, Dpi), reinterpret_cast<LPARAM>(&Suggested));
        FDpiSent = Dpi;
        Pump();
    }
    std::size_t Node(const std::string& Path) const { return runner_driving::Node(*Runner, Path); }

    // FDpi is what the row asks for, FDpiSent what the window was last told.
    UINT FDpi, FDpiSent = USER_DEFAULT_SCREEN_DPI;
    dunit::TTestSuite Root{"Program"};
    std::filesystem::path Folder;
    std::wstring Settings;
    // Declared after Root and Settings, which it is built from, so it is also destroyed before
    // them.
    std::unique_ptr<TRunner> Runner;
    std::unique_ptr<TLiveRegionWatcher> Watcher;
    std::vector<std::string> Heard;
};

class RunnerContract : public ::testing::TestWithParam<std::tuple<contract::TContractRow, UINT>> {
protected:
    // The spy's state is shared by all tests, so it is cleared on both sides of a row. By TearDown
    // the driver, a local of the test body, is gone.
    void SetUp() override { TSpy::Reset(); }
    void TearDown() override { TSpy::Reset(); }
};

TEST_P(RunnerContract, Holds)
{
    const auto& [Row, Dpi] = GetParam();
    TWin32Driver View(Dpi);
    const std::string Seen = Row.Run(View);
    // Finding the text at 0 makes this a test for a prefix; the rest of Seen gives the reason for
    // the skip.
    if (Seen.rfind(contract::CannotHere, 0) == 0)
        GTEST_SKIP() << Seen;
    EXPECT_EQ(Seen, Row.ExpectedOn(contract::TPlatform::Windows)) << Row.Name << " at " << Dpi << " DPI";
}

INSTANTIATE_TEST_SUITE_P(Win32, RunnerContract,
                         ::testing::Combine(::testing::ValuesIn(contract::ContractRows()),
                                            ::testing::Values(96u, 144u, 192u)),
                         [](const auto& Info) {
                             // Test names must be unique and made of letters, digits and
                             // underscores, so row names must be too. A row Foo at 144 DPI becomes
                             // FooAt144.
                             return std::get<0>(Info.param).Name + "At" + std::to_string(std::get<1>(Info.param));
                         });

} // namespace
