// The Win32 backend's windows behind the face's controls. Private to the
// backend.
#pragma once

#include <windows.h>

#include <vcl/Controls.h>
#include <vcl/Layout.h>

namespace vcl {

// A control's native control is its window; an edit's label is a window of
// its own. The face goes first, and takes its windows with it.
struct TControl::TNative {
    TNative() = default;
    TNative(const TNative&) = delete;
    TNative& operator=(const TNative&) = delete;
    virtual ~TNative();

    HWND Window = nullptr;
    HWND Label = nullptr;
    TRect Design; // in the client area at 96 DPI
};

namespace win32 {

// A form's window, and the client area inside it that scrolls when the
// window is smaller than the design.
struct TFormNative : TControl::TNative {
    ~TFormNative() override;

    HWND Client = nullptr;
    HFONT Font = nullptr;
    UINT Dpi = USER_DEFAULT_SCREEN_DPI;
    TPoint Scrolled;      // how far the client area is scrolled
    HWND Focused = nullptr; // the control that had the focus when the window was left
    bool EndsLoop = false;  // the main form's: closing it ends the message loop
};

// The design's pixels at the window's DPI.
int Scaled(int Pixels, UINT Dpi);

// Lays the form's controls and labels out and sets their font for its DPI.
void LayOut(TForm& Form);

// Registers the window classes of the backend once; their names.
const wchar_t* FormClassName();
const wchar_t* ClientClassName();

} // namespace win32
} // namespace vcl
