// Runs checks without a window and prints the report as each case ends.
#pragma once

#include <iosfwd>

#include "TestFramework.h"

namespace dunit {

class TTextTestRunner : public ITestListener {
public:
    explicit TTextTestRunner(std::ostream& Out) : FOut(Out) {}

    // Runs every case below Root; 0 only when at least one case ran and
    // none failed or erred.
    int Run(ITest& Root);

    void EndTest(const TTestResult& Result, const TTestCase& Test) override;
    void EndRun(const TTestResult& Result) override;

private:
    std::ostream& FOut;
};

namespace TextTestRunner {
// The text runner over everything registered, printing to standard output.
int RunRegisteredTests();
} // namespace TextTestRunner

} // namespace dunit
