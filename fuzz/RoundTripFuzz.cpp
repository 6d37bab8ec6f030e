// For every 32-bit value, every base and each path the processor runs. A
// value of 0 or more: ToString writes the reference's digits and ToNumber
// reads them back to the value. A negative value: ToString rejects it with
// its check message, and the digits of its 32-bit pattern read back to it
// as two's complement.
#include "Convertor.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "EveryConverter.h"
#include "FuzzCheck.h"
#include "Reference.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    std::uint32_t Bits = 0;
    std::memcpy(&Bits, Data, Size < sizeof Bits ? Size : sizeof Bits);
    const auto Value = static_cast<int>(Bits);
    const std::string Input(reinterpret_cast<const char*>(Data), Size);
    ForEveryConverter([&](const TRadixmill& Converter, int Base, const char* Path) {
        const std::string Pattern = reference::ToString(Base, Bits);
        if (Value < 0) {
            bool Rejected = false;
            try {
                static_cast<void>(Converter.ToString(Value));
            } catch (const vcl::EAssertionFailed& Error) {
                Rejected = Error.Message().rfind("Only positive numbers can be converted (", 0) == 0;
            }
            FuzzCheck(Rejected, "a negative value was not rejected with its message", Input, Path);
        } else {
            FuzzCheck(Converter.ToString(Value) == Pattern, "digits differ from the reference", Input, Path);
        }
        FuzzCheck(Converter.ToNumber(Pattern) == Value, "round trip lost the value", Input, Path);
    });
    return 0;
}
