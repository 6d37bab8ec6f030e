// A property that does not hold stops the fuzzer with the case that broke
// it, and the converter's path it broke on where one was named.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

inline void FuzzCheck(bool Holds, std::string_view What, std::string_view Input, const char* Path = nullptr)
{
    if (Holds)
        return;
    std::fprintf(stderr, "property broken: %.*s%s%s\ninput (%zu bytes): \"%.*s\"\n", static_cast<int>(What.size()),
                 What.data(), Path != nullptr ? ", path " : "", Path != nullptr ? Path : "", Input.size(),
                 static_cast<int>(Input.size()), Input.data());
    std::abort();
}
