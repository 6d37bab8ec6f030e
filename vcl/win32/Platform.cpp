// The facts of the running program that Windows gives.
#include <vcl/SysUtils.h>

#include <windows.h>

#include <filesystem>
#include <string>

#include "Text.h"

namespace vcl {

namespace {

std::filesystem::path ProgramPath()
{
    // The buffer grows until the whole path fits: a long path is never cut.
    std::wstring Path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD Got = ::GetModuleFileNameW(nullptr, Path.data(), static_cast<DWORD>(Path.size()));
        if (Got == 0)
            return {};
        if (Got < Path.size()) {
            Path.resize(Got);
            return std::filesystem::path(Path);
        }
        Path.resize(Path.size() * 2);
    }
}

} // namespace

std::string ProgramFileName()
{
    return win32::Narrow(ProgramPath().filename().wstring());
}

std::string ProgramFolder()
{
    return win32::Narrow(ProgramPath().parent_path().wstring());
}

} // namespace vcl
