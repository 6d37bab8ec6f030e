// A fixture whose cases pass, fail or raise on demand and which logs every
// call, for checking what a runner does and in which order.
#pragma once

#include <dunit/TestFramework.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

class TSpy : public dunit::TTestCase {
public:
    using TTestCase::TTestCase;

    // Every SetUp, case and TearDown, as "Object:Phase".
    static std::vector<std::string>& Log()
    {
        static std::vector<std::string> Calls;
        return Calls;
    }
    static inline bool SetUpRaises = false;
    static inline bool TearDownRaises = false;
    // Called inside every case, to look at a runner while a case runs.
    static inline std::function<void(const TSpy&)> During;

    // Back to a spy that logs nothing and raises only where its cases do.
    static void Reset()
    {
        Log().clear();
        SetUpRaises = TearDownRaises = false;
        During = nullptr;
    }

    void Passes() { Note("Passes"); }
    void FailsCheck() { Note("FailsCheck"); dunit::Check(false, "1 is not 2"); }
    void RaisesAssertion() { Note("RaisesAssertion"); vcl::Assert(false, "Broken"); }
    void RaisesStd() { Note("RaisesStd"); throw std::runtime_error("bad state"); }

    static constexpr dunit::TPublished<TSpy> Published[] = {
        DUNIT_PUBLISH(TSpy, Passes),
        DUNIT_PUBLISH(TSpy, FailsCheck),
        DUNIT_PUBLISH(TSpy, RaisesAssertion),
        DUNIT_PUBLISH(TSpy, RaisesStd),
    };

protected:
    void SetUp() override
    {
        Note("SetUp");
        if (SetUpRaises)
            throw vcl::EConvertError("no setup");
    }
    void TearDown() override
    {
        Note("TearDown");
        if (TearDownRaises)
            throw std::logic_error("no teardown");
    }

private:
    void Note(const char* Phase)
    {
        Log().push_back(Name() + ":" + Phase);
        if (During && Phase != std::string_view("SetUp") && Phase != std::string_view("TearDown"))
            During(*this);
    }
};
