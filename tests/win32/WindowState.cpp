// Prints another program's window's state and scroll bars, as automation
// reads them off its style: "normal", "minimised" or "maximised", then
// "horizontal vertical", one of them, or "none". WindowState TITLE
// With --foreground, prints "foreground" if Wine takes it for the window
// that keys go to, else "background" and the title of the one that is.
// With --line, the height of a line of the system's message font at the
// window's DPI, the text its views draw in. With --answers, whether its
// program handles its messages within 5 s. With --bars, each splitter bar
// in it as a screen reader in another process reads it, "name: description"
// a line, "(none)" for either where it has none.
#include <vcl/win32/CommonControls.h>
#include <vcl/win32/Text.h>
#include <vcl/win32/Widgets.h>

#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <cwchar>
#include <iterator>
#include <string>

namespace {

std::string Taken(BSTR Text)
{
    const std::string Read = Text ? vcl::win32::Narrow(Text) : "(none)";
    ::SysFreeString(Text);
    return Read;
}

BOOL CALLBACK PrintBar(HWND Child, LPARAM)
{
    wchar_t Class[64] = L"";
    ::GetClassNameW(Child, Class, static_cast<int>(std::size(Class)));
    if (std::wcscmp(Class, vcl::win32::SplitterClass()) != 0)
        return TRUE;
    IAccessible* Object = nullptr;
    const HRESULT Found = ::AccessibleObjectFromWindow(Child, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                                       reinterpret_cast<void**>(&Object));
    if (FAILED(Found) || !Object) {
        std::printf("no accessible object: 0x%08lx\n", static_cast<unsigned long>(Found));
        return TRUE;
    }
    VARIANT Self{};
    Self.vt = VT_I4;
    Self.lVal = CHILDID_SELF;
    BSTR Name = nullptr, Description = nullptr;
    Object->get_accName(Self, &Name);
    Object->get_accDescription(Self, &Description);
    std::printf("%s: %s\n", Taken(Name).c_str(), Taken(Description).c_str());
    Object->Release();
    return TRUE;
}

} // namespace

int wmain(int Count, wchar_t** Arguments)
{
    const bool Foreground = Count == 3 && std::wcscmp(Arguments[1], L"--foreground") == 0;
    const bool Line = Count == 3 && std::wcscmp(Arguments[1], L"--line") == 0;
    const bool Answers = Count == 3 && std::wcscmp(Arguments[1], L"--answers") == 0;
    const bool Splitters = Count == 3 && std::wcscmp(Arguments[1], L"--bars") == 0;
    if (Count != 2 && !Foreground && !Line && !Answers && !Splitters) {
        std::fprintf(stderr, "usage: WindowState [--foreground|--line|--answers|--bars] TITLE\n");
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
    if (Splitters) {
        // A screen reader's own apartment, in which the program's objects arrive.
        ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        ::EnumChildWindows(Window, PrintBar, 0);
        ::CoUninitialize();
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
