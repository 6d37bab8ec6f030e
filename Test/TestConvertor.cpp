#include "TestConvertor.h"

#include <string>

#include <vcl/SysUtils.h>

// The cases report an unmet expectation through the assertion check, with
// the received value in the message, so the runner lists them as errors.

void TestTRadixmill::SetUp()
{
    FConvertor = std::make_unique<TRadixmill>(10);
}

void TestTRadixmill::TearDown()
{
    FConvertor.reset();
}

void TestConvertor::Register()
{
    static const bool Registered = [] {
        dunit::RegisterTest(DUNIT_SUITE(TestTRadixmill));
        return true;
    }();
    (void)Registered;
}

// ToString of 10 in base 10.
void TestTRadixmill::TestToString()
{
    const std::string Received = FConvertor->ToString(10);
    vcl::Assert(Received == "10", [&] { return "Expect '10', receive '" + Received + "'"; });
}

// ToNumber of "10" in base 10.
void TestTRadixmill::TestToNumber()
{
    const int Received = FConvertor->ToNumber("10");
    vcl::Assert(Received == 10, [&] { return "Expect 10, receive " + vcl::IntToStr(Received); });
}
