// Prints the parts of another program's status bar, one a line, as
// automation reads them: StatusBarText TITLE. The window with that title
// is another process's, so the text is fetched through its memory.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

#include <vcl/win32/Text.h>

int wmain(int Count, wchar_t** Arguments)
{
    if (Count != 2) {
        std::fprintf(stderr, "usage: StatusBarText TITLE\n");
        return 2;
    }
    const HWND Window = ::FindWindowW(nullptr, Arguments[1]);
    const HWND Bar = Window ? ::FindWindowExW(Window, nullptr, STATUSCLASSNAMEW, nullptr) : nullptr;
    if (!Bar) {
        std::fprintf(stderr, "no status bar in a window titled %ls\n", Arguments[1]);
        return 1;
    }
    DWORD Owner = 0;
    ::GetWindowThreadProcessId(Bar, &Owner);
    const HANDLE Process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, Owner);
    if (!Process)
        return 1;
    const auto Parts = static_cast<int>(::SendMessageW(Bar, SB_GETPARTS, 0, 0));
    for (int Part = 0; Part < Parts; ++Part) {
        const std::size_t Length = LOWORD(::SendMessageW(Bar, SB_GETTEXTLENGTHW, Part, 0));
        std::vector<wchar_t> Text(Length + 1, L'\0');
        void* Remote = ::VirtualAllocEx(Process, nullptr, Text.size() * sizeof(wchar_t), MEM_COMMIT, PAGE_READWRITE);
        if (!Remote)
            return 1;
        ::SendMessageW(Bar, SB_GETTEXTW, Part, reinterpret_cast<LPARAM>(Remote));
        ::ReadProcessMemory(Process, Remote, Text.data(), Text.size() * sizeof(wchar_t), nullptr);
        ::VirtualFreeEx(Process, Remote, 0, MEM_RELEASE);
        std::printf("%s\n", vcl::win32::Narrow(std::wstring(Text.data(), Length)).c_str());
    }
    ::CloseHandle(Process);
    return 0;
}
