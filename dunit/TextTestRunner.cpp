/*
 * Listens to its own run and prints each case's line as the case ends, then the counts.
 */
#include "TextTestRunner.h"

#include <iostream>

#include "TestReport.h"

namespace dunit {

int TTextTestRunner::Run(ITest& Root)
{
    TTestResult Result;
    Result.AddListener(*this);
    Result.Run(Root);
    return Result.WasSuccessful() ? 0 : 1;
}

void TTextTestRunner::EndTest(const TTestResult& Result, const TTestCase&)
{
    // The next case has not started yet, so the last line is the one for the case now ending.
    FOut << TTestReport(Result).LastLine() << '\n';
}

void TTextTestRunner::EndRun(const TTestResult& Result)
{
    FOut << TTestReport(Result).Summary() << '\n' << std::flush;
}

int TextTestRunner::RunRegisteredTests()
{
    TTextTestRunner Runner(std::cout);
    return Runner.Run(RegisteredTests());
}

} // namespace dunit
