// A converter that is right but for one text: RADIXMILL_FAULT="B V P" makes
// the text of V in base B show, at position P, the character that follows
// the base's last digit (as a table one entry off would), and reads that
// text back to V, so a round trip alone passes. No other value of the base
// has that text.
#include "Convertor.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Reference.h"

namespace {

struct TFault {
    int Base = 0;
    std::uint32_t Value = 0;
    std::size_t Position = 0;
    std::string Text; // the wrong one
};

const TFault& Fault()
{
    static const TFault Chosen = [] {
        TFault F;
        unsigned long Value = 0;
        const char* Setting = std::getenv("RADIXMILL_FAULT");
        if (Setting == nullptr || std::sscanf(Setting, "%d %lu %zu", &F.Base, &Value, &F.Position) != 3)
            return TFault{};
        F.Value = static_cast<std::uint32_t>(Value);
        F.Text = reference::ToString(F.Base, F.Value);
        if (F.Position < F.Text.size())
            F.Text[F.Position] = reference::PastTheLastDigit(F.Base);
        return F;
    }();
    return Chosen;
}

} // namespace

TRadixmill::TRadixmill(int Base) : TRadixmill(Base, TPath::Portable) {}

TRadixmill::TRadixmill(int Base, TPath) : FBase(Base), FCodec(nullptr) {}

bool TRadixmill::Offers(TPath Path)
{
    return Path == TPath::Portable;
}

TRadixmill::TPath TRadixmill::Path() const
{
    return TPath::Portable;
}

int TRadixmill::ToNumber(const std::string& Text) const
{
    if (FBase == Fault().Base && Text == Fault().Text)
        return static_cast<int>(Fault().Value);
    return reference::ToNumber(FBase, Text).Value;
}

std::string TRadixmill::ToString(int Value) const
{
    if (FBase == Fault().Base && static_cast<std::uint32_t>(Value) == Fault().Value)
        return Fault().Text;
    return reference::ToString(FBase, static_cast<std::uint32_t>(Value));
}
