// The converter window on the Win32 backend, as a user and assistive
// technology meet it: its standard controls, built from main.ui, driven by
// the messages that keys and clicks send.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <vcl/Forms.h>
#include <vcl/win32/Text.h>
#include <vcl/win32/Win32.h>

#include "ErrorBoxWatcher.h"
#include "main.h"

namespace {

using vcl::win32::Narrow;
using vcl::win32::Wide;
using vcl::win32::WindowText;

std::string ClassOf(HWND Window)
{
    wchar_t Class[32] = {};
    ::GetClassNameW(Window, Class, 32);
    return Narrow(Class);
}

// A rectangle in the client area's coordinates, as "L,T WxH".
std::string InClient(HWND Window)
{
    RECT R{};
    ::GetWindowRect(Window, &R);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(Window), reinterpret_cast<POINT*>(&R), 2);
    return std::to_string(R.left) + "," + std::to_string(R.top) + " " + std::to_string(R.right - R.left) + "x" +
           std::to_string(R.bottom - R.top);
}

std::string Rect(int L, int T, int W, int H)
{
    return std::to_string(L) + "," + std::to_string(T) + " " + std::to_string(W) + "x" + std::to_string(H);
}

// The height of the text a window draws in its font.
int FontHeight(HWND Window)
{
    const HDC Context = ::GetDC(Window);
    const HGDIOBJ Before = ::SelectObject(Context, reinterpret_cast<HFONT>(::SendMessageW(Window, WM_GETFONT, 0, 0)));
    TEXTMETRICW Metrics{};
    ::GetTextMetricsW(Context, &Metrics);
    ::SelectObject(Context, Before);
    ::ReleaseDC(Window, Context);
    return Metrics.tmHeight;
}

class ConverterWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        Application.Initialize();
        Application.CreateForm(fMain);
        fMain->Show();
        ::SetForegroundWindow(Form());
        vcl::win32::ProcessMessages();
    }

    HWND Form() const { return vcl::win32::Window(*fMain); }
    static HWND Of(const vcl::TControl* Control) { return vcl::win32::Window(*Control); }

    // A key as the message loop gets it, Shift held or not.
    static void Press(HWND Window, WPARAM Key, bool Shift = false)
    {
        BYTE State[256] = {};
        ::GetKeyboardState(State);
        State[VK_SHIFT] = Shift ? 0x80 : 0;
        ::SetKeyboardState(State);
        ::PostMessageW(Window, WM_KEYDOWN, Key, 1);
        ::PostMessageW(Window, WM_KEYUP, Key, static_cast<LPARAM>(0xC0000001u));
        vcl::win32::ProcessMessages();
        State[VK_SHIFT] = 0;
        ::SetKeyboardState(State);
    }

    void Fields(const std::string& Base, const std::string& Number, const std::string& Text)
    {
        fMain->leBase->SetText(Base);
        fMain->leNumber->SetText(Number);
        fMain->leText->SetText(Text);
    }

    std::vector<std::string> FieldTexts() const
    {
        return {fMain->leBase->Text(), fMain->leNumber->Text(), fMain->leText->Text()};
    }

    // Clicks Button with the error box watched; the box it showed, if any.
    TSeenBox Click(vcl::TButton* Button, bool PressCopy = false)
    {
        TErrorBoxWatcher Watcher(Form(), PressCopy);
        ::SendMessageW(Of(Button), BM_CLICK, 0, 0);
        vcl::win32::ProcessMessages();
        return Watcher.Join();
    }

    int Argc = 1;
    char* Argv[2] = {const_cast<char*>("Radixmill"), nullptr};
    vcl::TApplication Application{Argc, Argv};
};

TEST_F(ConverterWindow, IsBuiltFromItsStoredLayoutWithStandardControls)
{
    EXPECT_EQ(WindowText(Form()), "Radixmill");
    RECT Outer{};
    ::GetWindowRect(Form(), &Outer);
    EXPECT_EQ(Rect(Outer.left, Outer.top, Outer.right - Outer.left, Outer.bottom - Outer.top), Rect(188, 81, 422, 149))
        << "at 96 DPI, frame included";
    ASSERT_EQ(vcl::win32::FormDpi(*fMain), 96u);

    struct Row {
        const vcl::TControl* Control;
        const char* Class;
        const char* Caption; // a button's text, an edit's label
        std::string Bounds;
    };
    const Row Table[] = {
        {fMain->leBase, "Edit", "Base", Rect(24, 20, 81, 21)},
        {fMain->leNumber, "Edit", "Number", Rect(128, 20, 121, 21)},
        {fMain->leText, "Edit", "Text", Rect(268, 20, 121, 21)},
        {fMain->BtnToString, "Button", "To String", Rect(132, 76, 75, 25)},
        {fMain->btnToNumber, "Button", "To Number", Rect(228, 76, 75, 25)},
    };
    for (const Row& Row : Table) {
        const HWND Window = Of(Row.Control);
        SCOPED_TRACE(Row.Control->Name());
        EXPECT_EQ(ClassOf(Window), Row.Class);
        EXPECT_EQ(InClient(Window), Row.Bounds);
        const LONG Style = ::GetWindowLongW(Window, GWL_STYLE);
        EXPECT_TRUE(Style & WS_TABSTOP);
        if (const auto* Edit = dynamic_cast<const vcl::TLabeledEdit*>(Row.Control)) {
            EXPECT_EQ(Edit->LabelCaption(), Row.Caption);
            EXPECT_EQ(Edit->Text(), "");
            const HWND Label = vcl::win32::EditLabel(*Edit);
            EXPECT_EQ(ClassOf(Label), "Static");
            // Flush left, as high as the font, 3 above the edit (Windows'
            // Tahoma 8 pt is 13 high, Wine's 12).
            RECT L{}, E{};
            ::GetWindowRect(Label, &L);
            ::GetWindowRect(Window, &E);
            EXPECT_EQ(L.left, E.left);
            EXPECT_EQ(E.top - L.bottom, 3);
            EXPECT_EQ(L.bottom - L.top, FontHeight(Label)) << InClient(Label);
            // Assistive technology names an edit after the static text before it.
            EXPECT_EQ(::GetWindow(Window, GW_HWNDPREV), Label);
        } else {
            EXPECT_EQ(WindowText(Window), Row.Caption);
            EXPECT_EQ(Style & 0x0F, BS_PUSHBUTTON) << "no default button";
        }
    }
    // The font is the design's.
    LOGFONTW Font{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(Of(fMain->leBase), WM_GETFONT, 0, 0)), sizeof Font, &Font);
    EXPECT_EQ(Narrow(Font.lfFaceName), "Tahoma");
    EXPECT_EQ(Font.lfHeight, -11) << "8 pt at 96 DPI";
}

TEST_F(ConverterWindow, FocusStartsInBaseAndTabGoesThroughTheStoredOrder)
{
    const std::vector<const vcl::TControl*> Order = {fMain->leBase, fMain->leNumber, fMain->leText,
                                                     fMain->BtnToString, fMain->btnToNumber};
    ASSERT_EQ(::GetFocus(), Of(fMain->leBase)) << "typing before any click goes to Base";
    for (std::size_t I = 1; I <= Order.size(); ++I) {
        Press(::GetFocus(), VK_TAB);
        EXPECT_EQ(::GetFocus(), Of(Order[I % Order.size()])) << "Tab from " << Order[I - 1]->Name();
    }
    for (std::size_t I = Order.size(); I > 0; --I) {
        Press(::GetFocus(), VK_TAB, true);
        EXPECT_EQ(::GetFocus(), Of(Order[I - 1])) << "Shift+Tab to " << Order[I - 1]->Name();
    }
}

TEST_F(ConverterWindow, AClickConvertsAndEnterOrSpaceOnAFocusedButtonClicksIt)
{
    struct Row {
        const char* How;
        std::vector<std::string> Before, After;
        bool ToString;
        WPARAM Key; // 0: a click
    };
    const Row Table[] = {
        {"a click on To String", {"2", "11", ""}, {"2", "11", "1011"}, true, 0},
        {"Enter on To String", {"16", "255", ""}, {"16", "255", "FF"}, true, VK_RETURN},
        {"Space on To Number", {"16", "", "FF"}, {"16", "255", "FF"}, false, VK_SPACE},
        {"a click on To Number", {"16", "7", "FFFFFFFF"}, {"16", "-1", "FFFFFFFF"}, false, 0},
    };
    for (const Row& Row : Table) {
        Fields(Row.Before[0], Row.Before[1], Row.Before[2]);
        vcl::TButton* Button = Row.ToString ? fMain->BtnToString : fMain->btnToNumber;
        if (Row.Key) {
            ::SetFocus(Of(Button));
            Press(Of(Button), Row.Key);
        } else {
            Click(Button);
        }
        EXPECT_EQ(FieldTexts(), Row.After) << Row.How;
    }
}

TEST_F(ConverterWindow, EnterInAnEditClicksNothingAndLeavesNoLineBreak)
{
    Fields("2", "11", "");
    for (const vcl::TLabeledEdit* Edit : {fMain->leBase, fMain->leNumber, fMain->leText}) {
        ::SetFocus(Of(Edit));
        Press(Of(Edit), VK_RETURN);
        EXPECT_EQ(FieldTexts(), (std::vector<std::string>{"2", "11", ""})) << "Enter in " << Edit->Name();
        EXPECT_EQ(::GetFocus(), Of(Edit));
    }
}

TEST_F(ConverterWindow, AFailedClickShowsTheErrorBoxAndChangesNoField)
{
    struct Row {
        std::vector<std::string> Fields;
        bool ToString;
        std::string Shown;
    };
    const Row Table[] = {
        {{"", "11", "x"}, true, "'' is not a valid integer value."},
        {{"16 ", "", "FF"}, false, "'16 ' is not a valid integer value."},
        {{"\xC3\xA9" "12", "1", ""}, true, "'\xC3\xA9" "12' is not a valid integer value."},
        {{"16", "-1", "old"}, true, "Only positive numbers can be converted"},
        {{"16", "old", "ff"}, false, "Illegal character"},
        {{"16", "old", "\xC3\xA9"}, false, "Illegal character"},
        {{"37", "1", "1"}, true, "Illegal Base specfied"},
    };
    for (const Row& Row : Table) {
        Fields(Row.Fields[0], Row.Fields[1], Row.Fields[2]);
        vcl::TButton* Button = Row.ToString ? fMain->BtnToString : fMain->btnToNumber;
        const TSeenBox Box = Click(Button);
        SCOPED_TRACE(Row.Shown);
        ASSERT_TRUE(Box.Shown);
        EXPECT_EQ(Box.Caption, "Radixmill");
        EXPECT_TRUE(Box.Text.starts_with(Row.Shown)) << "received " << Box.Text;
        EXPECT_TRUE(Box.OwnerDisabled) << "modal to its window";
        EXPECT_TRUE(Box.ErrorIcon);
        EXPECT_EQ(FieldTexts(), Row.Fields);
        EXPECT_TRUE(::IsWindowEnabled(Form())) << "usable after the box";
        EXPECT_EQ(::GetFocus(), Of(Button)) << "the focus back on the button clicked";
    }
}

TEST_F(ConverterWindow, CtrlCInTheBoxCopiesItsCaptionAndWholeText)
{
    // Long enough that the box shows it shortened.
    const std::string Long(3000, '7');
    Fields(Long, "", "");
    const TSeenBox Box = Click(fMain->BtnToString, true);
    ASSERT_TRUE(Box.Shown);
    EXPECT_EQ(Box.Text, vcl::BoxMessage("'" + Long + "' is not a valid integer value"));
    EXPECT_LT(Box.Text.size(), 200u);
    const std::string Rule = "---------------------------\r\n";
    EXPECT_EQ(Box.Copied, Rule + "Radixmill\r\n" + Rule + "'" + Long + "' is not a valid integer value.\r\n" + Rule +
                              "OK\r\n" + Rule);
    // Wrapped to fit the screen.
    EXPECT_LE(Box.Bounds.right - Box.Bounds.left, ::GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(fMain->leBase->Text(), Long);
}

TEST_F(ConverterWindow, TextCrossesTheBoundaryAsUtf8BothWays)
{
    // Latin, a character outside the Basic Multilingual Plane, and CJK.
    const std::string Text = "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xE4\xB8\xAD";
    fMain->leText->SetText(Text);
    EXPECT_EQ(fMain->leText->Text(), Text);
    wchar_t Shown[16] = {};
    ::GetWindowTextW(Of(fMain->leText), Shown, 16);
    EXPECT_EQ(std::wstring(Shown), L"\u00E9\u20AC\U0001F600\u4E2D");
    // What the user types comes back as UTF-8.
    ::SetWindowTextW(Of(fMain->leBase), L"\u00E912");
    EXPECT_EQ(fMain->leBase->Text(), "\xC3\xA9" "12");
}

TEST_F(ConverterWindow, ScalesWithTheDpiOfItsScreen)
{
    for (const UINT Dpi : {144u, 192u, 96u}) {
        SCOPED_TRACE(Dpi);
        const auto S = [Dpi](int Pixels) { return ::MulDiv(Pixels, static_cast<int>(Dpi), 96); };
        // As Windows tells a window that moved to a screen of another DPI.
        RECT Suggested{S(188), S(81), S(188) + S(422), S(81) + S(149)};
        ::SendMessageW(Form(), WM_DPICHANGED, MAKEWPARAM(Dpi, Dpi), reinterpret_cast<LPARAM>(&Suggested));
        EXPECT_EQ(vcl::win32::FormDpi(*fMain), Dpi);
        RECT Outer{};
        ::GetWindowRect(Form(), &Outer);
        EXPECT_EQ(Outer.right - Outer.left, S(422));
        EXPECT_LE(Outer.right, 1280);
        EXPECT_LE(Outer.bottom, 800);
        EXPECT_EQ(InClient(Of(fMain->btnToNumber)), Rect(S(228), S(76), S(75), S(25)));
        EXPECT_EQ(InClient(Of(fMain->leText)), Rect(S(268), S(20), S(121), S(21)));
        LOGFONTW Font{};
        ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(Of(fMain->BtnToString), WM_GETFONT, 0, 0)), sizeof Font,
                     &Font);
        EXPECT_EQ(Font.lfHeight, -::MulDiv(8, static_cast<int>(Dpi), 72));
        // Nothing clipped: each label and caption fits its control, and the
        // controls fit the client area.
        const HDC Context = ::GetDC(Form());
        const HGDIOBJ Before = ::SelectObject(Context, reinterpret_cast<HFONT>(::SendMessageW(Of(fMain->leBase), WM_GETFONT, 0, 0)));
        for (const auto& Control : fMain->Controls()) {
            const auto* Edit = dynamic_cast<const vcl::TLabeledEdit*>(Control.get());
            const HWND Window = Edit ? vcl::win32::EditLabel(*Edit) : Of(Control.get());
            const std::wstring Caption = Wide(WindowText(Window));
            SIZE Extent{};
            ::GetTextExtentPoint32W(Context, Caption.c_str(), static_cast<int>(Caption.size()), &Extent);
            RECT R{};
            ::GetClientRect(Window, &R);
            EXPECT_LE(Extent.cx, R.right) << Control->Name();
            EXPECT_LE(Extent.cy, R.bottom) << Control->Name();
        }
        ::SelectObject(Context, Before);
        ::ReleaseDC(Form(), Context);
        RECT Client{};
        ::GetClientRect(Form(), &Client);
        RECT Button{};
        ::GetWindowRect(Of(fMain->btnToNumber), &Button);
        ::MapWindowPoints(HWND_DESKTOP, Form(), reinterpret_cast<POINT*>(&Button), 2);
        EXPECT_LE(Button.right, Client.right);
        EXPECT_LE(Button.bottom, Client.bottom);
    }
}

TEST_F(ConverterWindow, ScrollsWhenSmallerThanTheDesignAndNotOtherwise)
{
    const auto Bars = [this] {
        const LONG Style = ::GetWindowLongW(Form(), GWL_STYLE);
        return std::string(Style & WS_HSCROLL ? "h" : "") + (Style & WS_VSCROLL ? "v" : "");
    };
    EXPECT_EQ(Bars(), "") << "at its design size";
    ::SetWindowPos(Form(), nullptr, 0, 0, 200, 100, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(Bars(), "hv");
    // Scrolled to the far end, the design's far corner is the view's.
    ::SendMessageW(Form(), WM_HSCROLL, SB_BOTTOM, 0);
    ::SendMessageW(Form(), WM_VSCROLL, SB_BOTTOM, 0);
    RECT Client{}, Design{};
    ::GetClientRect(Form(), &Client);
    ::GetWindowRect(vcl::win32::ClientWindow(*fMain), &Design);
    ::MapWindowPoints(HWND_DESKTOP, Form(), reinterpret_cast<POINT*>(&Design), 2);
    EXPECT_EQ(Design.right, Client.right);
    EXPECT_EQ(Design.bottom, Client.bottom);
    EXPECT_EQ(Design.right - Design.left, 406);
    EXPECT_EQ(Design.bottom - Design.top, 110);
    // Larger again, the bars go and the controls are back at their places.
    ::SetWindowPos(Form(), nullptr, 0, 0, 600, 300, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(Bars(), "");
    EXPECT_EQ(InClient(Of(fMain->btnToNumber)), Rect(228, 76, 75, 25));
    RECT Panel{};
    ::GetWindowRect(vcl::win32::ClientWindow(*fMain), &Panel);
    ::MapWindowPoints(HWND_DESKTOP, Form(), reinterpret_cast<POINT*>(&Panel), 2);
    EXPECT_EQ(Panel.left, 0);
    EXPECT_EQ(Panel.top, 0);
}

TEST_F(ConverterWindow, ClosingTheWindowEndsTheLoopAndKeepsTheFields)
{
    fMain->leBase->SetText("16");
    // Run shows the window and returns once it is closed.
    ::PostMessageW(Form(), WM_CLOSE, 0, 0);
    Application.Run();
    EXPECT_FALSE(::IsWindowVisible(Form()));
    EXPECT_EQ(fMain->leBase->Text(), "16");
}

// The title rule over the names a program file may have.
TEST(ProgramTitle, IsTheFileNameCutBeforeItsFirstFullStopInLowerCaseAfterTheFirst)
{
    struct Row {
        const char* FileName;
        const char* Title;
    };
    const Row Table[] = {
        {"Radixmill.exe", "Radixmill"}, {"RADIXMILL.EXE", "Radixmill"}, {"RADIXMILL.BIN.EXE", "Radixmill"},
        {"radixmill.exe", "radixmill"}, {"Radixmill", "Radixmill"},     {".exe", ""},
    };
    for (const Row& Row : Table)
        EXPECT_EQ(vcl::ProgramTitle(Row.FileName), Row.Title) << Row.FileName;
}

TEST(ProgramTitle, OfTheRunningProgramComesFromItsModuleFileName)
{
    int Argc = 1;
    char* Argv[] = {const_cast<char*>("x"), nullptr};
    const vcl::TApplication Application(Argc, Argv);
    EXPECT_EQ(Application.Title(), "Radixmill");
}

// A copy of this program named in capitals with a further full stop.
TEST(ProgramTitle, OfACopyNamedInCapitalsWithMoreFullStopsIsStillRadixmill)
{
    wchar_t Self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, Self, MAX_PATH);
    const std::filesystem::path Folder = std::filesystem::temp_directory_path() / "radixmill-title";
    std::filesystem::create_directories(Folder);
    const std::filesystem::path Copy = Folder / "RADIXMILL.BIN.EXE";
    std::filesystem::copy_file(Self, Copy, std::filesystem::copy_options::overwrite_existing);
    std::wstring Command = L"\"" + Copy.wstring() + L"\" --gtest_filter=ProgramTitle.OfTheRunningProgram*";
    STARTUPINFOW Start{};
    Start.cb = sizeof Start;
    PROCESS_INFORMATION Process{};
    ASSERT_TRUE(::CreateProcessW(nullptr, Command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &Start, &Process));
    ::WaitForSingleObject(Process.hProcess, 60000);
    DWORD Exit = 1;
    ::GetExitCodeProcess(Process.hProcess, &Exit);
    ::CloseHandle(Process.hProcess);
    ::CloseHandle(Process.hThread);
    std::filesystem::remove_all(Folder);
    EXPECT_EQ(Exit, 0u) << "the copy's own title check failed";
}

} // namespace
