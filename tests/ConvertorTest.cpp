// The converter's behaviour, on each of its paths: every table runs on the
// portable path always and on the SSE4.1 path where the processor has it.
#include "Convertor.h"

#include <climits>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "ConvertorPaths.h"
#include "Raises.h"
#include "Reference.h"
#include "SourceLine.h"

namespace {

using TPath = TRadixmill::TPath;

const std::string IllegalBase = ConvertorMessage("Illegal Base specfied");
const std::string IllegalCharacter = ConvertorMessage("Illegal character");
const std::string TooLarge = ConvertorMessage("Number too large");
const std::string Negative = ConvertorMessage("Only positive numbers can be converted");

TEST(Messages, NameTheLinesOfTheChecks)
{
    // The helper found every check; the lines are those users have always seen.
    EXPECT_NE(IllegalBase.find(", line 22)"), std::string::npos) << IllegalBase;
    EXPECT_NE(IllegalCharacter.find(", line 36)"), std::string::npos) << IllegalCharacter;
    EXPECT_NE(TooLarge.find(", line 37)"), std::string::npos) << TooLarge;
    EXPECT_NE(Negative.find(", line 45)"), std::string::npos) << Negative;
}

// On a processor without SSE4.1, Best is Portable, so asking for SSE41 there has to yield a
// working portable converter, not an exception. These tests use no path parameter and therefore
// run, never skipped, on every machine.
TEST(Paths, TheDefaultIsTheFastestTheProcessorOffers)
{
    const TPath Best = TRadixmill::Offers(TPath::SSE41) ? TPath::SSE41 : TPath::Portable;
    EXPECT_EQ(TRadixmill(10).Path(), Best);
    EXPECT_EQ(TRadixmill(10, TPath::SSE41).Path(), Best);
    EXPECT_EQ(TRadixmill(10, TPath::Portable).Path(), TPath::Portable);
    EXPECT_TRUE(TRadixmill::Offers(TPath::Portable));
}

// The parameter is the bare path. PathTest::SetUp skips a path the processor lacks, so in a body
// that does run, the path asked for is also the one the converter gets.
class EachPath : public PathTest<::testing::TestWithParam<TPath>> {};

TEST_P(EachPath, AcceptsEveryBaseFromTwoToThirtySix)
{
    // Comparing the path as well as constructing proves that no base makes the converter fall back
    // silently to the other path.
    for (int Base = 2; Base <= 36; ++Base)
        EXPECT_EQ(Make(Base).Path(), GetParam()) << "base " << Base;
}

TEST_P(EachPath, RejectsBasesOutsideTwoToThirtySix)
{
    // 1 and 37 are the nearest neighbours of the valid range. The constructor itself must raise,
    // since the lambda calls nothing else on the converter.
    for (int Base : {1, 0, -1, -2, 37, 100, INT_MIN, INT_MAX})
        EXPECT_TRUE(RaisesWith<vcl::EAssertionFailed>([&] { Make(Base); }, IllegalBase)) << "base " << Base;
}

TEST_P(EachPath, ToStringRejectsNegativeValuesInEveryBase)
{
    for (int Base = 2; Base <= 36; ++Base) {
        const TRadixmill Converter = Make(Base);
        // INT_MIN is in the list because it has no positive counterpart in an int: code that
        // negated before checking would overflow on it.
        for (int Value : {-1, -36, INT_MIN})
            EXPECT_TRUE(RaisesWith<vcl::EAssertionFailed>([&] { Converter.ToString(Value); }, Negative))
                << "base " << Base << ", value " << Value;
    }
}

TEST_P(EachPath, StaysUsableAfterAFailure)
{
    // One converter serves all five calls, so anything a failure left behind would show in the
    // last two. "XYZ" fails on its first character, while "100000000" is 2^32 and fails only for
    // its size.
    const TRadixmill Converter = Make(16);
    EXPECT_THROW(Converter.ToNumber("XYZ"), vcl::EAssertionFailed);
    EXPECT_THROW(Converter.ToNumber("100000000"), vcl::EAssertionFailed);
    EXPECT_THROW(Converter.ToString(-5), vcl::EAssertionFailed);
    EXPECT_EQ(Converter.ToNumber("FF"), 255);
    EXPECT_EQ(Converter.ToString(255), "FF");
}

// The edges of every base (its powers and their neighbours, the largest
// value) plus an even stride through the whole non-negative range.
std::vector<std::uint32_t> SampleValues(int Base)
{
    std::vector<std::uint32_t> Values{0, 1, 2, INT_MAX, INT_MAX - 1};
    // Power needs 64 bits for the loop to end. In base 10 the step after 1000000000 is
    // 10000000000, which 32 bits would wrap to 1410065408, still below INT_MAX, and the loop would
    // go on with values that are no powers.
    for (std::uint64_t Power = static_cast<unsigned>(Base); Power <= INT_MAX; Power *= static_cast<unsigned>(Base))
        for (std::uint64_t V : {Power - 1, Power, Power + 1})
            if (V <= INT_MAX)
                Values.push_back(static_cast<std::uint32_t>(V));
    // The bound lies one stride below INT_MAX, so V stays within the range ToString accepts. This
    // adds over 53,000 values for each base; values met twice do no harm.
    for (std::uint32_t V = 12345; V < INT_MAX - 40009u; V += 40009)
        Values.push_back(V);
    return Values;
}

// The text is checked against the reference before it is read back, because a fault shared by
// writing and reading would cancel out in a round trip alone. ASSERT ends the test at the first
// mismatch instead of reporting thousands.
TEST_P(EachPath, EveryBaseWritesWhatTheStandardLibraryWritesAndReadsItBack)
{
    for (int Base = 2; Base <= 36; ++Base) {
        const TRadixmill Converter = Make(Base);
        for (std::uint32_t V : SampleValues(Base)) {
            const int Value = static_cast<int>(V);
            const std::string Text = Converter.ToString(Value);
            ASSERT_EQ(Text, reference::ToString(Base, V)) << "base " << Base << ", value " << Value;
            ASSERT_EQ(Converter.ToNumber(Text), Value) << "base " << Base << ", text \"" << Text << '"';
        }
    }
}

// The reference has to write these texts, as ToString refuses negative values. 0xFFFFFFFF must
// read as -1 and 0x80000000 as INT_MIN.
TEST_P(EachPath, EveryBaseReadsTheUpperHalfAsTwosComplement)
{
    for (int Base = 2; Base <= 36; ++Base) {
        const TRadixmill Converter = Make(Base);
        for (std::uint32_t V : {0x80000000u, 0x80000001u, 0xFFFFFFFEu, 0xFFFFFFFFu, 0xDEADBEEFu})
            EXPECT_EQ(Converter.ToNumber(reference::ToString(Base, V)), static_cast<int>(V))
                << "base " << Base << ", text \"" << reference::ToString(Base, V) << '"';
    }
}

INSTANTIATE_TEST_SUITE_P(Converter, EachPath, ::testing::ValuesIn(TRadixmill::Paths), PathParamName);

struct ValueCase {
    int Base;
    int Value;
    std::string Text;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ValueCase.
void PrintTo(const ValueCase& Case, std::ostream* Out)
{
    *Out << "base " << Case.Base << ", " << Case.Value << " <-> \"" << Case.Text << '"';
}

// Pairs that hold in both directions.
const std::vector<ValueCase> BothWays = {
    {10, 10, "10"},
    {2, 11, "1011"},
    {2, 0, "0"},
    {36, 0, "0"},
    {16, 10, "A"},
    {16, 15, "F"},
    {16, 255, "FF"},
    {36, 35, "Z"},
    {36, 36, "10"},
    {36, 1295, "ZZ"},
    {3, 5, "12"},
    {2, INT_MAX, std::string(31, '1')},
    {16, INT_MAX, "7FFFFFFF"},
    {10, INT_MAX, "2147483647"},
    {36, INT_MAX, "ZIK0ZJ"},
    {8, 1 << 30, "10000000000"},
};

// Texts that only read one way: zeros, empty text, and the upper half of
// 32 bits, which reads as a negative number.
const std::vector<ValueCase> ReadOnly = {
    {2, 0, ""},
    {10, 0, ""},
    {36, 0, ""},
    {10, 0, "0000"},
    {2, 2, "0010"},
    {16, INT_MIN, "80000000"},
    {16, -1, "FFFFFFFF"},
    {16, -1, "00000000000000000000FFFFFFFF"},
    {10, INT_MIN, "2147483648"},
    {10, -1, "4294967295"},
    {2, -1, std::string(32, '1')},
    {36, -1, "1Z141Z3"},
    {36, INT_MIN, "ZIK0ZK"},
};

// Every pair that can be written must also be readable, so the reading table is both lists joined.
// The joining works on a copy, which keeps the one-way texts out of the writing table.
std::vector<ValueCase> Readable()
{
    std::vector<ValueCase> Cases = BothWays;
    Cases.insert(Cases.end(), ReadOnly.begin(), ReadOnly.end());
    return Cases;
}

// Works for any row type with Base and Text. The row {36, "1;"} gives the path name followed by
// "_Base36_1x3B". GoogleTest demands unique names within a suite, so two rows of one table must
// not share both base and text.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<std::tuple<TPath, Case>>& Info)
{
    const auto& [Path, Row] = Info.param;
    return std::string(TRadixmill::PathName(Path)) + "_Base" + std::to_string(Row.Base) + "_" + NameOfText(Row.Text);
}

// The parameter is a tuple with the path first, which is where PathTest::Path looks for it; the
// row is element 1.
class WritesText : public PathTest<::testing::TestWithParam<std::tuple<TPath, ValueCase>>> {};

TEST_P(WritesText, OfTheValue)
{
    const auto& Case = std::get<1>(GetParam());
    EXPECT_EQ(Make(Case.Base).ToString(Case.Value), Case.Text);
}

// Only BothWays fits here: ToString could not produce "0010" or an empty text for the values
// ReadOnly pairs with them.
INSTANTIATE_TEST_SUITE_P(Table, WritesText, ::testing::Combine(::testing::ValuesIn(TRadixmill::Paths), ::testing::ValuesIn(BothWays)),
                         CaseName<ValueCase>);

class ReadsText : public PathTest<::testing::TestWithParam<std::tuple<TPath, ValueCase>>> {};

TEST_P(ReadsText, AsTheValue)
{
    const auto& Case = std::get<1>(GetParam());
    EXPECT_EQ(Make(Case.Base).ToNumber(Case.Text), Case.Value);
}

INSTANTIATE_TEST_SUITE_P(Table, ReadsText,
                         ::testing::Combine(::testing::ValuesIn(TRadixmill::Paths), ::testing::ValuesIn(Readable())),
                         CaseName<ValueCase>);

struct RejectedText {
    int Base;
    std::string Text;
    // Points at one of the message constants above, which live as long as the program. It must not
    // be null, since both PrintTo and the test dereference it.
    const std::string* Message;
};

// Cuts the message at " (" to leave out the source position. Without such a part, find gives npos
// and the whole message is printed.
void PrintTo(const RejectedText& Case, std::ostream* Out)
{
    *Out << "base " << Case.Base << ", \"" << Case.Text << "\" -> "
         << Case.Message->substr(0, Case.Message->find(" ("));
}

// The text with a zero byte is given its length, 3, because construction from a plain literal
// would stop at that byte. Its literal is split so that the 2 does not join the escape and turn \0
// into \02. "1Z141Z4" is one more than "1Z141Z3", the text of 2^32 - 1, and so the smallest value
// refused in base 36.
const std::vector<RejectedText> Rejected = {
    {36, "z", &IllegalCharacter},
    {16, "ff", &IllegalCharacter},
    {10, "A", &IllegalCharacter},
    {2, "2", &IllegalCharacter},
    {16, "G", &IllegalCharacter},
    {2, "1012", &IllegalCharacter},
    // The seven characters between "9" and "A" are no digits in any base.
    {10, ":", &IllegalCharacter},
    {10, "?", &IllegalCharacter},
    {36, "@", &IllegalCharacter},
    {36, "1;", &IllegalCharacter},
    {10, "-1", &IllegalCharacter},
    {10, "+1", &IllegalCharacter},
    {10, " 1", &IllegalCharacter},
    {10, "1 ", &IllegalCharacter},
    {16, "$FF", &IllegalCharacter},
    {36, "\xC4", &IllegalCharacter},
    {10, std::string("1\0" "2", 3), &IllegalCharacter},
    // Beyond 32 bits the value is refused, not wrapped.
    {16, "100000000", &TooLarge},
    {10, "4294967296", &TooLarge},
    {10, "99999999999999999999999999", &TooLarge},
    {2, "1" + std::string(32, '0'), &TooLarge},
    {36, "1Z141Z4", &TooLarge},
    // Left to right: whichever fault comes first is the one reported.
    {16, "100000000G", &TooLarge},
    {16, "G100000000", &IllegalCharacter},
};

class RejectsText : public PathTest<::testing::TestWithParam<std::tuple<TPath, RejectedText>>> {};

TEST_P(RejectsText, WithTheCheckMessage)
{
    const auto& Case = std::get<1>(GetParam());
    // Built outside the lambda, so that an exception from the constructor cannot pass for the one
    // expected from ToNumber.
    const TRadixmill Converter = Make(Case.Base);
    EXPECT_TRUE(RaisesWith<vcl::EAssertionFailed>([&] { Converter.ToNumber(Case.Text); }, *Case.Message));
}

INSTANTIATE_TEST_SUITE_P(Table, RejectsText,
                         ::testing::Combine(::testing::ValuesIn(TRadixmill::Paths), ::testing::ValuesIn(Rejected)),
                         CaseName<RejectedText>);

} // namespace
