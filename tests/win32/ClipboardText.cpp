// Puts a text on the clipboard from a process of its own, as another
// program copies it: COUNT sevens, after FIRST and a line break if given.
// Exits 0 once the clipboard holds it, else 1.
//   ClipboardText COUNT [FIRST]
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

int wmain(int Count, wchar_t** Arguments)
{
    if (Count < 2 || Count > 3) {
        std::fprintf(stderr, "usage: ClipboardText COUNT [FIRST]\n");
        return 2;
    }
    std::wstring Text = Count == 3 ? std::wstring(Arguments[2]) + L"\n" : std::wstring();
    Text.append(std::wcstoul(Arguments[1], nullptr, 10), L'7');
    // The clipboard's owner is a window: a message-only one.
    const HWND Owner = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    bool Open = false;
    for (int Try = 0; Try < 200 && !(Open = ::OpenClipboard(Owner)); ++Try)
        ::Sleep(25);
    if (!Open) {
        std::fprintf(stderr, "ClipboardText: the clipboard stayed held by another program for 5 s\n");
        return 1;
    }
    ::EmptyClipboard();
    const std::size_t Bytes = (Text.size() + 1) * sizeof(wchar_t);
    const HGLOBAL Memory = ::GlobalAlloc(GMEM_MOVEABLE, Bytes);
    bool Set = false;
    if (Memory) {
        std::memcpy(::GlobalLock(Memory), Text.c_str(), Bytes);
        ::GlobalUnlock(Memory);
        Set = ::SetClipboardData(CF_UNICODETEXT, Memory) != nullptr;
    }
    ::CloseClipboard();
    if (!Set)
        std::fprintf(stderr, "ClipboardText: SetClipboardData failed, error %lu\n", ::GetLastError());
    return Set ? 0 : 1;
}
