// The check program's cases over a converter that misbehaves: each case is
// an error naming the received value and the place of its check.
#include <dunit/TestFramework.h>

#include <gtest/gtest.h>

#include "SourceLine.h"
#include "TestConvertor.h"
#include "TestConvertor1.h"

namespace {

struct Expected {
    const char* Case;
    const char* Unit;
    const char* Message;
    const char* Recorded; // Unit's path as the build records it
};

TEST(MisbehavingConverter, EveryCaseIsAnErrorNamingTheValueFileAndLine)
{
    TestConvertor::Register();
    TestConvertor1::Register();
    dunit::TTestResult Result;
    Result.Run(dunit::RegisteredTests());

    EXPECT_EQ(Result.RunCount(), 4);
    EXPECT_EQ(Result.FailureCount(), 0);
    ASSERT_EQ(Result.ErrorCount(), 4);

    const Expected Table[] = {
        {"TestTRadixmill/TestToString", CHECK_UNIT, "Expect '10', receive '10 '", CHECK_UNIT_RECORDED_PATH},
        {"TestTRadixmill/TestToNumber", CHECK_UNIT, "Expect 10, receive -10", CHECK_UNIT_RECORDED_PATH},
        {"TestTRadixmill1/TestToString", CHECK_UNIT1, "Expect '1011', receive '1011 '", CHECK_UNIT1_RECORDED_PATH},
        {"TestTRadixmill1/TestToNumber", CHECK_UNIT1, "Expect 11, receive -11", CHECK_UNIT1_RECORDED_PATH},
    };
    for (std::size_t I = 0; I < 4; ++I) {
        const auto& Row = Table[I];
        const auto& Error = Result.Recorded()[I];
        // The line of the check is where the case's message literal stands.
        const std::string Literal = std::string(Row.Message).substr(0, std::string(Row.Message).find("receive"));
        const int Line = SourceLineOf(Row.Unit, Literal);
        ASSERT_GT(Line, 0) << Literal;
        EXPECT_EQ(Error.TestName, "MisbehavingChecksTest/" + std::string(Row.Case));
        EXPECT_EQ(Error.ClassName, "EAssertionFailed") << Row.Case;
        EXPECT_EQ(Error.Message,
                  std::string(Row.Message) + " (" + Row.Recorded + ", line " + std::to_string(Line) + ")")
            << Row.Case;
    }
}

} // namespace
