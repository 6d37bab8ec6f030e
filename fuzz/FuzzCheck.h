// A property that does not hold stops the fuzzer with the case that broke it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

inline void FuzzCheck(bool Holds, std::string_view What, std::string_view Input)
{
    if (Holds)
        return;
    std::fprintf(stderr, "property broken: %.*s\ninput (%zu bytes): \"%.*s\"\n", static_cast<int>(What.size()),
                 What.data(), Input.size(), static_cast<int>(Input.size()), Input.data());
    std::abort();
}
