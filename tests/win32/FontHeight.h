// The height of the font a window draws its text in, in pixels.
#pragma once

#include <windows.h>

inline int FontHeight(HWND Window)
{
    const HDC Context = ::GetDC(Window);
    const HGDIOBJ Before = ::SelectObject(Context, reinterpret_cast<HFONT>(::SendMessageW(Window, WM_GETFONT, 0, 0)));
    TEXTMETRICW Metrics{};
    ::GetTextMetricsW(Context, &Metrics);
    ::SelectObject(Context, Before);
    ::ReleaseDC(Window, Context);
    return Metrics.tmHeight;
}
