// The Win32 backend's windows behind the face's controls. Private to the
// backend.
#pragma once

#include <windows.h>

#include <vcl/Controls.h>
#include <vcl/Layout.h>
#include <vcl/win32/Placement.h>
#include <vcl/win32/Widgets.h>

#include <string>

namespace vcl {

class TLabeledEdit;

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
    SIZE LabelSize{}; // the label's text in the form's font
    bool Telling = false; // an edit's cut notice is up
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

// Lays the form's controls and labels out and sets their font for its DPI.
void LayOut(TForm& Form);
// Places the controls and labels for the client area's width, grown as
// their layout tells; Base and the buttons keep their place.
void PlaceControls(TForm& Form);

// A system box with an OK button owned by Owner, modal to it and centred
// on it (the system's box centres on the screen); what it returns. Ctrl+C
// in it copies its caption and Whole, or else Text.
int ShowBox(HWND Owner, const std::wstring& Text, const std::wstring& Caption, UINT Flags,
            const std::wstring* Whole = nullptr);

// Tells the user, in a box owned by the edit's form, that the length limit
// cut what was pasted; not again while that box is up.
void TellCut(TLabeledEdit& Edit);
// A key the length limit refused: the system's beep, and no box.
void RefusedKey();

// The form a window of this backend belongs to, and that form's window;
// null for any other window and while the form is still being built.
TForm* FormOf(HWND Window);
HWND FormWindow(HWND Window);

// Registers the window classes of the backend once; their names.
const wchar_t* FormClassName();
const wchar_t* ClientClassName();

} // namespace win32
} // namespace vcl
