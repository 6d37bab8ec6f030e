// The checks' line numbers are part of their messages: keep them on 22, 36, 37 and 45.
#include "Convertor.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace {
// A text's reading is its value when below 2^32, else one of these faults.
constexpr std::uint64_t IllegalCharacter = ~std::uint64_t{0}, TooLarge = std::uint64_t{1} << 32;
const TRadixmillCodec* CodecFor(int Base, TRadixmill::TPath Path);
inline std::uint64_t Read(const TRadixmillCodec& Codec, const std::string& Text);
inline std::string Write(const TRadixmillCodec& Codec, std::uint32_t Value);
} // namespace

TRadixmill::TRadixmill(int Base, TPath Path)
{
    vcl::Assert(Base >= 2 && Base <= 36, "Illegal Base specfied");
    FBase = Base;
    FCodec = CodecFor(Base, Path); // a path the processor lacks gives Portable
}

// Every reading stops at the first offending character, so whichever fault
// comes first from the left is the one reported. The characters between
// "9" and "A" are no digits, and a value of 2^32 or more is rejected rather
// than wrapped, since either would silently give a wrong number; 2^31 and
// up keep their two's-complement reading, which callers show as negative
// numbers.
int TRadixmill::ToNumber(const std::string& Text) const
{
    const std::uint64_t Reading = Read(*FCodec, Text);
    vcl::Assert(Reading != IllegalCharacter, "Illegal character");
    vcl::Assert(Reading <= 0xFFFFFFFFu, "Number too large");
    return static_cast<int>(static_cast<std::uint32_t>(Reading));
}

// Zero passes the check and gives "0"; the text has no leading zeros. No
// canary: the frame holds no buffer (the string is the caller's).
__attribute__((no_stack_protector)) std::string TRadixmill::ToString(int Value) const
{
    vcl::Assert(Value >= 0, "Only positive numbers can be converted");
    return Write(*FCodec, static_cast<std::uint32_t>(Value));
}

struct TRadixmillCodec {
    std::uint64_t (*Parse)(const char* Text, std::size_t Length);
    std::string (*Format)(std::uint32_t Value);
    const std::uint8_t* Digits; // the base's DigitOf table
    unsigned Base;
    TRadixmill::TPath Path;
};

TRadixmill::TRadixmill(int Base) : TRadixmill(Base, TPath::SSE41) {}

TRadixmill::TPath TRadixmill::Path() const
{
    return FCodec->Path;
}

namespace {
// A base's SSE4.1 conversions, or none where the processor lacks them.
const TRadixmillCodec* SSE41CodecFor(int Base);
} // namespace

bool TRadixmill::Offers(TPath Path)
{
    switch (Path) {
    case TPath::Portable:
        return true;
    case TPath::SSE41:
        return SSE41CodecFor(2) != nullptr;
    }
    return false;
}

namespace {

// Tables, 41.7 KB in all (the sums are checked where the tables are made):
// per base B
//   DigitOf<B>    256 B       digit value of each character code (8960 B)
//   Pairs<B>      2*B*B B     the characters of every value below B*B (32410 B)
//   Widths<B>     304 B       digit counts by bit width, base 3 only
// and, on x86-64, the SSE4.1 path's 17 gather masks of 16 B (272 B). One
// base's tables are at most 2.8 KB (base 36's), and a conversion touches
// only its own base's, so conversions in several bases side by side keep
// theirs in the first-level cache together.

constexpr char DigitChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Most digits a value below 2^32 can have in Base.
constexpr unsigned MaxDigits(unsigned Base)
{
    unsigned Digits = 1;
    for (std::uint64_t Limit = Base; Limit <= 0xFFFFFFFFu; Limit *= Base)
        ++Digits;
    return Digits;
}

constexpr std::uint64_t Power(unsigned Base, unsigned Exponent)
{
    std::uint64_t Result = 1;
    for (unsigned I = 0; I < Exponent; ++I)
        Result *= Base;
    return Result;
}

// Digit value of each character code in base B; 0xFF marks "no digit of
// this base", which has the top bit set however many are or-ed together.
template <unsigned B>
constexpr std::array<std::uint8_t, 256> DigitOf = [] {
    std::array<std::uint8_t, 256> Values{};
    Values.fill(0xFF);
    for (std::uint8_t D = 0; D < B; ++D)
        Values[static_cast<unsigned char>(DigitChars[D])] = D;
    return Values;
}();

// Words of characters hold the first character in their lowest byte on
// every processor, so that the digit arithmetic below is the same on all;
// only a store into a text puts them in memory order, which on a
// big-endian processor is the other way round.
static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big);

inline void StoreChars(char* At, std::uint64_t Chars)
{
    if constexpr (std::endian::native == std::endian::big)
        Chars = __builtin_bswap64(Chars);
    std::memcpy(At, &Chars, 8);
}

// The two characters of every value below B*B as such words of 16 bits:
// values, not bytes, so that they read the same in either byte order.
template <unsigned B>
constexpr std::array<std::uint16_t, B * B> Pairs = [] {
    std::array<std::uint16_t, B * B> Words{};
    for (unsigned V = 0; V < B * B; ++V)
        Words[V] = static_cast<std::uint16_t>(DigitChars[V / B] | DigitChars[V % B] << 8);
    return Words;
}();

// Digit counts by bit width. A value of width W has as many digits as
// 2^(W-1), the smallest of that width, or one more (the width's largest is
// less than twice its smallest): one more when it reaches the next power.
template <unsigned B>
struct TWidths {
    std::array<std::uint8_t, 33> Digits{};
    std::array<std::uint64_t, 33> NextPower{};
};

template <unsigned B>
constexpr TWidths<B> Widths = [] {
    TWidths<B> T;
    for (unsigned W = 1; W <= 32; ++W) {
        std::uint8_t N = 1;
        while (Power(B, N) <= (std::uint64_t{1} << (W - 1)))
            ++N;
        T.Digits[W] = N;
        T.NextPower[W] = Power(B, N);
    }
    return T;
}();

template <std::size_t... I>
constexpr std::size_t BytesOfEveryBase(std::index_sequence<I...>)
{
    return (... + (sizeof(DigitOf<I + 2>) + sizeof(Pairs<I + 2>)));
}
static_assert(BytesOfEveryBase(std::make_index_sequence<35>{}) == 8960 + 32410 && sizeof(Widths<3>) == 304);
static_assert(sizeof(DigitOf<36>) + sizeof(Pairs<36>) == 2848 &&
              sizeof(DigitOf<3>) + sizeof(Pairs<3>) + sizeof(Widths<3>) < 2848);

template <unsigned B>
inline unsigned DigitCount(std::uint32_t Value)
{
    // Both tables by width, so the two loads do not wait on each other.
    const auto Width = static_cast<unsigned>(std::bit_width(Value | 1u));
    return Widths<B>.Digits[Width] + (Value >= Widths<B>.NextPower[Width]);
}

// Division by D of every LaneBits-bit lane of a word at once, each below
// Below: a multiplier and shift exact for all of them whose products stay
// within their lanes, and whose quotients clear the bits that the next
// lane shifts in; none (0) when no shift does.
struct TLaneDivision {
    std::uint64_t Multiplier = 0;
    unsigned Shift = 0;
    std::uint64_t QuotientMask = 0; // of one lane
};

constexpr TLaneDivision LaneDivision(unsigned D, std::uint64_t Below, unsigned LaneBits)
{
    const auto QuotientBits = static_cast<unsigned>(std::bit_width((Below - 1) / D));
    for (unsigned S = 0; S + QuotientBits <= LaneBits; ++S) {
        const std::uint64_t M = ((std::uint64_t{1} << S) + D - 1) / D;
        const std::uint64_t Excess = M * D - (std::uint64_t{1} << S);
        if ((Below - 1) * Excess < (std::uint64_t{1} << S) && (Below - 1) * M < (std::uint64_t{1} << LaneBits))
            return {M, S, (std::uint64_t{1} << QuotientBits) - 1};
    }
    return {};
}

// Eight digits of base B in lanes: the halves in 32-bit lanes, their pairs
// in 16-bit lanes, the digits in bytes. Up to base 10 only: past it the
// letters' gap costs more than the table loads this saves.
template <unsigned B>
constexpr TLaneDivision PairLanes = LaneDivision(B * B, Power(B, 4), 32);
template <unsigned B>
constexpr TLaneDivision DigitLanes = LaneDivision(B, B * B, 16);
template <unsigned B>
constexpr bool InLanes = B <= 10 && PairLanes<B>.Multiplier != 0 && DigitLanes<B>.Multiplier != 0;

// The K characters of Value < B^K, zero-padded, the first in the lowest
// byte. Halves are split by one division by a constant each, so the chain
// of dependent divisions is a few deep instead of one per pair of digits,
// and the digits stay in registers: the result is stored whole, never read
// back in pieces (which would stall on store forwarding).
template <unsigned B, unsigned K>
inline std::uint64_t DigitWord(std::uint32_t Value)
{
    static_assert(K <= 8);
    if constexpr (B == 2 && K == 8) {
        // Each bit to its own byte, the highest first: the byte is copied
        // into all eight, each keeps one bit, and that becomes 0 or 1.
        const std::uint64_t Bits = (Value * 0x0101010101010101u) & 0x0102040810204080u;
        return (((Bits + 0x7F7F7F7F7F7F7F7Fu) >> 7) & 0x0101010101010101u) + 0x3030303030303030u;
    } else if constexpr (B == 16 && K == 8) {
        // Each nibble to its own byte, the highest first, then to "0"-"9"
        // or, 7 further on, "A"-"F".
        std::uint64_t N = Value;
        N = (N | N << 16) & 0x0000FFFF0000FFFFu;
        N = (N | N << 8) & 0x00FF00FF00FF00FFu;
        N = (N | N << 4) & 0x0F0F0F0F0F0F0F0Fu;
        N = __builtin_bswap64(N);
        const std::uint64_t Letters = ((N + 0x0606060606060606u) >> 4) & 0x0101010101010101u;
        return N + 0x3030303030303030u + Letters * 7;
    } else if constexpr (B == 4 && K == 8) {
        // Each two-bit digit to its own byte, the lowest first, in halves
        // of halves; then the highest first, and to "0"-"3".
        std::uint64_t N = Value;
        N = (N | N << 24) & 0x000000FF000000FFu;
        N = (N | N << 12) & 0x000F000F000F000Fu;
        N = (N | N << 6) & 0x0303030303030303u;
        return __builtin_bswap64(N) + 0x3030303030303030u;
    } else if constexpr (K == 8 && InLanes<B>) {
        constexpr auto Half = static_cast<std::uint32_t>(Power(B, 4));
        constexpr TLaneDivision P = PairLanes<B>, D = DigitLanes<B>;
        const std::uint32_t High = Value / Half;
        const std::uint64_t Halves = High | std::uint64_t{Value - High * Half} << 32;
        const std::uint64_t PairHigh = (Halves * P.Multiplier) >> P.Shift & (P.QuotientMask * 0x0000000100000001u);
        const std::uint64_t Pairs = PairHigh | (Halves - PairHigh * (B * B)) << 16;
        const std::uint64_t DigitHigh = (Pairs * D.Multiplier) >> D.Shift & (D.QuotientMask * 0x0001000100010001u);
        return (DigitHigh | (Pairs - DigitHigh * B) << 8) + 0x3030303030303030u;
    } else if constexpr (K == 1) {
        return static_cast<unsigned char>(DigitChars[Value]);
    } else if constexpr (K == 2) {
        return Pairs<B>[Value];
    } else {
        constexpr unsigned Low = 2 * ((K + 3) / 4);
        constexpr auto Divisor = static_cast<std::uint32_t>(Power(B, Low));
        return DigitWord<B, K - Low>(Value / Divisor) | DigitWord<B, Low>(Value % Divisor) << (8 * (K - Low));
    }
}

// Texts longer than std::string keeps without the heap (bases 2 to 4), N
// characters, written in place: a copy from a buffer would read back its
// pieces, which stalls.
template <unsigned B>
std::string FormatLong(std::uint32_t Value, unsigned N);

// Base 3: the head's digits (up to five) right-aligned in a word stored
// first, then the last sixteen in two words over its end; cut to N.
template <>
[[gnu::noinline]] std::string FormatLong<3>(std::uint32_t Value, unsigned N)
{
    constexpr auto Sixteen = static_cast<std::uint32_t>(Power(3, 16)), Eight = static_cast<std::uint32_t>(Power(3, 8));
    std::string Text(32, '\0');
    char* const Data = Text.data();
    const std::uint32_t Head = Value / Sixteen, Tail = Value - Head * Sixteen;
    const std::uint32_t Middle = Tail / Eight;
    const std::uint64_t HeadChars = DigitWord<3, 5>(Head) >> (8 * (MaxDigits(3) - N));
    const std::uint64_t MiddleChars = DigitWord<3, 8>(Middle), LastChars = DigitWord<3, 8>(Tail - Middle * Eight);
    StoreChars(Data, HeadChars);
    StoreChars(Data + N - 16, MiddleChars);
    StoreChars(Data + N - 8, LastChars);
    Text.erase(N);
    return Text;
}

// Base 2: the bits from the highest set one, moved to the top of 32, each
// byte of them spread to a word.
template <>
[[gnu::noinline]] std::string FormatLong<2>(std::uint32_t Value, unsigned N)
{
    std::string Text(32, '\0');
    const std::uint32_t Top = Value << (32 - N);
    for (unsigned I = 0; I < 4; ++I)
        StoreChars(Text.data() + 8 * I, DigitWord<2, 8>(Top >> (24 - 8 * I) & 0xFFu));
    Text.erase(N);
    return Text;
}

// Base 4, at least 4^15: all 16 digits of the 32 bits, in two words.
template <>
[[gnu::noinline]] std::string FormatLong<4>(std::uint32_t Value, unsigned)
{
    std::string Text(16, '\0');
    StoreChars(Text.data(), DigitWord<4, 8>(Value >> 16));
    StoreChars(Text.data() + 8, DigitWord<4, 8>(Value & 0xFFFFu));
    return Text;
}

// The longest text built in std::string's own buffer: libstdc++'s holds 15
// characters (said here, since clang 14 cannot evaluate a std::string for a
// static_assert). Only speed depends on it: in a smaller buffer these
// texts would be allocated, and as right.
constexpr unsigned Short = 15;

// A text of Short characters from its 16 bytes, the terminator's included,
// in two words that are zero past the N characters, then cut to N: no copy
// of a varying length, and the compiler drops the zero fill the words
// overwrite. The terminator's byte is written as the zero it must stay.
inline std::string ShortText(std::uint64_t First, std::uint64_t Second, unsigned N)
{
    // Never above Short here; the bound lets the compiler drop erase's
    // range check and the unwinding it needs.
    N = N < Short ? N : Short;
    std::string Text(Short, '\0');
    StoreChars(Text.data(), First);
    StoreChars(Text.data() + 8, Second);
    Text.erase(N);
    return Text;
}

template <unsigned B>
inline std::string FormatShort(std::uint32_t Value)
{
    // The narrowest fixed width that holds the value, chosen by compares
    // with constants, so small numbers take few divisions; then the text
    // without the leading zeros of that width, counted in the characters
    // themselves (no table load on the way). All in 64-bit words: past
    // eight characters, the eight last and the head before them apart.
    constexpr unsigned Width = MaxDigits(B) < 16 ? (MaxDigits(B) + 1) / 2 * 2 : 16;
    constexpr std::uint64_t Zeros = 0x3030303030303030u;
    if constexpr (Width > 8) {
        if (Value >= Power(B, 8)) {
            // Below B^15, so a head of one to seven characters.
            constexpr auto Divisor = static_cast<std::uint32_t>(Power(B, 8));
            const std::uint32_t High = Value / Divisor;
            const std::uint64_t Head = DigitWord<B, Width - 8>(High);
            const std::uint64_t Tail = DigitWord<B, 8>(Value - High * Divisor);
            const unsigned Leading = static_cast<unsigned>(std::countr_zero(Head ^ Zeros)) / 8;
            const unsigned HeadLength = Width - 8 - Leading;
            return ShortText(Head >> (8 * Leading) | Tail << (8 * HeadLength), Tail >> (64 - 8 * HeadLength),
                             8 + HeadLength);
        }
    }
    constexpr unsigned Four = Width < 4 ? Width : 4, Eight = Width < 8 ? Width : 8;
    std::uint64_t Chars;
    unsigned K;
    if (Value < B * B) {
        Chars = DigitWord<B, 2>(Value);
        K = 2;
    } else if (Width <= 4 || Value < Power(B, 4)) {
        Chars = DigitWord<B, Four>(Value);
        K = Four;
    } else {
        Chars = DigitWord<B, Eight>(Value);
        K = Eight;
    }
    // Bytes that differ from "0", the last character always counted.
    const unsigned Leading =
        static_cast<unsigned>(std::countr_zero((Chars ^ Zeros) | std::uint64_t{1} << (8 * (K - 1)))) / 8;
    return ShortText(Chars >> (8 * Leading), 0, K - Leading);
}

// The digits of a text too long for std::string's own buffer: base 2's are
// its bits, base 4's are all 16.
template <unsigned B>
inline unsigned LongDigitCount(std::uint32_t Value)
{
    if constexpr (B == 2)
        return static_cast<unsigned>(std::bit_width(Value));
    else if constexpr (B == 4)
        return 16;
    else
        return DigitCount<B>(Value);
}

template <unsigned B>
std::string Format(std::uint32_t Value)
{
    // Each a value returned whole, so that no string is moved on the way.
    if constexpr (MaxDigits(B) > Short)
        if (Value >= Power(B, Short))
            return FormatLong<B>(Value, LongDigitCount<B>(Value));
    return FormatShort<B>(Value);
}

// Texts longer than the most digits a 32-bit value has: leading zeros, or
// too large. Rare, so kept out of the fast paths.
template <unsigned B, std::uint64_t (*Short)(const char*, std::size_t)>
[[gnu::noinline, gnu::cold]] std::uint64_t ParseLong(const char* Text, std::size_t Length)
{
    // Leading zeros never make a number too large.
    while (Length > 0 && *Text == '0') {
        ++Text;
        --Length;
    }
    if (Length <= MaxDigits(B))
        return Short(Text, Length);
    // Checked after every digit, so 64 bits can never overflow here.
    std::uint64_t Accumulator = 0;
    for (std::size_t I = 0; I < Length; ++I) {
        const unsigned Digit = DigitOf<B>[static_cast<unsigned char>(Text[I])];
        if (Digit >= B)
            return IllegalCharacter;
        Accumulator = Accumulator * B + Digit;
        if (Accumulator > 0xFFFFFFFFu)
            return TooLarge;
    }
    return Accumulator;
}

// At most MaxDigits(B) characters: 64 bits cannot overflow and only the last
// digit can push the value past 32 bits, so an illegal character anywhere
// comes first from the left, as in the checked scan, and can be tested once
// at the end. Two digits a step halve the chain of multiplications.
template <unsigned B>
std::uint64_t ParseShortPortable(const char* Text, std::size_t Length)
{
    std::uint64_t Accumulator = 0;
    unsigned Seen = 0; // or of all digit values: bit 7 marks a non-digit
    std::size_t I = 0;
    if (Length % 2 != 0) {
        Accumulator = DigitOf<B>[static_cast<unsigned char>(Text[0])];
        Seen = static_cast<unsigned>(Accumulator);
        I = 1;
    }
    for (; I < Length; I += 2) {
        const unsigned High = DigitOf<B>[static_cast<unsigned char>(Text[I])];
        const unsigned Low = DigitOf<B>[static_cast<unsigned char>(Text[I + 1])];
        Seen |= High | Low;
        Accumulator = Accumulator * (B * B) + (High * B + Low);
    }
    // Below B^MaxDigits(B) < 2^38: too large past 2^32, never the illegal mark.
    return (Seen & 0x80) != 0 ? IllegalCharacter : Accumulator;
}

template <unsigned B>
std::uint64_t ParsePortable(const char* Text, std::size_t Length)
{
    if (Length > MaxDigits(B)) [[unlikely]]
        return ParseLong<B, ParseShortPortable<B>>(Text, Length);
    return ParseShortPortable<B>(Text, Length);
}

} // namespace

// The SSE4.1 path reads up to 16 characters at once: it gathers them
// right-aligned into one register (no byte outside the text is read),
// classifies them with byte compares and combines the digits with
// multiply-adds. Longer texts (bases 2 and 3) take two such chunks; texts
// longer than a 32-bit value's digits take the cold scalar path. It is
// x86-64's alone (it also moves 64-bit words between the general and the
// vector registers): elsewhere the portable path is the only one built.
#if defined(__x86_64__)
#include <immintrin.h>

namespace {

// Gather masks by text length. Lengths 8 to 16 load the first and the last
// 8 bytes, 4 to 7 the first and the last 4, 1 to 3 the first, middle and
// last byte; each mask moves those bytes to the register's end, and its
// 0x80 bytes (the padding before the text) give 0.
constexpr std::array<std::array<std::uint8_t, 16>, 17> GatherMasks = [] {
    std::array<std::array<std::uint8_t, 16>, 17> Masks{};
    for (unsigned N = 0; N <= 16; ++N)
        for (unsigned J = 0; J < 16; ++J) {
            std::uint8_t& M = Masks[N][J];
            M = 0x80;
            if (J < 16 - N)
                continue;
            const unsigned K = J + N - 16; // the character this byte receives
            if (N >= 8)
                M = static_cast<std::uint8_t>(J >= 8 ? J : K);
            else if (N >= 4)
                M = static_cast<std::uint8_t>(J >= 12 ? J - 8 : K);
            else
                M = static_cast<std::uint8_t>(K == 0 ? 0 : K == N - 1 ? 2 : 1);
        }
    return Masks;
}();
static_assert(sizeof(GatherMasks) == 272);

// Twice: the characters (at most 8) in both halves, so that the low half
// alone holds them and no extraction of the high half is needed.
template <bool Twice = false>
[[gnu::target("sse4.1"), gnu::always_inline]] inline __m128i GatherRight(const char* Text, std::size_t Length, __m128i& Padding)
{
    __m128i Raw;
    if (Length >= 8) {
        std::uint64_t First, Last;
        std::memcpy(&First, Text, 8);
        std::memcpy(&Last, Text + Length - 8, 8);
        Raw = _mm_set_epi64x(static_cast<long long>(Last), static_cast<long long>(First));
    } else if (Length >= 4) {
        std::uint32_t First, Last;
        std::memcpy(&First, Text, 4);
        std::memcpy(&Last, Text + Length - 4, 4);
        Raw = _mm_cvtsi64_si128(static_cast<long long>(First | std::uint64_t{Last} << 32));
    } else {
        const unsigned Bytes = static_cast<unsigned char>(Text[0]) |
                               static_cast<unsigned char>(Text[Length / 2]) << 8 |
                               static_cast<unsigned char>(Text[Length - 1]) << 16;
        Raw = _mm_cvtsi32_si128(static_cast<int>(Bytes));
    }
    __m128i Mask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(GatherMasks[Length].data()));
    if constexpr (Twice)
        Mask = _mm_unpackhi_epi64(Mask, Mask);
    Padding = _mm_cmplt_epi8(Mask, _mm_setzero_si128());
    return _mm_shuffle_epi8(Raw, Mask);
}

// Digit values of 16 characters, 0 in the padding; Bad gets a bit for each
// character that is no digit of base B.
template <unsigned B>
[[gnu::target("sse4.1")]] inline __m128i DigitValues(__m128i Chars, __m128i Padding, unsigned& Bad)
{
    __m128i Values = _mm_sub_epi8(Chars, _mm_set1_epi8('0'));
    if constexpr (B > 10) {
        // Past "9" (a signed compare: from 0x80 on is no letter) 7 less,
        // so "A" gives 10. The characters between "9" and "A" then give 3
        // to 9 and are caught as such; the others below "0" or past "Z"
        // give at least 36, as do those from 0x80 on.
        const __m128i PastNine = _mm_cmpgt_epi8(Chars, _mm_set1_epi8('9'));
        Values = _mm_andnot_si128(Padding, _mm_sub_epi8(Values, _mm_and_si128(PastNine, _mm_set1_epi8(7))));
        const __m128i Between = _mm_and_si128(PastNine, _mm_cmpgt_epi8(_mm_set1_epi8(10), Values));
        const __m128i Below = _mm_andnot_si128(Between, _mm_cmpeq_epi8(_mm_min_epu8(Values, _mm_set1_epi8(B - 1)), Values));
        Bad |= static_cast<unsigned>(_mm_movemask_epi8(Below)) ^ 0xFFFFu;
        return Values;
    }
    Values = _mm_andnot_si128(Padding, Values);
    const __m128i Below = _mm_cmpeq_epi8(_mm_min_epu8(Values, _mm_set1_epi8(B - 1)), Values);
    Bad |= static_cast<unsigned>(_mm_movemask_epi8(Below)) ^ 0xFFFFu;
    return Values;
}

// The value of 16 digits, most significant first. Exact in 64 bits for the
// lengths that reach it (at most B^16 for bases 2 and 3, below 2^38 else).
template <unsigned B>
[[gnu::target("sse4.1")]] inline std::uint64_t Combine(__m128i Digits)
{
    // Pairs of digits in 16 bits, then groups of four in 32 bits, then of eight in 64.
    const __m128i Pairs16 = _mm_maddubs_epi16(Digits, _mm_set1_epi16(static_cast<short>(1 << 8 | B)));
    const __m128i Fours = _mm_madd_epi16(Pairs16, _mm_set1_epi32(1 << 16 | B * B));
    const __m128i Eights = _mm_add_epi64(_mm_mul_epu32(Fours, _mm_set1_epi64x(static_cast<long long>(Power(B, 4)))),
                                         _mm_srli_epi64(Fours, 32));
    const auto High = static_cast<std::uint64_t>(_mm_cvtsi128_si64(Eights));
    const auto Low = static_cast<std::uint64_t>(_mm_extract_epi64(Eights, 1));
    return High * Power(B, 8) + Low;
}

// The value of the 8 digits in the low half, most significant first.
template <unsigned B>
[[gnu::target("sse4.1")]] inline std::uint64_t Combine8(__m128i Digits)
{
    const __m128i Pairs16 = _mm_maddubs_epi16(Digits, _mm_set1_epi16(static_cast<short>(1 << 8 | B)));
    const __m128i Fours = _mm_madd_epi16(Pairs16, _mm_set1_epi32(1 << 16 | B * B));
    const auto Both = static_cast<std::uint64_t>(_mm_cvtsi128_si64(Fours));
    return (Both & 0xFFFFFFFFu) * Power(B, 4) + (Both >> 32);
}

// At most MaxDigits(B) characters; see ParseShortPortable for why one test
// of each fault at the end keeps the leftmost fault first.
template <unsigned B>
[[gnu::target("sse4.1")]] std::uint64_t ParseShortSSE41(const char* Text, std::size_t Length)
{
    // A few digits are quicker one pair at a time than gathered.
    if (Length < 4)
        return ParseShortPortable<B>(Text, Length);
    unsigned Bad = 0;
    std::uint64_t Value;
    if (MaxDigits(B) > 16 && Length > 16) {
        __m128i Padding;
        const __m128i Head = GatherRight(Text, Length - 16, Padding);
        const std::uint64_t High = Combine<B>(DigitValues<B>(Head, Padding, Bad));
        const __m128i Tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Text + Length - 16));
        const std::uint64_t Low = Combine<B>(DigitValues<B>(Tail, _mm_setzero_si128(), Bad));
        Value = High * Power(B, 16) + Low;
    } else if (MaxDigits(B) > 8 && Length > 8) {
        __m128i Padding;
        const __m128i Chars = GatherRight(Text, Length, Padding);
        Value = Combine<B>(DigitValues<B>(Chars, Padding, Bad));
    } else {
        // Up to eight: no high half to extract and scale.
        __m128i Padding;
        const __m128i Chars = GatherRight<true>(Text, Length, Padding);
        Value = Combine8<B>(DigitValues<B>(Chars, Padding, Bad));
    }
    return Bad != 0 ? IllegalCharacter : Value;
}

template <unsigned B>
[[gnu::target("sse4.1")]] std::uint64_t ParseSSE41(const char* Text, std::size_t Length)
{
    if (Length > MaxDigits(B)) [[unlikely]]
        return ParseLong<B, ParseShortSSE41<B>>(Text, Length);
    return ParseShortSSE41<B>(Text, Length);
}

template <std::size_t... I>
constexpr std::array<TRadixmillCodec, sizeof...(I)> SSE41Codecs(std::index_sequence<I...>)
{
    return {{{ParseSSE41<I + 2>, Format<I + 2>, DigitOf<I + 2>.data(), I + 2, TRadixmill::TPath::SSE41}...}};
}

constexpr auto Vector = SSE41Codecs(std::make_index_sequence<35>{});

const TRadixmillCodec* SSE41CodecFor(int Base)
{
    // SSE4.1 processors all have SSSE3 as well; both are asked anyway.
    if (__builtin_cpu_supports("ssse3") && __builtin_cpu_supports("sse4.1"))
        return &Vector[static_cast<std::size_t>(Base - 2)];
    return nullptr;
}

} // namespace
#else
namespace {
const TRadixmillCodec* SSE41CodecFor(int)
{
    return nullptr;
}
} // namespace
#endif

namespace {

template <std::size_t... I>
constexpr std::array<TRadixmillCodec, sizeof...(I)> PortableCodecs(std::index_sequence<I...>)
{
    return {{{ParsePortable<I + 2>, Format<I + 2>, DigitOf<I + 2>.data(), I + 2, TRadixmill::TPath::Portable}...}};
}

constexpr auto Portable = PortableCodecs(std::make_index_sequence<35>{});

inline std::uint64_t Read(const TRadixmillCodec& Codec, const std::string& Text)
{
    // One to three characters, what people type most, without the call:
    // the first, middle and last character (some the same when shorter).
    const std::size_t Length = Text.size();
    if (Length - 1 < 3) {
        const unsigned First = Codec.Digits[static_cast<unsigned char>(Text[0])];
        const unsigned Middle = Codec.Digits[static_cast<unsigned char>(Text[Length / 2])];
        const unsigned Last = Codec.Digits[static_cast<unsigned char>(Text[Length - 1])];
        const unsigned Front = Length == 3 ? First * Codec.Base + Middle : Length == 2 ? First : 0;
        return ((First | Middle | Last) & 0x80) != 0 ? IllegalCharacter : Front * Codec.Base + Last;
    }
    return Codec.Parse(Text.data(), Length);
}

inline std::string Write(const TRadixmillCodec& Codec, std::uint32_t Value)
{
    return Codec.Format(Value);
}

const TRadixmillCodec* CodecFor(int Base, TRadixmill::TPath Path)
{
    if (Path == TRadixmill::TPath::SSE41)
        if (const TRadixmillCodec* Codec = SSE41CodecFor(Base))
            return Codec;
    return &Portable[static_cast<std::size_t>(Base - 2)];
}

} // namespace
