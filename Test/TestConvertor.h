// Checks of the converter over base 10.
#pragma once

#include <memory>

#include <dunit/TestFramework.h>

#include "Convertor.h"

class TestTRadixmill : public dunit::TTestCase {
public:
    using TTestCase::TTestCase;

    void TestToString();
    void TestToNumber();

    static constexpr dunit::TPublished<TestTRadixmill> Published[] = {
        DUNIT_PUBLISH(TestTRadixmill, TestToString),
        DUNIT_PUBLISH(TestTRadixmill, TestToNumber),
    };


protected:
    void SetUp() override;
    void TearDown() override;

private:
    std::unique_ptr<TRadixmill> FConvertor;
};

namespace TestConvertor {
// Builds the suite of TestTRadixmill and registers it; once, however often called.
void Register();
} // namespace TestConvertor
