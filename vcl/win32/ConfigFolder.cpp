// Where the user's settings go, apart from the other facts. The shell's
// DLLs are loaded only when it is asked: imported, they would load at every
// start of a program that may ask, and cost its start-up time and memory.
#include <vcl/SysUtils.h>

#include <windows.h>
#include <shlobj.h>

#include "Text.h"

namespace vcl {

namespace {

template <typename TFunction>
TFunction SystemFunction(const wchar_t* Library, const char* Name)
{
    // From the system's own folder only, never from beside the program.
    const HMODULE Module = ::LoadLibraryExW(Library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return Module ? reinterpret_cast<TFunction>(reinterpret_cast<void*>(::GetProcAddress(Module, Name))) : nullptr;
}

} // namespace

// The user's roaming application data, where Windows programs keep settings.
std::string UserConfigFolder()
{
    using TGetKnownFolderPath = HRESULT(WINAPI*)(REFKNOWNFOLDERID, DWORD, HANDLE, PWSTR*);
    using TTaskMemFree = void(WINAPI*)(LPVOID);
    static const auto GetKnownFolderPath = SystemFunction<TGetKnownFolderPath>(L"shell32.dll", "SHGetKnownFolderPath");
    static const auto TaskMemFree = SystemFunction<TTaskMemFree>(L"ole32.dll", "CoTaskMemFree");
    if (!GetKnownFolderPath || !TaskMemFree)
        return {};
    PWSTR Folder = nullptr;
    std::string Result;
    if (SUCCEEDED(GetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &Folder)))
        Result = win32::Narrow(Folder);
    TaskMemFree(Folder);
    return Result;
}

} // namespace vcl
