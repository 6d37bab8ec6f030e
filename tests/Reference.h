// Plain, independent readings of the integer grammar and of digit texts,
// written for clarity rather than speed, to check the real ones against.
#pragma once

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace reference {

// The field grammar: blanks, one sign, "$"/"x"/"X"/"0x"/"0X" and hex
// digits or decimal digits, nothing after. Empty when it is no integer.
inline std::optional<std::int32_t> StrToInt(std::string_view Text)
{
    std::size_t I = 0;
    while (I < Text.size() && Text[I] == ' ')
        ++I;
    bool Negative = false;
    if (I < Text.size() && (Text[I] == '+' || Text[I] == '-'))
        Negative = Text[I++] == '-';
    int Radix = 10;
    if (Text.substr(I, 1) == "$" || Text.substr(I, 1) == "x" || Text.substr(I, 1) == "X") {
        Radix = 16;
        I += 1;
    } else if (Text.substr(I, 2) == "0x" || Text.substr(I, 2) == "0X") {
        Radix = 16;
        I += 2;
    }
    if (I == Text.size())
        return std::nullopt;

    std::int64_t Value = 0;
    for (; I < Text.size(); ++I) {
        const char C = Text[I];
        int Digit = -1;
        if (C >= '0' && C <= '9')
            Digit = C - '0';
        else if (Radix == 16 && C >= 'a' && C <= 'f')
            Digit = C - 'a' + 10;
        else if (Radix == 16 && C >= 'A' && C <= 'F')
            Digit = C - 'A' + 10;
        if (Digit < 0)
            return std::nullopt;
        Value = Value * Radix + Digit;
        if (Value > 0xFFFFFFFFll)
            return std::nullopt;
    }
    if (Radix == 10) {
        if (Value > (Negative ? 2147483648ll : 2147483647ll))
            return std::nullopt;
        return static_cast<std::int32_t>(Negative ? -Value : Value);
    }
    // Hex is a 32-bit pattern, negated within 32 bits.
    const std::int64_t Pattern = Negative ? (0x100000000ll - Value) % 0x100000000ll : Value;
    return static_cast<std::int32_t>(Pattern >= 0x80000000ll ? Pattern - 0x100000000ll : Pattern);
}

enum class TOutcome { Value, IllegalCharacter, TooLarge };

struct TReading {
    TOutcome Outcome;
    std::int32_t Value;
};

// A text of digits "0"-"9", "A"-"Z" in Base, read left to right: the first
// fault decides.
inline TReading ToNumber(int Base, std::string_view Text)
{
    std::int64_t Value = 0;
    for (const char C : Text) {
        int Digit = 99;
        if (C >= '0' && C <= '9')
            Digit = C - '0';
        else if (C >= 'A' && C <= 'Z')
            Digit = C - 'A' + 10;
        if (Digit >= Base)
            return {TOutcome::IllegalCharacter, 0};
        Value = Value * Base + Digit;
        if (Value > 0xFFFFFFFFll)
            return {TOutcome::TooLarge, 0};
    }
    return {TOutcome::Value, static_cast<std::int32_t>(Value >= 0x80000000ll ? Value - 0x100000000ll : Value)};
}

// Digits of a value in Base, capital letters, read as unsigned.
inline std::string ToString(int Base, std::uint32_t Value)
{
    char Buffer[40];
    const auto End = std::to_chars(Buffer, Buffer + sizeof Buffer, Value, Base).ptr;
    std::string Text(Buffer, End);
    std::transform(Text.begin(), Text.end(), Text.begin(), [](unsigned char C) { return std::toupper(C); });
    return Text;
}

} // namespace reference
