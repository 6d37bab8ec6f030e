// setenv and unsetenv, which the C runtime of Windows lacks, for tests
// written on POSIX.
#pragma once

#include <cstdlib>

inline int setenv(const char* Name, const char* Value, int)
{
    return _putenv_s(Name, Value);
}

inline int unsetenv(const char* Name)
{
    return _putenv_s(Name, "");
}
