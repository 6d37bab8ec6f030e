/*
 * Runs a tree of suites and cases and records what the cases raise. A run flattens the tree into a
 * list of case pointers; each case then hands its exceptions, through Classify, to the result,
 * which appends them to one flat vector and tells the listeners. No outcome is stored: it is
 * worked out from the slice of that vector that belongs to a started case, and Record keeps the
 * failure and error counts in step.
 */
#include "TestFramework.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <typeinfo>

namespace dunit {

void Check(bool Condition, std::string_view Message)
{
    if (!Condition)
        Fail(Message);
}

void Fail(std::string_view Message)
{
    throw ETestFailure(std::string(Message));
}

std::string ITest::FullName() const
{
    return FParent ? FParent->FullName() + "/" + FName : FName;
}

void TTestSuite::AddTest(std::unique_ptr<ITest> Test)
{
    // Test must not be null. The plain back pointer holds because this suite owns the child and
    // ITest can be neither copied nor moved.
    Test->FParent = this;
    FTests.push_back(std::move(Test));
}

int TTestSuite::CountTestCases() const
{
    int Count = 0;
    for (const auto& Test : FTests)
        Count += Test->CountTestCases();
    return Count;
}

void TTestSuite::CollectCases(std::vector<TTestCase*>& Cases)
{
    for (const auto& Test : FTests)
        Test->CollectCases(Cases);
}

std::string ExceptionClassName(const std::exception& Error)
{
    if (const auto* Own = dynamic_cast<const vcl::Exception*>(&Error))
        return Own->ClassName();
    int Status = 0;
    char* Demangled = abi::__cxa_demangle(typeid(Error).name(), nullptr, nullptr, &Status);
    std::string Name = Status == 0 && Demangled ? Demangled : typeid(Error).name();
    // The demangler allocates with malloc, so the buffer is freed here, once Name holds a copy;
    // free accepts null.
    std::free(Demangled);
    // The class's own name, as a result list should show it.
    if (const auto Colons = Name.rfind("::"); Colons != std::string::npos)
        Name.erase(0, Colons + 2);
    return Name;
}

namespace {

enum class TPhase { SetUp, Method, TearDown };

// Turns whatever left a phase into a recorded result.
TTestFailure Classify(TTestCase& Test, TPhase Phase)
{
    TTestFailure Result{TTestFailure::TKind::Error, &Test, Test.FullName(), {}, {}};
    try {
        // Rethrows the exception being handled to sort it by type, so Classify may be called only
        // from inside a catch block; with no exception in flight this would terminate the program.
        throw;
    } catch (const ETestFailure& Failure) {
        Result.Kind = TTestFailure::TKind::Failure;
        Result.ClassName = Failure.ClassName();
        Result.Message = Failure.Message();
    } catch (const std::exception& Error) {
        Result.ClassName = ExceptionClassName(Error);
        Result.Message = Error.what();
    } catch (...) {
        Result.ClassName = "Unknown exception";
    }
    if (Phase == TPhase::SetUp) {
        // A setup that cannot run leaves the case unrun: always an error.
        Result.Kind = TTestFailure::TKind::Error;
        Result.Message = "SetUp FAILED: " + Result.Message;
    } else if (Phase == TPhase::TearDown) {
        Result.Kind = TTestFailure::TKind::Error;
        Result.Message = "TearDown FAILED: " + Result.Message;
    }
    return Result;
}

} // namespace

void TTestResult::Count(TOutcome Outcome, int By)
{
    if (Outcome == TOutcome::Failed)
        FFailureCount += By;
    else if (Outcome == TOutcome::Error)
        FErrorCount += By;
}

void TTestResult::Record(TTestFailure Failure)
{
    const bool IsFailure = Failure.Kind == TTestFailure::TKind::Failure;
    // The counts follow the running case's outcome as each record lands.
    const std::size_t Current = FStarted.size() - 1;
    // Takes the case's old outcome out of the counts; the new one goes in after the append, so a
    // case counts once however much it raises. A failed check followed by a raising TearDown moves
    // failures from 1 to 0 and errors from 0 to 1. Taking out Passed changes neither count.
    Count(OutcomeOf(Current), -1);
    FRecorded.push_back(std::move(Failure));
    Count(OutcomeOf(Current), +1);
    const TTestFailure& Kept = FRecorded.back();
    Broadcast([&](ITestListener& Listener) {
        IsFailure ? Listener.AddFailure(*this, Kept) : Listener.AddError(*this, Kept);
    });
}

void TTestCase::Run(TTestResult& Result)
{
    bool SetUpDone = false;
    try {
        SetUp();
        SetUpDone = true;
    } catch (...) {
        Result.Record(Classify(*this, TPhase::SetUp));
    }
    if (SetUpDone) {
        try {
            RunMethod();
        } catch (...) {
            Result.Record(Classify(*this, TPhase::Method));
        }
    }
    // Runs after a failed SetUp too, so a fixture's TearDown must cope with members that SetUp
    // never reached. One case can thus leave two records.
    try {
        TearDown();
    } catch (...) {
        Result.Record(Classify(*this, TPhase::TearDown));
    }
}

void TTestResult::Run(ITest& Tree)
{
    std::vector<TTestCase*> Cases;
    Tree.CollectCases(Cases);
    Run(Tree, std::move(Cases));
}

void TTestResult::Run(ITest& Tree, std::vector<TTestCase*> Cases)
{
    vcl::Assert(!FRan, "A test result records one run");
    FRan = true;
    FTestCount = Tree.CountTestCases();
    FPlanned = std::move(Cases);
    Broadcast([&](ITestListener& Listener) { Listener.StartRun(*this); });
    for (TTestCase* Test : FPlanned) {
        // Must come before StartTest and Test->Run: Record charges what is raised to the last
        // entry here, and FirstRecord marks where this case's records will begin.
        FStarted.push_back({Test, FRecorded.size()});
        Broadcast([&](ITestListener& Listener) { Listener.StartTest(*this, *Test); });
        Test->Run(*this);
        Broadcast([&](ITestListener& Listener) { Listener.EndTest(*this, *Test); });
    }
    Broadcast([&](ITestListener& Listener) { Listener.EndRun(*this); });
}

std::span<const TTestFailure> TTestResult::RecordedOf(std::size_t I) const
{
    const std::size_t First = FStarted[I].FirstRecord;
    // A case's records end where the next started case's begin. With FirstRecord 0, 0, 2 and three
    // records, case 0 has none, case 1 has records 0 and 1, and case 2 has record 2.
    const std::size_t End = I + 1 < FStarted.size() ? FStarted[I + 1].FirstRecord : FRecorded.size();
    return std::span<const TTestFailure>(FRecorded).subspan(First, End - First);
}

const TTestFailure* TTestResult::DecidingRecordOf(std::size_t I) const
{
    const TTestFailure* Deciding = nullptr;
    for (const TTestFailure& Recorded : RecordedOf(I)) {
        if (Recorded.Kind == TTestFailure::TKind::Error)
            return &Recorded;
        if (!Deciding)
            Deciding = &Recorded;
    }
    return Deciding;
}

TOutcome TTestResult::OutcomeOf(std::size_t I) const
{
    const TTestFailure* Deciding = DecidingRecordOf(I);
    if (!Deciding)
        return TOutcome::Passed;
    return Deciding->Kind == TTestFailure::TKind::Error ? TOutcome::Error : TOutcome::Failed;
}

TOutcome TTestResult::OutcomeOf(const TTestCase& Test) const
{
    for (std::size_t I = FStarted.size(); I-- > 0;)
        if (FStarted[I].Test == &Test)
            return OutcomeOf(I);
    return TOutcome::Passed;
}

std::vector<TTestFailure> TTestResult::Only(TTestFailure::TKind Kind) const
{
    std::vector<TTestFailure> List;
    for (const auto& Recorded : FRecorded)
        if (Recorded.Kind == Kind)
            List.push_back(Recorded);
    return List;
}

std::vector<TTestCase*> TTestResult::FailedCases() const
{
    std::vector<TTestCase*> Cases;
    for (std::size_t I = 0; I < FStarted.size(); ++I)
        if (OutcomeOf(I) != TOutcome::Passed && std::find(Cases.begin(), Cases.end(), FStarted[I].Test) == Cases.end())
            Cases.push_back(FStarted[I].Test);
    return Cases;
}

namespace {

std::unique_ptr<TTestSuite>& Root()
{
    // Made on first use, so suites may be registered from static initialisers in any file,
    // whatever order those run in.
    static std::unique_ptr<TTestSuite> Suite;
    return Suite;
}

} // namespace

void RegisterTest(std::unique_ptr<ITest> Suite)
{
    RegisteredTests().AddTest(std::move(Suite));
}

TTestSuite& RegisteredTests()
{
    auto& Suite = Root();
    if (!Suite)
        Suite = std::make_unique<TTestSuite>(vcl::ProgramFileName());
    return *Suite;
}

} // namespace dunit
