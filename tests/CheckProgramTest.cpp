// The check program's own suites, run through the text runner.
#include <dunit/TextTestRunner.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "TestConvertor.h"
#include "TestConvertor1.h"

namespace {

void RegisterChecks()
{
    TestConvertor::Register();
    TestConvertor1::Register();
    // Registering twice still registers each suite once.
    TestConvertor::Register();
}

TEST(CheckProgram, RegistersTwoSuitesOfTwoCasesInUnitOrder)
{
    RegisterChecks();
    dunit::TTestSuite& Root = dunit::RegisteredTests();
    EXPECT_EQ(Root.Name(), "CheckProgramTest");
    std::vector<dunit::TTestCase*> Cases;
    Root.CollectCases(Cases);
    std::vector<std::string> Names;
    for (auto* Case : Cases)
        Names.push_back(Case->FullName());
    EXPECT_EQ(Names, (std::vector<std::string>{
                         "CheckProgramTest/TestTRadixmill/TestToString",
                         "CheckProgramTest/TestTRadixmill/TestToNumber",
                         "CheckProgramTest/TestTRadixmill1/TestToString",
                         "CheckProgramTest/TestTRadixmill1/TestToNumber",
                     }));
}

// Heap blocks in use. Between the start and the end of a passing case the
// fixture's converter is the only block made, so a converter left behind
// after TearDown shows as one block more.
std::atomic<long> LiveBlocks{0};

class TBlocksKeptPerCase : public dunit::ITestListener {
public:
    void StartTest(const dunit::TTestResult&, const dunit::TTestCase&) override { FBefore = LiveBlocks; }
    void EndTest(const dunit::TTestResult&, const dunit::TTestCase& Test) override
    {
        Kept.push_back(Test.Name() + " " + std::to_string(LiveBlocks - FBefore));
    }
    std::vector<std::string> Kept;

private:
    long FBefore = 0;
};

TEST(CheckProgram, AllFourCasesPassAndLeaveNoConverterBehind)
{
    RegisterChecks();
    // The first run of each fixture object: a later SetUp would release
    // what an earlier case left.
    TBlocksKeptPerCase Blocks;
    Blocks.Kept.reserve(4);
    std::ostringstream Out;
    dunit::TTextTestRunner Text(Out);
    dunit::TTestResult Result;
    Result.AddListener(Blocks); // before the text runner, which writes as a case ends
    Result.AddListener(Text);
    Result.Run(dunit::RegisteredTests());
    EXPECT_TRUE(Result.WasSuccessful()) << Out.str();
    EXPECT_NE(Out.str().find("Tests: 4, Run: 4, Failures: 0, Errors: 0"), std::string::npos) << Out.str();
    EXPECT_EQ(Blocks.Kept, (std::vector<std::string>{"TestToString 0", "TestToNumber 0", "TestToString 0",
                                                      "TestToNumber 0"}));
}

} // namespace

// Out of line: inlined beside a new-expression, GCC takes the free() here
// for one that does not match it.
[[gnu::noinline]] void* operator new(std::size_t Size)
{
    if (void* Block = std::malloc(Size ? Size : 1)) {
        ++LiveBlocks;
        return Block;
    }
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* Block) noexcept
{
    if (Block) {
        --LiveBlocks;
        std::free(Block);
    }
}

[[gnu::noinline]] void operator delete(void* Block, std::size_t) noexcept
{
    operator delete(Block);
}
