// Plain, independent readings of the integer grammar and of digit texts,
// written for clarity rather than speed, to check the real ones against.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace reference {

// The field grammar, matched as a whole rather than scanned: after the
// leading blanks the text is exactly one sign ("", "+", "-") and one prefix
// ("" for decimal; "$", "x", "X", "0x", "0X" for hex) followed by nothing but
// digits of that radix. The standard library reads the digits into 64 bits;
// only then is the value held against 32 bits. Empty when it is no integer.
inline std::optional<std::int32_t> StrToInt(std::string_view Text)
{
    const std::size_t Start = Text.find_first_not_of(' ');
    if (Start == std::string_view::npos)
        return std::nullopt;
    const std::string_view Body = Text.substr(Start);

    struct TPrefix {
        std::string_view Text;
        int Radix;
    };
    constexpr std::string_view Signs[] = {"", "+", "-"};
    constexpr TPrefix Prefixes[] = {{"", 10}, {"$", 16}, {"x", 16}, {"X", 16}, {"0x", 16}, {"0X", 16}};

    for (const std::string_view Sign : Signs) {
        for (const TPrefix& Prefix : Prefixes) {
            const std::string Lead = std::string(Sign) + std::string(Prefix.Text);
            if (Body.substr(0, Lead.size()) != Lead)
                continue;
            const std::string_view Digits = Body.substr(Lead.size());
            std::uint64_t Magnitude = 0;
            // An unsigned reading takes no sign, blank or prefix of its own.
            const auto [End, Error] =
                std::from_chars(Digits.data(), Digits.data() + Digits.size(), Magnitude, Prefix.Radix);
            if (Error != std::errc() || End != Digits.data() + Digits.size())
                continue; // no digits, a stray character, or beyond 64 bits
            if (Magnitude > 0xFFFFFFFFull)
                return std::nullopt;
            const bool Negative = Sign == "-";
            const auto Wide = static_cast<std::int64_t>(Magnitude);
            if (Prefix.Radix == 10) {
                // The signed result must fit, so "-2147483648" does and "2147483648" does not.
                const std::int64_t Signed = Negative ? -Wide : Wide;
                if (!std::in_range<std::int32_t>(Signed))
                    return std::nullopt;
                return static_cast<std::int32_t>(Signed);
            }
            // Hex digits are a 32-bit pattern in two's complement, negated
            // within 32 bits: only -(-2^31) leaves the range, and wraps to itself.
            const std::int64_t Pattern = Wide >= 0x80000000ll ? Wide - 0x100000000ll : Wide;
            const std::int64_t Signed = Negative ? -Pattern : Pattern;
            return Signed == 0x80000000ll ? INT32_MIN : static_cast<std::int32_t>(Signed);
        }
    }
    // No sign and prefix leave a text of digits only: the grammar does not match.
    return std::nullopt;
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

// Digits of a value in Base, capital letters: the standard library's
// writer, which shares nothing with the converter. Every test, fuzz target
// and benchmark spells its texts with it; the round trip counts most of its
// texts up from these itself, for speed (bench/RoundTrip.cpp).
inline std::string ToString(int Base, std::uint64_t Value)
{
    char Buffer[64];
    char* const End = std::to_chars(Buffer, Buffer + sizeof Buffer, Value, Base).ptr;
    for (char* C = Buffer; C != End; ++C)
        if (*C >= 'a' && *C <= 'z')
            *C = static_cast<char>(*C - 'a' + 'A');
    return std::string(Buffer, End);
}

// The character that follows the last digit of Base, "2" in base 2 and
// "[" in base 36: no digit of that base, but the next one of a larger.
inline char PastTheLastDigit(int Base)
{
    return static_cast<char>(Base < 10 ? '0' + Base : 'A' + Base - 10);
}

} // namespace reference
