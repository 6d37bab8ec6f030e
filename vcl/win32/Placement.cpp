/*
 * Answers where windows may go: it finds the monitor nearest a window or rectangle, reads its
 * areas, and measures a window's frame. It also converts between the system's rectangles, which
 * hold right and bottom edges, and TRect, which holds width and height; FittedInto uses that to
 * hand its sum to the toolkit-free code.
 */
#include <vcl/win32/Placement.h>

namespace vcl::win32 {

namespace {

MONITORINFO MonitorInfo(HMONITOR Monitor)
{
    MONITORINFO Info{};
    // The system refuses the structure without its size; on failure the rectangles stay empty.
    Info.cbSize = sizeof Info;
    ::GetMonitorInfoW(Monitor, &Info);
    return Info;
}

// The primary screen's work area is also the system's parameter, which
// Wine's monitors do not follow when it is set: the smaller of the two.
RECT WorkOf(HMONITOR Monitor)
{
    const MONITORINFO Info = MonitorInfo(Monitor);
    RECT Work = Info.rcWork, Set{};
    if ((Info.dwFlags & MONITORINFOF_PRIMARY) && ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &Set, 0)) {
        RECT Both{};
        // If the two areas do not meet, the monitor's own stands.
        if (::IntersectRect(&Both, &Work, &Set))
            Work = Both;
    }
    return Work;
}

} // namespace

RECT WorkArea(HWND Window)
{
    return WorkOf(::MonitorFromWindow(Window, MONITOR_DEFAULTTONEAREST));
}

RECT WorkAreaAround(const RECT& Rect)
{
    return WorkOf(::MonitorFromRect(&Rect, MONITOR_DEFAULTTONEAREST));
}

RECT ScreenArea(HWND Window)
{
    return MonitorInfo(::MonitorFromWindow(Window, MONITOR_DEFAULTTONEAREST)).rcMonitor;
}

TRect FromWin32(const RECT& Rect)
{
    return {static_cast<int>(Rect.left), static_cast<int>(Rect.top), static_cast<int>(Rect.right - Rect.left),
            static_cast<int>(Rect.bottom - Rect.top)};
}

RECT ToWin32(const TRect& Rect)
{
    return {Rect.Left, Rect.Top, Rect.Left + Rect.Width, Rect.Top + Rect.Height};
}

TInsets FrameInsets(HWND Window, UINT Dpi)
{
    // Grown from an empty client area, the edges are the frame's widths, left and top negative:
    // -8, -31, 8, 8 gives insets of 8, 31, 8, 8.
    RECT Outer{0, 0, 0, 0};
    ::AdjustWindowRectExForDpi(&Outer, static_cast<DWORD>(::GetWindowLongPtrW(Window, GWL_STYLE)),
                               ::GetMenu(Window) ? TRUE : FALSE,
                               static_cast<DWORD>(::GetWindowLongPtrW(Window, GWL_EXSTYLE)), Dpi);
    return {static_cast<int>(-Outer.left), static_cast<int>(-Outer.top), static_cast<int>(Outer.right),
            static_cast<int>(Outer.bottom)};
}

RECT FittedInto(RECT Window, const RECT& Work)
{
    return ToWin32(vcl::FittedInto(FromWin32(Window), FromWin32(Work)));
}

} // namespace vcl::win32
