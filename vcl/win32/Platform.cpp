// The facts of the running program that Windows gives.
#include <vcl/SysUtils.h>

#include <windows.h>

#include <string>

#include "Text.h"

namespace vcl {

namespace {

// Plain text, not std::filesystem: that would link the standard library's
// locales into every program, a quarter of its size, for two splits.
std::wstring ProgramPath()
{
    // The buffer grows until the whole path fits: a long path is never cut.
    std::wstring Path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD Got = ::GetModuleFileNameW(nullptr, Path.data(), static_cast<DWORD>(Path.size()));
        if (Got == 0)
            return {};
        if (Got < Path.size()) {
            Path.resize(Got);
            return Path;
        }
        Path.resize(Path.size() * 2);
    }
}

// Where the file's name begins: Windows takes both slashes.
std::size_t NameStart(const std::wstring& Path)
{
    const std::size_t Slash = Path.find_last_of(L"\\/");
    return Slash == std::wstring::npos ? 0 : Slash + 1;
}

} // namespace

std::string ProgramFileName()
{
    const std::wstring Path = ProgramPath();
    return win32::Narrow(Path.substr(NameStart(Path)));
}

std::string ProgramFolder()
{
    const std::wstring Path = ProgramPath();
    std::size_t End = NameStart(Path);
    // A drive's root keeps its slash ("C:\\"); any other folder loses it.
    if (End > 0 && !(End == 3 && Path[1] == L':'))
        --End;
    return win32::Narrow(Path.substr(0, End));
}

bool SlashOptions()
{
    return true;
}

} // namespace vcl
