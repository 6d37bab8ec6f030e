/*
 * Turns a result into text, working each line out afresh on every call, so a report made mid-run
 * shows the outcomes so far.
 */
#include "TestReport.h"

#include "RunnerParts.h"
#include "TestFramework.h"

namespace dunit {

std::string TTestReport::Line(std::size_t I) const
{
    const std::string Name = FResult.RunCase(I).FullName();
    const TTestFailure* Deciding = FResult.DecidingRecordOf(I);
    if (!Deciding)
        return "PASS " + Name;
    // A deciding record exists only for a Failed or Error outcome, so whatever is not Failed here
    // is an error.
    return std::string(FResult.OutcomeOf(I) == TOutcome::Failed ? "FAIL " : "ERROR ") + Name + " " +
           Deciding->ClassName + ": " + Deciding->Message;
}

std::string TTestReport::LastLine() const
{
    const int Run = FResult.RunCount();
    // With no case started, Run - 1 would be -1 and wrap to a huge index.
    return Run == 0 ? std::string() : Line(static_cast<std::size_t>(Run - 1));
}

std::string TTestReport::Summary() const
{
    return CountsLine({FResult.TestCount(), FResult.RunCount(), FResult.FailureCount(), FResult.ErrorCount()});
}

std::string TTestReport::Text() const
{
    std::string Text;
    for (std::size_t I = 0; I < static_cast<std::size_t>(FResult.RunCount()); ++I)
        Text += Line(I) + "\n";
    return Text + Summary() + "\n";
}

} // namespace dunit
