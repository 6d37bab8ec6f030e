// Where a window goes on its screen: one home for the forms, their boxes
// and the runner window.
#pragma once

#include <windows.h>

#include <vcl/Geometry.h>

namespace vcl {
struct TFormLayout;
} // namespace vcl

namespace vcl::win32 {

// The work area of the screen Window is on, and of the screen nearest Rect;
// the whole of Window's screen.
RECT WorkArea(HWND Window);
RECT WorkAreaAround(const RECT& Rect);
RECT ScreenArea(HWND Window);

// The system's rectangles and the toolkit-free ones.
TRect FromWin32(const RECT& Rect);
RECT ToWin32(const TRect& Rect);

// The frame Window has around its client area at Dpi, on each side.
TInsets FrameInsets(HWND Window, UINT Dpi);

// Window (a rectangle on the screen) shrunk to fit Work and moved inside it.
RECT FittedInto(RECT Window, const RECT& Work);
// Where a form of Layout opens at Dpi on a screen of that work area: the
// design's place and outer size, scaled, where Work holds them; else as
// large as the design with the scroll bars that must show, fitted into
// Work, moved up and left as far as that needs.
RECT DesignPlacement(const TFormLayout& Layout, UINT Dpi, const RECT& Work);

} // namespace vcl::win32
