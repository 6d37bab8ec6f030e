#include "Convertor.h"

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "Raises.h"
#include "Reference.h"

namespace {

// The message the converter's check at Line raises.
std::string CheckMessage(const std::string& Text, int Line)
{
    return Text + " (" CONVERTOR_RECORDED_PATH ", line " + std::to_string(Line) + ")";
}

const std::string IllegalBase = CheckMessage("Illegal Base specfied", 22);
const std::string IllegalCharacter = CheckMessage("Illegal character", 36);
const std::string TooLarge = CheckMessage("Number too large", 37);
const std::string Negative = CheckMessage("Only positive numbers can be converted", 45);

TEST(Construction, AcceptsEveryBaseFromTwoToThirtySix)
{
    for (int Base = 2; Base <= 36; ++Base)
        EXPECT_NO_THROW(TRadixmill{Base}) << "base " << Base;
}

TEST(Construction, RejectsBasesOutsideTwoToThirtySix)
{
    for (int Base : {1, 0, -1, -2, 37, 100, INT_MIN, INT_MAX})
        EXPECT_TRUE(RaisesWith<vcl::EAssertionFailed>([&] { TRadixmill{Base}; }, IllegalBase))
            << "base " << Base;
}

TEST(Construction, ItsFailureIsCaughtAsTheCommonBase)
{
    try {
        TRadixmill Converter(37);
        FAIL() << "no exception";
    } catch (const vcl::Exception& Error) {
        EXPECT_STREQ(Error.ClassName(), "EAssertionFailed");
    }
}

struct ValueCase {
    int Base;
    int Value;
    std::string Text;
};

void PrintTo(const ValueCase& Case, std::ostream* Out)
{
    *Out << "base " << Case.Base << ", " << Case.Value << " <-> \"" << Case.Text << '"';
}

// Pairs that hold in both directions.
const ValueCase BothWays[] = {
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

class ConvertsBothWays : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ConvertsBothWays, ToString)
{
    const auto& Case = GetParam();
    EXPECT_EQ(TRadixmill(Case.Base).ToString(Case.Value), Case.Text);
}

TEST_P(ConvertsBothWays, ToNumber)
{
    const auto& Case = GetParam();
    EXPECT_EQ(TRadixmill(Case.Base).ToNumber(Case.Text), Case.Value);
}

INSTANTIATE_TEST_SUITE_P(Table, ConvertsBothWays, ::testing::ValuesIn(BothWays));

// Texts that only read one way: zeros, empty text, and the upper half of
// 32 bits, which reads as a negative number.
const ValueCase ReadOnly[] = {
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

class ReadsOnly : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ReadsOnly, ToNumber)
{
    const auto& Case = GetParam();
    EXPECT_EQ(TRadixmill(Case.Base).ToNumber(Case.Text), Case.Value);
}

INSTANTIATE_TEST_SUITE_P(Table, ReadsOnly, ::testing::ValuesIn(ReadOnly));

struct RejectedText {
    int Base;
    std::string Text;
    const std::string* Message;
};

void PrintTo(const RejectedText& Case, std::ostream* Out)
{
    *Out << "base " << Case.Base << ", \"" << Case.Text << "\" -> "
         << Case.Message->substr(0, Case.Message->find(" ("));
}

const RejectedText Rejected[] = {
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

class RejectsText : public ::testing::TestWithParam<RejectedText> {};

TEST_P(RejectsText, WithTheCheckMessage)
{
    const auto& Case = GetParam();
    const TRadixmill Converter(Case.Base);
    EXPECT_TRUE(RaisesWith<vcl::EAssertionFailed>([&] { Converter.ToNumber(Case.Text); }, *Case.Message));
}

INSTANTIATE_TEST_SUITE_P(Table, RejectsText, ::testing::ValuesIn(Rejected));

TEST(ToString, RejectsNegativeValuesInEveryBase)
{
    for (int Base = 2; Base <= 36; ++Base) {
        const TRadixmill Converter(Base);
        for (int Value : {-1, -36, INT_MIN})
            EXPECT_TRUE(RaisesWith<vcl::EAssertionFailed>([&] { Converter.ToString(Value); }, Negative))
                << "base " << Base << ", value " << Value;
    }
}

TEST(Converter, StaysUsableAfterAFailure)
{
    const TRadixmill Converter(16);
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
    for (std::uint64_t Power = static_cast<unsigned>(Base); Power <= INT_MAX; Power *= static_cast<unsigned>(Base))
        for (std::uint64_t V : {Power - 1, Power, Power + 1})
            if (V <= INT_MAX)
                Values.push_back(static_cast<std::uint32_t>(V));
    for (std::uint32_t V = 12345; V < INT_MAX - 40009u; V += 40009)
        Values.push_back(V);
    return Values;
}

TEST(Property, EveryBaseWritesWhatTheStandardLibraryWritesAndReadsItBack)
{
    for (int Base = 2; Base <= 36; ++Base) {
        const TRadixmill Converter(Base);
        for (std::uint32_t V : SampleValues(Base)) {
            const int Value = static_cast<int>(V);
            const std::string Text = Converter.ToString(Value);
            ASSERT_EQ(Text, reference::ToString(Base, V)) << "base " << Base << ", value " << Value;
            ASSERT_EQ(Converter.ToNumber(Text), Value) << "base " << Base << ", text \"" << Text << '"';
        }
    }
}

TEST(Property, EveryBaseReadsTheUpperHalfAsTwosComplement)
{
    for (int Base = 2; Base <= 36; ++Base) {
        const TRadixmill Converter(Base);
        for (std::uint32_t V : {0x80000000u, 0x80000001u, 0xFFFFFFFEu, 0xFFFFFFFFu, 0xDEADBEEFu})
            EXPECT_EQ(Converter.ToNumber(reference::ToString(Base, V)), static_cast<int>(V))
                << "base " << Base << ", text \"" << reference::ToString(Base, V) << '"';
    }
}

} // namespace
