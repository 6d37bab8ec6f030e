// Run-time basics every part of the system shares: the exception hierarchy,
// the assertion check and the integer <-> text conversions.
#pragma once

#include <concepts>
#include <exception>
#include <string>
#include <string_view>

namespace vcl {

// Base of every exception the system raises. ClassName() is the name the
// system reports for it (a result list shows it), independent of RTTI.
class Exception : public std::exception {
public:
    explicit Exception(std::string Message) : FMessage(std::move(Message)) {}
    const char* what() const noexcept override { return FMessage.c_str(); }
    const std::string& Message() const noexcept { return FMessage; }
    virtual const char* ClassName() const noexcept { return "Exception"; }

private:
    std::string FMessage;
};

class EAssertionFailed : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EAssertionFailed"; }
};

class EConvertError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EConvertError"; }
};

// Raises EAssertionFailed with "Message (file, line N)". Kept out of line so
// that a passing check costs one compare and nothing more.
[[noreturn]] void RaiseAssertion(std::string_view Message, const char* File, unsigned Line);

// Never compiled out: it guards user input, not programmer assumptions.
// The builtins give the caller's place, in every compiler the project
// uses (clang 14's library has no std::source_location).
inline void Assert(bool Condition, std::string_view Message, const char* File = __builtin_FILE(),
                   unsigned Line = __builtin_LINE())
{
    if (!Condition) [[unlikely]]
        RaiseAssertion(Message, File, Line);
}

// The same, with a message that is built only when the check fails.
template <std::invocable F>
inline void Assert(bool Condition, F&& Message, const char* File = __builtin_FILE(),
                   unsigned Line = __builtin_LINE())
{
    if (!Condition) [[unlikely]]
        RaiseAssertion(Message(), File, Line);
}

// Leading blanks, an optional sign, then decimal digits or a hexadecimal
// prefix ("$", "x", "X", "0x", "0X") with hex digits; nothing after.
// Raises EConvertError "'Text' is not a valid integer value".
int StrToInt(std::string_view Text);

// Signed decimal, no grouping.
std::string IntToStr(int Value);

// Facts of the running program and its user; each platform has its own
// (posix/Platform.cpp).
// The running program's file name without its folders.
std::string ProgramFileName();
// The folder the running program's file is in.
std::string ProgramFolder();
// Where the user's programs keep their settings: $XDG_CONFIG_HOME when it
// is an absolute path, else .config in the home folder.
std::string UserConfigFolder();
// Whether the system's own console programs also take their options as
// "/?" (Windows), besides "--help" and "-h".
bool SlashOptions();

} // namespace vcl
