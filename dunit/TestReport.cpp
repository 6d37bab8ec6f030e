#include "TestReport.h"

namespace dunit {

void TTestReport::StartRun(int CaseCount)
{
    FLines.clear();
    FFailures = FErrors = 0;
    if (FTestCount < CaseCount)
        FTestCount = CaseCount;
}

void TTestReport::StartTest(const TTestCase& Test)
{
    FLines.push_back({Test.FullName(), false, {}});
}

void TTestReport::Keep(const TTestFailure& Result)
{
    (Result.Kind == TTestFailure::TKind::Failure ? FFailures : FErrors) += 1;
    // A case whose TearDown also raised keeps its first result on its line.
    if (!FLines.empty() && !FLines.back().HasResult) {
        FLines.back().HasResult = true;
        FLines.back().First = Result;
    }
}

std::string TTestReport::Format(const TLine& Line)
{
    if (!Line.HasResult)
        return "PASS " + Line.TestName;
    const bool Failure = Line.First.Kind == TTestFailure::TKind::Failure;
    return std::string(Failure ? "FAIL " : "ERROR ") + Line.TestName + " " + Line.First.ClassName + ": " +
           Line.First.Message;
}

std::string TTestReport::LastLine() const
{
    return FLines.empty() ? std::string() : Format(FLines.back());
}

std::string TTestReport::Text() const
{
    std::string Text;
    for (const auto& Line : FLines)
        Text += Format(Line) + "\n";
    Text += "Tests: " + std::to_string(FTestCount) + ", Run: " + std::to_string(FLines.size()) +
            ", Failures: " + std::to_string(FFailures) + ", Errors: " + std::to_string(FErrors) + "\n";
    return Text;
}

} // namespace dunit
