// The facts of the running program that a POSIX system gives.
#include <vcl/SysUtils.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace vcl {

std::string ProgramFileName()
{
    std::error_code Error;
    const auto Executable = std::filesystem::read_symlink("/proc/self/exe", Error);
    if (!Error)
        return Executable.filename().string();
    // Without /proc, the name the program was started by.
    return std::filesystem::path(program_invocation_name).filename().string();
}

} // namespace vcl
