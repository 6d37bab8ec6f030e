// In every base, on each path the processor runs, ToNumber gives the
// reference's value or raises EAssertionFailed with the message for the
// reference's fault.
#include "Convertor.h"

#include <cstdint>
#include <string>

#include "EveryConverter.h"
#include "FuzzCheck.h"
#include "Reference.h"

// Runs the input's bytes as one text through each converter and compares the outcome with the
// reference's for the same base. A mismatch aborts in FuzzCheck, and an exception other than
// EAssertionFailed escapes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    // Built with its size, so zero bytes inside the input stay part of the text.
    const std::string Text(reinterpret_cast<const char*>(Data), Size);
    ForEveryConverter([&](const TRadixmill& Converter, int Base, const char* Path) {
        const auto Expected = reference::ToNumber(Base, Text);
        try {
            const int Value = Converter.ToNumber(Text);
            // FuzzCheck aborts rather than throws, so the handler below never takes a failure here
            // for a rejection.
            FuzzCheck(Expected.Outcome == reference::TOutcome::Value, "accepted a text the reference rejects", Text,
                      Path);
            FuzzCheck(Value == Expected.Value, "value differs from the reference", Text, Path);
        } catch (const vcl::EAssertionFailed& Error) {
            const std::string Message = Error.Message();
            // The last choice is for a text the reference accepts: it makes the rejection fail the
            // check below.
            const char* Start = Expected.Outcome == reference::TOutcome::IllegalCharacter ? "Illegal character ("
                                : Expected.Outcome == reference::TOutcome::TooLarge    ? "Number too large ("
                                                                                       : "(accepted)";
            // Searching from position 0 matches only a prefix; what follows the parenthesis is not
            // compared.
            FuzzCheck(Message.rfind(Start, 0) == 0, "wrong rejection for the reference's outcome", Text, Path);
        }
    });
    return 0;
}
