// The Win32 backend's own face, for what is written on Win32 itself (tests,
// benchmarks): the windows a form or a control is drawn with.
#pragma once

#include <windows.h>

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

// Window (a rectangle on the screen) shrunk to fit Work and moved inside it.
RECT FittedInto(RECT Window, const RECT& Work);
// Where a form of Layout opens at Dpi on a screen of that work area: the
// design's place and outer size, scaled, fitted into Work.
RECT DesignPlacement(const TFormLayout& Layout, UINT Dpi, const RECT& Work);

// What the message loop does with one message before it is dispatched:
// Tab and Shift+Tab move through the form's tab order, Enter clicks a
// focused button and nothing else. True when the message was used up.
bool PreTranslate(MSG& Message);
// Handles every message waiting, as the loop would, and returns.
void ProcessMessages();

// Puts Text on the clipboard, owned by Owner, as the one format programs
// read text in; false when the clipboard could not be had.
bool SetClipboardText(HWND Owner, const std::wstring& Text);

// A window's text as the system's (UTF-8).
std::string WindowText(HWND Window);

} // namespace vcl::win32
