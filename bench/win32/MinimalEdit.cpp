// The floor for a paste's memory on Windows: one standard EDIT where
// main.ui puts Number, limited as the converter's fields are, and a button
// where To String is, which does nothing. The edit pastes by itself; when
// its limit cuts a paste a box says so, as the converter's does, once the
// paste is over and the clipboard closed.
//   MinimalEdit [--reopen]
// With --reopen, each paste is followed by an OpenClipboard and a
// CloseClipboard, which is all the program does more.
#include <windows.h>

#include <string_view>

#include <vcl/ExtCtrls.h>
#include <vcl/Layout.h>

#include "MinimalFrame.h"

std::string_view TfMainLayout();

namespace {
constexpr UINT TellCut = WM_APP, Reopen = WM_APP + 1;
HWND Edit = nullptr;

LRESULT CALLBACK EditProc(HWND Window, UINT Message, WPARAM W, LPARAM L)
{
    static const auto Standard = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(Window, GWLP_USERDATA));
    const LRESULT Result = ::CallWindowProcW(Standard, Window, Message, W, L);
    if (Message == WM_PASTE)
        ::PostMessageW(::GetParent(Window), Reopen, 0, 0);
    return Result;
}

LRESULT CALLBACK Proc(HWND Window, UINT Message, WPARAM W, LPARAM L)
{
    switch (Message) {
    case WM_COMMAND:
        if (reinterpret_cast<HWND>(L) == Edit && HIWORD(W) == EN_MAXTEXT)
            ::PostMessageW(Window, TellCut, 0, 0);
        return 0;
    case TellCut:
        ::MessageBoxW(Window, L"The paste was cut at the field's limit.", L"MinimalEdit", MB_OK | MB_ICONWARNING);
        ::SetFocus(Edit);
        return 0;
    case Reopen:
        if (::OpenClipboard(Window))
            ::CloseClipboard();
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcW(Window, Message, W, L);
    }
}
} // namespace

int main(int Count, char** Arguments)
{
    const bool ReopenAfterPaste = Count > 1 && std::string_view(Arguments[1]) == "--reopen";
    const vcl::TFormLayout Layout = vcl::ReadLayout(TfMainLayout());
    const HINSTANCE Instance = ::GetModuleHandleW(nullptr);
    const HWND Window = bench::CreateFrame(Instance, L"MinimalEdit", Proc, Layout);
    for (const vcl::TControlLayout& Control : Layout.Controls) {
        const vcl::TRect& R = Control.Bounds;
        if (Control.Name == "leNumber") {
            Edit = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                                     R.Left, R.Top, R.Width, R.Height, Window, nullptr, Instance, nullptr);
            ::SendMessageW(Edit, EM_SETLIMITTEXT, vcl::MaxEditLength, 0);
            if (ReopenAfterPaste) {
                ::SetWindowLongPtrW(Edit, GWLP_USERDATA, ::GetWindowLongPtrW(Edit, GWLP_WNDPROC));
                ::SetWindowLongPtrW(Edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditProc));
            }
        } else if (Control.Name == "BtnToString") {
            ::CreateWindowExW(0, L"BUTTON", L"To String", WS_CHILD | WS_VISIBLE | WS_TABSTOP, R.Left, R.Top, R.Width,
                              R.Height, Window, nullptr, Instance, nullptr);
        }
    }
    bench::RunFrame(Window);
}
