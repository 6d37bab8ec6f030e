// The plain-text report of a run: one line per case run, then the counts.
//   PASS Root/Suite/Case
//   FAIL Root/Suite/Case ETestFailure: message
//   Tests: N, Run: N, Failures: N, Errors: N
#pragma once

#include <string>
#include <vector>

#include "TestFramework.h"

namespace dunit {

class TTestReport : public ITestListener {
public:
    // Tests counts every case of the tree the run was started over.
    explicit TTestReport(int TestCount = 0) : FTestCount(TestCount) {}

    void StartRun(int CaseCount) override;
    void StartTest(const TTestCase& Test) override;
    void AddFailure(const TTestFailure& Failure) override { Keep(Failure); }
    void AddError(const TTestFailure& Error) override { Keep(Error); }

    std::string Text() const;
    // The report line of the case that ran last.
    std::string LastLine() const;

private:
    struct TLine {
        std::string TestName;
        bool HasResult = false;
        TTestFailure First{};
    };
    void Keep(const TTestFailure& Result);
    static std::string Format(const TLine& Line);

    int FTestCount;
    std::vector<TLine> FLines;
    int FFailures = 0;
    int FErrors = 0;
};

} // namespace dunit
