// The face's controls as the standard Windows controls: a BUTTON, and a
// STATIC label with an EDIT.
#include <vcl/Announce.h>
#include <vcl/ExtCtrls.h>
#include <vcl/Forms.h>
#include <vcl/StdCtrls.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cwchar>
#include <string>

#include "Native.h"
#include "Text.h"
#include "Widgets.h"

namespace vcl {

namespace {

HWND ClientOf(const TForm& Owner)
{
    return static_cast<const win32::TFormNative&>(Owner.Native()).Client;
}

// Placed and sized by win32::LayOut, once the form has all its controls.
HWND CreateChild(const wchar_t* Class, DWORD ExStyle, DWORD Style, const std::string& Text, HWND Parent)
{
    const HWND Window = ::CreateWindowExW(ExStyle, Class, win32::Wide(Text).c_str(), WS_CHILD | WS_VISIBLE | Style,
                                          0, 0, 0, 0, Parent, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    Assert(Window != nullptr, [&] { return "Cannot create a control for " + Text; });
    return Window;
}

// The clipboard's text up to its first line break, at most Most characters
// of it: a copy of the whole line of a huge paste would double its memory.
// False when it holds no text.
bool FirstLineOfClipboard(HWND Window, std::wstring& Text, std::size_t Most)
{
    bool Found = false;
    if (!win32::OpenClipboardSoon(Window))
        return false;
    if (const HANDLE Data = ::GetClipboardData(CF_UNICODETEXT))
        if (const auto* Chars = static_cast<const wchar_t*>(::GlobalLock(Data))) {
            const std::wstring_view All(Chars, ::wcsnlen(Chars, ::GlobalSize(Data) / sizeof(wchar_t)));
            Text = All.substr(0, std::min(All.find_first_of(L"\r\n"), Most));
            Found = true;
            ::GlobalUnlock(Data);
        }
    ::CloseClipboard();
    // Wine keeps the whole text it handed over, another program's, in this
    // process until the clipboard is next opened here: after a paste of
    // megabytes, opened again at once, not at a paste that may never come.
    if (::OpenClipboard(Window))
        ::CloseClipboard();
    return Found;
}

// A single-line field never holds a line break: of a paste the first line
// goes in (the system's edit keeps a lone CR), at most what the limit
// leaves room for, and what the limit cuts is told.
LRESULT CALLBACK OneLineProc(HWND Window, UINT Message, WPARAM W, LPARAM L, UINT_PTR, DWORD_PTR)
{
    if (Message == WM_NCDESTROY)
        ::RemoveWindowSubclass(Window, OneLineProc, 0);
    if (Message != WM_PASTE || (::GetWindowLongW(Window, GWL_STYLE) & ES_READONLY))
        return ::DefSubclassProc(Window, Message, W, L);
    DWORD Start = 0, End = 0;
    ::SendMessageW(Window, EM_GETSEL, reinterpret_cast<WPARAM>(&Start), reinterpret_cast<LPARAM>(&End));
    const auto Kept = static_cast<std::size_t>(::GetWindowTextLengthW(Window)) - (End - Start);
    const std::size_t Room = Kept < static_cast<std::size_t>(MaxEditLength) ? MaxEditLength - Kept : 0;
    // One character past the room tells a cut.
    std::wstring Text;
    if (!FirstLineOfClipboard(Window, Text, Room + 1))
        return 0;
    const bool Cut = Text.size() > Room;
    if (Cut)
        Text.resize(Room);
    // An empty first line still replaces the selection.
    ::SendMessageW(Window, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Text.c_str()));
    if (Cut)
        if (const TForm* Form = win32::FormOf(Window))
            for (const auto& Control : Form->Controls())
                if (Control->Native().Window == Window)
                    if (auto* Edit = dynamic_cast<TLabeledEdit*>(Control.get()))
                        win32::TellCut(*Edit);
    return 0;
}

std::unique_ptr<TControl::TNative> ButtonNative(const TForm& Owner, const TControlLayout& Layout)
{
    auto Native = std::make_unique<TControl::TNative>();
    Native->Design = Layout.Bounds;
    // Never BS_DEFPUSHBUTTON: the button is no default button.
    Native->Window = CreateChild(L"BUTTON", 0, WS_TABSTOP | BS_PUSHBUTTON, Layout.Caption, ClientOf(Owner));
    return Native;
}

std::unique_ptr<TControl::TNative> EditNative(const TForm& Owner, const TControlLayout& Layout)
{
    auto Native = std::make_unique<TControl::TNative>();
    Native->Design = Layout.Bounds;
    // The label goes first: assistive technology names an edit after the
    // static text just before it.
    Native->Label = CreateChild(L"STATIC", 0, SS_LEFT | SS_NOPREFIX, Layout.Caption, ClientOf(Owner));
    Native->Window = CreateChild(L"EDIT", WS_EX_CLIENTEDGE, WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT, {}, ClientOf(Owner));
    // Past this limit every redraw measures the whole text again, and a
    // paste of megabytes keeps the window busy.
    ::SendMessageW(Native->Window, EM_SETLIMITTEXT, MaxEditLength, 0);
    ::SetWindowSubclass(Native->Window, OneLineProc, 0, 0);
    return Native;
}

} // namespace

TControl::TNative::~TNative()
{
    if (Window)
        ::DestroyWindow(Window);
    if (Label)
        ::DestroyWindow(Label);
}

TControl::TControl(std::string Name, std::unique_ptr<TNative> Native)
    : FName(std::move(Name)), FNative(std::move(Native))
{
}

TControl::~TControl() = default;

TButton::TButton(TForm& Owner, const TControlLayout& Layout) : TControl(Layout.Name, ButtonNative(Owner, Layout)) {}

std::string TButton::Caption() const
{
    return win32::WindowText(Native().Window);
}

TLabeledEdit::TLabeledEdit(TForm& Owner, const TControlLayout& Layout) : TControl(Layout.Name, EditNative(Owner, Layout))
{
}

std::string TLabeledEdit::LabelCaption() const
{
    return win32::WindowText(Native().Label);
}

std::string TLabeledEdit::Text() const
{
    return win32::WindowText(Native().Window);
}

void TLabeledEdit::SetText(const std::string& Text)
{
    ::SetWindowTextW(Native().Window, win32::Wide(Text).c_str());
    TClickAnnouncement::Shown(this->Text());
}

namespace win32 {

namespace {
int& Beeps()
{
    static int Count = 0;
    return Count;
}
} // namespace

int EditBeeps()
{
    return Beeps();
}

// Only a beep, as the system's edit gives: a box at every key would stop
// the user typing.
void RefusedKey()
{
    ++Beeps();
    ::MessageBeep(MB_OK);
}

void TellCut(TLabeledEdit& Edit)
{
    TControl::TNative& Native = Edit.Native();
    if (Native.Telling)
        return;
    Native.Telling = true;
    const HWND Focused = ::GetFocus();
    ShowBox(FormWindow(Native.Window), Wide(CutNotice(Edit.LabelCaption())), Wide(Application().Title()),
            MB_OK | MB_ICONWARNING | MB_APPLMODAL);
    Native.Telling = false;
    if (Focused && ::IsWindow(Focused))
        ::SetFocus(Focused);
}

std::string WindowText(HWND Window)
{
    const int Length = ::GetWindowTextLengthW(Window);
    if (Length <= 0)
        return {};
    std::wstring Text(static_cast<std::size_t>(Length) + 1, L'\0');
    const int Got = ::GetWindowTextW(Window, Text.data(), Length + 1);
    Text.resize(static_cast<std::size_t>(Got > 0 ? Got : 0));
    return Narrow(Text);
}

HWND Window(const TControl& Control)
{
    return Control.Native().Window;
}

HWND EditLabel(const TLabeledEdit& Edit)
{
    return Edit.Native().Label;
}

} // namespace win32
} // namespace vcl
