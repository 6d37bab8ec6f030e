// Both paths against the plain reference reading and writing, over the
// shapes their fast code treats apart: every text length from empty to
// past the longest 32-bit value (so every way of gathering characters),
// a fault at every position, leading zeros, the step past 2^32, and every
// digit count of every base.
#include "Convertor.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "ConvertorPaths.h"
#include "Raises.h"
#include "Reference.h"
#include "SourceLine.h"

namespace {

using TPath = TRadixmill::TPath;

const std::string IllegalCharacter = ConvertorMessage("Illegal character");
const std::string TooLarge = ConvertorMessage("Number too large");

// ToNumber agrees with the reference: the same value, or the same fault.
::testing::AssertionResult ReadsAsReference(const TRadixmill& Converter, int Base, const std::string& Text)
{
    const reference::TReading Expected = reference::ToNumber(Base, Text);
    auto Failure = [&] {
        return ::testing::AssertionFailure() << "base " << Base << ", text \"" << Text << "\": ";
    };
    if (Expected.Outcome == reference::TOutcome::Value) {
        try {
            const int Value = Converter.ToNumber(Text);
            if (Value != Expected.Value)
                return Failure() << "expected " << Expected.Value << ", received " << Value;
            return ::testing::AssertionSuccess();
        } catch (const vcl::Exception& Error) {
            return Failure() << "expected " << Expected.Value << ", raised " << Error.Message();
        }
    }
    const std::string& Message = Expected.Outcome == reference::TOutcome::IllegalCharacter ? IllegalCharacter : TooLarge;
    const auto Raised = RaisesWith<vcl::EAssertionFailed>([&] { Converter.ToNumber(Text); }, Message);
    if (!Raised)
        return Failure() << Raised.message();
    return Raised;
}

class BothPaths : public PathTest<::testing::TestWithParam<TPath>> {};

TEST_P(BothPaths, ReadRandomTextsOfEveryLengthAsTheReferenceDoes)
{
    std::mt19937 Random(1234);
    // Mostly digits of the base, so that long valid texts occur, with the
    // characters next to the digit ranges and a few far from them.
    const std::string Others = std::string(":@[`az/ \x7F\xFF", 11) + std::string(1, '\0');
    for (int Base = 2; Base <= 36; ++Base) {
        const TRadixmill Converter = Make(Base);
        for (std::size_t Length = 0; Length <= 40; ++Length)
            for (int Sample = 0; Sample < 60; ++Sample) {
                std::string Text(Length, '0');
                for (char& C : Text) {
                    const unsigned Pick = Random() % 64;
                    if (Pick == 0)
                        C = Others[Random() % Others.size()];
                    else if (Pick == 1)
                        C = reference::PastTheLastDigit(Base);
                    else if (Pick < 8)
                        C = '0';
                    else
                        C = reference::ToString(Base, Random() % static_cast<unsigned>(Base))[0];
                }
                ASSERT_TRUE(ReadsAsReference(Converter, Base, Text));
            }
    }
}

TEST_P(BothPaths, FindAFaultAtEveryPositionOfEveryLength)
{
    for (int Base = 2; Base <= 36; ++Base) {
        const TRadixmill Converter = Make(Base);
        const char Top = reference::ToString(Base, static_cast<unsigned>(Base - 1))[0];
        for (std::size_t Length = 1; Length <= 34; ++Length)
            for (std::size_t At = 0; At < Length; ++At)
                for (const char Fault : {'\0', '/', ':', '@', '[', 'a', reference::PastTheLastDigit(Base)}) {
                    // Small digits, so that the text is too large only when long.
                    std::string Text(Length, '1');
                    Text[0] = Top;
                    Text[At] = Fault;
                    ASSERT_TRUE(ReadsAsReference(Converter, Base, Text));
                }
    }
}

TEST_P(BothPaths, ReadTheLargestValuesAndRefuseTheNextWithAnyLeadingZeros)
{
    for (int Base = 2; Base <= 36; ++Base) {
        const TRadixmill Converter = Make(Base);
        for (std::uint64_t Value : {0xFFFFFFFFull, 0x100000000ull, 0x7FFFFFFFull, 0x80000000ull, 0ull, 1ull})
            for (std::size_t Zeros : {0, 1, 5, 16, 40}) {
                const std::string Text = std::string(Zeros, '0') + reference::ToString(Base, Value);
                ASSERT_TRUE(ReadsAsReference(Converter, Base, Text));
            }
    }
}

TEST_P(BothPaths, WriteAndReadEveryDigitCountOfEveryBase)
{
    std::mt19937 Random(99);
    for (int Base = 2; Base <= 36; ++Base) {
        const TRadixmill Converter = Make(Base);
        std::vector<std::uint32_t> Values;
        for (std::uint32_t V = 0; V < 5000; ++V)
            Values.push_back(V);
        // Around each power: the last value of one digit count, the first of the next.
        for (std::uint64_t Power = static_cast<unsigned>(Base); Power <= 0x7FFFFFFF; Power *= static_cast<unsigned>(Base))
            for (std::uint64_t V = Power - 3; V <= Power + 3 && V <= 0x7FFFFFFF; ++V)
                Values.push_back(static_cast<std::uint32_t>(V));
        for (int I = 0; I < 2000; ++I)
            Values.push_back(Random() >> 1);
        for (const std::uint32_t V : Values) {
            const std::string Text = Converter.ToString(static_cast<int>(V));
            ASSERT_EQ(Text, reference::ToString(Base, V)) << "base " << Base << ", value " << V;
            ASSERT_EQ(Converter.ToNumber(Text), static_cast<int>(V)) << "base " << Base << ", text \"" << Text << '"';
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Converter, BothPaths, ::testing::ValuesIn(TRadixmill::Paths), PathParamName);

} // namespace
