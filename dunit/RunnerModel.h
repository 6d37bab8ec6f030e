// What the runner window shows and does, without any window: the tree of
// checks with their ticks, each case's state, the counters, the rows of
// the results list, the commands, and what the settings file keeps. A view
// draws it and is told when it changes; it decides nothing itself.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "RunnerParts.h"
#include "RunnerSettings.h"
#include "TestFramework.h"

namespace dunit {

// A case's state in the tree; a results row is Failed or Error.
enum class TCaseState { NotRun, Running, Passed, Failed, Error };

// A suite is Partly ticked when some of its cases are ticked and some not.
enum class TTick { Off, On, Partly };

// A row of the tree: the root, a suite or a case, in the order shown.
struct TRunnerNode {
    ITest* Test;
    TTestCase* Case;           // null for a suite
    std::size_t Parent;        // NoNode for the root
    std::vector<std::size_t> Children;
    TTick Tick = TTick::On;
    TCaseState State = TCaseState::NotRun;
};
inline constexpr std::size_t NoNode = static_cast<std::size_t>(-1);

// A row of the results list: one per case that did not pass.
struct TResultRow {
    std::size_t Node;        // the case's row in the tree
    TCaseState State;        // Failed or Error
    std::string Name;        // "Suite/Case", the path below the root
    std::string FullName;    // "Root/Suite/Case"
    std::string ClassName;   // of the record that decided the outcome
    std::string Message;
    std::string Details;     // every record of the case, one after another
};

// Told of each change after the model has made it; reads the rest from it.
class IRunnerView {
public:
    virtual ~IRunnerView() = default;
    // Ticks of any rows changed.
    virtual void TicksChanged() {}
    // The state of the case at Node changed.
    virtual void StateChanged(std::size_t Node) { (void)Node; }
    // The results list was emptied (Rows() is empty) or got its last row.
    virtual void ResultsChanged() {}
    // Counters, progress, status line or which commands are enabled.
    virtual void SummaryChanged() {}
    // A run ended, its summary told; Outcome() says how.
    virtual void RunEnded() {}
};

class TRunnerModel : private ITestListener {
public:
    explicit TRunnerModel(ITest& Root);
    ~TRunnerModel() override;
    TRunnerModel(const TRunnerModel&) = delete;
    TRunnerModel& operator=(const TRunnerModel&) = delete;

    void SetView(IRunnerView* View) { FView = View; }

    // Row 0 is the root; every row's children follow it.
    const std::vector<TRunnerNode>& Nodes() const { return FNodes; }
    // "Suite/Case" below the root; the root's own name for the root.
    std::string PathOf(std::size_t Node) const;
    // The row of Test, or NoNode.
    std::size_t NodeOf(const ITest& Test) const;
    // What a suite's row says of its cases: how many stand in each state,
    // e.g. "1 running, 2 passed, 1 not run", or "no cases". Empty for a case,
    // whose row shows its own state.
    std::string SummaryOf(std::size_t Node) const;

    // The commands. A run with nothing to run says so in the status line
    // and keeps the last results.
    void RunTicked();
    void RunSelected(std::size_t Node);
    void RunFailed();
    void TickAll();
    void UntickAll();
    // The user ticks or unticks a row: a suite takes its cases with it,
    // and the suites above follow.
    void SetTicked(std::size_t Node, bool Ticked);
    // A click on a row's tick box, or Space on it: a partly ticked suite
    // is ticked whole.
    void Toggle(std::size_t Node);

    // The commands the model carries out itself: the runs and the ticks,
    // Run selected on the row Selected. Quit and Copy results are the
    // view's, which closes its window or fills the clipboard.
    void Execute(TCommand Command, std::size_t Selected = NoNode);
    bool Enabled(TCommand Command) const;

    // Whether a run goes on; a view may pump events in the middle of one.
    bool Running() const { return FRunning; }
    // The user asks to close the window (its close button, Quit, the
    // session's end): true when it may close now. In the middle of a run,
    // false: the close is kept for the run's end.
    bool AskToClose();
    // After a command: true, once, when a close was asked during the run
    // it made; the view then closes the window.
    bool TakeCloseAfterRun() { return std::exchange(FCloseAsked, false); }

    bool CanRunFailed() const;
    bool CanCopyResults() const { return FResult != nullptr; }
    // The plain-text report of the last run; empty before any run.
    std::string ResultsText() const;

    int TestCount() const { return FRoot.CountTestCases(); }
    int PlannedCount() const { return FResult ? FResult->PlannedCount() : 0; }
    int RunCount() const { return FResult ? FResult->RunCount() : 0; }
    int FailureCount() const { return FResult ? FResult->FailureCount() : 0; }
    int ErrorCount() const { return FResult ? FResult->ErrorCount() : 0; }
    TCounts Counts() const { return {TestCount(), RunCount(), FailureCount(), ErrorCount()}; }
    // What the progress bar tells a screen reader: "2 of 4 run".
    std::string ProgressText() const;
    // NotRun before any case ran, Passed while all that ran passed, else
    // Failed or Error, the worst so far.
    TCaseState Progress() const;
    const std::string& Status() const { return FStatus; }
    // How the last run ended, as the counters say it, or why nothing ran:
    // what a screen reader is told when it ends. Empty before any run.
    std::string Outcome() const
    {
        return FNothingRun ? FStatus : FResult ? OutcomeLine(Counts()) : std::string();
    }

    const std::vector<TResultRow>& Rows() const { return FRows; }
    // The results row a view selects when told of a new one: the first
    // failure, as soon as it is listed, so that its details show; a later
    // row leaves the selection to the user. NoNode for none.
    std::size_t RowToSelect() const { return FRows.size() == 1 ? 0 : NoNode; }
    // What copying a results row gives: its case, class and message, by
    // tabs, as a table's row is copied. Empty past the last row.
    std::string RowText(std::size_t Row) const;

    // What the settings file keeps. Ticks of cases it names are taken, the
    // place is kept for the view to apply and to write back.
    void ApplySettings(const TRunnerSettings& Settings);
    // The settings as they stand, with the window's place the view gives.
    TRunnerSettings Settings(const TWindowPlace& Place) const;
    const TRunnerSettings& Loaded() const { return FLoaded; }

private:
    void AddNode(ITest& Test, std::size_t Parent);
    void Run(std::vector<TTestCase*> Cases, const char* NothingToRun);
    void SetTicksBelow(std::size_t Node, TTick Tick);
    void UpdateTicksAbove(std::size_t Node);
    void SetState(std::size_t Node, TCaseState State);
    std::vector<TTestCase*> CasesBelow(std::size_t Node, bool TickedOnly) const;
    void TellSummary();

    void StartRun(const TTestResult& Result) override;
    void StartTest(const TTestResult& Result, const TTestCase& Test) override;
    void EndTest(const TTestResult& Result, const TTestCase& Test) override;
    void EndRun(const TTestResult& Result) override;

    ITest& FRoot;
    IRunnerView* FView = nullptr;
    std::vector<TRunnerNode> FNodes;
    std::vector<TResultRow> FRows;
    std::string FStatus;
    TRunnerSettings FLoaded;
    // The last run; a new run replaces it only once it has cases to run.
    std::unique_ptr<TTestResult> FResult;
    bool FRunning = false;
    bool FNothingRun = false; // the last run asked for had nothing to run
    bool FCloseAsked = false;
};

// The state a case's outcome shows as.
TCaseState StateOf(TOutcome Outcome);

} // namespace dunit
