// A fixture whose cases pass, fail or raise on demand and which logs every
// call, for checking what a runner does and in which order.
#pragma once

#include <dunit/TestFramework.h>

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

    void Passes() { Note("Passes"); }
    void FailsCheck() { Note("FailsCheck"); dunit::Check(false, "1 is not 2"); }
    void RaisesAssertion() { Note("RaisesAssertion"); vcl::Assert(false, "Broken"); }
    void RaisesStd() { Note("RaisesStd"); throw std::runtime_error("bad state"); }

    static constexpr dunit::TPublished<TSpy> Published[] = {
        {"Passes", &TSpy::Passes},
        {"FailsCheck", &TSpy::FailsCheck},
        {"RaisesAssertion", &TSpy::RaisesAssertion},
        {"RaisesStd", &TSpy::RaisesStd},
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
    void Note(const char* Phase) { Log().push_back(Name() + ":" + Phase); }
};
