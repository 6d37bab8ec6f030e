/*
 * Flattens the test tree into one vector of rows and addresses everything by index: ticks, states,
 * results and parent links. A command gathers the cases below a row and hands them to Run, which
 * installs a fresh result object with the model as its listener. StartRun, StartTest, EndTest and
 * EndRun then turn its progress into row states, results rows and the status text. The view is
 * optional, and it is told only after the model's own data has changed, since it reads the rest
 * back from here.
 */
#include "RunnerModel.h"

#include <algorithm>
#include <utility>

#include "TestReport.h"

namespace dunit {

TCaseState StateOf(TOutcome Outcome)
{
    switch (Outcome) {
    case TOutcome::Passed:
        return TCaseState::Passed;
    case TOutcome::Failed:
        return TCaseState::Failed;
    // Leaves the switch for the return below, so a value outside the enumeration also shows as
    // Error.
    case TOutcome::Error:
        break;
    }
    return TCaseState::Error;
}

TRunnerModel::TRunnerModel(ITest& Root) : FRoot(Root)
{
    // The root must be added first: RunTicked, TickAll and UntickAll take row 0 for it.
    AddNode(Root, NoNode);
}

TRunnerModel::~TRunnerModel() = default;

// Adds Test, then its children depth first, so a parent's index is lower than those below it. A
// root holding suite A with case a1, then suite B, gives rows 0 root, 1 A, 2 a1, 3 B.
void TRunnerModel::AddNode(ITest& Test, std::size_t Parent)
{
    // An index, not a reference, is kept across the recursion, because each push_back may move the
    // rows.
    const std::size_t Index = FNodes.size();
    // The cast gives null for anything but a case; the other methods tell suites from cases by
    // that.
    FNodes.push_back({&Test, dynamic_cast<TTestCase*>(&Test), Parent, {}});
    if (Parent != NoNode)
        FNodes[Parent].Children.push_back(Index);
    if (const auto* Children = Test.Children())
        for (const auto& Child : *Children)
            AddNode(*Child, Index);
}

std::string TRunnerModel::PathOf(std::size_t Node) const
{
    const std::string Full = FNodes[Node].Test->FullName();
    const auto Slash = Full.find('/');
    return Slash == std::string::npos ? Full : Full.substr(Slash + 1);
}

// Compares addresses, not names, so two tests with the same name stay apart.
std::size_t TRunnerModel::NodeOf(const ITest& Test) const
{
    for (std::size_t I = 0; I < FNodes.size(); ++I)
        if (FNodes[I].Test == &Test)
            return I;
    return NoNode;
}

std::string TRunnerModel::SummaryOf(std::size_t Node) const
{
    if (Node >= FNodes.size() || FNodes[Node].Case)
        return {};
    // One counter per state, sized by Error being the last enumerator; a state added after it
    // would index past the end.
    int Count[static_cast<int>(TCaseState::Error) + 1] = {};
    int Cases = 0;
    // A stack of rows still to visit replaces recursion; the order of visits does not matter, as
    // only counts are kept.
    std::vector<std::size_t> Pending = FNodes[Node].Children;
    while (!Pending.empty()) {
        const TRunnerNode& Row = FNodes[Pending.back()];
        Pending.pop_back();
        if (Row.Case) {
            ++Count[static_cast<int>(Row.State)];
            ++Cases;
        }
        Pending.insert(Pending.end(), Row.Children.begin(), Row.Children.end());
    }
    if (Cases == 0)
        return "no cases";
    // What ran before what did not.
    const std::pair<TCaseState, const char*> Words[] = {
        {TCaseState::Running, " running"}, {TCaseState::Passed, " passed"}, {TCaseState::Failed, " failed"},
        {TCaseState::Error, " error"},     {TCaseState::NotRun, " not run"},
    };
    std::string Text;
    for (const auto& [State, Word] : Words) {
        const int N = Count[static_cast<int>(State)];
        if (N == 0)
            continue;
        if (!Text.empty())
            Text += ", ";
        Text += std::to_string(N) + Word;
        // Only this word takes a plural: "2 failed, 2 errors".
        if (State == TCaseState::Error && N > 1)
            Text += 's';
    }
    return Text;
}

// Lists cases in tree order. Only the cases' own ticks are looked at, never a suite's. Node is not
// checked here, so callers must pass a valid row.
std::vector<TTestCase*> TRunnerModel::CasesBelow(std::size_t Node, bool TickedOnly) const
{
    std::vector<TTestCase*> Cases;
    const TRunnerNode& Row = FNodes[Node];
    if (Row.Case) {
        if (!TickedOnly || Row.Tick == TTick::On)
            Cases.push_back(Row.Case);
        return Cases;
    }
    for (const std::size_t Child : Row.Children)
        for (TTestCase* Case : CasesBelow(Child, TickedOnly))
            Cases.push_back(Case);
    return Cases;
}

void TRunnerModel::RunTicked()
{
    Run(CasesBelow(0, true), "No case is ticked: nothing was run.");
}

void TRunnerModel::RunSelected(std::size_t Node)
{
    if (Node < FNodes.size())
        Run(CasesBelow(Node, false), "The selection holds no case: nothing was run.");
}

void TRunnerModel::RunFailed()
{
    // Run takes the list by value, so it outlives the result object it came from, which Run
    // replaces. Before the first run the command does nothing.
    if (FResult)
        Run(FResult->FailedCases(), "The last run had no failures: nothing was run.");
}

bool TRunnerModel::CanRunFailed() const
{
    return FResult && !FResult->FailedCases().empty();
}

void TRunnerModel::Run(std::vector<TTestCase*> Cases, const char* NothingToRun)
{
    // The last results stay as they are when there is nothing to run.
    FNothingRun = Cases.empty();
    if (FNothingRun) {
        FStatus = NothingToRun;
        TellSummary();
        // Said where a sighted user reads it in the status line.
        if (FView)
            FView->RunEnded();
        return;
    }
    FStatus.clear();
    FResult = std::make_unique<TTestResult>();
    // Listening has to begin before the run does, or StartRun would not clear the old rows and
    // states.
    FResult->AddListener(*this);
    // Lowers the flag on leaving the scope, also by an exception. Callbacks made during the run
    // still see Running() as true.
    struct TRunningFlag {
        bool& Flag;
        explicit TRunningFlag(bool& F) : Flag(F) { Flag = true; }
        ~TRunningFlag() { Flag = false; }
        TRunningFlag(const TRunningFlag&) = delete;
        TRunningFlag& operator=(const TRunningFlag&) = delete;
    } Running(FRunning);
    FResult->Run(FRoot, std::move(Cases));
}

std::string TRunnerModel::RowText(std::size_t Row) const
{
    if (Row >= FRows.size())
        return {};
    const TResultRow& Result = FRows[Row];
    return Result.Name + '\t' + Result.ClassName + '\t' + Result.Message;
}

bool TRunnerModel::AskToClose()
{
    if (!FRunning)
        return true;
    FCloseAsked = true;
    return false;
}

void TRunnerModel::StartRun(const TTestResult&)
{
    FRows.clear();
    if (FView)
        FView->ResultsChanged();
    // Resets every case, including those left out of this run, so no state from an earlier run
    // remains.
    for (std::size_t I = 0; I < FNodes.size(); ++I)
        if (FNodes[I].Case)
            SetState(I, TCaseState::NotRun);
    TellSummary();
}

void TRunnerModel::StartTest(const TTestResult&, const TTestCase& Test)
{
    SetState(NodeOf(Test), TCaseState::Running);
}

void TRunnerModel::EndTest(const TTestResult& Result, const TTestCase& Test)
{
    // The count already includes the case just ended: after the first one it is 1, and its index
    // is 0.
    const std::size_t Run = static_cast<std::size_t>(Result.RunCount() - 1);
    const std::size_t Node = NodeOf(Test);
    const TCaseState State = StateOf(Result.OutcomeOf(Run));
    SetState(Node, State);
    // A case without a deciding record gets no row. Details holds the full name and then all
    // records, so two records make at least three lines.
    if (const TTestFailure* Deciding = Result.DecidingRecordOf(Run)) {
        std::string Details = Test.FullName();
        for (const TTestFailure& Recorded : Result.RecordedOf(Run))
            Details += "\n" + Recorded.ClassName + ": " + Recorded.Message;
        FRows.push_back({Node, State, PathOf(Node), Test.FullName(), Deciding->ClassName, Deciding->Message,
                         std::move(Details)});
        // Told once per row, so the view gets to see the list at size 1, when RowToSelect names
        // the first row.
        if (FView)
            FView->ResultsChanged();
    }
    TellSummary();
}

void TRunnerModel::EndRun(const TTestResult& Result)
{
    // The status is set before either call, so the view finds the final summary when told the run
    // ended.
    FStatus = TTestReport(Result).Summary();
    TellSummary();
    if (FView)
        FView->RunEnded();
}

void TRunnerModel::SetState(std::size_t Node, TCaseState State)
{
    FNodes[Node].State = State;
    if (FView)
        FView->StateChanged(Node);
}

std::string TRunnerModel::ProgressText() const
{
    // Asks only whether a result exists, so a run that has just begun reads "0 of 4 run".
    if (!CanCopyResults())
        return "None run yet";
    return std::to_string(RunCount()) + " of " + std::to_string(PlannedCount()) + " run";
}

void TRunnerModel::TellSummary()
{
    if (FView)
        FView->SummaryChanged();
}

TCaseState TRunnerModel::Progress() const
{
    if (!FResult || FResult->RunCount() == 0)
        return TCaseState::NotRun;
    // Errors outrank failures: one error among five failures gives Error.
    if (FResult->ErrorCount() > 0)
        return TCaseState::Error;
    return FResult->FailureCount() > 0 ? TCaseState::Failed : TCaseState::Passed;
}

std::string TRunnerModel::ResultsText() const
{
    return FResult ? TTestReport(*FResult).Text() : std::string();
}

void TRunnerModel::TickAll()
{
    SetTicked(0, true);
}

void TRunnerModel::UntickAll()
{
    SetTicked(0, false);
}

void TRunnerModel::SetTicked(std::size_t Node, bool Ticked)
{
    if (Node >= FNodes.size())
        return;
    // Downwards first: the suites above are worked out from their children's ticks, which must be
    // final by then.
    SetTicksBelow(Node, Ticked ? TTick::On : TTick::Off);
    UpdateTicksAbove(FNodes[Node].Parent);
    if (FView)
        FView->TicksChanged();
}

void TRunnerModel::Toggle(std::size_t Node)
{
    if (Node < FNodes.size())
        SetTicked(Node, FNodes[Node].Tick != TTick::On);
}

void TRunnerModel::Execute(TCommand Command, std::size_t Selected)
{
    switch (Command) {
    case TCommand::RunTicked:
        RunTicked();
        break;
    case TCommand::RunSelected:
        RunSelected(Selected);
        break;
    case TCommand::RunFailed:
        RunFailed();
        break;
    case TCommand::TickAll:
        TickAll();
        break;
    case TCommand::UntickAll:
        UntickAll();
        break;
    case TCommand::Quit:
    case TCommand::CopyResults:
        break;
    }
}

bool TRunnerModel::Enabled(TCommand Command) const
{
    switch (Command) {
    case TCommand::RunFailed:
        return CanRunFailed();
    case TCommand::CopyResults:
        return CanCopyResults();
    default:
        return true;
    }
}

void TRunnerModel::SetTicksBelow(std::size_t Node, TTick Tick)
{
    FNodes[Node].Tick = Tick;
    for (const std::size_t Child : FNodes[Node].Children)
        SetTicksBelow(Child, Tick);
}

void TRunnerModel::UpdateTicksAbove(std::size_t Node)
{
    for (; Node != NoNode; Node = FNodes[Node].Parent) {
        TRunnerNode& Row = FNodes[Node];
        // Without this a childless row would become On, since its count of 0 equals its 0
        // children.
        if (Row.Children.empty())
            continue;
        const auto Count = [&](TTick Tick) {
            return std::count_if(Row.Children.begin(), Row.Children.end(),
                                 [&](std::size_t Child) { return FNodes[Child].Tick == Tick; });
        };
        const auto All = static_cast<std::ptrdiff_t>(Row.Children.size());
        // Children On, On, Off count 2 and 1 against 3, giving Partly. A Partly child matches
        // neither count, so it makes its parent Partly too.
        Row.Tick = Count(TTick::On) == All ? TTick::On : Count(TTick::Off) == All ? TTick::Off : TTick::Partly;
    }
}

void TRunnerModel::ApplySettings(const TRunnerSettings& Settings)
{
    FLoaded = Settings;
    for (std::size_t I = 0; I < FNodes.size(); ++I) {
        if (!FNodes[I].Case)
            continue;
        const std::string Path = PathOf(I);
        // Names matching no case are ignored, cases not named keep their tick, and the last of
        // duplicate names wins.
        for (const auto& [Name, Ticked] : Settings.Ticks)
            if (Name == Path)
                FNodes[I].Tick = Ticked ? TTick::On : TTick::Off;
    }
    // A separate pass, once all case ticks are final. A suite computed early from a sibling not
    // yet updated is put right by the later walk up from that sibling's cases.
    for (std::size_t I = 0; I < FNodes.size(); ++I)
        if (FNodes[I].Case)
            UpdateTicksAbove(FNodes[I].Parent);
    if (FView)
        FView->TicksChanged();
}

TRunnerSettings TRunnerModel::Settings(const TWindowPlace& Place) const
{
    TRunnerSettings Kept;
    Kept.Place = Place;
    // Suites are left out because ApplySettings derives their ticks from the cases, matched by
    // this same path.
    for (std::size_t I = 0; I < FNodes.size(); ++I)
        if (FNodes[I].Case)
            Kept.Ticks.emplace_back(PathOf(I), FNodes[I].Tick == TTick::On);
    return Kept;
}

} // namespace dunit
