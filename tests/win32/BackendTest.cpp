// The converter window on the Win32 backend, as a user and assistive
// technology meet it: its standard controls, built from main.ui, driven by
// the messages that keys and clicks send.
#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <vcl/Forms.h>
#include <vcl/win32/Text.h>
#include <vcl/win32/Placement.h>
#include <vcl/win32/Widgets.h>

#include "ErrorBoxWatcher.h"
#include "FontHeight.h"
#include "LiveRegionWatcher.h"
#include "WindowCases.h"
#include "main.h"

namespace {

using vcl::win32::Narrow;
using vcl::win32::Wide;
using vcl::win32::WindowText;

std::string ClassOf(HWND Window)
{
    // The buffer starts as zeros, so a failed call gives an empty string rather than leftover
    // memory. It holds 31 characters and the terminator, ample for "Button", "Static" and "Edit";
    // a longer name would come back cut short.
    wchar_t Class[32] = {};
    ::GetClassNameW(Window, Class, 32);
    return Narrow(Class);
}

// A rectangle in the client area's coordinates, as "L,T WxH".
std::string InClient(HWND Window)
{
    // A RECT is two POINTs in a row, left/top then right/bottom, which is why it can be cast and
    // mapped with a count of 2. The coordinates end up relative to the direct parent, so if the
    // parent itself moves or is scrolled, this result does not change.
    RECT R{};
    ::GetWindowRect(Window, &R);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(Window), reinterpret_cast<POINT*>(&R), 2);
    return std::to_string(R.left) + "," + std::to_string(R.top) + " " + std::to_string(R.right - R.left) + "x" +
           std::to_string(R.bottom - R.top);
}

// Gives the same format as InClient, so that expected and actual bounds compare as strings and a
// failed check prints all four numbers at once.
std::string Rect(int L, int T, int W, int H)
{
    return std::to_string(L) + "," + std::to_string(T) + " " + std::to_string(W) + "x" + std::to_string(H);
}

// The height of the text a window draws in its font.
// The outer rectangle at Left, Top of Window with a client area of Width x
// Height in its present frame (the frame of a faked DPI change stays).
RECT OuterAround(HWND Window, int Left, int Top, int Width, int Height)
{
    // A client rectangle starts at 0,0, so its right and bottom are its size, and outer size minus
    // client size is what the frame takes. Scroll bars lie outside the client area and so count as
    // frame here: the result is exact only while the bars shown now stay as they are.
    RECT Outer{}, Client{};
    ::GetWindowRect(Window, &Outer);
    ::GetClientRect(Window, &Client);
    return {Left, Top, Left + Width + (Outer.right - Outer.left) - Client.right,
            Top + Height + (Outer.bottom - Outer.top) - Client.bottom};
}

class ConverterWindow : public ::testing::Test {
protected:
    // Each test gets a fresh fixture, and with it a newly created form. CreateForm fills the
    // global fMain, which the helpers below and the tests use, so nothing here may touch fMain
    // before that call. The last step handles the messages that showing and activating the window
    // left in the queue, so a test starts with the focus settled.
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

    // A key as the message loop gets it, Shift or Ctrl held or not.
    static void Press(HWND Window, WPARAM Key, bool Shift = false, bool Ctrl = false)
    {
        // The keys are posted, not sent, so that they pass through the message loop, where Tab is
        // acted on and key presses become characters. The modifier state belongs to this thread
        // and is read while the messages are handled, so it has to be in place before
        // ProcessMessages and may be cleared only afterwards. Left set, it would turn the next
        // plain key into a Shift or Ctrl combination.
        BYTE State[256] = {};
        ::GetKeyboardState(State);
        // The high bit of a key's byte means that it is down. Both modifiers are written either
        // way, so a key really held during the run does not leak into the test.
        State[VK_SHIFT] = Shift ? 0x80 : 0;
        State[VK_CONTROL] = Ctrl ? 0x80 : 0;
        ::SetKeyboardState(State);
        ::PostMessageW(Window, WM_KEYDOWN, Key, 1);
        ::PostMessageW(Window, WM_KEYUP, Key, static_cast<LPARAM>(0xC0000001u));
        vcl::win32::ProcessMessages();
        State[VK_SHIFT] = 0;
        State[VK_CONTROL] = 0;
        ::SetKeyboardState(State);
    }

    // Text in the clipboard, as another program copies it.
    void Copy(const std::wstring& Text) const { ASSERT_TRUE(vcl::win32::SetClipboardText(Form(), Text)); }

    // Pastes the clipboard into Edit over its selection Start..End, by
    // Ctrl+V or by the message a context menu sends; the box it showed.
    TSeenBox Paste(const vcl::TLabeledEdit* Edit, int Start, int End, bool CtrlV, bool PressCopy = false)
    {
        ::SetFocus(Of(Edit));
        ::SendMessageW(Of(Edit), EM_SETSEL, Start, End);
        TErrorBoxWatcher Watcher(Form(), PressCopy);
        if (CtrlV)
            Press(Of(Edit), 'V', false, true);
        else
            ::SendMessageW(Of(Edit), WM_PASTE, 0, 0);
        vcl::win32::ProcessMessages();
        return Watcher.Join();
    }

    // Base, Number, Text is the order in the tests' rows too, and FieldTexts returns the fields in
    // that order, so a row can be compared with the result as a whole.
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
        // Started before the click, because BM_CLICK is sent and comes back only when the button's
        // handler has finished, any modal box included. Join comes last and hands over what was
        // seen.
        TErrorBoxWatcher Watcher(Form(), PressCopy);
        ::SendMessageW(Of(Button), BM_CLICK, 0, 0);
        vcl::win32::ProcessMessages();
        return Watcher.Join();
    }

    // Members are initialised in the order they are declared, so Argc and Argv must stay above
    // Application, which is built from them. Argv ends in a null pointer, as the arguments of main
    // do.
    int Argc = 1;
    char* Argv[2] = {const_cast<char*>("Radixmill"), nullptr};
    vcl::TApplication Application{Argc, Argv};
};

TEST_F(ConverterWindow, IsBuiltFromItsStoredLayoutWithStandardControls)
{
    EXPECT_EQ(WindowText(Form()), "Radixmill");
    RECT Outer{}, Client{};
    ::GetWindowRect(Form(), &Outer);
    ::GetClientRect(Form(), &Client);
    EXPECT_EQ(Rect(Outer.left, Outer.top, Client.right, Client.bottom), Rect(188, 81, 406, 110))
        << "at 96 DPI: the frame's place, the design's client area in this system's frame";
    // Ends the test at once if it fails, since the pixel bounds and the font height below are
    // written for 96 DPI and would all fail for the same reason.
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
    // One table serves both kinds of control. The cast tells them apart: an edit's caption is
    // looked for in its separate label window, a button's in its own window text.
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
            // The low four bits hold the button's type. BS_PUSHBUTTON is 0 and a default push
            // button is 1, so the comparison must mask out the other style bits first.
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
    // Relies on the loop above having ended on leBase. The first Shift+Tab then wraps backwards to
    // index 4, btnToNumber, and the later ones walk down to index 0.
    for (std::size_t I = Order.size(); I > 0; --I) {
        Press(::GetFocus(), VK_TAB, true);
        EXPECT_EQ(::GetFocus(), Of(Order[I - 1])) << "Shift+Tab to " << Order[I - 1]->Name();
    }
}

TEST_F(ConverterWindow, AClickConvertsIntoTheTargetFieldOnly)
{
    for (const TWindowCase& Row : WindowCases()) {
        if (Row.Fails())
            continue;
        Fields(Row.Base, Row.Number, Row.Text);
        const TSeenBox Box = Click(Row.ToString ? fMain->BtnToString : fMain->btnToNumber);
        EXPECT_FALSE(Box.Shown) << Row.Line << ": box \"" << Box.Text << '"';
        std::vector<std::string> After = {Row.Base, Row.Number, Row.Text};
        After[Row.Field == "text" ? 2 : 1] = Row.Expected;
        EXPECT_EQ(FieldTexts(), After) << Row.Line;
    }
}

TEST_F(ConverterWindow, EnterOrSpaceOnAFocusedButtonClicksIt)
{
    struct Row {
        const char* How;
        std::vector<std::string> Before, After;
        bool ToString;
        WPARAM Key;
    };
    const Row Table[] = {
        {"Enter on To String", {"16", "255", ""}, {"16", "255", "FF"}, true, VK_RETURN},
        {"Space on To Number", {"16", "", "FF"}, {"16", "255", "FF"}, false, VK_SPACE},
    };
    for (const Row& Row : Table) {
        Fields(Row.Before[0], Row.Before[1], Row.Before[2]);
        vcl::TButton* Button = Row.ToString ? fMain->BtnToString : fMain->btnToNumber;
        ::SetFocus(Of(Button));
        Press(Of(Button), Row.Key);
        EXPECT_EQ(FieldTexts(), Row.After) << Row.How;
    }
}

TEST_F(ConverterWindow, EnterInAnEditClicksNothingAndLeavesNoLineBreak)
{
    Fields("2", "11", "");
    // The fields are filled once, before the loop, so a change made by Enter in one edit would
    // still show in the checks of the next.
    for (const vcl::TLabeledEdit* Edit : {fMain->leBase, fMain->leNumber, fMain->leText}) {
        ::SetFocus(Of(Edit));
        Press(Of(Edit), VK_RETURN);
        EXPECT_EQ(FieldTexts(), (std::vector<std::string>{"2", "11", ""})) << "Enter in " << Edit->Name();
        EXPECT_EQ(::GetFocus(), Of(Edit));
    }
}

TEST_F(ConverterWindow, AFailedClickShowsTheErrorBoxAndChangesNoField)
{
    for (const TWindowCase& Case : WindowCases()) {
        if (!Case.Fails())
            continue;
        const std::vector<std::string> Before = {Case.Base, Case.Number, Case.Text};
        Fields(Case.Base, Case.Number, Case.Text);
        vcl::TButton* Button = Case.ToString ? fMain->BtnToString : fMain->btnToNumber;
        const TSeenBox Box = Click(Button);
        SCOPED_TRACE(Case.Line);
        ASSERT_TRUE(Box.Shown);
        EXPECT_EQ(Box.Caption, "Radixmill");
        EXPECT_TRUE(Box.Text.starts_with(Case.Expected)) << "received " << Box.Text;
        EXPECT_TRUE(Box.OwnerDisabled) << "modal to its window";
        EXPECT_TRUE(Box.ErrorIcon);
        EXPECT_EQ(FieldTexts(), Before);
        EXPECT_TRUE(::IsWindowEnabled(Form())) << "usable after the box";
        EXPECT_EQ(::GetFocus(), Of(Button)) << "the focus back on the button clicked";
    }
}

// A screen reader hears each converting click's result once, the same
// result again too, and nothing of a click whose box speaks for itself or
// of what the program puts in a field outside a click.
TEST_F(ConverterWindow, AConvertingClickAnnouncesItsResultOnceAFailingOneNothing)
{
    if (TLiveRegionWatcher::SystemHasNotifications())
        GTEST_SKIP() << "announced through UI Automation's notifications, which a WinEvent hook does not see";
    const TLiveRegionWatcher Watcher;
    ASSERT_TRUE(Watcher.Hooked());
    struct Row {
        std::vector<std::string> Fields;
        bool ToString;
        bool Fails;
    };
    const Row Table[] = {
        {{"16", "255", ""}, true, false}, {{"16", "255", ""}, true, false}, {{"1", "255", ""}, true, true},
        {{"2", "", "101"}, false, false}, {{"8", "", "9"}, false, true},   {{"36", "35", ""}, true, false},
    };
    for (const Row& Row : Table) {
        Fields(Row.Fields[0], Row.Fields[1], Row.Fields[2]);
        const TSeenBox Box = Click(Row.ToString ? fMain->BtnToString : fMain->btnToNumber);
        EXPECT_EQ(Box.Shown, Row.Fails) << Row.Fields[0] << ", " << Row.Fields[1] << ", " << Row.Fields[2];
    }
    // The last click's comes last: none before it came twice or late.
    const std::vector<std::string> Expected = {"FF", "FF", "5", "Z"};
    EXPECT_EQ(Watcher.Wait(Expected.size()), Expected);
}

TEST_F(ConverterWindow, CtrlCInTheBoxCopiesItsCaptionAndWholeText)
{
    // Long enough that the box shows it shortened.
    const std::string Long(3000, '7');
    Fields(Long, "", "");
    const TSeenBox Box = Click(fMain->BtnToString, true);
    ASSERT_TRUE(Box.Shown);
    // The box shows the shortened form that BoxMessage makes, under 200 bytes, while the copied
    // text below must carry all 3000 digits. The message is passed to BoxMessage without its full
    // stop; the copied text is expected with one.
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
    // The four characters take 2, 3, 4 and 3 bytes in UTF-8, 12 in all, but five UTF-16 units,
    // because the third needs a surrogate pair. A conversion that went unit by unit would break
    // there.
    fMain->leText->SetText(Text);
    EXPECT_EQ(fMain->leText->Text(), Text);
    // Read through the system call as well, since a mistake made alike in SetText and Text would
    // cancel out in the round trip above. Five units and the terminator fit easily in 16.
    wchar_t Shown[16] = {};
    ::GetWindowTextW(Of(fMain->leText), Shown, 16);
    EXPECT_EQ(std::wstring(Shown), L"\u00E9\u20AC\U0001F600\u4E2D");
    // What the user types comes back as UTF-8.
    ::SetWindowTextW(Of(fMain->leBase), L"\u00E912");
    EXPECT_EQ(fMain->leBase->Text(), "\xC3\xA9" "12");
}

TEST_F(ConverterWindow, ScalesWithTheDpiOfItsScreen)
{
    // All three sizes are applied to one window in turn, ending at 96, so the step back down is
    // tested too, and rounding errors that pile up from one change to the next would show.
    for (const UINT Dpi : {144u, 192u, 96u}) {
        SCOPED_TRACE(Dpi);
        // MulDiv rounds to the nearest whole pixel: 81 at 144 DPI is 121.5 and becomes 122, where
        // plain integer division would give 121. Expected values must be scaled in this way or
        // they differ by a pixel.
        const auto S = [Dpi](int Pixels) { return ::MulDiv(Pixels, static_cast<int>(Dpi), 96); };
        // As Windows tells a window that moved to a screen of another DPI.
        RECT Suggested = OuterAround(Form(), S(188), S(81), S(406), S(110));
        ::SendMessageW(Form(), WM_DPICHANGED, MAKEWPARAM(Dpi, Dpi), reinterpret_cast<LPARAM>(&Suggested));
        EXPECT_EQ(vcl::win32::FormDpi(*fMain), Dpi);
        RECT Outer{};
        ::GetWindowRect(Form(), &Outer);
        EXPECT_EQ(Outer.right - Outer.left, Suggested.right - Suggested.left);
        // The largest case is 192 DPI: it starts at 376, 162 with a client area of 812 x 220, so
        // without its frame it would end at 1188 and 382.
        EXPECT_LE(Outer.right, 1280);
        EXPECT_LE(Outer.bottom, 800);
        EXPECT_EQ(InClient(Of(fMain->btnToNumber)), Rect(S(228), S(76), S(75), S(25)));
        EXPECT_EQ(InClient(Of(fMain->leText)), Rect(S(268), S(20), S(121), S(21)));
        LOGFONTW Font{};
        ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(Of(fMain->BtnToString), WM_GETFONT, 0, 0)), sizeof Font,
                     &Font);
        // A negative height asks for the height of the characters rather than of the line. 8
        // points are 8/72 inch: 16 pixels at 144 DPI, 21 at 192 and 11 at 96, where the exact
        // value is 10.67.
        EXPECT_EQ(Font.lfHeight, -::MulDiv(8, static_cast<int>(Dpi), 72));
        // Nothing clipped: each label and caption fits its control, and the
        // controls fit the client area.
        const HDC Context = ::GetDC(Form());
        // A device context measures with the font selected into it, so the controls' font has to
        // be selected before any text is measured. The former font is put back before the context
        // is released.
        const HGDIOBJ Before = ::SelectObject(Context, reinterpret_cast<HFONT>(::SendMessageW(Of(fMain->leBase), WM_GETFONT, 0, 0)));
        for (const auto& Control : fMain->Controls()) {
            const auto* Edit = dynamic_cast<const vcl::TLabeledEdit*>(Control.get());
            // For an edit it is the label that is measured, since the edit's own text is empty
            // here. A button carries its caption itself.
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
        // Mapped to the form and not to the button's parent, because it is compared with the
        // form's client area, the part the user can see.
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
    // Sized by its client area, scroll bars included.
    const auto Size = [this](int Width, int Height) {
        return [this, Width, Height] {
            RECT R{0, 0, Width, Height};
            ::AdjustWindowRectExForDpi(&R, WS_OVERLAPPEDWINDOW, FALSE, 0, vcl::win32::FormDpi(*fMain));
            ::SetWindowPos(Form(), nullptr, 0, 0, R.right - R.left, R.bottom - R.top, SWP_NOMOVE | SWP_NOZORDER);
        };
    };
    const auto Minimised = [this] {
        ::ShowWindow(Form(), SW_MINIMIZE);
        vcl::win32::ProcessMessages();
        ::ShowWindow(Form(), SW_RESTORE);
    };
    const int Bar = ::GetSystemMetricsForDpi(SM_CXVSCROLL, vcl::win32::FormDpi(*fMain));
    struct Row {
        const char* How;
        std::function<void()> Change;
        std::string Bars;
    };
    // In turn: each step starts where the one before left the window.
    const Row Table[] = {
        {"at its design size", [] {}, ""},
        {"shrunk to 300x100", Size(300, 100), "hv"},
        {"given back its design size", Size(406, 110), ""},
        {"shrunk to 200x60", Size(200, 60), "hv"},
        {"minimised and restored at 200x60", Minimised, "hv"},
        {"given back its design size again", Size(406, 110), ""},
        {"minimised and restored at its design size", Minimised, ""},
        {"one pixel narrower: the bar takes the height the design needs", Size(405, 110), "hv"},
        {"narrower, tall enough for a bar below", Size(300, 110 + 2 * Bar), "h"},
        {"shorter, wide enough for a bar beside", Size(406 + 2 * Bar, 100), "v"},
        {"larger", Size(600, 300), ""},
    };
    for (const Row& Row : Table) {
        Row.Change();
        vcl::win32::ProcessMessages();
        EXPECT_EQ(Bars(), Row.Bars) << Row.How;
    }
    ::SetWindowPos(Form(), nullptr, 0, 0, 200, 100, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_EQ(Bars(), "hv");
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
    // Given back its design size, the bars go and the controls are back at their places.
    Size(406, 110)();
    EXPECT_EQ(Bars(), "");
    EXPECT_EQ(InClient(Of(fMain->btnToNumber)), Rect(228, 76, 75, 25));
    RECT Panel{};
    ::GetWindowRect(vcl::win32::ClientWindow(*fMain), &Panel);
    ::MapWindowPoints(HWND_DESKTOP, Form(), reinterpret_cast<POINT*>(&Panel), 2);
    EXPECT_EQ(Panel.left, 0);
    EXPECT_EQ(Panel.top, 0);
}

TEST_F(ConverterWindow, OpensAtTheDesignPlaceWhereItFitsElseMovedAndShrunkOntoTheWorkArea)
{
    // The frame around the design's client area at a DPI.
    const auto Outer = [](UINT Dpi) {
        RECT R{0, 0, ::MulDiv(406, static_cast<int>(Dpi), 96), ::MulDiv(110, static_cast<int>(Dpi), 96)};
        ::AdjustWindowRectExForDpi(&R, WS_OVERLAPPEDWINDOW, FALSE, 0, Dpi);
        return SIZE{R.right - R.left, R.bottom - R.top};
    };
    struct Row {
        UINT Dpi;
        RECT Work;
        // Where the frame goes; a size of 0 is the design's.
        int Left, Top, Width = 0, Height = 0;
    };
    const SIZE At192 = Outer(192), At288 = Outer(288);
    const int Bar288 = ::GetSystemMetricsForDpi(SM_CYHSCROLL, 288);
    const int Bar192 = ::GetSystemMetricsForDpi(SM_CXVSCROLL, 192);
    const Row Table[] = {
        {96, {0, 0, 1280, 800}, 188, 81},
        {144, {0, 0, 1280, 800}, 282, 122},
        {192, {0, 0, 1280, 800}, 376, 162},
        {144, {0, 0, 1024, 560}, 282, 122},
        // Past the right edge: moved left, kept whole.
        {192, {0, 0, 1024, 560}, 1024 - At192.cx, 162},
        // Past the bottom: moved up, below a panel at the top.
        {192, {0, 40, 1024, 400}, 1024 - At192.cx, 400 - At192.cy},
        // Larger than the work area: shrunk to it.
        {192, {0, 24, 800, 250}, 0, 24, 800, 226},
        // Wider than the work area: as wide as it, and as high as the
        // design with the horizontal scroll bar, moved up for that.
        {288, {0, 0, 1024, 600}, 0, 600 - (At288.cy + Bar288), 1024, At288.cy + Bar288},
        // Higher than the work area: as wide as the design with the
        // vertical scroll bar, where it stands.
        {192, {0, 0, 1280, 250}, 376, 0, At192.cx + Bar192, 250},
        // A work area that does not hold the design's place at all.
        {96, {1280, 0, 2304, 600}, 1280, 81},
    };
    for (const Row& Row : Table) {
        const RECT R = vcl::win32::DesignPlacement(fMain->Layout(), Row.Dpi, Row.Work);
        const SIZE Size = Row.Width ? SIZE{Row.Width, Row.Height} : Outer(Row.Dpi);
        EXPECT_EQ(Rect(R.left, R.top, R.right - R.left, R.bottom - R.top), Rect(Row.Left, Row.Top, Size.cx, Size.cy))
            << Row.Dpi << " DPI on the work area " << Rect(Row.Work.left, Row.Work.top, Row.Work.right - Row.Work.left,
                                                           Row.Work.bottom - Row.Work.top);
    }
    // Moved to a screen of another DPI, it stays on the work area.
    MONITORINFO Info{};
    Info.cbSize = sizeof Info;
    ::GetMonitorInfoW(::MonitorFromWindow(Form(), MONITOR_DEFAULTTONEAREST), &Info);
    const RECT Work = Info.rcWork;
    RECT Suggested = OuterAround(Form(), Work.right - 300, Work.bottom - 100, 812, 220);
    const LONG Width = Suggested.right - Suggested.left, Height = Suggested.bottom - Suggested.top;
    ::SendMessageW(Form(), WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&Suggested));
    RECT Now{};
    ::GetWindowRect(Form(), &Now);
    EXPECT_EQ(Rect(Now.left, Now.top, Now.right - Now.left, Now.bottom - Now.top),
              Rect(Work.right - Width, Work.bottom - Height, Width, Height));
}

// Every control keeps its design place and size at the window's DPI,
// its label above it, whatever room the window gives.
TEST_F(ConverterWindow, EveryControlKeepsItsPlaceAndSizeWhateverTheWindowsSize)
{
    struct Row {
        const char* How;
        UINT Dpi;
        int Width; // of the client area; 0: maximised
    };
    const Row Table[] = {
        {"the design's width", 96, 406}, {"100 wider", 96, 506}, {"101 wider", 96, 507},
        {"narrower", 96, 300}, {"wider at 144 DPI", 144, 1000}, {"maximised", 96, 0},
    };
    for (const Row& Row : Table) {
        SCOPED_TRACE(Row.How);
        const auto S = [&Row](int Pixels) { return ::MulDiv(Pixels, static_cast<int>(Row.Dpi), 96); };
        RECT Suggested = OuterAround(Form(), 0, 0, S(406), S(110));
        ::SendMessageW(Form(), WM_DPICHANGED, MAKEWPARAM(Row.Dpi, Row.Dpi), reinterpret_cast<LPARAM>(&Suggested));
        if (Row.Width) {
            ::ShowWindow(Form(), SW_RESTORE);
            const RECT Frame = OuterAround(Form(), 0, 0, Row.Width, S(110));
            ::SetWindowPos(Form(), nullptr, 0, 0, Frame.right - Frame.left, Frame.bottom - Frame.top,
                           SWP_NOMOVE | SWP_NOZORDER);
        } else {
            ::ShowWindow(Form(), SW_MAXIMIZE);
        }
        vcl::win32::ProcessMessages();
        RECT Client{};
        ::GetClientRect(Form(), &Client);
        // Narrower, a scroll bar takes some of it.
        if (Row.Width >= S(406)) {
            ASSERT_EQ(Client.right, Row.Width);
        }
        EXPECT_EQ(InClient(Of(fMain->leBase)), Rect(S(24), S(20), S(81), S(21)));
        EXPECT_EQ(InClient(Of(fMain->leNumber)), Rect(S(128), S(20), S(121), S(21)));
        EXPECT_EQ(InClient(Of(fMain->leText)), Rect(S(268), S(20), S(121), S(21)));
        EXPECT_EQ(InClient(Of(fMain->BtnToString)), Rect(S(132), S(76), S(75), S(25)));
        EXPECT_EQ(InClient(Of(fMain->btnToNumber)), Rect(S(228), S(76), S(75), S(25)));
        for (const vcl::TLabeledEdit* Edit : {fMain->leBase, fMain->leNumber, fMain->leText}) {
            RECT L{}, E{};
            ::GetWindowRect(vcl::win32::EditLabel(*Edit), &L);
            ::GetWindowRect(Of(Edit), &E);
            EXPECT_EQ(L.left, E.left) << "the label of " << Edit->Name() << " goes with it";
            EXPECT_EQ(E.top - L.bottom, S(3)) << Edit->Name();
        }
    }
}

TEST_F(ConverterWindow, APasteKeepsOnlyItsFirstLine)
{
    struct Row {
        const char* How;
        std::string Before;
        int Start, End; // the selection pasted over
        std::wstring Copied;
        std::string After;
    };
    // Only the text before the first break goes in, and whatever follows the selection stays. In
    // "abcd" with 1 to 3 selected, an empty first line still replaces "bc", which leaves "ad". The
    // last row has no break and must arrive whole, the surrogate pair included.
    const Row Table[] = {
        {"CRLF", "", 0, 0, L"255\r\n", "255"},
        {"LF", "", 0, 0, L"255\n", "255"},
        {"a lone CR", "", 0, 0, L"12\r34", "12"},
        {"several lines", "", 0, 0, L"1\r\n2\r\n3", "1"},
        {"into the middle", "ab", 1, 1, L"XY\nZ", "aXYb"},
        {"over a selection, an empty first line", "abcd", 1, 3, L"\r\nQ", "ad"},
        {"one line", "ab", 2, 2, L"\u00E9\U0001F600", "ab\xC3\xA9\xF0\x9F\x98\x80"},
    };
    for (const bool CtrlV : {true, false})
        for (const Row& Row : Table) {
            SCOPED_TRACE(std::string(Row.How) + (CtrlV ? ", Ctrl+V" : ", WM_PASTE"));
            fMain->leNumber->SetText(Row.Before);
            // An ASSERT inside Copy leaves only Copy itself: if the clipboard cannot be set, the
            // failure is recorded but this loop goes on with the clipboard's old content.
            Copy(Row.Copied);
            const TSeenBox Box = Paste(fMain->leNumber, Row.Start, Row.End, CtrlV);
            EXPECT_EQ(fMain->leNumber->Text(), Row.After);
            // Lines dropped after a break are left out without a word. Only text lost to the
            // length limit brings up a notice, as the next test shows.
            EXPECT_FALSE(Box.Shown) << Box.Text;
        }
}

// Another program may hold the clipboard open for a moment (Wine's own
// clipboard keeper does, when the display's selection changes): a paste
// or a copy then waits for it, and is not lost.
TEST_F(ConverterWindow, APasteAndACopyWaitForAClipboardHeldOpenForAMoment)
{
    for (const bool Pasting : {true, false}) {
        SCOPED_TRACE(Pasting ? "a paste" : "a copy");
        fMain->leNumber->SetText("");
        Copy(L"255");
        std::atomic<bool> Held = false;
        std::thread Holder([&Held] {
            ::OpenClipboard(nullptr);
            Held = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            ::CloseClipboard();
        });
        while (!Held)
            std::this_thread::yield();
        bool Copied = true;
        if (Pasting)
            Paste(fMain->leNumber, 0, 0, false);
        else
            Copied = vcl::win32::SetClipboardText(Form(), L"42");
        Holder.join();
        if (Pasting)
            EXPECT_EQ(fMain->leNumber->Text(), "255");
        else
            EXPECT_TRUE(Copied) << "the copy was refused";
    }
}

// What the limit cuts off a paste is told in a box that Ctrl+C copies as
// an error box; a key at the limit only beeps, so typing goes on.
TEST_F(ConverterWindow, WhatTheLimitCutsOffAPasteIsToldInABoxOwnedByTheFormAKeyOnlyBeeps)
{
    const std::string Notice = "The Number field holds at most 32767 characters: the text beyond them was left out.";
    ASSERT_EQ(vcl::CutNotice("Number"), Notice);
    const std::string Rule = "---------------------------\r\n";
    struct Row {
        const char* How;
        std::size_t Before; // characters in the field, all selected-free, caret at the end
        std::size_t Pasted; // 0: a key
        bool Told;
        bool Beeped;
    };
    const Row Table[] = {
        {"a paste that fits exactly", 0, 32767, false, false},
        {"a paste one too long", 0, 32768, true, false},
        {"a paste onto a full field", 32767, 1, true, false},
        {"a paste of 10 MB", 0, 10'000'000, true, false},
        {"a paste of 10 MB after the first line break", 5, 10'000'000, false, false},
        {"a key in a full field", 32767, 0, false, true},
        {"a key in a field one short", 32766, 0, false, false},
    };
    for (const Row& Row : Table) {
        SCOPED_TRACE(Row.How);
        fMain->leNumber->SetText(std::string(Row.Before, '1'));
        const int End = static_cast<int>(Row.Before);
        const int Beeps = vcl::win32::EditBeeps();
        TSeenBox Box;
        if (Row.Pasted) {
            // The 10 MB after a break are a second line.
            std::wstring Copied(Row.Pasted, L'7');
            if (std::string(Row.How).ends_with("break"))
                Copied[3] = L'\n';
            Copy(Copied);
            Box = Paste(fMain->leNumber, End, End, false, Row.Told);
        } else {
            ::SetFocus(Of(fMain->leNumber));
            ::SendMessageW(Of(fMain->leNumber), EM_SETSEL, End, End);
            TErrorBoxWatcher Watcher(Form(), false);
            Press(Of(fMain->leNumber), '7');
            Box = Watcher.Join();
        }
        const std::size_t Length = fMain->leNumber->Text().size();
        EXPECT_EQ(Box.Shown, Row.Told) << Box.Text;
        EXPECT_EQ(vcl::win32::EditBeeps() > Beeps, Row.Beeped);
        const bool Broken = std::string(Row.How).ends_with("break");
        EXPECT_EQ(Length, Broken ? 8 : std::min<std::size_t>(32767, Row.Before + std::max<std::size_t>(Row.Pasted, 1)));
        if (Box.Shown) {
            EXPECT_EQ(Box.Text, Notice);
            EXPECT_EQ(Box.Caption, "Radixmill");
            EXPECT_TRUE(Box.WarningIcon);
            EXPECT_EQ(Box.Owner, Form());
            EXPECT_TRUE(Box.OwnerDisabled) << "modal";
            EXPECT_EQ(Box.Copied, Rule + "Radixmill\r\n" + Rule + Notice + "\r\n" + Rule + "OK\r\n" + Rule);
        }
        // Answering, with the focus back in the field.
        DWORD_PTR Result = 0;
        EXPECT_TRUE(::SendMessageTimeoutW(Form(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &Result));
        EXPECT_EQ(::GetFocus(), Of(fMain->leNumber));
    }
}

// COUNT sevens, after First and a line break if given, put on the
// clipboard by another program: what this one put there is its own data,
// which a paste reads without a copy.
void CopyFromAnotherProgram(std::size_t Count, const std::wstring& First = {})
{
    wchar_t Self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, Self, MAX_PATH);
    std::wstring Command = L"\"" + (std::filesystem::path(Self).parent_path() / L"ClipboardText.exe").wstring() +
                           L"\" " + std::to_wstring(Count) + (First.empty() ? L"" : L" " + First);
    STARTUPINFOW Start{};
    Start.cb = sizeof Start;
    PROCESS_INFORMATION Process{};
    ASSERT_TRUE(::CreateProcessW(nullptr, Command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                                 &Start, &Process))
        << "starting " << Narrow(Command) << ": error " << ::GetLastError();
    const DWORD Waited = ::WaitForSingleObject(Process.hProcess, 60000);
    DWORD Exit = 1;
    ::GetExitCodeProcess(Process.hProcess, &Exit);
    ::CloseHandle(Process.hProcess);
    ::CloseHandle(Process.hThread);
    ASSERT_EQ(Waited, WAIT_OBJECT_0) << Narrow(Command) << " did not end within 60 s";
    ASSERT_EQ(Exit, 0u) << Narrow(Command) << " did not set the clipboard";
}

std::size_t ResidentBytes()
{
    PROCESS_MEMORY_COUNTERS Counters{};
    Counters.cb = sizeof Counters;
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &Counters, sizeof Counters);
    return Counters.WorkingSetSize;
}

// The system hands a paste another program's whole text, however little
// of it the field takes; the paste lets that copy go before it returns,
// not at the clipboard's next opening, which may never come.
TEST_F(ConverterWindow, APasteOfAnotherProgramsMegabytesKeepsNoCopyOfThem)
{
    struct Row {
        const char* How;
        const wchar_t* First; // the first line before the sevens, if any
        bool Told;
        std::size_t Kept;
    };
    constexpr std::size_t Sevens = 10'000'000;
    const Row Table[] = {
        {"a paste the limit cuts", L"", true, 32767},
        {"a paste whose first line fits", L"42", false, 2},
    };
    // What the first paste and box load, loaded.
    ASSERT_NO_FATAL_FAILURE(CopyFromAnotherProgram(40000));
    Paste(fMain->leNumber, 0, 0, false);
    for (const Row& Row : Table) {
        SCOPED_TRACE(Row.How);
        ASSERT_NO_FATAL_FAILURE(CopyFromAnotherProgram(Sevens, Row.First));
        fMain->leNumber->SetText("");
        // Each row counts its own paste: whatever the system still keeps
        // of an earlier one goes at an opening of the clipboard.
        if (::OpenClipboard(nullptr))
            ::CloseClipboard();
        const std::size_t Before = ResidentBytes();
        const TSeenBox Box = Paste(fMain->leNumber, 0, 0, false);
        const std::size_t After = ResidentBytes();
        EXPECT_EQ(Box.Shown, Row.Told) << Box.Text;
        EXPECT_EQ(fMain->leNumber->Text().size(), Row.Kept);
        // The text is 20 MB in the clipboard's UTF-16; the field's share
        // and the box are well under a quarter of it.
        EXPECT_LT(After, Before + Sevens / 2)
            << "resident before the paste: " << Before / 1024 << " KB, after it: " << After / 1024 << " KB";
    }
}

TEST_F(ConverterWindow, TheErrorBoxIsOwnedByTheFormWhoseHandlerRaisedAndCentredOnIt)
{
    // Another window of the program is the active one.
    const HWND Other = ::CreateWindowExW(0, L"STATIC", L"Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 700, 500, 300, 200,
                                         nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(Other);
    MONITORINFO Info{};
    Info.cbSize = sizeof Info;
    ::GetMonitorInfoW(::MonitorFromWindow(Form(), MONITOR_DEFAULTTONEAREST), &Info);
    const RECT Work = Info.rcWork;
    struct Row {
        const char* How;
        POINT Place;
    };
    const Row Table[] = {
        {"in the middle", {300, 250}},
        {"near the top left", {20, 20}},
        {"half off the screen on the left", {-300, 100}},
    };
    for (const Row& Row : Table) {
        SCOPED_TRACE(Row.How);
        ::SetWindowPos(Form(), nullptr, Row.Place.x, Row.Place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::SetActiveWindow(Other);
        ::SetForegroundWindow(Other);
        vcl::win32::ProcessMessages();
        // The check on the owner proves something only while another window is active; if the form
        // were active, a box owned by the active window would pass as well.
        ASSERT_EQ(::GetActiveWindow(), Other);
        // Base 37 makes To String fail and so raises the box. The WM_COMMAND sent next names the
        // button by its handle, with 0 as the identifier, and goes to the window that holds the
        // buttons.
        Fields("37", "1", "1");
        // Clicked as automation clicks it, without activating its window.
        TErrorBoxWatcher Watcher(Form(), false);
        ::SendMessageW(vcl::win32::ClientWindow(*fMain), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
                       reinterpret_cast<LPARAM>(Of(fMain->BtnToString)));
        vcl::win32::ProcessMessages();
        const TSeenBox Box = Watcher.Join();
        ASSERT_TRUE(Box.Shown);
        EXPECT_EQ(Box.Owner, Form()) << "not the active window";
        RECT F{};
        ::GetWindowRect(Form(), &F);
        const LONG Width = Box.Bounds.right - Box.Bounds.left, Height = Box.Bounds.bottom - Box.Bounds.top;
        // Centres first, then keeps the box on the work area. A form from 300 to 720 and a box 200
        // wide give (300 + 720 - 200) / 2 = 410; a form far enough to the left gives a value below
        // Work.left, which is raised to it. The clamp needs a box no larger than the work area.
        const LONG Left = std::clamp((F.left + F.right - Width) / 2, Work.left, Work.right - Width);
        const LONG Top = std::clamp((F.top + F.bottom - Height) / 2, Work.top, Work.bottom - Height);
        EXPECT_EQ(Rect(Box.Bounds.left, Box.Bounds.top, Width, Height), Rect(Left, Top, Width, Height))
            << "the form at " << Rect(F.left, F.top, F.right - F.left, F.bottom - F.top);
    }
    ::DestroyWindow(Other);
}

// The windows of this thread, with their children.
int ThreadWindows()
{
    // EnumThreadWindows lists top-level windows only, so the children of each are counted
    // separately. The callbacks are plain function pointers and cannot capture, so the counter
    // travels as an address in the LPARAM. Each returns TRUE, since FALSE would end the listing
    // early.
    int Count = 0;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND Window, LPARAM Data) {
            auto& Count = *reinterpret_cast<int*>(Data);
            ++Count;
            ::EnumChildWindows(
                Window, [](HWND, LPARAM Inner) { return ++*reinterpret_cast<int*>(Inner), TRUE; }, Data);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&Count));
    return Count;
}

TEST_F(ConverterWindow, BoxesLeaveNoWindowsOrObjectsBehind)
{
    struct TCounts {
        DWORD Gdi, User, Handles;
        int Windows;
        std::string Text() const
        {
            return "GDI " + std::to_string(Gdi) + ", USER " + std::to_string(User) + ", handles " +
                   std::to_string(Handles) + ", windows " + std::to_string(Windows);
        }
    };
    const auto Counts = [] {
        TCounts Now{::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS),
                    ::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS), 0, ThreadWindows()};
        ::GetProcessHandleCount(::GetCurrentProcess(), &Now.Handles);
        return Now;
    };
    // Each box is closed as soon as it is up, from this thread: a watcher
    // thread's polling would take most of the time.
    static int Shown = 0;
    static HHOOK Closer = nullptr;
    Closer = ::SetWindowsHookExW(
        WH_CBT,
        [](int Code, WPARAM W, LPARAM L) -> LRESULT {
            wchar_t Class[16] = {};
            if (Code == HCBT_ACTIVATE && ::GetClassNameW(reinterpret_cast<HWND>(W), Class, 16) &&
                std::wstring(Class) == L"#32770") {
                ++Shown;
                ::PostMessageW(reinterpret_cast<HWND>(W), WM_COMMAND, IDOK, 0);
            }
            return ::CallNextHookEx(Closer, Code, W, L);
        },
        nullptr, ::GetCurrentThreadId());
    ASSERT_TRUE(Closer);
    // Error boxes and cut notices in turn.
    const auto Boxes = [this](int Count) {
        const int Before = Shown;
        for (int I = 0; I < Count; ++I) {
            // A cut notice now and then: a full field makes each paste slow.
            if (I % 10) {
                Fields("37", "1", "1");
                ::SendMessageW(Of(fMain->BtnToString), BM_CLICK, 0, 0);
            } else {
                fMain->leNumber->SetText(std::string(32767, '1'));
                ::SetFocus(Of(fMain->leNumber));
                ::SendMessageW(Of(fMain->leNumber), EM_SETSEL, 32767, 32767);
                ::SendMessageW(Of(fMain->leNumber), WM_PASTE, 0, 0);
            }
            vcl::win32::ProcessMessages();
        }
        EXPECT_EQ(Shown - Before, Count) << "boxes shown";
    };
    // What each paste into the full field brings.
    Copy(L"7");
    // The first boxes load what the system keeps for all later ones.
    Boxes(2);
    const TCounts Before = Counts();
    Boxes(60);
    const TCounts After = Counts();
    ::UnhookWindowsHookEx(Closer);
    std::printf("before the boxes: %s\nafter them: %s\n", Before.Text().c_str(), After.Text().c_str());
    EXPECT_EQ(After.Text(), Before.Text()) << "after 60 boxes";
}

TEST_F(ConverterWindow, ClosingTheWindowEndsTheLoopAndKeepsTheFields)
{
    fMain->leBase->SetText("16");
    // Run shows the window and returns once it is closed.
    ::PostMessageW(Form(), WM_CLOSE, 0, 0);
    // WM_CLOSE is already waiting in the queue, so Run meets it as soon as it starts its loop;
    // posted after this call, it would come too late, as Run blocks until the window is closed.
    // The form object outlives the closing, and its text can still be read below.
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
    // The cut is at the first full stop, not the last, so "RADIXMILL.BIN.EXE" loses both endings.
    // The first letter keeps its case and the others go to lower case, which is why
    // "radixmill.exe" stays small throughout. With nothing before the stop, the title is empty.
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
    // The argument is deliberately unlike the expected title, so the test fails if the title were
    // taken from it.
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
    // The filter picks out the test above alone, so the copy does not run this one and start
    // copies in turn. The path is quoted because a temporary folder may have spaces in its name.
    // CreateProcessW may write into the command line, so it has to be a modifiable string.
    std::wstring Command = L"\"" + Copy.wstring() + L"\" --gtest_filter=ProgramTitle.OfTheRunningProgram*";
    STARTUPINFOW Start{};
    Start.cb = sizeof Start;
    PROCESS_INFORMATION Process{};
    ASSERT_TRUE(::CreateProcessW(nullptr, Command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &Start, &Process));
    ::WaitForSingleObject(Process.hProcess, 60000);
    // Starts as a failure, so an exit code that cannot be read does not pass. A copy still running
    // after the minute's wait reports a non-zero code as well.
    DWORD Exit = 1;
    ::GetExitCodeProcess(Process.hProcess, &Exit);
    ::CloseHandle(Process.hProcess);
    ::CloseHandle(Process.hThread);
    // Comes after the wait and the closed handles, as Windows does not delete the file of a
    // program that is still running.
    std::filesystem::remove_all(Folder);
    EXPECT_EQ(Exit, 0u) << "the copy's own title check failed";
}

} // namespace
