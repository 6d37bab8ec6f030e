#include "Convertor.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace {

enum class TScan : std::uint8_t { Ok, IllegalCharacter, TooLarge };
struct TScanResult { std::uint32_t Value; TScan Status; };

// Runs Op with the base as a constant: one inlined loop per base, no divisions.
template <class R, class F> R WithBase(int Base, F&& Op);
template <unsigned Base> TScanResult Parse(const char* First, const char* Last);
template <unsigned Base> std::string Format(std::uint32_t Value);

} // namespace

TRadixmill::TRadixmill(int Base)
{
    vcl::Assert(Base >= 2 && Base <= 36, "Illegal Base specfied");
    FBase = Base;
}

// Reads the digits left to right. The characters between "9" and "A" are no
// digits, and a value of 2^32 or more is rejected rather than wrapped, since
// either would silently give a wrong number; 2^31 and up keep their
// two's-complement reading, which callers show as negative numbers.
int TRadixmill::ToNumber(const std::string& Text) const
{
    const TScanResult Scanned = WithBase<TScanResult>(
        FBase, [&](auto Base) { return Parse<Base()>(Text.data(), Text.data() + Text.size()); });
    // The parser stops at the first offending character, so whichever
    // problem comes first from the left is the one reported.
    vcl::Assert(Scanned.Status != TScan::IllegalCharacter, "Illegal character");
    vcl::Assert(Scanned.Status != TScan::TooLarge, "Number too large");
    return static_cast<int>(Scanned.Value);
}

// Formats into a buffer filled from the end; zero passes the check and
// gives "0".
std::string TRadixmill::ToString(int Value) const
{
    vcl::Assert(Value >= 0, "Only positive numbers can be converted");
    return WithBase<std::string>(
        FBase, [=](auto Base) { return Format<Base()>(static_cast<std::uint32_t>(Value)); });
}

namespace {

constexpr char DigitChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Digit value of every character code; 0xFF marks "no digit in any base".
constexpr std::array<std::uint8_t, 256> DigitValues = [] {
    std::array<std::uint8_t, 256> Values{};
    Values.fill(0xFF);
    for (std::uint8_t D = 0; D < 36; ++D)
        Values[static_cast<unsigned char>(DigitChars[D])] = D;
    return Values;
}();

// Most digits a value below 2^32 can have in Base.
constexpr unsigned MaxDigits(unsigned Base)
{
    unsigned Digits = 1;
    for (std::uint64_t Limit = Base; Limit <= 0xFFFFFFFFu; Limit *= Base)
        ++Digits;
    return Digits;
}

// Reads the text left to right and stops at the first fault.
template <unsigned Base>
TScanResult ParseChecked(const char* First, const char* Last)
{
    // Checked after every digit, so 64 bits can never overflow here.
    std::uint64_t Accumulator = 0;
    for (; First != Last; ++First) {
        const unsigned Digit = DigitValues[static_cast<unsigned char>(*First)];
        if (Digit >= Base)
            return {0, TScan::IllegalCharacter};
        Accumulator = Accumulator * Base + Digit;
        if (Accumulator > 0xFFFFFFFFu)
            return {0, TScan::TooLarge};
    }
    return {static_cast<std::uint32_t>(Accumulator), TScan::Ok};
}

template <unsigned Base>
inline TScanResult Parse(const char* First, const char* Last)
{
    if (static_cast<std::size_t>(Last - First) > MaxDigits(Base)) {
        // Leading zeros never make a number too large.
        while (First != Last && *First == '0')
            ++First;
        if (static_cast<std::size_t>(Last - First) > MaxDigits(Base))
            return ParseChecked<Base>(First, Last);
    }

    // Short enough that 64 bits cannot overflow and only the last digit can
    // push the value past 32 bits, so an illegal character anywhere wins as
    // it does in the checked scan, and can be tested once at the end. Two
    // digits a step halve the chain of multiplications.
    std::uint64_t Accumulator = 0;
    bool Illegal = false;
    if ((Last - First) % 2 != 0) {
        Accumulator = DigitValues[static_cast<unsigned char>(*First++)];
        Illegal = Accumulator >= Base;
    }
    for (; First != Last; First += 2) {
        const unsigned High = DigitValues[static_cast<unsigned char>(First[0])];
        const unsigned Low = DigitValues[static_cast<unsigned char>(First[1])];
        Illegal |= (High >= Base) | (Low >= Base);
        Accumulator = Accumulator * (Base * Base) + (High * Base + Low);
    }
    if (Illegal)
        return {0, TScan::IllegalCharacter};
    if (Accumulator > 0xFFFFFFFFu)
        return {0, TScan::TooLarge};
    return {static_cast<std::uint32_t>(Accumulator), TScan::Ok};
}

// Digits written per step: as many as keep a group's table within 16 KiB
// (so it stays in the first-level cache), and at least two.
constexpr unsigned GroupDigits(unsigned Base)
{
    unsigned Digits = 2;
    for (unsigned Span = Base * Base; (Digits + 1) * Span * Base <= 16384; Span *= Base)
        ++Digits;
    return Digits;
}

constexpr unsigned GroupSpan(unsigned Base)
{
    unsigned Span = 1;
    for (unsigned I = 0; I < GroupDigits(Base); ++I)
        Span *= Base;
    return Span;
}

// The text of every group value, zero-padded to GroupDigits, built from DigitChars.
template <unsigned Base>
constexpr std::array<char, GroupDigits(Base) * GroupSpan(Base)> DigitGroups = [] {
    constexpr unsigned Digits = GroupDigits(Base);
    std::array<char, Digits * GroupSpan(Base)> Groups{};
    for (unsigned Value = 0; Value < GroupSpan(Base); ++Value) {
        unsigned Rest = Value;
        for (unsigned I = Digits; I-- > 0; Rest /= Base)
            Groups[Digits * Value + I] = DigitChars[Rest % Base];
    }
    return Groups;
}();

template <unsigned Base>
inline std::string Format(std::uint32_t Value)
{
    // Filled from the end a whole group a step, which divides the divisions
    // by the group's size. The leading group is copied whole too, so the
    // buffer holds the most digits rounded up to whole groups.
    constexpr unsigned Digits = GroupDigits(Base);
    constexpr unsigned Span = GroupSpan(Base);
    char Buffer[(MaxDigits(Base) + Digits - 1) / Digits * Digits];
    char* First = Buffer + sizeof Buffer;
    while (Value >= Span) {
        const unsigned Group = Value % Span;
        Value /= Span;
        First -= Digits;
        std::memcpy(First, &DigitGroups<Base>[Digits * Group], Digits);
    }
    // The leading group, from the same table, less its leading zeros.
    First -= Digits;
    std::memcpy(First, &DigitGroups<Base>[Digits * Value], Digits);
    unsigned Zeros = Digits - 1;
    for (unsigned Limit = Base; Zeros > 0 && Value >= Limit; Limit *= Base)
        --Zeros;
    First += Zeros;
    return std::string(First, Buffer + sizeof Buffer);
}

template <class R, class F>
inline R WithBase(int Base, F&& Op)
{
    switch (Base) {
    case 2: return Op(std::integral_constant<unsigned, 2>{});
    case 3: return Op(std::integral_constant<unsigned, 3>{});
    case 4: return Op(std::integral_constant<unsigned, 4>{});
    case 5: return Op(std::integral_constant<unsigned, 5>{});
    case 6: return Op(std::integral_constant<unsigned, 6>{});
    case 7: return Op(std::integral_constant<unsigned, 7>{});
    case 8: return Op(std::integral_constant<unsigned, 8>{});
    case 9: return Op(std::integral_constant<unsigned, 9>{});
    case 10: return Op(std::integral_constant<unsigned, 10>{});
    case 11: return Op(std::integral_constant<unsigned, 11>{});
    case 12: return Op(std::integral_constant<unsigned, 12>{});
    case 13: return Op(std::integral_constant<unsigned, 13>{});
    case 14: return Op(std::integral_constant<unsigned, 14>{});
    case 15: return Op(std::integral_constant<unsigned, 15>{});
    case 16: return Op(std::integral_constant<unsigned, 16>{});
    case 17: return Op(std::integral_constant<unsigned, 17>{});
    case 18: return Op(std::integral_constant<unsigned, 18>{});
    case 19: return Op(std::integral_constant<unsigned, 19>{});
    case 20: return Op(std::integral_constant<unsigned, 20>{});
    case 21: return Op(std::integral_constant<unsigned, 21>{});
    case 22: return Op(std::integral_constant<unsigned, 22>{});
    case 23: return Op(std::integral_constant<unsigned, 23>{});
    case 24: return Op(std::integral_constant<unsigned, 24>{});
    case 25: return Op(std::integral_constant<unsigned, 25>{});
    case 26: return Op(std::integral_constant<unsigned, 26>{});
    case 27: return Op(std::integral_constant<unsigned, 27>{});
    case 28: return Op(std::integral_constant<unsigned, 28>{});
    case 29: return Op(std::integral_constant<unsigned, 29>{});
    case 30: return Op(std::integral_constant<unsigned, 30>{});
    case 31: return Op(std::integral_constant<unsigned, 31>{});
    case 32: return Op(std::integral_constant<unsigned, 32>{});
    case 33: return Op(std::integral_constant<unsigned, 33>{});
    case 34: return Op(std::integral_constant<unsigned, 34>{});
    case 35: return Op(std::integral_constant<unsigned, 35>{});
    case 36: return Op(std::integral_constant<unsigned, 36>{});
    }
    // The constructor admits no other base.
    __builtin_unreachable();
}

} // namespace
