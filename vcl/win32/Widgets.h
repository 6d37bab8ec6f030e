// The Win32 backend's own face, for what is written on Win32 itself (tests,
// benchmarks): the windows a form or a control is drawn with.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

namespace vcl {
class TControl;
class TForm;
class TLabeledEdit;
struct TFormLayout;
} // namespace vcl

namespace vcl::win32 {

// A form's is its top-level window.
HWND Window(const TControl& Control);
HWND ClientWindow(const TForm& Form);
HWND EditLabel(const TLabeledEdit& Edit);
// The DPI the form is laid out for.
UINT FormDpi(const TForm& Form);

// The design's pixels (at 96 DPI) at Dpi.
int Scaled(int Pixels, UINT Dpi);

// The system's message font at Dpi.
LOGFONTW MessageFont(UINT Dpi);

// The program's first icon at Size pixels, where its build compiled one in.
HICON ProgramIcon(int Size);

// Whether the user asked for high contrast, where a window draws in the
// system's colours alone.
bool HighContrast();

// A bar between two panes, of the window class SplitterClass() names:
// dragged with the mouse or moved with the arrow keys while it has the
// focus, which it shows. It tells its parent where the user wants it with
// SplitterMoved: W its control id, L the bar's new top in the parent's
// client area. It lies on the button face's colour with a grip line across,
// filled in another colour while it has the focus.
inline constexpr UINT SplitterMoved = WM_APP + 1;
const wchar_t* SplitterClass();
void SetSplitterColours(HWND Bar, COLORREF Grip, COLORREF Focused);
// How far an arrow key moves Bar, in pixels, and with Ctrl held; until
// its owner sets it, a line of the system's message font and four.
void SetSplitterStep(HWND Bar, int Step, int CtrlStep);
// What a screen reader reads of Bar besides its name: its accessible
// description (MSAA's accDescription, which UI Automation's proxy reads too).
void SetSplitterDescription(HWND Bar, const std::wstring& Text);

// Draws Bar, a progress bar, in the colour PBM_SETBARCOLOR gives it, on
// the one PBM_SETBKCOLOR gives, framed in Frame: themes (Wine's own among
// them) draw it in theirs, whatever it is given. Called again, it takes
// the new frame.
void PaintInItsColour(HWND Bar, COLORREF Frame);

// Tick-box images for a tree's state image list at Dpi: 0 none, then off,
// on and partly, a box of Fill framed in Outline with its mark in Mark.
struct TTickColours {
    COLORREF Fill, Outline, Mark;
};
HIMAGELIST TickImages(UINT Dpi, const TTickColours& Colours);

// What the message loop does with one message before it is dispatched:
// Tab and Shift+Tab move through the form's tab order, Enter clicks a
// focused button and nothing else. True when the message was used up.
bool PreTranslate(MSG& Message);
// Handles every message waiting, as the loop would, and returns.
void ProcessMessages();
// Draws what waits to be drawn, and takes nothing the user does meanwhile:
// a click or a key waits until the loop handles it.
void DrawPending();

// Puts Text on the clipboard, owned by Owner, as the one format programs
// read text in; false when the clipboard could not be had.
bool SetClipboardText(HWND Owner, const std::wstring& Text);
// OpenClipboard, asked again for a while: another program (Wine's own
// clipboard keeper among them) holds it open for moments at a time, and a
// paste or a copy that found it so would be lost.
bool OpenClipboardSoon(HWND Owner);

// How many times the fields have beeped at a key the length limit
// refused: the system's beep, which no test hears, counted.
int EditBeeps();

// A window's text as the system's (UTF-8).
std::string WindowText(HWND Window);

} // namespace vcl::win32
