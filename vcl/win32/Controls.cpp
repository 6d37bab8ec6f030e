// The face's controls as the standard Windows controls: a BUTTON, and a
// STATIC label with an EDIT.
#include <vcl/ExtCtrls.h>
#include <vcl/Forms.h>
#include <vcl/StdCtrls.h>

#include "Native.h"
#include "Text.h"
#include "Win32.h"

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
    // 0 lifts the edit's own limit of 32767 characters to the most it can hold.
    ::SendMessageW(Native->Window, EM_SETLIMITTEXT, 0, 0);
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
}

namespace win32 {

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
