#include <dunit/TestFramework.h>
#include <dunit/TestReport.h>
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
        TSpy::Reset();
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
        Result.Run(*Suite, One);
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
}

// The published name and the method it runs come from one spelling.
TEST_F(Framework, EachCaseObjectRunsTheMethodItIsNamedAfter)
{
    std::vector<dunit::TTestCase*> Cases;
    Suite->CollectCases(Cases);
    for (auto* Case : Cases) {
        TSpy::Log().clear();
        dunit::TTestResult Result;
        Result.Run(*Suite, {Case});
        const std::string& Name = Case->Name();
        EXPECT_EQ(TSpy::Log(), (Calls{Name + ":SetUp", Name + ":" + Name, Name + ":TearDown"}));
    }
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
    // The report's line, and a window's state, go by what was raised first.
    EXPECT_EQ(dunit::TTestReport(Result).Line(0), "FAIL TSpy/FailsCheck ETestFailure: 1 is not 2");
    EXPECT_EQ(dunit::TTestReport(Result).Summary(), "Tests: 4, Run: 1, Failures: 1, Errors: 1");
    EXPECT_EQ(Result.FailedCases().size(), 1u);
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
        const auto List = Row.Kind == TKind::Failure ? Result.Failures() : Result.Errors();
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
    Result.Run(*Suite);
    EXPECT_EQ(Result.RunCount(), 4);
    EXPECT_EQ(Result.FailureCount(), 1);
    EXPECT_EQ(Result.ErrorCount(), 2);
    EXPECT_EQ(TSpy::Log().back(), "RaisesStd:TearDown");
    // Run failed again takes these, each once, in run order.
    std::vector<std::string> Failed;
    for (auto* Case : Result.FailedCases())
        Failed.push_back(Case->Name());
    EXPECT_EQ(Failed, (Calls{"FailsCheck", "RaisesAssertion", "RaisesStd"}));
    EXPECT_EQ(Result.Recorded()[0].Test, Cases[1]);
}

TEST_F(Framework, AResultRecordsOneRunOnly)
{
    dunit::TTestResult Result;
    Result.Run(*Suite);
    EXPECT_THROW(Result.Run(*Suite), vcl::EAssertionFailed);
    EXPECT_EQ(Result.RunCount(), 4);
}

// Records the listener calls of a run, with the counts the result gives
// at each: run/failures/errors.
class TRecorder : public dunit::ITestListener {
public:
    explicit TRecorder(std::string Name = {}) : FName(std::move(Name)) {}
    void StartRun(const dunit::TTestResult& R) override { Note(R, "StartRun " + std::to_string(R.PlannedCount())); }
    void StartTest(const dunit::TTestResult& R, const dunit::TTestCase& T) override { Note(R, "StartTest " + T.Name()); }
    void AddFailure(const dunit::TTestResult& R, const TTestFailure& F) override { Note(R, "AddFailure " + F.Test->Name()); }
    void AddError(const dunit::TTestResult& R, const TTestFailure& E) override { Note(R, "AddError " + E.Test->Name()); }
    void EndTest(const dunit::TTestResult& R, const dunit::TTestCase& T) override { Note(R, "EndTest " + T.Name()); }
    void EndRun(const dunit::TTestResult& R) override { Note(R, "EndRun"); }
    Calls Events;
    Calls* Shared = nullptr;

private:
    void Note(const dunit::TTestResult& R, const std::string& Event)
    {
        const std::string Counts = " " + std::to_string(R.RunCount()) + "/" + std::to_string(R.FailureCount()) + "/" +
                                   std::to_string(R.ErrorCount());
        Events.push_back(Event + Counts);
        if (Shared)
            Shared->push_back(FName + " " + Event);
    }
    std::string FName;
};

TEST_F(Framework, ListenersHearEveryEventInFiringOrder)
{
    std::vector<dunit::TTestCase*> Cases;
    Suite->CollectCases(Cases);
    Cases.resize(2);
    TRecorder First("first"), Second("second");
    Calls Both;
    First.Shared = Second.Shared = &Both;
    dunit::TTestResult Result;
    Result.AddListener(First);
    Result.AddListener(Second);
    Result.Run(*Suite, Cases);
    // Each event reaches every listener, in the order they were added,
    // after the result has counted it.
    EXPECT_EQ(First.Events, (Calls{"StartRun 2 0/0/0", "StartTest Passes 1/0/0", "EndTest Passes 1/0/0",
                                   "StartTest FailsCheck 2/0/0", "AddFailure FailsCheck 2/1/0",
                                   "EndTest FailsCheck 2/1/0", "EndRun 2/1/0"}));
    EXPECT_EQ(Second.Events, First.Events);
    ASSERT_EQ(Both.size(), 14u);
    for (std::size_t I = 0; I < Both.size(); I += 2) {
        EXPECT_EQ(Both[I].substr(0, 6), "first ") << Both[I];
        EXPECT_EQ(Both[I].substr(5), Both[I + 1].substr(6)) << Both[I] << " / " << Both[I + 1];
    }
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
