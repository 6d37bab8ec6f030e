// The check program's own suites, run through the text runner.
#include <dunit/TextTestRunner.h>

#include <gtest/gtest.h>

#include <sstream>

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

TEST(CheckProgram, AllFourCasesPassAndLeaveNoConverterBehind)
{
    RegisterChecks();
    std::ostringstream Out;
    EXPECT_EQ(dunit::TTextTestRunner(Out).Run(dunit::RegisteredTests()), 0) << Out.str();
    EXPECT_NE(Out.str().find("Tests: 4, Run: 4, Failures: 0, Errors: 0"), std::string::npos) << Out.str();

    std::vector<dunit::TTestCase*> Cases;
    dunit::RegisteredTests().CollectCases(Cases);
    for (auto* Case : Cases) {
        if (auto* Base10 = dynamic_cast<TestTRadixmill*>(Case))
            EXPECT_FALSE(Base10->HasConvertor()) << Case->FullName();
        else if (auto* Base2 = dynamic_cast<TestTRadixmill1*>(Case))
            EXPECT_FALSE(Base2->HasConvertor()) << Case->FullName();
        else
            ADD_FAILURE() << "unexpected case " << Case->FullName();
    }
}

} // namespace
