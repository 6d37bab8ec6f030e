// The facts of the running program that a POSIX system gives.
#include <vcl/SysUtils.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

namespace vcl {

namespace {

std::filesystem::path ProgramPath()
{
    std::error_code Error;
    auto Executable = std::filesystem::read_symlink("/proc/self/exe", Error);
    if (!Error)
        return Executable;
    // Without /proc, the name the program was started by.
    return std::filesystem::absolute(program_invocation_name, Error);
}

std::string HomeFolder()
{
    if (const char* Home = std::getenv("HOME"); Home && *Home)
        return Home;
    // A service's environment may have no HOME; its account still names one.
    if (const passwd* Account = ::getpwuid(::getuid()); Account && Account->pw_dir && *Account->pw_dir)
        return Account->pw_dir;
    return "/";
}

} // namespace

std::string ProgramFileName()
{
    return ProgramPath().filename().string();
}

std::string ProgramFolder()
{
    return ProgramPath().parent_path().string();
}

std::string UserConfigFolder()
{
    // Counts only when absolute, as freedesktop.org has it.
    if (const char* Xdg = std::getenv("XDG_CONFIG_HOME"); Xdg && *Xdg == '/')
        return Xdg;
    return (std::filesystem::path(HomeFolder()) / ".config").string();
}

bool SlashOptions()
{
    return false;
}

} // namespace vcl
