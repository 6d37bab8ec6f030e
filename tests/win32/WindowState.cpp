// Prints another program's window's state and scroll bars, as automation
// reads them off its style: "normal", "minimised" or "maximised", then
// "horizontal vertical", one of them, or "none". WindowState TITLE
// With --foreground, prints "foreground" if Wine takes it for the window
// that keys go to, else "background" and the title of the one that is.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <iterator>
#include <string>

int wmain(int Count, wchar_t** Arguments)
{
    const bool Foreground = Count == 3 && std::wcscmp(Arguments[1], L"--foreground") == 0;
    if (Count != 2 && !Foreground) {
        std::fprintf(stderr, "usage: WindowState [--foreground] TITLE\n");
        return 2;
    }
    const wchar_t* Title = Arguments[Count - 1];
    const HWND Window = ::FindWindowW(nullptr, Title);
    if (!Window) {
        std::fprintf(stderr, "no window titled %ls\n", Title);
        return 1;
    }
    if (Foreground) {
        const HWND Active = ::GetForegroundWindow();
        if (Active == Window) {
            std::printf("foreground\n");
        } else {
            wchar_t Other[256] = L"";
            if (Active)
                ::GetWindowTextW(Active, Other, static_cast<int>(std::size(Other)));
            std::printf("background, the foreground: %s '%ls'\n", Active ? "a window titled" : "none", Other);
        }
        return 0;
    }
    const LONG Style = ::GetWindowLongW(Window, GWL_STYLE);
    std::string Bars;
    if (Style & WS_HSCROLL)
        Bars = "horizontal";
    if (Style & WS_VSCROLL)
        Bars += Bars.empty() ? "vertical" : " vertical";
    const char* State = Style & WS_MINIMIZE ? "minimised" : Style & WS_MAXIMIZE ? "maximised" : "normal";
    std::printf("%s %s\n", State, Bars.empty() ? "none" : Bars.c_str());
    return 0;
}
