// The runner window's model without any window: the states that sequences
// of commands leave, what it tells its view, its settings and its colours.
#include <dunit/RunnerLooks.h>
#include <dunit/RunnerModel.h>
#include <dunit/RunnerParts.h>
#include <dunit/RunnerSettings.h>
#include <vcl/SysUtils.h>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <iterator>
#include <set>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "SpyFixture.h"

namespace {

using dunit::TCaseState;
using dunit::TRunnerModel;

// The tree of every test below: Program, then TSpy and Other with the
// spy's four cases each (Passes, FailsCheck, RaisesAssertion, RaisesStd).
class Runner : public ::testing::Test {
protected:
    // The spy's log and its During callback are reached through static members, so they are shared
    // by the whole test program. They are reset before a test and again after it, so that one test
    // does not start from what another left.
    void SetUp() override
    {
        TSpy::Reset();
        // Both suites are made from the same fixture class, so a case name alone, such as
        // FailsCheck, fits two rows. The tests below name a case by its path, TSpy/FailsCheck or
        // Other/FailsCheck.
        Root.AddTest(dunit::TTestSuite::Of<TSpy>("TSpy"));
        Root.AddTest(dunit::TTestSuite::Of<TSpy>("Other"));
    }
    void TearDown() override { TSpy::Reset(); }

    // The root is row 0 and is found under its own name, Program, but its name is not part of the
    // paths below it: a case is TSpy/Passes, not Program/TSpy/Passes. The models are locals of the
    // test bodies and so are gone before this tree is.
    dunit::TTestSuite Root{"Program"};
};

// Every row's tick in tree order: + ticked, - not, ~ partly.
std::string Ticks(const TRunnerModel& Model)
{
    // One character for each of the 11 rows, suites included: root, TSpy, its 4 cases, Other, its
    // 4 cases. With Other unticked the text is ~+++++-----, where the root is partly ticked
    // because only one of its suites is.
    std::string Text;
    for (const auto& Node : Model.Nodes())
        Text += Node.Tick == dunit::TTick::On ? '+' : Node.Tick == dunit::TTick::Off ? '-' : '~';
    return Text;
}

// Every case's state in tree order: . not run, P passed, F failed, E error.
std::string States(const TRunnerModel& Model)
{
    // The state's numeric value picks the letter, so the string must keep the order of the
    // TCaseState enumerators: NotRun, Running, Passed, Failed, Error. Inserting or reordering an
    // enumerator without changing the string would give wrong letters or read past its end. The
    // sign > stands for a running case.
    std::string Text;
    // Suite rows have no Case and are left out, so the text has 8 characters where Ticks gives 11.
    for (const auto& Node : Model.Nodes())
        if (Node.Case)
            Text += ".>PFE"[static_cast<int>(Node.State)];
    return Text;
}

// Gives the index of the first row whose whole path matches. An unknown path fails the test but
// the caller still goes on, with NoNode as its index.
std::size_t NodeNamed(const TRunnerModel& Model, const std::string& Path)
{
    for (std::size_t I = 0; I < Model.Nodes().size(); ++I)
        if (Model.PathOf(I) == Path)
            return I;
    // ADD_FAILURE records the failure without leaving the function. The ASSERT macros and FAIL
    // could not stand here, since they return without a value and this function must return one.
    ADD_FAILURE() << "no row " << Path;
    return dunit::NoNode;
}

using TCommand = std::function<void(TRunnerModel&)>;

// The commands as a view gives them, from its menus and keys.
TCommand Do(dunit::TCommand Command)
{
    // The command is captured by value and is carried out only when the test calls the function on
    // its own model, so one such object can serve many rows of the tables.
    return [Command](TRunnerModel& M) { M.Execute(Command); };
}
// These hold nothing but a command id and no state from one call to the next, so the same object
// may stand several times in a sequence, as in Run, UntickAll, Run.
TCommand Run = Do(dunit::TCommand::RunTicked);
TCommand RunFailed = Do(dunit::TCommand::RunFailed);
TCommand TickAll = Do(dunit::TCommand::TickAll);
TCommand UntickAll = Do(dunit::TCommand::UntickAll);
TCommand Tick(std::string Path, bool On)
{
    // The path is kept as a string and looked up only when the command is carried out, because no
    // model exists yet when the tables are built. The same holds for Toggle and RunSelected.
    return [Path, On](TRunnerModel& M) { M.SetTicked(NodeNamed(M, Path), On); };
}
// A click on the row's tick box.
TCommand Toggle(std::string Path)
{
    // What a click does depends on the tick as it stands: a ticked row is unticked, while an
    // unticked or partly ticked one is ticked with all its cases. So two clicks on a fully ticked
    // root bring back the first state.
    return [Path](TRunnerModel& M) { M.Toggle(NodeNamed(M, Path)); };
}
TCommand RunSelected(std::string Path)
{
    // The row is handed over as the second argument of Execute. The selection decides what runs
    // and the ticks do not: with everything unticked, selecting TSpy still runs its 4 cases and
    // leaves the ticks at -----------.
    return [Path](TRunnerModel& M) { M.Execute(dunit::TCommand::RunSelected, NodeNamed(M, Path)); };
}

// The tables fill this by position, so a field moved or added in the middle shifts the values of
// each row after it. The expected values describe the model after the last command only, not the
// steps between.
struct Sequence {
    // The name becomes the last part of the gtest test name, so it must be unique in its table and
    // made of letters, digits and underscores.
    const char* Name;
    std::vector<TCommand> Commands;
    const char* Ticks;  // root, TSpy, its 4 cases, Other, its 4 cases
    const char* States; // the 8 cases
    // The results list has a row for each case that failed or raised an error and none for one
    // that passed, so this equals Failures plus Errors: a run of all 8 cases gives 2 + 4 = 6.
    std::size_t Rows;
    // Counts of the last run that ran something, not sums over runs. Run followed by RunFailed
    // gives 6, not 14, and a run with nothing to run leaves the counts as they were.
    int RunCount, Failures, Errors;
    // The worst state met in the last run: Error if a case raised one, else Failed, else Passed,
    // and NotRun while there has been no run.
    TCaseState Progress;
    // The two differ after a run in which all passed: there is a report to copy but nothing to run
    // again. Before any run both are false.
    bool CanRunFailed, CanCopy;
    // Empty until a run has been tried with something to say about it. RunFailed before any run
    // leaves it empty, while RunFailed after a run without failures gives the reason nothing was
    // run.
    const char* Status;
};

// gtest finds this by the argument's type, so it must stand in the same namespace as the struct.
// Without it a failing row would be printed as the raw bytes of the struct. The other PrintTo
// functions below serve the same end.
void PrintTo(const Sequence& Row, std::ostream* Out) { *Out << Row.Name; }

// Takes the tree from Runner and adds the table row as a parameter, so that each row runs on a
// tree and a spy set up anew.
class Commands : public Runner, public ::testing::WithParamInterface<Sequence> {};

TEST_P(Commands, LeaveTheStatesTheySay)
{
    const Sequence& Row = GetParam();
    TRunnerModel Model(Root);
    // The commands share one model, so each starts from what the one before it left.
    for (const TCommand& Command : Row.Commands)
        Command(Model);
    EXPECT_EQ(Ticks(Model), Row.Ticks);
    EXPECT_EQ(States(Model), Row.States);
    EXPECT_EQ(Model.Rows().size(), Row.Rows);
    EXPECT_EQ(Model.RunCount(), Row.RunCount);
    EXPECT_EQ(Model.FailureCount(), Row.Failures);
    EXPECT_EQ(Model.ErrorCount(), Row.Errors);
    EXPECT_EQ(Model.Progress(), Row.Progress);
    EXPECT_EQ(Model.CanRunFailed(), Row.CanRunFailed);
    EXPECT_EQ(Model.CanCopyResults(), Row.CanCopy);
    // The menu's view of a command, through Enabled, is held to the same column as the model's own
    // answer, so the two cannot drift apart unseen.
    EXPECT_EQ(Model.Enabled(dunit::TCommand::RunFailed), Row.CanRunFailed);
    EXPECT_EQ(Model.Enabled(dunit::TCommand::CopyResults), Row.CanCopy);
    // Running the ticked cases stays enabled in each sequence, even with nothing ticked; the run
    // then ends with a status text that says why nothing ran.
    EXPECT_TRUE(Model.Enabled(dunit::TCommand::RunTicked));
    const auto Counters = dunit::CounterTexts(Model.Counts());
    // The total stays at 8 whatever is ticked or run. The other three counters follow the last
    // run.
    EXPECT_EQ(Counters[0], "Tests: 8");
    EXPECT_EQ(Counters[1], "Run: " + std::to_string(Row.RunCount));
    EXPECT_EQ(Counters[2], "Failures: " + std::to_string(Row.Failures));
    EXPECT_EQ(Counters[3], "Errors: " + std::to_string(Row.Errors));
    // The report has text exactly when it can be copied, so the copy command cannot be enabled on
    // an empty report.
    EXPECT_EQ(Model.ResultsText().empty(), !Row.CanCopy);
    EXPECT_EQ(Model.Status(), Row.Status);
    EXPECT_EQ(Model.TestCount(), 8);
}

// Short names for the tables below. All are declared with one constexpr auto, which works because
// they deduce to the same type.
constexpr auto NotRun = TCaseState::NotRun, Passed = TCaseState::Passed, Failed = TCaseState::Failed,
               Erred = TCaseState::Error;
// Each suite gives one pass, one failure and two errors, shown as PFEE, so both together give 2
// failures and 4 errors. A raised assertion counts as an error, not as a failure.
const char* const AllRun = "Tests: 8, Run: 8, Failures: 2, Errors: 4";
const char* const NothingTicked = "No case is ticked: nothing was run.";

// As an example, UntickASuiteThenRun unticks Other, which leaves the root partly ticked, and then
// runs the 4 cases of TSpy: states PFEE...., 3 rows, 1 failure and 2 errors. In
// RunAfterRunStartsAfresh the second run takes Other alone, and the states of TSpy fall back to
// not run instead of being kept from the first.
INSTANTIATE_TEST_SUITE_P(
    Runner, Commands,
    ::testing::Values(
        Sequence{"NoneYet", {}, "+++++++++++", "........", 0, 0, 0, 0, NotRun, false, false, ""},
        Sequence{"RunAll", {Run}, "+++++++++++", "PFEEPFEE", 6, 8, 2, 4, Erred, true, true, AllRun},
        Sequence{"UntickASuiteThenRun", {Tick("Other", false), Run}, "~+++++-----", "PFEE....", 3, 4, 1, 2, Erred,
                 true, true, "Tests: 8, Run: 4, Failures: 1, Errors: 2"},
        Sequence{"UntickOneCase", {Tick("TSpy/FailsCheck", false)}, "~~+-+++++++", "........", 0, 0, 0, 0, NotRun,
                 false, false, ""},
        Sequence{"TickAPartlyTickedSuite", {Tick("TSpy/FailsCheck", false), Tick("TSpy", true)}, "+++++++++++",
                 "........", 0, 0, 0, 0, NotRun, false, false, ""},
        Sequence{"TickTheLastCaseOfASuite", {Tick("Other", false), Tick("Other/Passes", true)}, "~+++++~+---",
                 "........", 0, 0, 0, 0, NotRun, false, false, ""},
        Sequence{"ToggleATickedCase", {Toggle("TSpy/FailsCheck")}, "~~+-+++++++", "........", 0, 0, 0, 0, NotRun,
                 false, false, ""},
        Sequence{"ToggleAPartlyTickedSuiteTicksItWhole", {Toggle("TSpy/FailsCheck"), Toggle("TSpy")}, "+++++++++++",
                 "........", 0, 0, 0, 0, NotRun, false, false, ""},
        Sequence{"ToggleAnUntickedSuite", {Tick("Other", false), Toggle("Other")}, "+++++++++++", "........", 0, 0,
                 0, 0, NotRun, false, false, ""},
        Sequence{"ToggleTheRootTwice", {Toggle("Program"), Toggle("Program")}, "+++++++++++", "........", 0, 0, 0, 0,
                 NotRun, false, false, ""},
        Sequence{"QuitAndCopyAreTheViews", {Run, Do(dunit::TCommand::Quit), Do(dunit::TCommand::CopyResults)},
                 "+++++++++++", "PFEEPFEE", 6, 8, 2, 4, Erred, true, true, AllRun},
        Sequence{"UntickAllThenTickAll", {UntickAll, TickAll}, "+++++++++++", "........", 0, 0, 0, 0, NotRun, false,
                 false, ""},
        Sequence{"RunWithNothingTicked", {UntickAll, Run}, "-----------", "........", 0, 0, 0, 0, NotRun, false,
                 false, NothingTicked},
        Sequence{"RunWithNothingTickedKeepsTheLastResults", {Run, UntickAll, Run}, "-----------", "PFEEPFEE", 6, 8, 2,
                 4, Erred, true, true, NothingTicked},
        Sequence{"RunSelectedCase", {RunSelected("Other/FailsCheck")}, "+++++++++++", ".....F..", 1, 1, 1, 0, Failed,
                 true, true, "Tests: 8, Run: 1, Failures: 1, Errors: 0"},
        Sequence{"RunSelectedSuiteIgnoresTicks", {UntickAll, RunSelected("TSpy")}, "-----------", "PFEE....", 3, 4, 1,
                 2, Erred, true, true, "Tests: 8, Run: 4, Failures: 1, Errors: 2"},
        Sequence{"RunFailedRepeatsWhatDidNotPass", {Run, RunFailed}, "+++++++++++", ".FEE.FEE", 6, 6, 2, 4, Erred,
                 true, true, "Tests: 8, Run: 6, Failures: 2, Errors: 4"},
        Sequence{"RunFailedBeforeAnyRun", {RunFailed}, "+++++++++++", "........", 0, 0, 0, 0, NotRun, false, false,
                 ""},
        Sequence{"AllPassing", {RunSelected("TSpy/Passes")}, "+++++++++++", "P.......", 0, 1, 0, 0, Passed, false,
                 true, "Tests: 8, Run: 1, Failures: 0, Errors: 0"},
        Sequence{"RunFailedAfterAllPassed", {RunSelected("TSpy/Passes"), RunFailed}, "+++++++++++", "P.......", 0, 1,
                 0, 0, Passed, false, true, "The last run had no failures: nothing was run."},
        Sequence{"RunAfterRunStartsAfresh", {Run, Tick("TSpy", false), Run}, "~-----+++++", "....PFEE", 3, 4, 1, 2,
                 Erred, true, true, "Tests: 8, Run: 4, Failures: 1, Errors: 2"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Unlike Sequence, which looks at the state left behind, these rows look at what was really called
// on the fixture, so a case run twice or by mistake shows up even if the counts come out right.
struct RunRows {
    const char* Name;
    std::vector<TCommand> Before; // the fixture's log is cleared after these
    std::vector<TCommand> Commands;
    // Entries read case:step and do not name the suite, so FailsCheck of TSpy and of Other look
    // alike here.
    std::vector<std::string> Calls; // what the fixture was asked, in order
    bool KeepsTheReport;            // the report is as Before left it
};

void PrintTo(const RunRows& Row, std::ostream* Out) { *Out << Row.Name; }

class Runs : public Runner, public ::testing::WithParamInterface<RunRows> {};

// A run makes a fixture object for each case it runs and no other.
TEST_P(Runs, RunEachCaseTheySayOnceAndNoOther)
{
    const RunRows& Row = GetParam();
    TRunnerModel Model(Root);
    for (const TCommand& Command : Row.Before)
        Command(Model);
    // The report is taken and the log cleared between the two groups of commands. Done earlier,
    // the calls made by Before would be counted as those of the commands under test.
    const std::string Report = Model.ResultsText();
    TSpy::Log().clear();
    for (const TCommand& Command : Row.Commands)
        Command(Model);
    // The whole log is compared, order included, so a missing, extra or repeated call fails the
    // test.
    EXPECT_EQ(TSpy::Log(), Row.Calls);
    // Two truth values are compared, so the check works both ways: a report that changed when it
    // had to stay fails, and so does one that stayed when a new run had to replace it.
    EXPECT_EQ(Model.ResultsText() == Report, Row.KeepsTheReport);
}

// Each case that runs logs three entries, with TearDown logged even when the case fails or raises.
// After a run of TSpy alone, RunFailed repeats its 3 cases that did not pass, which makes 9
// entries; Passes is not among them.
INSTANTIATE_TEST_SUITE_P(
    Runner, Runs,
    ::testing::Values(
        RunRows{"RunSelectedRunsThatOneFixtureObjectOnly", {}, {RunSelected("Other/FailsCheck")},
                {"FailsCheck:SetUp", "FailsCheck:FailsCheck", "FailsCheck:TearDown"}, false},
        RunRows{"RunFailedRepeatsTheFailuresAndErrorsOfTheLastRun", {Tick("Other", false), Run}, {RunFailed},
                {"FailsCheck:SetUp", "FailsCheck:FailsCheck", "FailsCheck:TearDown", "RaisesAssertion:SetUp",
                 "RaisesAssertion:RaisesAssertion", "RaisesAssertion:TearDown", "RaisesStd:SetUp",
                 "RaisesStd:RaisesStd", "RaisesStd:TearDown"},
                false},
        RunRows{"RunWithNothingTickedRunsNothingAndKeepsTheLastReport", {Tick("Other", false), Run},
                {UntickAll, Run}, {}, true}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The expected summaries of the three suite rows after the commands, the root first. The root
// counts the cases of both suites, so its numbers are the sums of the other two.
struct SuiteRows {
    const char* Name;
    std::vector<TCommand> Commands;
    const char* Program;
    const char* TSpy;
    const char* Other;
};

void PrintTo(const SuiteRows& Row, std::ostream* Out) { *Out << Row.Name; }

class SuiteSummaries : public Runner, public ::testing::WithParamInterface<SuiteRows> {};

// A suite's row says how its cases stand, what ran before what did not; a
// case's row shows its own state, so the model says nothing for it.
TEST_P(SuiteSummaries, CountTheirCasesByState)
{
    const SuiteRows& Row = GetParam();
    TRunnerModel Model(Root);
    for (const TCommand& Command : Row.Commands)
        Command(Model);
    // Row 0 is the root, which has no parent in the tree and is reached by its index.
    EXPECT_EQ(Model.SummaryOf(0), Row.Program);
    EXPECT_EQ(Model.SummaryOf(NodeNamed(Model, "TSpy")), Row.TSpy);
    EXPECT_EQ(Model.SummaryOf(NodeNamed(Model, "Other")), Row.Other);
    EXPECT_EQ(Model.SummaryOf(NodeNamed(Model, "TSpy/Passes")), "");
}

// A state with no cases is left out, and one error is written in the singular. With only
// Other/RaisesStd run, the root reads 1 error, 7 not run. After Run and RunFailed the two passed
// cases are back to not run, so the root reads 2 failed, 4 errors, 2 not run, again 8 in all.
INSTANTIATE_TEST_SUITE_P(
    Runner, SuiteSummaries,
    ::testing::Values(
        SuiteRows{"NoneYet", {}, "8 not run", "4 not run", "4 not run"},
        SuiteRows{"RunAll", {Run}, "2 passed, 2 failed, 4 errors", "1 passed, 1 failed, 2 errors",
                  "1 passed, 1 failed, 2 errors"},
        SuiteRows{"OneSuiteTicked", {Tick("Other", false), Run}, "1 passed, 1 failed, 2 errors, 4 not run",
                  "1 passed, 1 failed, 2 errors", "4 not run"},
        SuiteRows{"OneError", {RunSelected("Other/RaisesStd")}, "1 error, 7 not run", "4 not run",
                  "1 error, 3 not run"},
        SuiteRows{"RunFailedAfterRunAll", {Run, RunFailed}, "2 failed, 4 errors, 2 not run",
                  "1 failed, 2 errors, 1 not run", "1 failed, 2 errors, 1 not run"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(Runner, SuiteSummariesCountTheRunningCaseAndSayWhenASuiteHasNone)
{
    // The empty suite is added before the model is made from the tree.
    Root.AddTest(std::make_unique<dunit::TTestSuite>("Empty"));
    TRunnerModel Model(Root);
    std::string WhileFailsCheckRan;
    TSpy::During = [&](const TSpy& Case) {
        // A case named FailsCheck runs in both suites. Keeping only the first summary seen gives
        // the one taken while TSpy, which comes first, is halfway through; without the second
        // condition the run of Other would overwrite it.
        if (Case.Name() == "FailsCheck" && WhileFailsCheckRan.empty())
            WhileFailsCheckRan = Model.SummaryOf(NodeNamed(Model, "TSpy"));
    };
    Model.RunTicked();
    // Taken from inside the second case: Passes is done, FailsCheck is running and two cases are
    // still to come, 1 + 1 + 2 = 4. The running case is counted apart and written first.
    EXPECT_EQ(WhileFailsCheckRan, "1 running, 1 passed, 2 not run");
    EXPECT_EQ(Model.SummaryOf(NodeNamed(Model, "Empty")), "no cases");
    // An index one past the last row gives an empty text.
    EXPECT_EQ(Model.SummaryOf(Model.Nodes().size()), "") << "past the last row";
}

// A close asked for in the middle of a run waits for its end; before and
// after a run the window may close at once.
TEST_F(Runner, AskingToCloseDuringARunKeepsTheCloseForItsEnd)
{
    TRunnerModel Model(Root);
    // True means the window may close at once. Such an answer must not leave a close pending as
    // well, or the next run would end by closing the window; the next line checks that.
    EXPECT_TRUE(Model.AskToClose()) << "before any run";
    EXPECT_FALSE(Model.TakeCloseAfterRun()) << "no run kept a close before any run";
    std::vector<std::string> During;
    // The callback is called while a case runs, once for each case, and asks to close each time.
    // So the model gets 8 requests in a single run, which must still add up to one pending close.
    TSpy::During = [&](const TSpy& Case) {
        During.push_back(Case.Name() + (Model.Running() ? " running" : " not running") +
                         (Model.AskToClose() ? ", closes now" : ", closes after"));
    };
    Model.Execute(dunit::TCommand::RunTicked);
    // A fatal check, because the loop after it would pass without testing anything if the callback
    // had not been called.
    ASSERT_EQ(During.size(), 8u);
    for (const std::string& Seen : During)
        EXPECT_NE(Seen.find(" running, closes after"), std::string::npos) << Seen;
    EXPECT_FALSE(Model.Running());
    EXPECT_EQ(Model.RunCount(), 8) << "the close cut the run short";
    // Taking the pending close also clears it, so the caller acts on it once: the first call after
    // the run gives true and the second false.
    EXPECT_TRUE(Model.TakeCloseAfterRun()) << "the close asked during the run";
    EXPECT_FALSE(Model.TakeCloseAfterRun()) << "taken twice";
    TSpy::During = nullptr;
    EXPECT_TRUE(Model.AskToClose()) << "after the run";
}

// What the view is told, and that each change is made before it is told.
class TRecordingView : public dunit::IRunnerView {
public:
    // The view keeps a reference and reads the model inside each callback, so the model must be
    // declared before the view and outlive it.
    explicit TRecordingView(const TRunnerModel& Model) : FModel(Model) {}
    // Records the ticks as the model holds them at the moment of the call, not only that a call
    // came. A model that told its view before making the change would leave the old ticks in the
    // list. The other callbacks read the model in the same way.
    void TicksChanged() override { Calls.push_back("ticks " + Ticks(FModel)); }
    void StateChanged(std::size_t Node) override
    {
        // The letters are those of States and depend on the same enumerator order.
        Calls.push_back(FModel.PathOf(Node) + " " + ".>PFE"[static_cast<int>(FModel.Nodes()[Node].State)]);
    }
    void ResultsChanged() override
    {
        // Names the last row, which shows that the new row was already in the list when the view
        // was told. The empty list is handled apart because back() may not be called on it.
        Calls.push_back("rows " + std::to_string(FModel.Rows().size()) +
                        (FModel.Rows().empty() ? std::string() : " " + FModel.Rows().back().Name));
    }
    void SummaryChanged() override
    {
        // The status comes last, after a space, so while a run is under way and the status is
        // empty the entry ends in a blank, as in summary 1/0/0 followed by a space.
        Calls.push_back("summary " + std::to_string(FModel.RunCount()) + "/" + std::to_string(FModel.FailureCount()) +
                        "/" + std::to_string(FModel.ErrorCount()) + " " + FModel.Status());
    }
    // The outcome is not the status line word for word: after a run it leaves out the total and
    // reads Run: 2, Failures: 1, Errors: 0.
    void RunEnded() override { Calls.push_back("ended " + FModel.Outcome()); }
    // All callbacks write to one list, so the order between different kinds of calls is tested
    // too.
    std::vector<std::string> Calls;

private:
    const TRunnerModel& FModel;
};

TEST_F(Runner, TellsItsViewOfEachChangeOnceMade)
{
    TRunnerModel Model(Root);
    TRecordingView View(Model);
    Model.SetView(&View);
    // Each of these three calls gives exactly one ticks entry, although the first changes the
    // suite, its 4 cases and the root at once. They leave only Passes and FailsCheck of TSpy
    // ticked, which keeps the expected list short.
    Model.SetTicked(NodeNamed(Model, "Other"), false);
    Model.SetTicked(NodeNamed(Model, "TSpy/RaisesAssertion"), false);
    Model.SetTicked(NodeNamed(Model, "TSpy/RaisesStd"), false);
    Model.RunTicked();
    // All 8 cases are told as set back to not run, the 6 unticked ones among them. A passed case
    // adds no rows entry. At the end the summary is told once more, now with its status text, and
    // RunEnded is the last call.
    const std::vector<std::string> Expected = {
        "ticks ~+++++-----", "ticks ~~++-+-----", "ticks ~~++-------",
        // Run: the list emptied, every case back to not run, then each case
        // running and done, its row once it ended, the counts after each.
        "rows 0", "TSpy/Passes .", "TSpy/FailsCheck .", "TSpy/RaisesAssertion .", "TSpy/RaisesStd .",
        "Other/Passes .", "Other/FailsCheck .", "Other/RaisesAssertion .", "Other/RaisesStd .", "summary 0/0/0 ",
        "TSpy/Passes >", "TSpy/Passes P", "summary 1/0/0 ",
        "TSpy/FailsCheck >", "TSpy/FailsCheck F", "rows 1 TSpy/FailsCheck", "summary 2/1/0 ",
        "summary 2/1/0 Tests: 8, Run: 2, Failures: 1, Errors: 0", "ended Run: 2, Failures: 1, Errors: 0"};
    EXPECT_EQ(View.Calls, Expected);
}

// A run with nothing to run ends at once, and tells its view why, as the
// status line says it; the last run's results stay.
TEST_F(Runner, ARunWithNothingToRunTellsItsViewWhy)
{
    struct Row {
        const char* What;
        // Brings the model to a run with nothing to run; that run must be the last thing it does,
        // since only the last call the view got is compared.
        std::function<void(TRunnerModel&)> Ask;
        const char* Told;
    };
    const Row Table[] = {
        {"nothing ticked",
         [](TRunnerModel& M) {
             M.UntickAll();
             M.RunTicked();
         },
         "ended No case is ticked: nothing was run."},
        {"no failures to run again",
         [](TRunnerModel& M) {
             // Only a passing case is ticked, so the first run ends without failures and RunFailed
             // has nothing to repeat. Without a run before it there would be no last run to speak
             // of.
             M.UntickAll();
             M.SetTicked(NodeNamed(M, "TSpy/Passes"), true);
             M.RunTicked();
             M.RunFailed();
         },
         "ended The last run had no failures: nothing was run."},
    };
    for (const Row& Row : Table) {
        TRunnerModel Model(Root);
        TRecordingView View(Model);
        Model.SetView(&View);
        Row.Ask(Model);
        // A fatal check, because back() on an empty list is undefined.
        ASSERT_FALSE(View.Calls.empty()) << Row.What;
        EXPECT_EQ(View.Calls.back(), Row.Told) << Row.What;
    }
    // After a run, the next with nothing to run says so, not the last outcome.
    TRunnerModel Model(Root);
    // One model goes through three runs here. The outcome has to follow the latest attempt both
    // ways: from results to the reason nothing ran, and back to results once the ticks are set
    // again.
    TRecordingView View(Model);
    Model.SetView(&View);
    Model.RunTicked();
    Model.UntickAll();
    Model.RunTicked();
    EXPECT_EQ(View.Calls.back(), "ended No case is ticked: nothing was run.");
    Model.TickAll();
    Model.RunTicked();
    EXPECT_EQ(View.Calls.back(), "ended Run: 8, Failures: 2, Errors: 4");
}

// The settings kept are the ticks as they stand and the place the view
// gives; ticks read back are those of cases the tree has.
TEST_F(Runner, KeepsTheTicksAndThePlaceItIsGiven)
{
    TRunnerModel Model(Root);
    // Other/Passes is given twice, first 0 and then 1, and NoSuch/Case is in no suite. What
    // remains is that TSpy/FailsCheck and Other/RaisesStd are off, so both suites and the root are
    // partly ticked: ~~+-++~+++-.
    Model.ApplySettings(dunit::ParseSettings("[Window]\nGeometry=10,20,300,200\nMaximized=1\n[Ticks]\n"
                                             "TSpy/FailsCheck=0\nOther/Passes=0\nNoSuch/Case=0\nOther/Passes=1\n"
                                             "Other/RaisesStd=0\n"));
    EXPECT_EQ(Ticks(Model), "~~+-++~+++-") << "the last line of a name wins";
    const dunit::TWindowPlace& Loaded = Model.Loaded().Place;
    EXPECT_TRUE(Loaded.Known && Loaded.Maximized);
    EXPECT_EQ((std::vector<int>{Loaded.X, Loaded.Y, Loaded.Width, Loaded.Height}), (std::vector<int>{10, 20, 300, 200}));

    // The place comes from the argument, in the order known, X, Y, width, height, maximized, and
    // not from the settings loaded above. A place without panes writes no Panes line.
    const std::string Saved = dunit::FormatSettings(Model.Settings({true, -5, 7, 640, 480, false}));
    // A line is written for each of the 8 cases, ticked or not, and none for the suites. The
    // unknown NoSuch/Case that was read is not written back.
    EXPECT_EQ(Saved, "[Window]\nGeometry=-5,7,640,480\nMaximized=0\n\n[Ticks]\n"
                     "TSpy/Passes=1\nTSpy/FailsCheck=0\nTSpy/RaisesAssertion=1\nTSpy/RaisesStd=1\n"
                     "Other/Passes=1\nOther/FailsCheck=1\nOther/RaisesAssertion=1\nOther/RaisesStd=0\n");
    // A second model on the same tree shows that nothing is lost on the way through the text: the
    // partly ticked suites come back although only the ticks of the cases were written.
    TRunnerModel Again(Root);
    Again.ApplySettings(dunit::ParseSettings(Saved));
    EXPECT_EQ(Ticks(Again), Ticks(Model));
}

// One settings text and the place that must be read from it. The numbers count only where Known is
// true; in the other rows they are fillers.
struct SettingsText {
    const char* Name;
    const char* Text;
    bool Known;
    int X, Y, Width, Height;
};

void PrintTo(const SettingsText& Row, std::ostream* Out) { *Out << Row.Name; }

// Parsing needs neither the tree nor the spy, so this does not build on Runner.
class Geometries : public ::testing::TestWithParam<SettingsText> {};

// The file is outside input: a place is taken only whole, with a size, and
// bounded before a rectangle is made of it.
TEST_P(Geometries, AreReadOnlyWholeAndBounded)
{
    const SettingsText& Row = GetParam();
    const dunit::TWindowPlace Place = dunit::ParseSettings(Row.Text).Place;
    // Fatal, so that the numbers are not compared when the place was refused or taken against
    // expectation.
    ASSERT_EQ(Place.Known, Row.Known) << Row.Text;
    if (Row.Known) {
        EXPECT_EQ((std::vector<int>{Place.X, Place.Y, Place.Width, Place.Height}),
                  (std::vector<int>{Row.X, Row.Y, Row.Width, Row.Height}))
            << Row.Text;
    }
}

// A short name for the bound, used by the tables here and by those further down for panes. One
// later test declares a local of the same name that hides it.
constexpr int Far = dunit::FarthestCoordinate;
// Position and size are treated differently: a negative position is accepted, while a width or
// height of zero or less refuses the whole place. Numbers too large are not refused but cut to the
// bound on their own side, so -99999999999 becomes -Far. Blanks, a plus sign and a carriage return
// at the end of a line do no harm.
INSTANTIATE_TEST_SUITE_P(
    Settings, Geometries,
    ::testing::Values(SettingsText{"Plain", "[Window]\nGeometry=1,2,3,4\n", true, 1, 2, 3, 4},
                      SettingsText{"Blanks", " [Window] \r\n Geometry = 1 , -2 ,+3, 4 \r\n", true, 1, -2, 3, 4},
                      SettingsText{"Huge", "[Window]\nGeometry=99999999999,-99999999999,2147483647,5\n", true, Far,
                                   -Far, Far, 5},
                      SettingsText{"ZeroSize", "[Window]\nGeometry=1,2,0,4\n", false, 0, 0, 0, 0},
                      SettingsText{"NegativeSize", "[Window]\nGeometry=1,2,3,-4\n", false, 0, 0, 0, 0},
                      SettingsText{"TooFew", "[Window]\nGeometry=1,2,3\n", false, 0, 0, 0, 0},
                      SettingsText{"TooMany", "[Window]\nGeometry=1,2,3,4,5\n", false, 0, 0, 0, 0},
                      SettingsText{"NotNumbers", "[Window]\nGeometry=a,b,c,d\n", false, 0, 0, 0, 0},
                      SettingsText{"Trailing", "[Window]\nGeometry=1,2,3,4x\n", false, 0, 0, 0, 0},
                      SettingsText{"OtherSection", "[Ticks]\nGeometry=1,2,3,4\n", false, 0, 0, 0, 0},
                      SettingsText{"NoSection", "Geometry=1,2,3,4\n", false, 0, 0, 0, 0},
                      SettingsText{"Empty", "", false, 0, 0, 0, 0}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Two colours and the contrast between them. The ratio does not depend on which is the text, as
// the black and white pair given both ways shows.
struct ColourPair {
    // Red is in the highest byte and blue in the lowest. The table depends on it: 0xFF0000 on
    // white is 4.00 and 0x0000FF is 8.59, which would change places if the bytes were swapped.
    dunit::TRgb A, B;
    double Ratio;
};

// Known ratios of the WCAG 2 definition.
struct MenuItemRow {
    dunit::TCommand Id;
    const char* Menu;
    const char* Item; // label, a tab and the shortcut where it has one
    const char* Hint; // empty: not on the toolbar
};

// What one platform's menus must hold, as a flat list that runs through all the menus one after
// another.
struct ConventionRow {
    const char* Name;
    dunit::TMenuConvention Convention;
    std::vector<MenuItemRow> Items; // in the menus' order
};

void PrintTo(const ConventionRow& Row, std::ostream* Out) { *Out << Row.Name; }

class RunnerCommands : public ::testing::TestWithParam<ConventionRow> {};

// Every command is in a menu with its access key, and its shortcut where
// it has one; the toolbar repeats all but Quit, in the menus' order.
TEST_P(RunnerCommands, StandInTheirMenusWithTheirKeys)
{
    const auto& Expected = GetParam().Items;
    const dunit::TMenuConvention Convention = GetParam().Convention;
    // Counts through the flat list across all menus and is not set back for a new menu.
    std::size_t At = 0;
    // Shortcuts must differ over the whole menu bar, as they work with no menu open, so this set
    // lives outside the loop. Access keys only have to differ within one menu, so theirs is made
    // anew for each.
    std::set<std::string> Shortcuts;
    for (const dunit::TMenuInfo& Menu : dunit::Menus(Convention)) {
        std::set<char> AccessKeys;
        for (const dunit::TCommandInfo& Command : Menu.Commands) {
            // Fatal, because the next line indexes the expected list with At.
            ASSERT_LT(At, Expected.size()) << "more commands than expected: " << Command.Label;
            const auto& Row = Expected[At++];
            const std::string Keys = dunit::ShortcutText(Command.Shortcut);
            std::string Item = Command.Label;
            // Builds the label, a tab and the keys, such as Run &selected, tab, Ctrl+F9. A command
            // without a shortcut gets no tab, as with E&xit.
            if (!Keys.empty())
                (Item += '\t') += Keys;
            EXPECT_EQ(Command.Id, Row.Id) << Item;
            EXPECT_EQ(Menu.Label, std::string(Row.Menu)) << Item;
            EXPECT_EQ(Item, Row.Item);
            // A command that is not on the toolbar counts as having an empty hint, which is how
            // the expected rows mark it.
            EXPECT_EQ(Command.OnToolbar ? dunit::HintOf(Command) : std::string(), Row.Hint) << Item;
            // Compares addresses, not contents: looking a command up by its id must give the very
            // entry that its menu lists. A lookup that returned a copy would fail here.
            EXPECT_EQ(&dunit::CommandInfo(Command.Id, Convention), &Command) << Item;
            const std::string Label = Command.Label;
            const auto Amp = Label.find('&');
            // Fatal, because the access key is read from the place after the ampersand.
            ASSERT_NE(Amp, std::string::npos) << Item << ": no access key";
            // The key is lowered first, since the case of the letter makes no difference when it
            // is pressed. In the Run menu the keys are r, s and f; a second command with one of
            // them would make insert report false.
            EXPECT_TRUE(AccessKeys.insert(static_cast<char>(std::tolower(Label[Amp + 1]))).second)
                << Item << ": its access key is taken in " << Menu.Label;
            EXPECT_TRUE(Keys.empty() || Shortcuts.insert(Keys).second) << Item << ": shortcut taken";
        }
    }
    // Catches commands missing at the end; too many are caught inside the loop.
    EXPECT_EQ(At, Expected.size());
}

// A bar's description gives the steps its keys move it by.
TEST(RunnerBars, SayHowTheirKeysMoveThem)
{
    EXPECT_EQ(dunit::BarKeysText(), "Up and Down move it a line, Ctrl with them 4 lines");
}

// The platforms differ only in the entry of the File menu, so that row is passed in and the rest
// is shared. It goes first because the rows must be in the order of the menus.
std::vector<MenuItemRow> WithFile(MenuItemRow Quit)
{
    using dunit::TCommand;
    return {
        Quit,
        {TCommand::RunTicked, "&Run", "&Run\tF9", "Run (F9)"},
        {TCommand::RunSelected, "&Run", "Run &selected\tCtrl+F9", "Run selected (Ctrl+F9)"},
        {TCommand::RunFailed, "&Run", "Run &failed\tShift+F9", "Run failed (Shift+F9)"},
        {TCommand::TickAll, "&Edit", "&Tick all\tCtrl+T", "Tick all (Ctrl+T)"},
        {TCommand::UntickAll, "&Edit", "&Untick all\tCtrl+U", "Untick all (Ctrl+U)"},
        {TCommand::CopyResults, "&Edit", "&Copy results\tCtrl+Shift+C", "Copy results (Ctrl+Shift+C)"},
    };
}

// As each platform's guidelines place it: File first, ending with Quit
// and Ctrl+Q on Linux desktops, with Exit and no key on Windows.
INSTANTIATE_TEST_SUITE_P(
    Runner, RunnerCommands,
    ::testing::Values(ConventionRow{"LinuxDesktop", dunit::TMenuConvention::LinuxDesktop,
                                    WithFile({dunit::TCommand::Quit, "&File", "&Quit\tCtrl+Q", ""})},
                      ConventionRow{"Windows", dunit::TMenuConvention::Windows,
                                    WithFile({dunit::TCommand::Quit, "&File", "E&xit", ""})}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(RunnerCommandIds, AnIdOfNoCommandIsRaisedNotTakenForTheFirst)
{
    // The value 99 is cast to the enumeration without being one of its commands. The lookup has to
    // raise for it under both conventions.
    for (const auto Convention : {dunit::TMenuConvention::LinuxDesktop, dunit::TMenuConvention::Windows})
        EXPECT_THROW(dunit::CommandInfo(static_cast<dunit::TCommand>(99), Convention), vcl::EAssertionFailed);
}

// Kept is the place from the settings; left as {} it is not known, and the first size is used
// instead. Expected is the area inside the frame, not the outer edge of the window.
struct PlaceRow {
    const char* Name;
    dunit::TWindowPlace Kept;
    dunit::TInsets Frame;
    dunit::TRect Expected;
};

void PrintTo(const PlaceRow& Row, std::ostream* Out) { *Out << Row.Name; }

class Placement : public ::testing::TestWithParam<PlaceRow> {};

// The first size where the system opens the window, or the place kept; no
// smaller than the least, and with its frame on the work area.
TEST_P(Placement, KeepsTheWindowWholeOnTheWorkArea)
{
    const PlaceRow& Row = GetParam();
    // Rectangles are given as left, top, width and height, so this area ends at 1100 on the right
    // and 750 at the bottom, and not at 1000 and 700.
    const dunit::TRect Work{100, 50, 1000, 700};
    const dunit::TRect First{300, 100, 720, 560};
    // WantedPlace chooses between the kept place and the first one, and FittedPlace then brings it
    // to at least 360 by 240 and onto the work area with the frame around it.
    const dunit::TRect Got =
        dunit::FittedPlace(dunit::WantedPlace(Row.Kept, First), 360, 240, Row.Frame, Work);
    EXPECT_EQ(Got.Left, Row.Expected.Left);
    EXPECT_EQ(Got.Top, Row.Expected.Top);
    EXPECT_EQ(Got.Width, Row.Expected.Width);
    EXPECT_EQ(Got.Height, Row.Expected.Height);
}

constexpr dunit::TInsets NoFrame{};
// The insets are left, top, right and bottom: the frame adds 16 to the width and 38 to the height.
// The tests of the least size use it too.
constexpr dunit::TInsets Frame{8, 30, 8, 8};

// A window that hangs over is moved before it is made smaller: 500 by 400 at 900,600 goes to 1100
// - 500 = 600 and 750 - 400 = 350. One that is too large gets what the frame leaves: 1000 - 16 =
// 984 by 700 - 38 = 662, placed at 100 + 8 = 108 and 50 + 30 = 80.
INSTANTIATE_TEST_SUITE_P(
    Runner, Placement,
    ::testing::Values(PlaceRow{"FirstSizeWhereTheSystemOpensIt", {}, NoFrame, {300, 100, 720, 560}},
                      PlaceRow{"FirstSizeWithItsFrame", {}, Frame, {300, 100, 720, 560}},
                      PlaceRow{"KeptAsItWas", {true, 150, 100, 500, 400}, NoFrame, {150, 100, 500, 400}},
                      PlaceRow{"KeptButOffTheRightAndBottom", {true, 900, 600, 500, 400}, NoFrame, {600, 350, 500, 400}},
                      PlaceRow{"KeptButOffTheLeftAndTop", {true, -400, -300, 500, 400}, Frame, {108, 80, 500, 400}},
                      PlaceRow{"LargerThanTheWorkArea", {true, 0, 0, 5000, 4000}, Frame, {108, 80, 984, 662}},
                      PlaceRow{"SmallerThanTheLeast", {true, 200, 100, 10, 10}, NoFrame, {200, 100, 360, 240}},
                      PlaceRow{"EmptyGrowsToTheLeast", {true, 200, 100, 0, 0}, NoFrame, {200, 100, 360, 240}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(Placement, AWorkAreaSmallerThanTheLeastWins)
{
    // The least size of 360 by 240 does not fit, so the work area decides: 300 - 16 = 284 wide and
    // 200 - 38 = 162 high, with the left and top insets as the position.
    const dunit::TRect Got = dunit::FittedPlace({0, 0, 720, 560}, 360, 240, Frame, {0, 0, 300, 200});
    EXPECT_EQ(Got.Left, 8);
    EXPECT_EQ(Got.Top, 30);
    EXPECT_EQ(Got.Width, 284);
    EXPECT_EQ(Got.Height, 162);
}

TEST(StateColours, ContrastRatiosAreThoseOfKnownPairs)
{
    const ColourPair Table[] = {
        {0x000000, 0xFFFFFF, 21.0}, {0xFFFFFF, 0x000000, 21.0}, {0xFFFFFF, 0xFFFFFF, 1.0},
        {0x777777, 0xFFFFFF, 4.48}, {0x767676, 0xFFFFFF, 4.54}, {0xFF0000, 0xFFFFFF, 4.00},
        {0x0000FF, 0xFFFFFF, 8.59}, {0x00FF00, 0x000000, 15.30},
    };
    // The ratios in the table are rounded to two decimals, hence the tolerance. It still tells the
    // two greys apart, which differ by one step and give 4.48 and 4.54.
    for (const auto& Row : Table)
        EXPECT_NEAR(dunit::ContrastRatio(Row.A, Row.B), Row.Ratio, 0.01)
            << std::hex << Row.A << " on " << Row.B;
}

// Every state's look reads against light, mid and dark backgrounds; a hue
// that already reads is kept as it is.
TEST(StateColours, EveryStateReadsOnAnyBackground)
{
    // The mid grey is the hardest of these: black reaches about 5.3:1 on it and white only about
    // 3.9:1, so it leaves far less room than a light or dark background does.
    for (const dunit::TRgb Background : {0xFFFFFFu, 0xEFEFEFu, 0x808080u, 0x1E1E1Eu, 0x000000u})
        for (const auto State : {TCaseState::NotRun, TCaseState::Running, TCaseState::Passed, TCaseState::Failed,
                                 TCaseState::Error}) {
            const dunit::TStateLook& Look = dunit::LookOf(State);
            const dunit::TRgb Shown = dunit::Readable(Look.Colour, Background);
            EXPECT_GE(dunit::ContrastRatio(Shown, Background), dunit::ReadableContrast)
                << Look.Text << " on " << std::hex << Background << ": " << Shown;
            // Only a hue that falls short may be changed. Without this check a function that
            // turned all states black or white would pass, and the states would lose their
            // colours.
            if (dunit::ContrastRatio(Look.Colour, Background) >= dunit::ReadableContrast) {
                EXPECT_EQ(Shown, Look.Colour) << Look.Text;
            }
        }
    // The word starts after the first four bytes of the text; what stands before it is not
    // compared here.
    EXPECT_EQ(std::string(dunit::LookOf(TCaseState::Error).Text).substr(4), "error");
    EXPECT_EQ(std::string(dunit::LookOf(TCaseState::NotRun).Text).substr(4), "not run");
}

// A tick box's frame stands out at 3:1 from whatever row it stands on, in
// the light and dark palettes met (GTK's dark one among them) and on a
// selected row.
TEST(StateColours, TickBoxFramesStandOutFromTheirRow)
{
    // The frame is worked out from the row's text and background. In the last three rows the two
    // are the same colour, so the text colour itself gives a contrast of 1:1 and a different one
    // has to be found.
    const struct {
        dunit::TRgb Text, Background;
    } Rows[] = {
        {0x000000, 0xFFFFFF}, // Fusion's light palette: text on base
        {0xF0F0F0, 0x242424}, // GTK's Adwaita dark
        {0xEEEEEE, 0x1E1E1E}, {0xFFFFFF, 0x308CC6}, // a selected row
        {0x808080, 0x808080}, // text no different from its background
        {0x000000, 0x000000}, {0xFFFFFF, 0xFFFFFF},
    };
    for (const auto& Row : Rows) {
        const dunit::TRgb Frame = dunit::OutlineOn(Row.Text, Row.Background);
        EXPECT_GE(dunit::ContrastRatio(Frame, Row.Background), dunit::OutlineContrast)
            << std::hex << "text " << Row.Text << " on " << Row.Background << ": frame " << Frame;
    }
}

} // namespace

// The types from here on stand in the global namespace, and their PrintTo functions with them,
// since gtest looks for these where the type is declared. Names from the unnamed namespace above,
// such as Far and Frame, can still be used.
struct PanesText {
    const char* Name;
    const char* Text;
    std::vector<int> Panes;
};

void PrintTo(const PanesText& Row, std::ostream* Out) { *Out << Row.Name; }

class PaneTexts : public ::testing::TestWithParam<PanesText> {};

// The panes' heights are outside input too: taken only whole, none
// negative, not all empty, bounded, and no more than a view may have.
TEST_P(PaneTexts, AreReadOnlyWholeAndBounded)
{
    const PanesText& Row = GetParam();
    const dunit::TWindowPlace Place = dunit::ParseSettings(Row.Text).Place;
    // Heights that are refused give an empty list, so there is no separate flag to check. None of
    // the texts has a Geometry line, so panes are read even when the place itself is not known.
    EXPECT_EQ(Place.Panes, Row.Panes) << Row.Text;
}

// Eight heights are accepted, and a ninth refuses the whole list instead of being cut off. A zero
// is a pane dragged shut and is kept, as long as another pane has some height. One bad entry is
// enough to lose them all, while a number too large is only cut to the bound.
INSTANTIATE_TEST_SUITE_P(
    Settings, PaneTexts,
    ::testing::Values(PanesText{"Three", "[Window]\nPanes=300,200,100\n", {300, 200, 100}},
                      PanesText{"Blanks", "[Window]\n Panes = 3 , +2,1 \r\n", {3, 2, 1}},
                      PanesText{"SomeEmpty", "[Window]\nPanes=0,200,0\n", {0, 200, 0}},
                      PanesText{"Huge", "[Window]\nPanes=99999999999,1,1\n", {Far, 1, 1}},
                      PanesText{"AsManyAsMay", "[Window]\nPanes=1,1,1,1,1,1,1,1\n", {1, 1, 1, 1, 1, 1, 1, 1}},
                      PanesText{"MoreThanMay", "[Window]\nPanes=1,1,1,1,1,1,1,1,1\n", {}},
                      PanesText{"AllEmpty", "[Window]\nPanes=0,0,0\n", {}},
                      PanesText{"Negative", "[Window]\nPanes=300,-1,100\n", {}},
                      PanesText{"Hole", "[Window]\nPanes=300,,100\n", {}},
                      PanesText{"TrailingComma", "[Window]\nPanes=300,200,\n", {}},
                      PanesText{"NotNumbers", "[Window]\nPanes=a,b,c\n", {}},
                      PanesText{"Nothing", "[Window]\nPanes=\n", {}},
                      PanesText{"OtherSection", "[Ticks]\nPanes=1,2,3\n", {}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// What is written is read back as it was, the panes with the place.
TEST(Settings, PanesAreWrittenWithThePlaceAndReadBack)
{
    dunit::TRunnerSettings Settings;
    // The order is known, X, Y, width, height, maximized and then the panes. There are no ticks in
    // these settings, yet the Ticks heading is still written, with nothing under it.
    Settings.Place = {true, 10, 20, 700, 500, true, {250, 120, 60}};
    const std::string Text = dunit::FormatSettings(Settings);
    EXPECT_EQ(Text, "[Window]\nGeometry=10,20,700,500\nMaximized=1\nPanes=250,120,60\n\n[Ticks]\n");
    const dunit::TWindowPlace Read = dunit::ParseSettings(Text).Place;
    EXPECT_EQ((std::vector<int>{Read.X, Read.Y, Read.Width, Read.Height}), (std::vector<int>{10, 20, 700, 500}));
    EXPECT_TRUE(Read.Maximized);
    EXPECT_EQ(Read.Panes, Settings.Place.Panes);
}

// A place kept in the design's 96-DPI pixels comes back at another DPI the
// same size in lines, and goes back to the design's pixels as it was.
TEST(Settings, APlaceKeptInTheDesignsPixelsScalesToEachDpiAndBack)
{
    // Each row holds the kept place as it must look at that DPI. At 120 the factor is 1.25, so 30
    // becomes 37.5 and is rounded to 38, and 85 becomes 106.25 and is rounded to 106.
    struct {
        int Dpi;
        std::vector<int> Shown; // X, Y, width, height, then the panes
    } const Rows[] = {
        {96, {40, 30, 720, 560, 252, 168, 85}},
        {120, {50, 38, 900, 700, 315, 210, 106}},
        {144, {60, 45, 1080, 840, 378, 252, 128}},
        {192, {80, 60, 1440, 1120, 504, 336, 170}},
    };
    const dunit::TWindowPlace Kept{true, 40, 30, 720, 560, false, {252, 168, 85}};
    // Puts the place and its panes into one list so that a single comparison covers and prints all
    // of them.
    const auto Numbers = [](const dunit::TWindowPlace& Place) {
        std::vector<int> All{Place.X, Place.Y, Place.Width, Place.Height};
        All.insert(All.end(), Place.Panes.begin(), Place.Panes.end());
        return All;
    };
    for (const auto& Row : Rows) {
        const dunit::TWindowPlace Shown = dunit::ScaledPlace(Kept, dunit::DesignDpi, Row.Dpi);
        EXPECT_EQ(Numbers(Shown), Row.Shown) << Row.Dpi << " DPI";
        // Scaling back must undo the rounding: 38 at 120 DPI gives 30.4 and so 30 again, and 128
        // at 144 DPI gives 85.3 and so 85. Otherwise the window would drift a little each time its
        // settings were saved and read.
        EXPECT_EQ(Numbers(dunit::ScaledPlace(Shown, Row.Dpi, dunit::DesignDpi)), Numbers(Kept))
            << Row.Dpi << " DPI and back";
    }
    // Going from 96 to 480 multiplies by five, which takes the two outermost values past the
    // bound. They stay at it, while the height of 1 becomes 5 as usual.
    const dunit::TWindowPlace Far{true, -dunit::FarthestCoordinate, 0, dunit::FarthestCoordinate, 1, false, {}};
    EXPECT_EQ(Numbers(dunit::ScaledPlace(Far, 96, 480)),
              (std::vector<int>{-dunit::FarthestCoordinate, 0, dunit::FarthestCoordinate, 5}))
        << "bounded as a read place is";
}

// Kept holds the heights from the settings and Total is the room to share out now, which need not
// be the sum of the kept heights.
struct PaneRow {
    const char* Name;
    // Only three heights can be used as they are. With fewer or more, none included, the panes
    // take their standard shares of 3 to 2 to 1, so 600 gives 300, 200 and 100.
    std::vector<int> Kept;
    int Total;
    dunit::TPaneHeights Expected;
};

void PrintTo(const PaneRow& Row, std::ostream* Out) { *Out << Row.Name; }

class PaneHeights : public ::testing::TestWithParam<PaneRow> {};

// The panes come back as they were kept, scaled to the room they have, and
// none smaller than its least (here 40, 40 and 60).
TEST_P(PaneHeights, AreTheKeptOnesNoneBelowItsLeast)
{
    const PaneRow& Row = GetParam();
    const dunit::TPaneHeights Got = dunit::PaneHeights(Row.Kept, {40, 40, 60}, Row.Total);
    EXPECT_EQ(Got, Row.Expected) << "kept " << ::testing::PrintToString(Row.Kept) << " in " << Row.Total;
    // The least heights add up to 140. With less room than that each pane still gets its least and
    // together they stand over the room, so the sum is checked only from 140 up.
    if (Row.Total >= 140) {
        EXPECT_EQ(Got[0] + Got[1] + Got[2], Row.Total) << "the panes fill their room";
    }
}

// A pane that falls below its least is held there and the others share the rest, again and again
// until none falls. For 100, 5, 95 in 150 the second is held at 40; the 110 left would give the
// third about 54, so it is held at 60 and the first gets 50. What rounding leaves over goes to the
// last pane: 302 in three equal parts is 100, 100 and 102.
INSTANTIATE_TEST_SUITE_P(
    Runner, PaneHeights,
    ::testing::Values(PaneRow{"AsKept", {300, 200, 100}, 600, {300, 200, 100}},
                      PaneRow{"ScaledToALargerWindow", {300, 200, 100}, 1200, {600, 400, 200}},
                      PaneRow{"ScaledToASmallerWindow", {300, 200, 100}, 300, {144, 96, 60}},
                      PaneRow{"RoundingGoesToTheLast", {1, 1, 1}, 302, {100, 100, 102}},
                      PaneRow{"ADraggedShutPaneGetsItsLeast", {560, 0, 40}, 600, {500, 40, 60}},
                      PaneRow{"TwoShutPanes", {0, 0, 600}, 600, {40, 40, 520}},
                      PaneRow{"OneHeldThenAnotherFalls", {100, 5, 95}, 150, {50, 40, 60}},
                      PaneRow{"NoneKeptTakeTheirShares", {}, 600, {300, 200, 100}},
                      PaneRow{"TooFewTakeTheirShares", {10, 500}, 600, {300, 200, 100}},
                      PaneRow{"TooManyTakeTheirShares", {1, 2, 3, 4}, 600, {300, 200, 100}},
                      PaneRow{"NegativeKeptAreEmpty", {-50, 300, 300}, 600, {40, 280, 280}},
                      PaneRow{"ExactlyTheLeast", {300, 200, 100}, 140, {40, 40, 60}},
                      PaneRow{"LessThanTheLeast", {300, 200, 100}, 90, {40, 40, 60}},
                      PaneRow{"NoRoom", {300, 200, 100}, 0, {40, 40, 60}},
                      PaneRow{"Huge", {Far, Far, Far}, Far, {Far / 3, Far / 3, Far - 2 * (Far / 3)}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The title is the file name without its extension, whatever its case;
// only the last full stop starts one, and a leading one none.
TEST(WindowTitle, IsTheFileNameWithoutItsExtension)
{
    // Of two full stops only the last counts, so checks.v2.exe keeps its .v2. A name that ends in
    // a full stop loses it, and an empty name stays empty.
    const std::pair<const char*, const char*> Cases[] = {
        {"RadixmillTests.exe", "RadixmillTests"}, {"My Checks.EXE", "My Checks"},
        {"RadixmillTests", "RadixmillTests"},     {"checks.v2.exe", "checks.v2"},
        {".checks", ".checks"},                   {"checks.", "checks"},
        {"", ""}};
    for (const auto& [FileName, Title] : Cases)
        EXPECT_EQ(dunit::WindowTitle(FileName), Title) << "file name \"" << FileName << '"';
}

struct LeastRow {
    const char* Name;
    dunit::TRect Work;
    dunit::TSize Expected;
};

void PrintTo(const LeastRow& Row, std::ostream* Out) { *Out << Row.Name; }

class LeastSizes : public ::testing::TestWithParam<LeastRow> {};

// The least size the window asks for never puts its frame off the work
// area: below that its contents scroll.
TEST_P(LeastSizes, NeverExceedTheWorkArea)
{
    const LeastRow& Row = GetParam();
    // The size asked for is that of the contents, so the frame, 16 across and 38 down, is taken
    // from the work area before the two are compared.
    const dunit::TSize Got = dunit::LeastOnScreen({360, 257}, Frame, Row.Work);
    EXPECT_EQ(Got.Width, Row.Expected.Width) << Row.Name;
    EXPECT_EQ(Got.Height, Row.Expected.Height) << Row.Name;
}

// A work area of 341 by 200 leaves 341 - 16 = 325 and 200 - 38 = 162. One of 376 by 295 leaves
// exactly 360 by 257, and where it lies makes no difference. With less room than the frame itself
// takes, the result stops at zero and does not go negative.
INSTANTIATE_TEST_SUITE_P(
    Runner, LeastSizes,
    ::testing::Values(LeastRow{"RoomEnough", {0, 0, 1280, 800}, {360, 257}},
                      LeastRow{"OneThousandAndTwentyFourBySixHundredAt3x", {0, 0, 341, 200}, {325, 162}},
                      LeastRow{"ExactlyWithItsFrame", {50, 50, 376, 295}, {360, 257}},
                      LeastRow{"NoRoom", {0, 0, 10, 10}, {0, 0}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

using dunit::TWindowState;
// One report from the window system: where the contents are and which state the window claims to
// be in. The two may come in either order, so for a step or more they may not belong together.
struct Sighting {
    dunit::TRect Client;
    TWindowState State;
    std::optional<dunit::TRect> Restore; // what the view is told to put back
};

struct KeeperRow {
    const char* Name;
    // The normal place at the start, also for a window that opens maximised; in that case it is
    // where the window goes when it leaves that state.
    dunit::TRect Opened;
    bool Maximized;
    std::vector<Sighting> Seen;
    // The place to be saved at the end, compared apart from the state: a window closed while
    // maximised saves this place together with the maximised flag.
    dunit::TRect Normal;
    bool KeptMaximized;
};

void PrintTo(const KeeperRow& Row, std::ostream* Out) { *Out << Row.Name; }

class PlaceKeeper : public ::testing::TestWithParam<KeeperRow> {};

// Turns an area into text such as 100,80 720x560, so that one comparison covers all four numbers
// and the case of no area, and a failure prints them readably. A plain rectangle can be passed
// too, as it converts to the optional.
std::string Shown(const std::optional<dunit::TRect>& Area)
{
    if (!Area)
        return "nothing";
    return std::to_string(Area->Left) + ',' + std::to_string(Area->Top) + ' ' + std::to_string(Area->Width) + 'x' +
           std::to_string(Area->Height);
}

// The normal place lives apart from the maximised state: a maximised size
// never overwrites it, and on leaving that state the window is put back.
TEST_P(PlaceKeeper, KeepsTheNormalPlaceApartFromTheMaximisedState)
{
    const KeeperRow& Row = GetParam();
    // One keeper sees the whole sequence, since its answer to a report depends on those before it:
    // the same maximised area in the normal state can mean a new size, a maximising under way or a
    // state just left.
    dunit::TPlaceKeeper Keeper(Row.Opened, Row.Maximized);
    for (std::size_t Step = 0; Step < Row.Seen.size(); ++Step) {
        const Sighting& Seen = Row.Seen[Step];
        EXPECT_EQ(Shown(Keeper.Told(Seen.Client, Seen.State)), Shown(Seen.Restore))
            << "step " << Step << ", seen " << Shown(Seen.Client) << " in state " << static_cast<int>(Seen.State);
    }
    // The panes are handed in by the caller and come back unchanged; the keeper adds the place and
    // the state.
    const dunit::TWindowPlace Kept = Keeper.ToSave({3, 2, 1});
    EXPECT_EQ(Shown(dunit::TRect{Kept.X, Kept.Y, Kept.Width, Kept.Height}), Shown(Row.Normal));
    EXPECT_TRUE(Kept.Known);
    EXPECT_EQ(Kept.Maximized, Row.KeptMaximized);
    EXPECT_EQ(Kept.Panes, (std::vector<int>{3, 2, 1}));
}

// Small is the user's own place in most rows. Full is where the contents lie when maximised, and
// its size, 1278 by 775, is what marks it out even when it is reported at another position.
constexpr dunit::TRect Small{100, 80, 720, 560}, Full{1, 24, 1278, 775};
constexpr auto Normal = TWindowState::Normal, Maximized = TWindowState::Maximized,
               Minimized = TWindowState::Minimized;
// In LeftAsItWasMovedByTheWindowManager the window leaves the maximised state at 11,34 but still
// 1278 by 775, so the view is told to put back Small. In TheMaximisedPlaceToldBeforeItsState Full
// is first seen in the normal state and then as maximised, so the place before it, 50,60, is the
// one saved. A minimised place such as -32000,-32000 is not taken at all.
INSTANTIATE_TEST_SUITE_P(
    Runner, PlaceKeeper,
    ::testing::Values(
        KeeperRow{"MovedAndResized", Small, false, {{{50, 60, 720, 560}, Normal, {}}, {{50, 60, 800, 600}, Normal, {}}},
                  {50, 60, 800, 600}, false},
        KeeperRow{"MaximisedKeepsTheNormal", Small, false, {{Full, Maximized, {}}}, Small, true},
        KeeperRow{"OpenedMaximisedThenLeftAsItWas", Small, true,
                  {{Full, Maximized, {}}, {Full, Normal, Small}, {Small, Normal, {}}}, Small, false},
        KeeperRow{"LeftAsItWasMovedByTheWindowManager", Small, true,
                  {{Full, Maximized, {}}, {{11, 34, 1278, 775}, Normal, Small}, {Small, Normal, {}}}, Small, false},
        KeeperRow{"PutBackByTheWindowManager", Small, false, {{Full, Maximized, {}}, {Small, Normal, {}}}, Small, false},
        KeeperRow{"MinimisedKeepsTheNormal", Small, false, {{{-32000, -32000, 160, 28}, Minimized, {}}, {Small, Normal, {}}},
                  Small, false},
        KeeperRow{"ALateMaximisedSizeIsNotTaken", Small, true,
                  {{Full, Maximized, {}}, {Full, Normal, Small}, {Small, Normal, {}}, {Full, Normal, {}}}, Small,
                  false},
        KeeperRow{"TheMaximisedPlaceToldBeforeItsState", Small, false,
                  {{{50, 60, 720, 560}, Normal, {}}, {Full, Normal, {}}, {Full, Maximized, {}}}, {50, 60, 720, 560},
                  true},
        KeeperRow{"TheStateToldBeforeTheMaximisedPlace", Small, false,
                  {{{50, 60, 720, 560}, Normal, {}}, {{50, 60, 720, 560}, Maximized, {}}, {Full, Maximized, {}}},
                  {50, 60, 720, 560}, true},
        KeeperRow{"BothOrdersThenBack", Small, false,
                  {{Full, Normal, {}}, {Full, Maximized, {}}, {Full, Normal, Small}, {Small, Normal, {}}}, Small,
                  false},
        KeeperRow{"ResizedAfterwards", Small, true,
                  {{Full, Maximized, {}}, {Small, Normal, {}}, {{100, 80, 900, 700}, Normal, {}}},
                  {100, 80, 900, 700}, false},
        // Resized, then moved to the maximised place, and only then the
        // state; restored the same way round, the normal place before its state.
        KeeperRow{"TheMaximisedPlaceToldInStepsBeforeItsState", Small, false,
                  {{{100, 80, 1278, 775}, Normal, {}}, {Full, Normal, {}}, {Full, Normal, {}}, {Full, Maximized, {}}},
                  Small, true},
        KeeperRow{"BothWaysThePlacesToldBeforeTheState", Small, false,
                  {{{100, 80, 1278, 775}, Normal, {}},
                   {Full, Normal, {}},
                   {Full, Maximized, {}},
                   {{1, 24, 720, 560}, Maximized, {}},
                   {Small, Maximized, {}},
                   {Small, Normal, {}},
                   {{140, 110, 720, 560}, Normal, {}},
                   {{140, 110, 700, 450}, Normal, {}},
                   {{140, 110, 1278, 775}, Normal, {}},
                   {Full, Normal, {}},
                   {Full, Maximized, {}}},
                  {140, 110, 700, 450}, true},
        // Resized, then maximised with the state told first: the new size
        // is the user's, not a maximised place told before its state.
        KeeperRow{"TheStateToldBeforeTheMaximisedPlaceAfterAResize", Small, false,
                  {{{100, 80, 800, 600}, Normal, {}},
                   {{100, 80, 800, 600}, Maximized, {}},
                   {{100, 80, 1278, 775}, Maximized, {}},
                   {Full, Maximized, {}},
                   {Full, Normal, dunit::TRect{100, 80, 800, 600}},
                   {{100, 80, 800, 600}, Normal, {}}},
                  {100, 80, 800, 600}, false}),
    [](const auto& Info) { return std::string(Info.param.Name); });
