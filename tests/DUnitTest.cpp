/*
 * Runs small dunit suites inside GoogleTest and checks what the framework reports about them: the
 * order of calls, the recorded failures, the listener events, the printed text and the state of
 * the runner model. The suites are made from two fixtures, TSpy, which logs its calls, and
 * TPhased, whose three phases pass or raise as a table row says. Both are steered through static
 * members, which must be set before a run starts and which outlast the test that set them. Results
 * and models refer to the case objects of a suite, so the suite has to outlive them. The registry
 * test at the end works on a root shared by the whole program and expects to be the only one
 * adding to it.
 */
#include <dunit/RunnerModel.h>
#include <dunit/TestFramework.h>
#include <dunit/TestReport.h>
#include <dunit/TextTestRunner.h>

#include <gtest/gtest.h>

#include <ostream>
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
        // Tests switch on SetUpRaises or TearDownRaises and leave them so; this call keeps one
        // test's switches and log entries out of the next.
        TSpy::Reset();
        Suite = dunit::TTestSuite::Of<TSpy>("TSpy");
    }

    // Runs one case of the suite by name.
    dunit::TTestResult RunCase(const std::string& Name)
    {
        // These are plain pointers to cases that Suite keeps. A name that matches no case leaves
        // One empty and raises nothing here, so a misspelt name shows only in the caller's
        // expectations.
        std::vector<dunit::TTestCase*> All, One;
        Suite->CollectCases(All);
        for (auto* Case : All)
            if (Case->Name() == Name)
                One.push_back(Case);
        // A result accepts a single run, so each call makes its own. The records in it point at
        // the cases, which is why it may be used only while Suite exists.
        dunit::TTestResult Result;
        Result.Run(*Suite, One);
        return Result;
    }

    // Owns the case objects behind the pointers that CollectCases hands out and that results
    // store.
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
    // The order matters beyond this test: others rely on Passes being first and FailsCheck second
    // when they pick cases by index.
    EXPECT_EQ(Names, (Calls{"Passes", "FailsCheck", "RaisesAssertion", "RaisesStd"}));
    EXPECT_EQ(Suite->CountTestCases(), 4);
}

// The published name and the method it runs come from one spelling.
TEST_F(Framework, EachCaseObjectRunsTheMethodItIsNamedAfter)
{
    std::vector<dunit::TTestCase*> Cases;
    Suite->CollectCases(Cases);
    for (auto* Case : Cases) {
        // The log is shared by all case objects, so it is emptied before each one; otherwise the
        // second case would also show the three entries of the first.
        TSpy::Log().clear();
        dunit::TTestResult Result;
        Result.Run(*Suite, {Case});
        const std::string& Name = Case->Name();
        // The middle entry is written by the method itself, so a name bound to the wrong method
        // shows up. For RaisesStd the expected entry is "RaisesStd:RaisesStd". Raising cases
        // follow the same pattern, with TearDown still logged.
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
    // The exception must stay inside the run: if it came out of RunCase, the test would fail
    // before looking at the log.
    RunCase("RaisesStd");
    EXPECT_EQ(TSpy::Log(), (Calls{"RaisesStd:SetUp", "RaisesStd:RaisesStd", "RaisesStd:TearDown"}));
}

TEST_F(Framework, RaisingSetUpSkipsTheCaseButNotTearDown)
{
    // Has to come after the fixture's SetUp, which resets TSpy, and before the run.
    TSpy::SetUpRaises = true;
    const auto Result = RunCase("Passes");
    EXPECT_EQ(TSpy::Log(), (Calls{"Passes:SetUp", "Passes:TearDown"}));
    // ASSERT, not EXPECT, because the next lines index the first error. The prefix "SetUp FAILED:
    // " in its message is what tells the phase, as the class name alone does not.
    ASSERT_EQ(Result.ErrorCount(), 1);
    EXPECT_EQ(Result.Errors()[0].ClassName, "EConvertError");
    EXPECT_EQ(Result.Errors()[0].Message, "SetUp FAILED: no setup");
}

TEST_F(Framework, RaisingTearDownIsAnErrorOfItsOwn)
{
    TSpy::TearDownRaises = true;
    const auto Result = RunCase("Passes");
    ASSERT_EQ(Result.ErrorCount(), 1);
    EXPECT_EQ(Result.Errors()[0].ClassName, "logic_error");
    EXPECT_EQ(Result.Errors()[0].Message, "TearDown FAILED: no teardown");
    // The case body itself passed, yet the raising TearDown is enough to list the case among the
    // failed ones, and only once.
    EXPECT_EQ(Result.FailedCases().size(), 1u);
}

// One row: the case to run and the single record it must leave. MessageStart is compared as a
// prefix only.
struct Outcome {
    const char* Case;
    TKind Kind;
    const char* ClassName;
    const char* MessageStart;
};

TEST_F(Framework, ClassifiesWhatLeavesACase)
{
    // Only a failed check, ETestFailure, counts as a failure. Any other exception in the table is
    // an error, and that includes EAssertionFailed despite its name. Class names are recorded
    // without their namespace, so std::runtime_error appears as runtime_error.
    const Outcome Table[] = {
        {"FailsCheck", TKind::Failure, "ETestFailure", "1 is not 2"},
        {"RaisesAssertion", TKind::Error, "EAssertionFailed", "Broken ("},
        {"RaisesStd", TKind::Error, "runtime_error", "bad state"},
    };
    for (const auto& Row : Table) {
        const auto Result = RunCase(Row.Case);
        const auto List = Row.Kind == TKind::Failure ? Result.Failures() : Result.Errors();
        // Both counts together must be 1, so that a record of the expected kind is not accompanied
        // by one of the other kind.
        ASSERT_EQ(Result.FailureCount() + Result.ErrorCount(), 1) << Row.Case;
        ASSERT_EQ(List.size(), 1u) << Row.Case;
        const TTestFailure& Recorded = List[0];
        EXPECT_EQ(Recorded.ClassName, Row.ClassName) << Row.Case;
        // rfind with start 0 can match only at the beginning, so this means "starts with". What
        // follows "Broken (" is left open.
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
    // All four cases run: one passes, one fails a check and two end in errors. The log entry of
    // the last case's TearDown shows that the run got to its very end.
    EXPECT_EQ(Result.RunCount(), 4);
    EXPECT_EQ(Result.FailureCount(), 1);
    EXPECT_EQ(Result.ErrorCount(), 2);
    EXPECT_EQ(TSpy::Log().back(), "RaisesStd:TearDown");
    // Run failed again takes these, each once, in run order.
    std::vector<std::string> Failed;
    for (auto* Case : Result.FailedCases())
        Failed.push_back(Case->Name());
    EXPECT_EQ(Failed, (Calls{"FailsCheck", "RaisesAssertion", "RaisesStd"}));
    // Compares addresses, not names: the record refers to the suite's own case object. Cases[0]
    // passes, so the first record belongs to Cases[1].
    EXPECT_EQ(Result.Recorded()[0].Test, Cases[1]);
}

TEST_F(Framework, AResultRecordsOneRunOnly)
{
    dunit::TTestResult Result;
    Result.Run(*Suite);
    // The second run has to be refused before it changes anything; the count below stays 4 and
    // does not become 0 or 8.
    EXPECT_THROW(Result.Run(*Suite), vcl::EAssertionFailed);
    EXPECT_EQ(Result.RunCount(), 4);
}

// Records the listener calls of a run, with the counts the result gives
// at each: run/failures/errors.
class TRecorder : public dunit::ITestListener {
public:
    // The name appears only in entries written to Shared, so a recorder without a shared list can
    // do without one.
    explicit TRecorder(std::string Name = {}) : FName(std::move(Name)) {}
    void StartRun(const dunit::TTestResult& R) override { Note(R, "StartRun " + std::to_string(R.PlannedCount())); }
    void StartTest(const dunit::TTestResult& R, const dunit::TTestCase& T) override { Note(R, "StartTest " + T.Name()); }
    void AddFailure(const dunit::TTestResult& R, const TTestFailure& F) override { Note(R, "AddFailure " + F.Test->Name()); }
    void AddError(const dunit::TTestResult& R, const TTestFailure& E) override { Note(R, "AddError " + E.Test->Name()); }
    void EndTest(const dunit::TTestResult& R, const dunit::TTestCase& T) override { Note(R, "EndTest " + T.Name()); }
    void EndRun(const dunit::TTestResult& R) override { Note(R, "EndRun"); }
    Calls Events;
    // Optional list, not owned, that several recorders write to so that their relative order can
    // be seen. Null means that only Events is filled.
    Calls* Shared = nullptr;

private:
    // Reads the counts from the result at the moment of the call, which shows whether the result
    // counted an event before announcing it. A first failure in the second case gives "AddFailure
    // FailsCheck 2/1/0". The shared entry carries the recorder's name instead of the counts.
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
    // Leaves Passes and FailsCheck, one case without a record and one with, which makes seven
    // events in all.
    Cases.resize(2);
    TRecorder First("first"), Second("second");
    Calls Both;
    First.Shared = Second.Shared = &Both;
    dunit::TTestResult Result;
    // The recorders are declared before the result, so they are destroyed after it and are there
    // throughout the run.
    Result.AddListener(First);
    Result.AddListener(Second);
    Result.Run(*Suite, Cases);
    // Each event reaches every listener, in the order they were added,
    // after the result has counted it.
    EXPECT_EQ(First.Events, (Calls{"StartRun 2 0/0/0", "StartTest Passes 1/0/0", "EndTest Passes 1/0/0",
                                   "StartTest FailsCheck 2/0/0", "AddFailure FailsCheck 2/1/0",
                                   "EndTest FailsCheck 2/1/0", "EndRun 2/1/0"}));
    EXPECT_EQ(Second.Events, First.Events);
    // Seven events for two listeners. The exact size also guards the loop below, which reads
    // entries in pairs.
    ASSERT_EQ(Both.size(), 14u);
    for (std::size_t I = 0; I < Both.size(); I += 2) {
        EXPECT_EQ(Both[I].substr(0, 6), "first ") << Both[I];
        // Cutting 5 characters from "first StartRun 2" and 6 from "second StartRun 2" leaves "
        // StartRun 2" in both. Equal remainders in each pair mean that both listeners hear an
        // event before the next one is fired.
        EXPECT_EQ(Both[I].substr(5), Both[I + 1].substr(6)) << Both[I] << " / " << Both[I + 1];
    }
}

TEST_F(Framework, TextRunnerPrintsAReportAndFailsOnAnyFailure)
{
    std::ostringstream Out;
    dunit::TTextTestRunner Runner(Out);
    EXPECT_EQ(Runner.Run(*Suite), 1);
    const std::string Text = Out.str();
    // The line break at the end of each expected text makes sure that nothing follows it on the
    // line. Only the presence of the lines is checked here, not their order.
    EXPECT_NE(Text.find("PASS TSpy/Passes\n"), std::string::npos) << Text;
    EXPECT_NE(Text.find("FAIL TSpy/FailsCheck ETestFailure: 1 is not 2\n"), std::string::npos) << Text;
    EXPECT_NE(Text.find("ERROR TSpy/RaisesStd runtime_error: bad state\n"), std::string::npos) << Text;
    EXPECT_NE(Text.find("Tests: 4, Run: 4, Failures: 1, Errors: 2\n"), std::string::npos) << Text;
}

TEST_F(Framework, TextRunnerSucceedsOnlyWhenCasesRanAndAllPassed)
{
    dunit::TTestSuite Passing("Passing");
    // Published[0] is Passes, the first case in declaration order, so this suite holds a single
    // case that succeeds.
    Passing.AddTest(std::make_unique<dunit::TFixtureCase<TSpy>>(TSpy::Published[0]));
    std::ostringstream Out;
    EXPECT_EQ(dunit::TTextTestRunner(Out).Run(Passing), 0) << Out.str();

    dunit::TTestSuite Empty("Empty");
    std::ostringstream EmptyOut;
    // An empty suite has no failures and no errors but still returns 1, so a program that lost its
    // tests does not look successful.
    EXPECT_EQ(dunit::TTextTestRunner(EmptyOut).Run(Empty), 1);
    EXPECT_NE(EmptyOut.str().find("Tests: 0, Run: 0, Failures: 0, Errors: 0"), std::string::npos);
}

// What one phase of a case does.
enum class TDoes { Passes, Fails, Errs };

// The words also become parts of test names, so they must consist of letters, digits or
// underscores.
const char* NameOf(TDoes Does)
{
    return Does == TDoes::Passes ? "passes" : Does == TDoes::Fails ? "fails" : "errs";
}

// A fixture whose SetUp, case and TearDown each pass, fail a check or
// raise another exception, as the row under test says.
class TPhased : public dunit::TTestCase {
public:
    using TTestCase::TTestCase;
    // Static because the suite creates the case objects itself and leaves the test no way to give
    // them values. Every row sets all three, so nothing carries over from the row before.
    static inline TDoes InSetUp = TDoes::Passes, InCase = TDoes::Passes, InTearDown = TDoes::Passes;

    void Case() { Do(InCase, "case"); }
    static constexpr dunit::TPublished<TPhased> Published[] = {DUNIT_PUBLISH(TPhased, Case)};

protected:
    void SetUp() override { Do(InSetUp, "setup"); }
    void TearDown() override { Do(InTearDown, "teardown"); }

private:
    // Returns normally for Passes. The place goes into the message, so "setup check" and "setup
    // broke" tell both the phase and the way it ended.
    static void Do(TDoes Does, const std::string& Where)
    {
        if (Does == TDoes::Fails)
            dunit::Fail(Where + " check");
        if (Does == TDoes::Errs)
            throw std::runtime_error(Where + " broke");
    }
};

// What each phase does and the one outcome that all readers must report for it.
struct PhaseRow {
    TDoes SetUp, Case, TearDown;
    dunit::TOutcome Outcome;
    const char* Line; // the report's line for the case
};

void PrintTo(const PhaseRow& Row, std::ostream* Out)
{
    *Out << "SetUp " << NameOf(Row.SetUp) << ", case " << NameOf(Row.Case) << ", TearDown " << NameOf(Row.TearDown);
}

class EveryReader : public ::testing::TestWithParam<PhaseRow> {};

// The outcome is the result's one decision: the report, the summary, the
// text runner's status, the runner model's tree, results list and counters
// all say the same. An error anywhere outranks a failed check.
TEST_P(EveryReader, AgreesOnTheOutcomeOfACase)
{
    using dunit::TOutcome;
    const PhaseRow& Row = GetParam();
    // The switches must be in place before the first run and stay untouched to the end: the direct
    // run, the text runner and the model each run the suite anew and have to meet the same
    // behaviour.
    TPhased::InSetUp = Row.SetUp;
    TPhased::InCase = Row.Case;
    TPhased::InTearDown = Row.TearDown;
    auto Suite = dunit::TTestSuite::Of<TPhased>("TPhased");
    // Turned into 0 or 1, these are the expected counts. Counting goes by case and not by record:
    // when the case and its TearDown both fail a check, the summary says 0 failures and 1 error.
    const int Failed = Row.Outcome == TOutcome::Failed, Erred = Row.Outcome == TOutcome::Error;

    dunit::TTestResult Result;
    Result.Run(*Suite);
    EXPECT_EQ(Result.OutcomeOf(0), Row.Outcome);
    // The outcome can be asked for by index or by case object, and both ways must agree.
    EXPECT_EQ(Result.OutcomeOf(Result.RunCase(0)), Row.Outcome);
    EXPECT_EQ(Result.FailedCases().size(), Row.Outcome == TOutcome::Passed ? 0u : 1u);
    EXPECT_EQ(dunit::TTestReport(Result).Line(0), Row.Line);
    const std::string Summary = "Tests: 1, Run: 1, Failures: " + std::to_string(Failed) +
                                ", Errors: " + std::to_string(Erred);
    EXPECT_EQ(dunit::TTestReport(Result).Summary(), Summary);

    std::ostringstream Out;
    EXPECT_EQ(dunit::TTextTestRunner(Out).Run(*Suite), Row.Outcome == TOutcome::Passed ? 0 : 1) << Out.str();
    // Compares the entire output, so any additional line would fail, unlike the searches in the
    // text runner test above.
    EXPECT_EQ(Out.str(), std::string(Row.Line) + "\n" + Summary + "\n");

    dunit::TRunnerModel Model(*Suite);
    // Nothing is ticked beforehand, yet the case is expected to have run, so a new model has to
    // start with its cases ticked.
    Model.RunTicked();
    // The nodes are addressed by index; NodeOf finds the one that belongs to the suite's only
    // case.
    const std::size_t Node = Model.NodeOf(*(*Suite->Children())[0]);
    EXPECT_EQ(Model.Nodes()[Node].State, dunit::StateOf(Row.Outcome));
    EXPECT_EQ(Model.FailureCount(), Failed);
    EXPECT_EQ(Model.ErrorCount(), Erred);
    EXPECT_EQ(Model.CanRunFailed(), Row.Outcome != TOutcome::Passed);
    // The list holds only cases that did not pass, one row for each however many phases raised.
    ASSERT_EQ(Model.Rows().size(), Row.Outcome == TOutcome::Passed ? 0u : 1u);
    if (!Model.Rows().empty()) {
        const dunit::TResultRow& Listed = Model.Rows()[0];
        EXPECT_EQ(Listed.State, dunit::StateOf(Row.Outcome));
        const std::string Shown = " " + Listed.ClassName + ": " + Listed.Message, Line = Row.Line;
        // The report line must end in the listed class and message, for example " ETestFailure:
        // case check". Requiring the line to be longer makes sure that something, such as the
        // status and case name, stands before them.
        EXPECT_TRUE(Line.size() > Shown.size() && Line.ends_with(Shown)) << "listed" << Shown << ", reported " << Line;
        // The details hold every record of the case, the deciding one among them.
        EXPECT_NE(Listed.Details.find(Listed.Message), std::string::npos) << Listed.Details;
    }
}

constexpr auto P = TDoes::Passes, F = TDoes::Fails, E = TDoes::Errs;
constexpr auto Passed = dunit::TOutcome::Passed, Failed = dunit::TOutcome::Failed, Erred = dunit::TOutcome::Error;
// A literal rather than a constant, so that the compiler joins it with the strings on either side.
#define PHASED_CASE "TPhased/Case "
// All 27 combinations of three phases with three behaviours. A failed check is a failure only in
// the case itself; in SetUp or TearDown it is an error. Where there are several records, the first
// error decides the line: {P, F, F} shows the TearDown, as the case left only a failure, while {P,
// E, F} shows the case.
const PhaseRow PhaseRows[] = {
    {P, P, P, Passed, "PASS TPhased/Case"},
    {P, F, P, Failed, "FAIL " PHASED_CASE "ETestFailure: case check"},
    {P, E, P, Erred, "ERROR " PHASED_CASE "runtime_error: case broke"},
    {P, P, F, Erred, "ERROR " PHASED_CASE "ETestFailure: TearDown FAILED: teardown check"},
    {P, F, F, Erred, "ERROR " PHASED_CASE "ETestFailure: TearDown FAILED: teardown check"},
    {P, E, F, Erred, "ERROR " PHASED_CASE "runtime_error: case broke"},
    {P, P, E, Erred, "ERROR " PHASED_CASE "runtime_error: TearDown FAILED: teardown broke"},
    {P, F, E, Erred, "ERROR " PHASED_CASE "runtime_error: TearDown FAILED: teardown broke"},
    {P, E, E, Erred, "ERROR " PHASED_CASE "runtime_error: case broke"},
    // A SetUp that raises leaves the case unrun, whatever the case would do.
    {F, P, P, Erred, "ERROR " PHASED_CASE "ETestFailure: SetUp FAILED: setup check"},
    {F, P, F, Erred, "ERROR " PHASED_CASE "ETestFailure: SetUp FAILED: setup check"},
    {F, P, E, Erred, "ERROR " PHASED_CASE "ETestFailure: SetUp FAILED: setup check"},
    {F, F, P, Erred, "ERROR " PHASED_CASE "ETestFailure: SetUp FAILED: setup check"},
    {F, F, F, Erred, "ERROR " PHASED_CASE "ETestFailure: SetUp FAILED: setup check"},
    {F, F, E, Erred, "ERROR " PHASED_CASE "ETestFailure: SetUp FAILED: setup check"},
    {F, E, P, Erred, "ERROR " PHASED_CASE "ETestFailure: SetUp FAILED: setup check"},
    {F, E, F, Erred, "ERROR " PHASED_CASE "ETestFailure: SetUp FAILED: setup check"},
    {F, E, E, Erred, "ERROR " PHASED_CASE "ETestFailure: SetUp FAILED: setup check"},
    {E, P, P, Erred, "ERROR " PHASED_CASE "runtime_error: SetUp FAILED: setup broke"},
    {E, P, F, Erred, "ERROR " PHASED_CASE "runtime_error: SetUp FAILED: setup broke"},
    {E, P, E, Erred, "ERROR " PHASED_CASE "runtime_error: SetUp FAILED: setup broke"},
    {E, F, P, Erred, "ERROR " PHASED_CASE "runtime_error: SetUp FAILED: setup broke"},
    {E, F, F, Erred, "ERROR " PHASED_CASE "runtime_error: SetUp FAILED: setup broke"},
    {E, F, E, Erred, "ERROR " PHASED_CASE "runtime_error: SetUp FAILED: setup broke"},
    {E, E, P, Erred, "ERROR " PHASED_CASE "runtime_error: SetUp FAILED: setup broke"},
    {E, E, F, Erred, "ERROR " PHASED_CASE "runtime_error: SetUp FAILED: setup broke"},
    {E, E, E, Erred, "ERROR " PHASED_CASE "runtime_error: SetUp FAILED: setup broke"},
};
#undef PHASED_CASE

// The phases make up the name, as in "SetUppassesCasefailsTearDownerrs". No two rows share all
// three, so the names are unique, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(SetUpCaseTearDown, EveryReader, ::testing::ValuesIn(PhaseRows),
                         [](const auto& Info) {
                             const PhaseRow& Row = Info.param;
                             return std::string("SetUp") + NameOf(Row.SetUp) + "Case" + NameOf(Row.Case) +
                                    "TearDown" + NameOf(Row.TearDown);
                         });

TEST(Registry, RootIsNamedAfterTheProgramAndKeepsRegistrationOrder)
{
    // The registry takes ownership of each suite and keeps it after this test. A second
    // registration elsewhere in the program, or a repeated run in the same process, would upset
    // the count of three below.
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
    // First and Third are empty, so the four cases all come from Second; the suites themselves are
    // not counted.
    EXPECT_EQ(Root.CountTestCases(), 4);
    // A full name joins all ancestors with slashes. Under the registry the root comes first, while
    // the same case in a suite standing alone is just "TSpy/Passes".
    EXPECT_EQ((*Children[1]->Children())[0]->FullName(), "DUnitTest/Second/Passes");
}

} // namespace
