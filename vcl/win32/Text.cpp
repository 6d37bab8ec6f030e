/*
 * Converts text between UTF-8 and UTF-16 in two passes, one to measure and one to fill, and gives
 * line ends the form an edit needs.
 */
#include "Text.h"

#include <windows.h>

#include <climits>

#include <vcl/SysUtils.h>

namespace vcl::win32 {

namespace {
// The conversions count in int: a longer text is refused, not cut short.
int Length(std::size_t Size)
{
    Assert(Size <= static_cast<std::size_t>(INT_MAX), "Text too long to convert");
    return static_cast<int>(Size);
}
} // namespace

std::wstring Wide(std::string_view Text)
{
    // The system's conversion fails for a length of 0, so empty text is answered here.
    if (Text.empty())
        return {};
    const int Size = Length(Text.size());
    // The length is passed, so the view needs no terminating null and none is counted.
    const int Needed = ::MultiByteToWideChar(CP_UTF8, 0, Text.data(), Size, nullptr, 0);
    std::wstring Result(static_cast<std::size_t>(Needed), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, Text.data(), Size, Result.data(), Needed);
    return Result;
}

std::string Narrow(std::wstring_view Text)
{
    if (Text.empty())
        return {};
    const int Size = Length(Text.size());
    const int Needed = ::WideCharToMultiByte(CP_UTF8, 0, Text.data(), Size, nullptr, 0, nullptr, nullptr);
    std::string Result(static_cast<std::size_t>(Needed), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, Text.data(), Size, Result.data(), Needed, nullptr, nullptr);
    return Result;
}

std::wstring WideLines(std::string_view Text)
{
    std::wstring Lines;
    for (const wchar_t C : Wide(Text)) {
        // Looks at what is already written, so an existing CRLF is not doubled: "a\nb\r\nc"
        // becomes "a\r\nb\r\nc".
        if (C == L'\n' && (Lines.empty() || Lines.back() != L'\r'))
            Lines += L'\r';
        Lines += C;
    }
    return Lines;
}

} // namespace vcl::win32
