// For a non-negative value and every base: ToString writes the reference's
// digits and ToNumber reads them back to the value.
#include "Convertor.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "Reference.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    std::uint32_t Bits = 0;
    std::memcpy(&Bits, Data, Size < sizeof Bits ? Size : sizeof Bits);
    const auto Value = static_cast<int>(Bits & 0x7FFFFFFFu);
    const std::string Input(reinterpret_cast<const char*>(Data), Size);
    for (int Base = 2; Base <= 36; ++Base) {
        const TRadixmill Converter(Base);
        const std::string Text = Converter.ToString(Value);
        FuzzCheck(Text == reference::ToString(Base, Value), "digits differ from the reference", Input);
        FuzzCheck(Converter.ToNumber(Text) == Value, "round trip lost the value", Input);
    }
    return 0;
}
