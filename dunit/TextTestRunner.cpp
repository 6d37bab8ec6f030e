#include "TextTestRunner.h"

#include <iostream>
#include <string>

namespace dunit {

int TTextTestRunner::Run(ITest& Root)
{
    std::vector<TTestCase*> Cases;
    Root.CollectCases(Cases);
    FReport = TTestReport(Root.CountTestCases());
    TTestResult Result;
    Result.AddListener(FReport);
    Result.AddListener(*this);
    RunTests(Cases, Result);
    return Result.WasSuccessful() ? 0 : 1;
}

void TTextTestRunner::EndTest(const TTestCase&)
{
    FOut << FReport.LastLine() << '\n';
}

void TTextTestRunner::EndRun(const TTestResult&)
{
    // The summary is the report's last line.
    const std::string Text = FReport.Text();
    const auto Start = Text.rfind('\n', Text.size() - 2);
    FOut << Text.substr(Start == std::string::npos ? 0 : Start + 1) << std::flush;
}

int TextTestRunner::RunRegisteredTests()
{
    TTextTestRunner Runner(std::cout);
    return Runner.Run(RegisteredTests());
}

} // namespace dunit
