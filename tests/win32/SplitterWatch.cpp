// Watches another program's two splitter bars as automation would, and
// keeps what it sees in a file, rewritten whenever it changes:
// SplitterWatch TITLE FILE. The file's one line is "LEFT WIDTH HEIGHT TOP0
// TOP1 FOCUS CAPTURE" in screen pixels, the bars top first, FOCUS and
// CAPTURE the bar (0 or 1) with the focus and with the mouse captured,
// "-" for none or the class of another window. Once the window is gone
// the line is "gone", and it ends.
#include <windows.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

std::wstring ClassOf(HWND Window)
{
    wchar_t Class[64] = L"-";
    if (Window)
        ::GetClassNameW(Window, Class, 64);
    return Class;
}

BOOL CALLBACK AddBar(HWND Child, LPARAM Bars)
{
    if (ClassOf(Child) == L"VclSplitter")
        reinterpret_cast<std::vector<HWND>*>(Bars)->push_back(Child);
    return TRUE;
}

RECT PlaceOf(HWND Window)
{
    RECT Place{};
    ::GetWindowRect(Window, &Place);
    return Place;
}

// Written beside it and renamed into place, so that a reader never sees half a line.
void Keep(const std::wstring& File, const std::string& Line)
{
    const std::wstring Part = File + L".part";
    if (FILE* Out = ::_wfopen(Part.c_str(), L"wb")) {
        std::fputs((Line + "\n").c_str(), Out);
        std::fclose(Out);
        ::MoveFileExW(Part.c_str(), File.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
}

} // namespace

int wmain(int Count, wchar_t** Arguments)
{
    if (Count != 3) {
        std::fprintf(stderr, "usage: SplitterWatch TITLE FILE\n");
        return 2;
    }
    const HWND Window = ::FindWindowW(nullptr, Arguments[1]);
    std::vector<HWND> Bars;
    if (Window)
        ::EnumChildWindows(Window, AddBar, reinterpret_cast<LPARAM>(&Bars));
    if (Bars.size() != 2) {
        std::fprintf(stderr, "%zu splitter bars in a window titled %ls, wanted 2\n", Bars.size(), Arguments[1]);
        return 1;
    }
    if (PlaceOf(Bars[0]).top > PlaceOf(Bars[1]).top)
        std::swap(Bars[0], Bars[1]);
    const DWORD Thread = ::GetWindowThreadProcessId(Window, nullptr);
    auto Name = [&](HWND Of) {
        if (Of == Bars[0])
            return std::string("0");
        if (Of == Bars[1])
            return std::string("1");
        const std::wstring Class = ClassOf(Of);
        return std::string(Class.begin(), Class.end());
    };
    std::string Kept;
    while (::IsWindow(Window)) {
        GUITHREADINFO Info{};
        Info.cbSize = sizeof Info;
        ::GetGUIThreadInfo(Thread, &Info);
        const RECT First = PlaceOf(Bars[0]), Second = PlaceOf(Bars[1]);
        const std::string Line = std::to_string(First.left) + " " + std::to_string(First.right - First.left) + " " +
                                 std::to_string(First.bottom - First.top) + " " + std::to_string(First.top) + " " +
                                 std::to_string(Second.top) + " " + Name(Info.hwndFocus) + " " +
                                 Name(Info.hwndCapture);
        if (Line != Kept)
            Keep(Arguments[2], Kept = Line);
        ::Sleep(1);
    }
    Keep(Arguments[2], "gone");
    return 0;
}
