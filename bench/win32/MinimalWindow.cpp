// The floor for start-up on Windows: the least Win32 window with the
// converter window's controls, three labelled edits and two buttons, where
// main.ui puts them, in its font.
#include <windows.h>

#include <string_view>

#include <vcl/Layout.h>
#include <vcl/win32/Text.h>

#include "MinimalFrame.h"

// Turns the form's layout text into a frame and native child controls, then hands the window to
// RunFrame; Proc posts the quit message once that window is destroyed.
std::string_view TfMainLayout();

namespace {
LRESULT CALLBACK Proc(HWND Window, UINT Message, WPARAM W, LPARAM L)
{
    // WM_CLOSE needs no case of its own: the default procedure answers it by destroying the
    // window, which leads here.
    if (Message == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(Window, Message, W, L);
}
} // namespace

int main()
{
    const vcl::TFormLayout Layout = vcl::ReadLayout(TfMainLayout());
    const HINSTANCE Instance = ::GetModuleHandleW(nullptr);
    const HWND Window = bench::CreateFrame(Instance, L"MinimalWindow", Proc, Layout);
    // A negative height asks for characters 11 high, not cells.
    const HFONT Font = ::CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
    for (const vcl::TControlLayout& Control : Layout.Controls) {
        const vcl::TRect& R = Control.Bounds;
        const bool Edit = Control.Class == "vcl::TLabeledEdit";
        // The label ends 3 pixels above its edit: with Top at 40 it spans 24 to 37.
        if (Edit)
            ::SendMessageW(::CreateWindowExW(0, L"STATIC", vcl::win32::Wide(Control.Caption).c_str(),
                                             WS_CHILD | WS_VISIBLE, R.Left, R.Top - 16, R.Width, 13, Window, nullptr,
                                             Instance, nullptr),
                           WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);
        // Every other class becomes a button.
        const HWND Child = ::CreateWindowExW(Edit ? WS_EX_CLIENTEDGE : 0, Edit ? L"EDIT" : L"BUTTON",
                                             Edit ? L"" : vcl::win32::Wide(Control.Caption).c_str(),
                                             WS_CHILD | WS_VISIBLE | WS_TABSTOP, R.Left, R.Top, R.Width, R.Height,
                                             Window, nullptr, Instance, nullptr);
        ::SendMessageW(Child, WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);
    }
    // Controls keep only the font's handle, so it is deleted after RunFrame returns.
    bench::RunFrame(Window);
    ::DeleteObject(Font);
}
