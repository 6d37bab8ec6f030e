/*
 * Turns text into a 32-bit int and back, and raises the exceptions for failed checks and
 * unreadable numbers. StrToInt moves one index over blanks, sign, prefix and digits in that order;
 * every failure goes through RaiseNotAnInteger, which quotes the whole text.
 */
#include "SysUtils.h"

#include <charconv>
#include <cstdint>

namespace vcl {

void RaiseAssertion(std::string_view Message, const char* File, unsigned Line)
{
    std::string Text(Message);
    Text += " (";
    Text += File;
    Text += ", line ";
    Text += std::to_string(Line);
    Text += ')';
    throw EAssertionFailed(std::move(Text));
}

namespace {

[[noreturn]] void RaiseNotAnInteger(std::string_view Text)
{
    std::string Message;
    Message.reserve(Text.size() + 32);
    Message += '\'';
    Message += Text;
    Message += "' is not a valid integer value";
    throw EConvertError(std::move(Message));
}

int HexValue(char C)
{
    if (C >= '0' && C <= '9') return C - '0';
    if (C >= 'A' && C <= 'F') return C - 'A' + 10;
    if (C >= 'a' && C <= 'f') return C - 'a' + 10;
    return -1;
}

} // namespace

int StrToInt(std::string_view Text)
{
    std::size_t I = 0;
    const std::size_t N = Text.size();
    while (I < N && Text[I] == ' ')
        ++I;

    bool Negative = false;
    if (I < N && (Text[I] == '-' || Text[I] == '+')) {
        Negative = Text[I] == '-';
        ++I;
    }

    bool Hex = false;
    if (I < N && (Text[I] == '$' || Text[I] == 'x' || Text[I] == 'X')) {
        Hex = true;
        I += 1;
    } else if (I + 1 < N && Text[I] == '0' && (Text[I + 1] == 'x' || Text[I + 1] == 'X')) {
        Hex = true;
        I += 2;
    }

    // Text that ends before its first digit is refused here: "", "-" and "$" alike.
    if (I == N)
        RaiseNotAnInteger(Text);

    // 64 bits hold any 32-bit magnitude plus one more digit, so the range
    // test after each digit can never be fooled by wrap-around.
    std::uint64_t Magnitude = 0;
    if (Hex) {
        for (; I < N; ++I) {
            const int D = HexValue(Text[I]);
            if (D < 0)
                RaiseNotAnInteger(Text);
            Magnitude = Magnitude * 16 + static_cast<unsigned>(D);
            if (Magnitude > 0xFFFFFFFFu)
                RaiseNotAnInteger(Text);
        }
        // Hex digits give a bit pattern, not a magnitude: "$FFFFFFFF" becomes -1, and "-$FFFFFFFF"
        // becomes 1.
        auto Bits = static_cast<std::uint32_t>(Magnitude);
        if (Negative)
            Bits = 0u - Bits;
        return static_cast<int>(Bits);
    }

    // The negative side reaches one further, so "-2147483648" passes while "2147483648" raises.
    const std::uint64_t Limit = Negative ? 2147483648u : 2147483647u;
    for (; I < N; ++I) {
        const char C = Text[I];
        if (C < '0' || C > '9')
            RaiseNotAnInteger(Text);
        Magnitude = Magnitude * 10 + static_cast<unsigned>(C - '0');
        if (Magnitude > Limit)
            RaiseNotAnInteger(Text);
    }
    auto Bits = static_cast<std::uint32_t>(Magnitude);
    // Negated while unsigned, where wrap-around is defined: 2147483648 maps to itself and converts
    // to the lowest int, which negating an int could not reach without overflow.
    if (Negative)
        Bits = 0u - Bits;
    return static_cast<int>(Bits);
}

std::string IntToStr(int Value)
{
    // The longest result, "-2147483648", takes 11 characters, so to_chars cannot run out of room.
    // It writes no terminating null; Result.ptr marks the end.
    char Buffer[16];
    const auto Result = std::to_chars(Buffer, Buffer + sizeof Buffer, Value);
    return std::string(Buffer, Result.ptr);
}

} // namespace vcl
