#include "TestConvertor1.h"

#include <string>

#include <vcl/SysUtils.h>

// The cases report an unmet expectation through the assertion check, with
// the received value in the message, so the runner lists them as errors.

void TestTRadixmill1::SetUp()
{
    FConvertor = std::make_unique<TRadixmill>(2);
}

void TestTRadixmill1::TearDown()
{
    FConvertor.reset();
}

void TestConvertor1::Register()
{
    static const bool Registered = [] {
        dunit::RegisterTest(DUNIT_SUITE(TestTRadixmill1));
        return true;
    }();
    (void)Registered;
}

// ToString of 11 in base 2.
void TestTRadixmill1::TestToString()
{
    const std::string Received = FConvertor->ToString(11);
    vcl::Assert(Received == "1011", [&] { return "Expect '1011', receive '" + Received + "'"; });
}

// ToNumber of "1011" in base 2.
void TestTRadixmill1::TestToNumber()
{
    const int Received = FConvertor->ToNumber("1011");
    vcl::Assert(Received == 11, [&] { return "Expect 11, receive " + vcl::IntToStr(Received); });
}
