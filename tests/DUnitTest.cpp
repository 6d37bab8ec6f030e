#include <dunit/TestFramework.h>
#include <dunit/TextTestRunner.h>

#include <gtest/gtest.h>

#include <sstream>

#include "SpyFixture.h"

namespace {

using dunit::TTestFailure;
using TKind = TTestFailure::TKind;
using Calls = std::vector<std::string>;

class Framework : public ::testing::Test {
protected:
    void SetUp() override
    {
        TSpy::Log().clear();
        TSpy::SetUpRaises = TSpy::TearDownRaises = false;
        Suite = dunit::TTestSuite::Of<TSpy>("TSpy");
    }

    // Runs one case of the suite by name.
    dunit::TTestResult RunCase(const std::string& Name)
    {
        std::vector<dunit::TTestCase*> All, One;
        Suite->CollectCases(All);
        for (auto* Case : All)
            if (Case->Name() == Name)
                One.push_back(Case);
        dunit::TTestResult Result;
        dunit::RunTests(One, Result);
        return Result;
    }

    std::unique_ptr<dunit::TTestSuite> Suite;
};

TEST_F(Framework, SuiteHoldsOneCaseObjectPerCaseInDeclarationOrder)
{
    ASSERT_EQ(Suite->Name(), "TSpy");
    std::vector<dunit::TTestCase*> Cases;
    Suite->CollectCases(Cases);
    std::vector<std::string> Names;
    for (auto* Case : Cases)
        Names.push_back(Case->Name());
    EXPECT_EQ(Names, (Calls{"Passes", "FailsCheck", "RaisesAssertion", "RaisesStd"}));
    EXPECT_EQ(Suite->CountTestCases(), 4);
    EXPECT_NE(Cases[0], Cases[1]);
}

TEST_F(Framework, RunsSetUpThenTheCaseThenTearDown)
{
    const auto Result = RunCase("Passes");
    EXPECT_EQ(TSpy::Log(), (Calls{"Passes:SetUp", "Passes:Passes", "Passes:TearDown"}));
    EXPECT_EQ(Result.RunCount(), 1);
    EXPECT_TRUE(Result.WasSuccessful());
}

TEST_F(Framework, TearDownRunsAfterARaisingCase)
{
    RunCase("RaisesStd");
    EXPECT_EQ(TSpy::Log(), (Calls{"RaisesStd:SetUp", "RaisesStd:RaisesStd", "RaisesStd:TearDown"}));
}

TEST_F(Framework, RaisingSetUpSkipsTheCaseButNotTearDown)
{
    TSpy::SetUpRaises = true;
    const auto Result = RunCase("Passes");
    EXPECT_EQ(TSpy::Log(), (Calls{"Passes:SetUp", "Passes:TearDown"}));
    ASSERT_EQ(Result.ErrorCount(), 1);
    EXPECT_EQ(Result.Errors()[0].ClassName, "EConvertError");
    EXPECT_EQ(Result.Errors()[0].Message, "SetUp FAILED: no setup");
}

TEST_F(Framework, RaisingTearDownIsAnErrorOfItsOwn)
{
    TSpy::TearDownRaises = true;
    const auto Result = RunCase("FailsCheck");
    EXPECT_EQ(Result.FailureCount(), 1);
    ASSERT_EQ(Result.ErrorCount(), 1);
    EXPECT_EQ(Result.Errors()[0].ClassName, "logic_error");
    EXPECT_EQ(Result.Errors()[0].Message, "TearDown FAILED: no teardown");
}

struct Outcome {
    const char* Case;
    TKind Kind;
    const char* ClassName;
    const char* MessageStart;
};

TEST_F(Framework, ClassifiesWhatLeavesACase)
{
    const Outcome Table[] = {
        {"FailsCheck", TKind::Failure, "ETestFailure", "1 is not 2"},
        {"RaisesAssertion", TKind::Error, "EAssertionFailed", "Broken ("},
        {"RaisesStd", TKind::Error, "runtime_error", "bad state"},
    };
    for (const auto& Row : Table) {
        const auto Result = RunCase(Row.Case);
        const auto& List = Row.Kind == TKind::Failure ? Result.Failures() : Result.Errors();
        ASSERT_EQ(Result.FailureCount() + Result.ErrorCount(), 1) << Row.Case;
        ASSERT_EQ(List.size(), 1u) << Row.Case;
        const TTestFailure& Recorded = List[0];
        EXPECT_EQ(Recorded.ClassName, Row.ClassName) << Row.Case;
        EXPECT_EQ(Recorded.Message.rfind(Row.MessageStart, 0), 0u)
            << Row.Case << ": expected to start with \"" << Row.MessageStart << "\", received \"" << Recorded.Message << '"';
        EXPECT_EQ(Recorded.TestName, std::string("TSpy/") + Row.Case);
        EXPECT_EQ(Recorded.Test->Name(), Row.Case);
    }
}

TEST_F(Framework, AFailingCaseDoesNotStopTheRun)
{
    std::vector<dunit::TTestCase*> Cases;
    Suite->CollectCases(Cases);
    dunit::TTestResult Result;
    dunit::RunTests(Cases, Result);
    EXPECT_EQ(Result.RunCount(), 4);
    EXPECT_EQ(Result.FailureCount(), 1);
    EXPECT_EQ(Result.ErrorCount(), 2);
    EXPECT_EQ(TSpy::Log().back(), "RaisesStd:TearDown");
}

// Records the listener calls of a run.
class TRecorder : public dunit::ITestListener {
public:
    void StartRun(int N) override { Events.push_back("StartRun " + std::to_string(N)); }
    void StartTest(const dunit::TTestCase& T) override { Events.push_back("StartTest " + T.Name()); }
    void AddFailure(const TTestFailure& F) override { Events.push_back("AddFailure " + F.Test->Name()); }
    void AddError(const TTestFailure& E) override { Events.push_back("AddError " + E.Test->Name()); }
    void EndTest(const dunit::TTestCase& T) override { Events.push_back("EndTest " + T.Name()); }
    void EndRun(const dunit::TTestResult& R) override { Events.push_back("EndRun " + std::to_string(R.RunCount())); }
    Calls Events;
};

TEST_F(Framework, ListenersHearEveryEventInFiringOrder)
{
    std::vector<dunit::TTestCase*> Cases;
    Suite->CollectCases(Cases);
    Cases.resize(2);
    TRecorder Recorder;
    dunit::TTestResult Result;
    Result.AddListener(Recorder);
    dunit::RunTests(Cases, Result);
    EXPECT_EQ(Recorder.Events, (Calls{"StartRun 2", "StartTest Passes", "EndTest Passes", "StartTest FailsCheck",
                                      "AddFailure FailsCheck", "EndTest FailsCheck", "EndRun 2"}));
}

TEST_F(Framework, TextRunnerPrintsAReportAndFailsOnAnyFailure)
{
    std::ostringstream Out;
    dunit::TTextTestRunner Runner(Out);
    EXPECT_EQ(Runner.Run(*Suite), 1);
    const std::string Text = Out.str();
    EXPECT_NE(Text.find("PASS TSpy/Passes\n"), std::string::npos) << Text;
    EXPECT_NE(Text.find("FAIL TSpy/FailsCheck ETestFailure: 1 is not 2\n"), std::string::npos) << Text;
    EXPECT_NE(Text.find("ERROR TSpy/RaisesStd runtime_error: bad state\n"), std::string::npos) << Text;
    EXPECT_NE(Text.find("Tests: 4, Run: 4, Failures: 1, Errors: 2\n"), std::string::npos) << Text;
}

TEST_F(Framework, TextRunnerSucceedsOnlyWhenCasesRanAndAllPassed)
{
    dunit::TTestSuite Passing("Passing");
    Passing.AddTest(std::make_unique<dunit::TFixtureCase<TSpy>>(TSpy::Published[0]));
    std::ostringstream Out;
    EXPECT_EQ(dunit::TTextTestRunner(Out).Run(Passing), 0) << Out.str();

    dunit::TTestSuite Empty("Empty");
    std::ostringstream EmptyOut;
    EXPECT_EQ(dunit::TTextTestRunner(EmptyOut).Run(Empty), 1);
    EXPECT_NE(EmptyOut.str().find("Tests: 0, Run: 0, Failures: 0, Errors: 0"), std::string::npos);
}

TEST(Registry, RootIsNamedAfterTheProgramAndKeepsRegistrationOrder)
{
    dunit::RegisterTest(std::make_unique<dunit::TTestSuite>("First"));
    dunit::RegisterTest(dunit::TTestSuite::Of<TSpy>("Second"));
    dunit::RegisterTest(std::make_unique<dunit::TTestSuite>("Third"));
    const dunit::TTestSuite& Root = dunit::RegisteredTests();
    EXPECT_EQ(Root.Name(), "DUnitTest");
    const auto& Children = *Root.Children();
    ASSERT_EQ(Children.size(), 3u);
    EXPECT_EQ(Children[0]->Name(), "First");
    EXPECT_EQ(Children[1]->Name(), "Second");
    EXPECT_EQ(Children[2]->Name(), "Third");
    EXPECT_EQ(Root.CountTestCases(), 4);
    EXPECT_EQ((*Children[1]->Children())[0]->FullName(), "DUnitTest/Second/Passes");
}

} // namespace
