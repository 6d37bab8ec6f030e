// What the kernel says of this process's memory, in KiB.
#pragma once

#include <fstream>
#include <string>
#include <string_view>

namespace bench {

// Field of /proc/self/status ("VmRSS", "VmHWM"); 0 where it is missing.
inline long StatusKiB(std::string_view Field)
{
    std::ifstream Status("/proc/self/status");
    const std::string Prefix = std::string(Field) + ":";
    for (std::string Line; std::getline(Status, Line);)
        if (Line.rfind(Prefix, 0) == 0)
            return std::stol(Line.substr(Prefix.size()));
    return 0;
}

} // namespace bench
