// Prints another program's window's state and scroll bars, as automation
// reads them off its style: "normal", "minimised" or "maximised", then
// "horizontal vertical", one of them, or "none". WindowState TITLE
// With --foreground, prints "foreground" if Wine takes it for the window
// that keys go to, else "background" and the title of the one that is.
// With --line, the height of a line of the system's message font at the
// window's DPI, the text its views draw in. With --answers, whether its
// program handles its messages within 5 s.
#include <vcl/win32/CommonControls.h>
#include <vcl/win32/Widgets.h>

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <iterator>
#include <string>

int wmain(int Count, wchar_t** Arguments)
{
    const bool Foreground = Count == 3 && std::wcscmp(Arguments[1], L"--foreground") == 0;
    const bool Line = Count == 3 && std::wcscmp(Arguments[1], L"--line") == 0;
    const bool Answers = Count == 3 && std::wcscmp(Arguments[1], L"--answers") == 0;
    if (Count != 2 && !Foreground && !Line && !Answers) {
        std::fprintf(stderr, "usage: WindowState [--foreground|--line|--answers] TITLE\n");
        return 2;
    }
    const wchar_t* Title = Arguments[Count - 1];
    const HWND Window = ::FindWindowW(nullptr, Title);
    if (!Window) {
        std::fprintf(stderr, "no window titled %ls\n", Title);
        return 1;
    }
    if (Answers) {
        DWORD_PTR Result = 0;
        const bool Handled =
            ::SendMessageTimeoutW(Window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &Result) != 0;
        std::printf("its program %s\n", Handled ? "answers" : "does not answer within 5 s");
        return 0;
    }
    if (Line) {
        const LOGFONTW Message = vcl::win32::MessageFont(::GetDpiForWindow(Window));
        const HFONT Font = ::CreateFontIndirectW(&Message);
        std::printf("%d\n", vcl::win32::FontSizes(Font).Line);
        ::DeleteObject(Font);
        return 0;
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
