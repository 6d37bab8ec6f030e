// The floors' main window: a plain overlapped window where main.ui puts the
// converter's, of its outer size, and the message loop that runs it.
#pragma once

#include <windows.h>

#include <vcl/Layout.h>

namespace bench {

// Registers the class Name with Proc and makes its window, titled Name,
// not yet shown.
inline HWND CreateFrame(HINSTANCE Instance, const wchar_t* Name, WNDPROC Proc, const vcl::TFormLayout& Layout)
{
    WNDCLASSW Class{};
    Class.lpfnWndProc = Proc;
    Class.hInstance = Instance;
    Class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    Class.lpszClassName = Name;
    ::RegisterClassW(&Class);
    return ::CreateWindowExW(0, Name, Name, WS_OVERLAPPEDWINDOW, Layout.DesignPosition->X, Layout.DesignPosition->Y,
                             Layout.DesignOuterSize->Width, Layout.DesignOuterSize->Height, nullptr, nullptr, Instance,
                             nullptr);
}

// Shows Window and runs the thread's messages until WM_QUIT.
inline void RunFrame(HWND Window)
{
    ::ShowWindow(Window, SW_SHOW);
    MSG Message;
    while (::GetMessageW(&Message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&Message);
        ::DispatchMessageW(&Message);
    }
}

} // namespace bench
