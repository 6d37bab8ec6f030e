/*
 * Runs a test tree for a console and turns its result into an exit status. The runner listens to
 * the result it creates, printing a line as each case ends and the counts after the last. The
 * entry point that takes arguments settles help and unknown ones before any case starts.
 */
#include "TextTestRunner.h"

#include <iostream>
#include <string_view>

#include <vcl/SysUtils.h>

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
    // Cases run one after another, so the last one started is the one that has just ended.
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

std::string TextTestRunner::Usage(const std::string& Program)
{
    return "Usage: " + Program + " [--help]\n"
           "Runs every registered check and prints a line per case as it ends:\n"
           "PASS, FAIL or ERROR, the suite and case, and for a failure or an error\n"
           "what it found; then the counts of tests, runs, failures and errors.\n"
           "Exit status: 0 when every case passed, 1 when one failed or erred or\n"
           "none ran, 2 for an argument it does not know.\n";
}

int TextTestRunner::RunRegisteredTests(int Count, const char* const* Arguments)
{
    if (Count <= 1)
        return RunRegisteredTests();
    const std::string Program = vcl::ProgramFileName();
    const std::string_view Given = Arguments[1];
    if (Count == 2 && (Given == "--help" || Given == "-h" || (vcl::SlashOptions() && Given == "/?"))) {
        std::cout << Usage(Program) << std::flush;
        return 0;
    }
    // A leading "--help" or "-h" gets here only with more arguments behind it, so Arguments[2]
    // exists and is the one to name: "--help foo" and "foo --help" both report foo.
    std::cerr << Program << ": unknown argument '" << (Given == "--help" || Given == "-h" ? Arguments[2] : Arguments[1])
              << "'\n"
              << Usage(Program) << std::flush;
    return 2;
}

} // namespace dunit
