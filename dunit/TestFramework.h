// A small xUnit check framework: fixtures, suites, one process-wide
// registry, and a run that reports to listeners.
#pragma once

#include <functional>
#include <memory>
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
    const std::string& Name() const { return FName; }
    // "Root/Suite/Case"
    std::string FullName() const;
    const ITest* Parent() const { return FParent; }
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
    void Run(TTestResult& Result);

protected:
    explicit TTestCase(std::string MethodName) : ITest(std::move(MethodName)) {}
    virtual void SetUp() {}
    virtual void TearDown() {}
    // Runs the case this object was made for.
    virtual void RunMethod() = 0;
};

// A fixture lists its cases in declaration order:
//   static constexpr dunit::TPublished<TestFoo> Published[] = {
//       {"TestBar", &TestFoo::TestBar},
//   };
template <class TFixture>
struct TPublished {
    const char* Name;
    void (TFixture::*Method)();
};

template <class TFixture>
class TFixtureCase : public TFixture {
public:
    TFixtureCase(const TPublished<TFixture>& Entry) : TFixture(Entry.Name), FMethod(Entry.Method) {}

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

// A recorded failure or error: a value, so it outlives the run that made it.
struct TTestFailure {
    enum class TKind { Failure, Error };
    TKind Kind;
    const TTestCase* Test;
    std::string TestName;  // full name
    std::string ClassName; // of the exception
    std::string Message;
};

// Everything a run reports, in firing order.
class ITestListener {
public:
    virtual ~ITestListener() = default;
    virtual void StartRun(int CaseCount) { (void)CaseCount; }
    virtual void StartTest(const TTestCase& Test) { (void)Test; }
    virtual void AddFailure(const TTestFailure& Failure) { (void)Failure; }
    virtual void AddError(const TTestFailure& Error) { (void)Error; }
    virtual void EndTest(const TTestCase& Test) { (void)Test; }
    virtual void EndRun(const TTestResult& Result) { (void)Result; }
};

class TTestResult {
public:
    void AddListener(ITestListener& Listener) { FListeners.push_back(&Listener); }

    int RunCount() const { return FRunCount; }
    int FailureCount() const { return static_cast<int>(FFailures.size()); }
    int ErrorCount() const { return static_cast<int>(FErrors.size()); }
    const std::vector<TTestFailure>& Failures() const { return FFailures; }
    const std::vector<TTestFailure>& Errors() const { return FErrors; }
    bool WasSuccessful() const { return FRunCount > 0 && FFailures.empty() && FErrors.empty(); }

private:
    friend class TTestCase;
    friend void RunTests(const std::vector<TTestCase*>&, TTestResult&);
    void Record(TTestFailure Failure);

    std::vector<ITestListener*> FListeners;
    std::vector<TTestFailure> FFailures;
    std::vector<TTestFailure> FErrors;
    int FRunCount = 0;
};

// Runs the cases in the order given; nothing that a case raises stops it.
void RunTests(const std::vector<TTestCase*>& Cases, TTestResult& Result);

// Appends Suite to the root suite, which the first registration creates.
void RegisterTest(std::unique_ptr<ITest> Suite);
// The root suite, named after the program's file name; never null.
TTestSuite& RegisteredTests();

// The name the system gives the class of what a case raised.
std::string ExceptionClassName(const std::exception& Error);

} // namespace dunit
