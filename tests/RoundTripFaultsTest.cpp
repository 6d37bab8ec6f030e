// The exhaustive round trip against a converter with one wrong text that
// reads back to its value: only the round trip's independent writer can
// see it, wherever the wrong character falls in the words it compares.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

namespace {

struct TCase {
    const char* Name;
    int Base;
    unsigned long Value;
    int Position; // of the wrong character
};

// The texts' shapes: the first group's, spelled by division; 5 to 7
// characters in 4-byte words; 8 and more in 8-byte words, with up to three
// before the last; one- and two-digit tails.
const TCase Cases[] = {
    {"AmongTheFirstValues", 21, 20, 0},
    {"HeadOfAFiveCharacterText", 36, 1679621, 0},
    {"TailOfAFiveCharacterText", 36, 1679621, 4},
    {"FirstOfAnEightCharacterText", 10, 12345678, 0},
    {"HeadBeforeTheLastEight", 8, 16777299, 0},
    {"LastDigitOfANineCharacterText", 8, 16777299, 8},
    {"FirstOfATwoDigitTail", 5, 9765632, 9},
    {"SecondOfATwoDigitTail", 5, 9765632, 10},
    {"FirstWordOfALongText", 2, 16789561, 3},
    {"SecondWordOfALongText", 2, 16789561, 12},
    {"ThirdWordOfALongText", 2, 16789561, 16},
    {"LastEightOfALongText", 2, 16789561, 24},
    {"HeadOfASeventeenCharacterText", 3, 43046726, 8},
};

void PrintTo(const TCase& C, std::ostream* Out)
{
    *Out << "base " << C.Base << ", value " << C.Value << ", wrong character at " << C.Position;
}

class RoundTripFinds : public ::testing::TestWithParam<TCase> {};

TEST_P(RoundTripFinds, TheOneWrongText)
{
    const TCase& C = GetParam();
    const std::string Fault = std::to_string(C.Base) + " " + std::to_string(C.Value) + " " + std::to_string(C.Position);
    ASSERT_EQ(setenv("RADIXMILL_FAULT", Fault.c_str(), 1), 0);
    // A few cores: the wrong text is among the first few million values.
    const std::string Command = std::string(ROUND_TRIP) + " --base=" + std::to_string(C.Base) + " --threads=4";
    FILE* Pipe = popen(Command.c_str(), "r");
    ASSERT_NE(Pipe, nullptr);
    std::string Output;
    char Buffer[4096];
    for (std::size_t N; (N = std::fread(Buffer, 1, sizeof Buffer, Pipe)) > 0;)
        Output.append(Buffer, N);
    const int Status = pclose(Pipe);
    unsetenv("RADIXMILL_FAULT");

    const std::string Expected =
        "MISMATCH in base " + std::to_string(C.Base) + " at value " + std::to_string(C.Value) + "\n";
    EXPECT_NE(Output.find(Expected), std::string::npos)
        << "fault \"" << Fault << "\": expected \"" << Expected << "\", received:\n" << Output;
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 1) << "fault \"" << Fault << "\": status " << Status;
}

INSTANTIATE_TEST_SUITE_P(WrongCharacter, RoundTripFinds, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<TCase>& Info) { return std::string(Info.param.Name); });

} // namespace
