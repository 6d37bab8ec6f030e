// The assertion check must stay in release builds; make sure this file
// is compiled the way a release build compiles the product.
#ifndef NDEBUG
#define NDEBUG
#endif

#include <vcl/SysUtils.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

#include "Raises.h"

namespace {

// Quoted, every byte outside printable ASCII escaped: CTest names the cases
// after PrintTo below, so a name must stay on one line and show its input.
std::string Quoted(std::string_view Text)
{
    // Builds the text between quotes, byte by byte, in a form that reads like a C++ literal.
    std::string Out = "\"";
    // Unsigned, because a plain char may be negative from 0x80 on; such a byte would then be
    // printed with more than two hex digits.
    for (const unsigned char C : Text) {
        if (C == '"' || C == '\\') {
            Out += '\\';
            Out += static_cast<char>(C);
        } else if (C == '\t') {
            Out += "\\t";
        } else if (C >= 0x20 && C < 0x7F) {
            Out += static_cast<char>(C);
        } else {
            // Room for a backslash, an x, two hex digits and the terminating null. The byte 0xD9
            // becomes \xD9.
            char Escape[5];
            std::snprintf(Escape, sizeof Escape, "\\x%02X", C);
            Out += Escape;
        }
    }
    return Out + '"';
}

// One accepted input. Name says in words what the row is about, since the text alone may not show
// it.
struct TextToInt {
    const char* Name;
    std::string Text;
    int Expected;
};

// The suites below give no name generator, so GoogleTest numbers the cases and this text is what
// tells them apart.
void PrintTo(const TextToInt& Case, std::ostream* Out)
{
    *Out << Case.Name << ": " << Quoted(Case.Text) << " is " << Case.Expected;
}

class StrToIntAccepts : public ::testing::TestWithParam<TextToInt> {};

TEST_P(StrToIntAccepts, GivesTheValue)
{
    const auto& Case = GetParam();
    // Starts at 0, which is also the right answer for some rows. The assertion below therefore has
    // to stop the test on an exception, or such a row would go on to compare an untouched 0 and
    // match.
    int Received = 0;
    ASSERT_NO_THROW(Received = vcl::StrToInt(Case.Text)) << "input: " << Quoted(Case.Text);
    EXPECT_EQ(Received, Case.Expected) << "input: " << Quoted(Case.Text);
}

// Leading blanks come first, then one sign, then an optional hex prefix, then digits. So -$10 is
// read as 16 and then negated, and 0X1f is 1 * 16 + 15 = 31. Leading zeros do not count towards
// any limit on length.
INSTANTIATE_TEST_SUITE_P(Grammar, StrToIntAccepts, ::testing::Values(
    TextToInt{"Zero", "0", 0},
    TextToInt{"PlainDecimal", "255", 255},
    TextToInt{"LeadingBlanks", "   16", 16},
    TextToInt{"PlusSign", "+7", 7},
    TextToInt{"MinusZero", "-0", 0},
    TextToInt{"LeadingZeros", "0000000000000000012", 12},
    TextToInt{"BlanksThenSign", "  -3", -3},
    TextToInt{"DollarHex", "$FF", 255},
    TextToInt{"LowerCaseHexDigits", "$ff", 255},
    TextToInt{"SmallX", "x10", 16},
    TextToInt{"CapitalX", "X10", 16},
    TextToInt{"ZeroSmallX", "0x10", 16},
    TextToInt{"ZeroCapitalX", "0X1f", 31},
    TextToInt{"SignedHex", "-$10", -16},
    TextToInt{"PlusHex", "+0x10", 16},
    TextToInt{"HexWithLeadingZeros", "$00000000000000FF", 255},
    TextToInt{"HexZero", "$0", 0}));

// Hex digits are taken as a 32-bit pattern, so $80000000 is INT_MIN and $FFFFFFFF is -1. A minus
// sign then negates that value: -$FFFFFFFF gives 1, and -$80000000 stays INT_MIN because its
// positive counterpart does not fit in an int.
INSTANTIATE_TEST_SUITE_P(RangeLimits, StrToIntAccepts, ::testing::Values(
    TextToInt{"LargestDecimal", "2147483647", INT_MAX},
    TextToInt{"BelowLargestDecimal", "2147483646", INT_MAX - 1},
    TextToInt{"SmallestDecimal", "-2147483648", INT_MIN},
    TextToInt{"AboveSmallestDecimal", "-2147483647", INT_MIN + 1},
    TextToInt{"LargestPositiveHex", "$7FFFFFFF", INT_MAX},
    TextToInt{"HexHighBitIsNegative", "$80000000", INT_MIN},
    TextToInt{"AllOnesHexIsMinusOne", "$FFFFFFFF", -1},
    TextToInt{"NegatedSmallestHex", "-$80000000", INT_MIN},
    TextToInt{"NegatedAllOnesHex", "-$FFFFFFFF", 1}));

// One refused input. No expected value is needed, as the message follows from the text.
struct BadText {
    const char* Name;
    std::string Text;
};

void PrintTo(const BadText& Case, std::ostream* Out)
{
    *Out << Case.Name << ": " << Quoted(Case.Text);
}

class StrToIntRejects : public ::testing::TestWithParam<BadText> {};

// The message must quote the input untouched, including its blanks, so that a user can see what
// was wrong with it.
TEST_P(StrToIntRejects, WithTheWholeTextInTheMessage)
{
    const auto& Case = GetParam();
    EXPECT_TRUE(RaisesWith<vcl::EConvertError>([&] { vcl::StrToInt(Case.Text); },
                                               "'" + Case.Text + "' is not a valid integer value"))
        << "input: " << Quoted(Case.Text);
}

// Blanks are allowed only in front of the sign, so a trailing one is refused, and a tab is not a
// blank. EmbeddedNul passes its length, since the string would otherwise end at the null and be a
// valid 1; its literal is in two parts because \02 would be read as a single octal escape.
INSTANTIATE_TEST_SUITE_P(Grammar, StrToIntRejects, ::testing::Values(
    BadText{"Empty", ""},
    BadText{"BlanksOnly", "   "},
    BadText{"MinusAlone", "-"},
    BadText{"PlusAlone", "+"},
    BadText{"DollarAlone", "$"},
    BadText{"XAlone", "x"},
    BadText{"ZeroXAlone", "0x"},
    BadText{"SignedPrefixAlone", "-$"},
    BadText{"TrailingBlank", "16 "},
    BadText{"LeadingTab", "\t16"},
    BadText{"InnerBlank", "1 6"},
    BadText{"BlankAfterSign", "- 1"},
    BadText{"TwoSigns", "+-1"},
    BadText{"SignAfterPrefix", "$-1"},
    BadText{"HexDigitInDecimal", "12a"},
    BadText{"NonHexDigitAfterPrefix", "$G"},
    BadText{"DecimalPoint", "1.0"},
    BadText{"Exponent", "1e3"},
    BadText{"BinaryPrefix", "0b1"},
    BadText{"EmbeddedNul", std::string("1\0" "2", 3)},
    BadText{"NonAscii", "\xD9\xA1"}));

// The decimal limits depend on the sign: 2147483648 is refused, though with a minus it is INT_MIN.
// For hex the limit is 32 bits whatever the sign, and $100000000 needs 33.
INSTANTIATE_TEST_SUITE_P(RangeLimits, StrToIntRejects, ::testing::Values(
    BadText{"AboveLargestDecimal", "2147483648"},
    BadText{"PlusAboveLargestDecimal", "+2147483648"},
    BadText{"BelowSmallestDecimal", "-2147483649"},
    BadText{"FarBeyondSixtyFourBits", "99999999999999999999999"},
    BadText{"HexBeyondThirtyTwoBits", "$100000000"},
    BadText{"NegatedHexBeyondThirtyTwoBits", "-0x100000000"}));

TEST(IntToStr, IsSignedDecimalWithoutGrouping)
{
    // INT_MIN is the case to watch: negating it to print its digits would overflow an int.
    const std::pair<int, const char*> Cases[] = {
        {0, "0"}, {7, "7"}, {-1, "-1"}, {1000000, "1000000"},
        {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"},
    };
    for (const auto& [Value, Expected] : Cases)
        EXPECT_EQ(vcl::IntToStr(Value), Expected) << "value: " << Value;
}

TEST(IntToStr, RoundTripsThroughStrToInt)
{
    // The step is 65536 + 1, so the high and low halves of the number both change each time. 65535
    // steps lead from INT_MIN exactly to INT_MAX, so both ends are tried. The counter is a long
    // long because the step after that would overflow an int.
    for (long long Value = INT_MIN; Value <= INT_MAX; Value += 65537)
        ASSERT_EQ(vcl::StrToInt(vcl::IntToStr(static_cast<int>(Value))), Value);
}

TEST(Assert, PassingCheckRaisesNothing)
{
    // The message of a passing check goes nowhere; only the condition decides.
    EXPECT_NO_THROW(vcl::Assert(true, "never shown"));
}

TEST(Assert, FailingCheckNamesMessageFileAndLineEvenWithNDEBUG)
{
    // Outside any macro: compilers differ on the line of a token inside a
    // macro's arguments.
    const int Line = __LINE__ + 1;
    // Has to stay directly below the definition of Line, which counts one line on from itself. The
    // lambda puts off the call until RaisesWith can catch what it throws, while the line reported
    // is still that of the call written here.
    const auto Check = [] { vcl::Assert(false, "Bad thing"); };
    EXPECT_TRUE(RaisesWith<vcl::EAssertionFailed>(
        Check, std::string("Bad thing (") + __FILE__ + ", line " + std::to_string(Line) + ")"));
}

TEST(Exceptions, ShareOneBaseAndReportTheirOwnClassNames)
{
    // Checked by the compiler: handlers for std::exception or vcl::Exception also receive the two
    // derived kinds.
    static_assert(std::is_base_of_v<std::exception, vcl::Exception>);
    static_assert(std::is_base_of_v<vcl::Exception, vcl::EAssertionFailed>);
    static_assert(std::is_base_of_v<vcl::Exception, vcl::EConvertError>);

    const vcl::EAssertionFailed Assertion("a");
    const vcl::EConvertError Convert("c");
    // Seen through the base class, so the name below can come out right only if ClassName is
    // virtual. A handler that catches the base relies on this to show which kind it got.
    const vcl::Exception& AsBase = Assertion;
    EXPECT_STREQ(AsBase.ClassName(), "EAssertionFailed");
    EXPECT_STREQ(static_cast<const vcl::Exception&>(Convert).ClassName(), "EConvertError");
    // The base is not abstract and names itself when thrown directly.
    EXPECT_STREQ(vcl::Exception("x").ClassName(), "Exception");
    EXPECT_STREQ(AsBase.what(), "a");
}

TEST(PlatformFacts, NameTheRunningProgramAndTheFolderItIsIn)
{
    // This is the name of the test's own executable, so renaming the build target means changing
    // it here.
    EXPECT_EQ(vcl::ProgramFileName(), "SysUtilsTest");
    const std::filesystem::path Folder = vcl::ProgramFolder();
    EXPECT_TRUE(Folder.is_absolute()) << Folder;
    // Joining the two answers must lead to a file that exists, which ties the folder to the
    // program instead of to the current directory.
    EXPECT_TRUE(std::filesystem::is_regular_file(Folder / vcl::ProgramFileName())) << Folder;
}

// Sets or (with null) unsets a variable for one scope.
class TEnvironment {
public:
    // Only the pointer to Name is kept, so it must outlive this object; the literals used below
    // do.
    TEnvironment(const char* Name, const char* Value) : FName(Name)
    {
        // Copied at once, because the text getenv points to may change with the setenv that
        // follows. FOld stays empty if the variable was not set, which is not the same as set to
        // an empty text.
        if (const char* Old = std::getenv(Name))
            FOld = Old;
        Value ? ::setenv(Name, Value, 1) : ::unsetenv(Name);
    }
    // Puts back the old value, or removes the variable if there was none, even when an assertion
    // leaves the test early.
    ~TEnvironment() { FOld ? ::setenv(FName, FOld->c_str(), 1) : ::unsetenv(FName); }

private:
    const char* FName;
    std::optional<std::string> FOld;
};

TEST(PlatformFacts, TheUserConfigFolderIsAnAbsoluteXdgConfigHomeElseDotConfigAtHome)
{
    // A null Xdg means the variable is unset, while an empty text means it is set to nothing.
    struct Row {
        const char* Xdg;
        const char* Home;
        std::string Expected;
    };
    // Only an absolute path in XDG_CONFIG_HOME is used as it stands. A relative one, an empty one
    // and none at all lead to .config under HOME.
    const Row Table[] = {
        {"/tmp/xdg", "/home/u", "/tmp/xdg"},
        {"relative/xdg", "/home/u", "/home/u/.config"},
        {"", "/home/u", "/home/u/.config"},
        {nullptr, "/home/u", "/home/u/.config"},
    };
    for (const auto& Row : Table) {
        // Both guards end with each pass of the loop, so every row starts from the real
        // environment.
        const TEnvironment Xdg("XDG_CONFIG_HOME", Row.Xdg);
        const TEnvironment Home("HOME", Row.Home);
        EXPECT_EQ(vcl::UserConfigFolder(), Row.Expected)
            << "XDG_CONFIG_HOME " << (Row.Xdg ? Row.Xdg : "unset") << ", HOME " << Row.Home;
    }
    // Without HOME, the account's home folder.
    const TEnvironment Xdg("XDG_CONFIG_HOME", nullptr);
    const TEnvironment Home("HOME", nullptr);
    // The account's home differs from machine to machine, so only the ending and that the path is
    // absolute can be checked.
    const std::string Found = vcl::UserConfigFolder();
    EXPECT_TRUE(Found.ends_with("/.config")) << Found;
    EXPECT_TRUE(std::filesystem::path(Found).is_absolute()) << Found;
}

} // namespace
