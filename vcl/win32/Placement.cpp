#include <vcl/win32/Placement.h>

#include <algorithm>

namespace vcl::win32 {

namespace {

MONITORINFO MonitorInfo(HMONITOR Monitor)
{
    MONITORINFO Info{};
    Info.cbSize = sizeof Info;
    ::GetMonitorInfoW(Monitor, &Info);
    return Info;
}

} // namespace

RECT WorkArea(HWND Window)
{
    return MonitorInfo(::MonitorFromWindow(Window, MONITOR_DEFAULTTONEAREST)).rcWork;
}

RECT WorkAreaAround(const RECT& Rect)
{
    return MonitorInfo(::MonitorFromRect(&Rect, MONITOR_DEFAULTTONEAREST)).rcWork;
}

RECT ScreenArea(HWND Window)
{
    return MonitorInfo(::MonitorFromWindow(Window, MONITOR_DEFAULTTONEAREST)).rcMonitor;
}

RECT FrameInsets(HWND Window, UINT Dpi)
{
    RECT Insets{0, 0, 0, 0};
    ::AdjustWindowRectExForDpi(&Insets, static_cast<DWORD>(::GetWindowLongPtrW(Window, GWL_STYLE)),
                               ::GetMenu(Window) ? TRUE : FALSE,
                               static_cast<DWORD>(::GetWindowLongPtrW(Window, GWL_EXSTYLE)), Dpi);
    return Insets;
}

RECT FittedInto(RECT Window, const RECT& Work)
{
    const LONG Width = std::min(Window.right - Window.left, Work.right - Work.left);
    const LONG Height = std::min(Window.bottom - Window.top, Work.bottom - Work.top);
    const LONG Left = std::clamp(Window.left, Work.left, Work.right - Width);
    const LONG Top = std::clamp(Window.top, Work.top, Work.bottom - Height);
    return {Left, Top, Left + Width, Top + Height};
}

} // namespace vcl::win32
