// Checks of the converter over base 2.
#pragma once

#include <memory>

#include <dunit/TestFramework.h>

#include "Convertor.h"

class TestTRadixmill1 : public dunit::TTestCase {
public:
    using TTestCase::TTestCase;

    void TestToString();
    void TestToNumber();

    static constexpr dunit::TPublished<TestTRadixmill1> Published[] = {
        DUNIT_PUBLISH(TestTRadixmill1, TestToString),
        DUNIT_PUBLISH(TestTRadixmill1, TestToNumber),
    };


protected:
    void SetUp() override;
    void TearDown() override;

private:
    std::unique_ptr<TRadixmill> FConvertor;
};

namespace TestConvertor1 {
// Builds the suite of TestTRadixmill1 and registers it; once, however often called.
void Register();
} // namespace TestConvertor1
