// Prints another program's window's state and scroll bars, as automation
// reads them off its style: "normal", "minimised" or "maximised", then
// "horizontal vertical", one of them, or "none". WindowState TITLE
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int Count, wchar_t** Arguments)
{
    if (Count != 2) {
        std::fprintf(stderr, "usage: WindowState TITLE\n");
        return 2;
    }
    const HWND Window = ::FindWindowW(nullptr, Arguments[1]);
    if (!Window) {
        std::fprintf(stderr, "no window titled %ls\n", Arguments[1]);
        return 1;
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
