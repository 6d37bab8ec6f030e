// Where the user's settings go, apart from the other facts: only a program
// that keeps settings links it, and with it the shell's DLLs, which cost
// every other program's start-up time and memory.
#include <vcl/SysUtils.h>

#include <windows.h>
#include <shlobj.h>

#include "Text.h"

namespace vcl {

// The user's roaming application data, where Windows programs keep settings.
std::string UserConfigFolder()
{
    PWSTR Folder = nullptr;
    std::string Result;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &Folder)))
        Result = win32::Narrow(Folder);
    ::CoTaskMemFree(Folder);
    return Result;
}

} // namespace vcl
