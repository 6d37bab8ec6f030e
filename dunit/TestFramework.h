// A small xUnit check framework: fixtures, suites, one process-wide
// registry, and a result that runs cases and tells its listeners.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <vcl/SysUtils.h>

namespace dunit {

// Raised by the framework's own checks: counted as a failure, while any
// other exception that leaves a case counts as an error.
class ETestFailure : public vcl::Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "ETestFailure"; }
};

void Check(bool Condition, std::string_view Message = "Check failed");
[[noreturn]] void Fail(std::string_view Message);

class TTestCase;
class TTestResult;

class ITest {
public:
    virtual ~ITest() = default;
    ITest(const ITest&) = delete;
    ITest& operator=(const ITest&) = delete;

    const std::string& Name() const { return FName; }
    // "Root/Suite/Case"
    std::string FullName() const;
    virtual int CountTestCases() const = 0;
    // Every case below, in run order.
    virtual void CollectCases(std::vector<TTestCase*>& Cases) = 0;
    virtual const std::vector<std::unique_ptr<ITest>>* Children() const { return nullptr; }

protected:
    explicit ITest(std::string Name) : FName(std::move(Name)) {}

private:
    friend class TTestSuite;
    std::string FName;
    const ITest* FParent = nullptr;
};

// One case of a fixture class. Running it calls SetUp, the case when SetUp
// returned normally, and TearDown whatever happened before.
class TTestCase : public ITest {
public:
    int CountTestCases() const override { return 1; }
    void CollectCases(std::vector<TTestCase*>& Cases) override { Cases.push_back(this); }

protected:
    explicit TTestCase(std::string MethodName) : ITest(std::move(MethodName)) {}
    virtual void SetUp() {}
    virtual void TearDown() {}
    // Runs the case this object was made for.
    virtual void RunMethod() = 0;

private:
    friend class TTestResult;
    void Run(TTestResult& Result);
};

// A fixture's published cases, in declaration order:
//   static constexpr dunit::TPublished<TestFoo> Published[] = {
//       DUNIT_PUBLISH(TestFoo, TestBar),
//   };
template <class TFixture>
struct TPublished {
    const char* Name;
    void (TFixture::*Method)();
};

// The method's name is taken from the method itself, so the two cannot drift.
#define DUNIT_PUBLISH(Fixture, Method) ::dunit::TPublished<Fixture>{#Method, &Fixture::Method}

template <class TFixture>
class TFixtureCase final : public TFixture {
public:
    explicit TFixtureCase(const TPublished<TFixture>& Entry) : TFixture(Entry.Name), FMethod(Entry.Method) {}

private:
    void RunMethod() override { (this->*FMethod)(); }
    void (TFixture::*FMethod)();
};

class TTestSuite : public ITest {
public:
    explicit TTestSuite(std::string Name) : ITest(std::move(Name)) {}

    // The suite of a fixture class: one case object per published case.
    template <class TFixture>
    static std::unique_ptr<TTestSuite> Of(std::string ClassName)
    {
        auto Suite = std::make_unique<TTestSuite>(std::move(ClassName));
        for (const auto& Entry : TFixture::Published)
            Suite->AddTest(std::make_unique<TFixtureCase<TFixture>>(Entry));
        return Suite;
    }

    void AddTest(std::unique_ptr<ITest> Test);
    int CountTestCases() const override;
    void CollectCases(std::vector<TTestCase*>& Cases) override;
    const std::vector<std::unique_ptr<ITest>>* Children() const override { return &FTests; }

private:
    std::vector<std::unique_ptr<ITest>> FTests;
};

// The suite of a fixture class, named after the class.
#define DUNIT_SUITE(Fixture) ::dunit::TTestSuite::Of<Fixture>(#Fixture)

// A recorded failure or error: a value, so it outlives the run that made it.
// Test is the case that raised it, to run it again; it is valid as long as
// the tree that was run.
struct TTestFailure {
    enum class TKind { Failure, Error };
    TKind Kind;
    TTestCase* Test;
    std::string TestName;  // full name
    std::string ClassName; // of the exception
    std::string Message;
};

// What a case came to: decided once, by the result, for every reader.
// An error outranks a failure: a case whose check failed and whose
// TearDown then raised left its fixture broken, not just its check unmet.
enum class TOutcome { Passed, Failed, Error };

// Everything a run reports, in firing order: StartRun; for each case
// StartTest, AddFailure or AddError for each thing it raised, EndTest;
// then EndRun. Each call comes after the result has counted the event
// (a case by its outcome so far), so a listener reads every count from the
// result it is handed.
// A listener may keep what it is handed only for the length of the call,
// except that a TTestFailure may be copied and kept, and a case may be
// kept as long as the tree it belongs to. The result belongs to whoever
// started the run.
class ITestListener {
public:
    virtual ~ITestListener() = default;
    virtual void StartRun(const TTestResult& Result) { (void)Result; }
    virtual void StartTest(const TTestResult& Result, const TTestCase& Test) { (void)Result, (void)Test; }
    virtual void AddFailure(const TTestResult& Result, const TTestFailure& Failure) { (void)Result, (void)Failure; }
    virtual void AddError(const TTestResult& Result, const TTestFailure& Error) { (void)Result, (void)Error; }
    virtual void EndTest(const TTestResult& Result, const TTestCase& Test) { (void)Result, (void)Test; }
    virtual void EndRun(const TTestResult& Result) { (void)Result; }
};

// One run and everything it recorded: the one place where cases, failures
// and errors are counted.
class TTestResult {
public:
    void AddListener(ITestListener& Listener) { FListeners.push_back(&Listener); }

    // Runs every case below Tree, or the given cases of it in the order
    // given; nothing that a case raises stops the run. Once per result.
    void Run(ITest& Tree);
    void Run(ITest& Tree, std::vector<TTestCase*> Cases);

    // Cases in the tree the run was started over.
    int TestCount() const { return FTestCount; }
    // Cases the run was asked to run.
    int PlannedCount() const { return static_cast<int>(FPlanned.size()); }
    // Cases started so far.
    int RunCount() const { return static_cast<int>(FStarted.size()); }
    // Cases started whose outcome (so far) is Failed, and Error.
    int FailureCount() const { return FFailureCount; }
    int ErrorCount() const { return FErrorCount; }
    bool WasSuccessful() const { return RunCount() > 0 && FFailureCount == 0 && FErrorCount == 0; }

    // The I-th case started, and what it raised, in the order raised.
    const TTestCase& RunCase(std::size_t I) const { return *FStarted[I].Test; }
    std::span<const TTestFailure> RecordedOf(std::size_t I) const;
    // What the I-th case started came to (so far, while it runs), and the
    // record that decided it: the first of the outcome's kind; null when
    // it passed.
    TOutcome OutcomeOf(std::size_t I) const;
    const TTestFailure* DecidingRecordOf(std::size_t I) const;
    // The outcome of Test's last run in this result; Passed when not run.
    TOutcome OutcomeOf(const TTestCase& Test) const;
    // Failures and errors together, in the order raised.
    const std::vector<TTestFailure>& Recorded() const { return FRecorded; }
    std::vector<TTestFailure> Failures() const { return Only(TTestFailure::TKind::Failure); }
    std::vector<TTestFailure> Errors() const { return Only(TTestFailure::TKind::Error); }
    // The cases whose outcome was not Passed, each once, in run order.
    std::vector<TTestCase*> FailedCases() const;

private:
    friend class TTestCase;
    void Record(TTestFailure Failure);
    void Count(TOutcome Outcome, int By);
    std::vector<TTestFailure> Only(TTestFailure::TKind Kind) const;
    template <class F>
    void Broadcast(F&& Event)
    {
        for (ITestListener* Listener : FListeners)
            Event(*Listener);
    }

    struct TStarted {
        TTestCase* Test;
        std::size_t FirstRecord;
    };
    std::vector<ITestListener*> FListeners;
    std::vector<TTestCase*> FPlanned;
    std::vector<TStarted> FStarted;
    std::vector<TTestFailure> FRecorded;
    int FTestCount = 0;
    int FFailureCount = 0;
    int FErrorCount = 0;
    bool FRan = false;
};

// Appends Suite to the root suite, which the first registration creates.
void RegisterTest(std::unique_ptr<ITest> Suite);
// The root suite, named after the program's file name; never null.
TTestSuite& RegisteredTests();

// The name the system gives the class of what a case raised.
std::string ExceptionClassName(const std::exception& Error);

} // namespace dunit
