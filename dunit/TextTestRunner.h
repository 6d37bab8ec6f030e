// Runs checks without a window and prints the report as each case ends.
#pragma once

#include <iosfwd>
#include <string>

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
// The same, for a console program's arguments: none runs the checks;
// "--help" or "-h" (and "/?" where the system's programs take it) prints
// the usage and exits 0; anything else is named on standard error with
// the usage, and exits 2. Nothing runs then.
int RunRegisteredTests(int Count, const char* const* Arguments);
// What the usage says, for Program (the program's file name).
std::string Usage(const std::string& Program);
} // namespace TextTestRunner

} // namespace dunit
