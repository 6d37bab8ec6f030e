// The height of the font a window draws its text in, and of a line of it, in pixels.
#pragma once

#include <windows.h>

inline TEXTMETRICW FontMetrics(HWND Window)
{
    const HDC Context = ::GetDC(Window);
    const HGDIOBJ Before = ::SelectObject(Context, reinterpret_cast<HFONT>(::SendMessageW(Window, WM_GETFONT, 0, 0)));
    TEXTMETRICW Metrics{};
    ::GetTextMetricsW(Context, &Metrics);
    ::SelectObject(Context, Before);
    ::ReleaseDC(Window, Context);
    return Metrics;
}

inline int FontHeight(HWND Window)
{
    return FontMetrics(Window).tmHeight;
}

// A line of its text, as lines are set one below the other.
inline int LineHeight(HWND Window)
{
    const TEXTMETRICW Metrics = FontMetrics(Window);
    return Metrics.tmHeight + Metrics.tmExternalLeading;
}
