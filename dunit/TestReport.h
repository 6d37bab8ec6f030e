// The plain-text report of a run, read off its result: one line per case
// run, then the counts.
//   PASS Root/Suite/Case
//   FAIL Root/Suite/Case ETestFailure: message
//   ERROR Root/Suite/Case EAssertionFailed: message
//   Tests: N, Run: N, Failures: N, Errors: N
#pragma once

#include <cstddef>
#include <string>

namespace dunit {

class TTestResult;

class TTestReport {
public:
    // Reads Result as it stands at each call; keeps nothing of its own.
    explicit TTestReport(const TTestResult& Result) : FResult(Result) {}

    // The line of the I-th case run: its outcome and the record that decided it.
    std::string Line(std::size_t I) const;
    std::string LastLine() const;
    std::string Summary() const;
    // Every line, then the summary, each ended by a newline.
    std::string Text() const;

private:
    const TTestResult& FResult;
};

} // namespace dunit
