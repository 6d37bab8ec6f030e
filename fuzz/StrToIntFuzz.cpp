// StrToInt gives the reference's value, or raises EConvertError with the
// exact message when the reference finds no integer.
#include <vcl/SysUtils.h>

#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "Reference.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    const std::string Text(reinterpret_cast<const char*>(Data), Size);
    const auto Expected = reference::StrToInt(Text);
    try {
        const int Value = vcl::StrToInt(Text);
        FuzzCheck(Expected.has_value(), "accepted a text the reference rejects", Text);
        FuzzCheck(Value == *Expected, "value differs from the reference", Text);
    } catch (const vcl::EConvertError& Error) {
        FuzzCheck(!Expected.has_value(), "rejected a text the reference accepts", Text);
        FuzzCheck(Error.Message() == "'" + Text + "' is not a valid integer value", "wrong message", Text);
    }
    return 0;
}
