// A converter that gets every answer wrong in a way a user could see: a
// trailing blank after its texts, and negated numbers.
#include "Convertor.h"

TRadixmill::TRadixmill(int Base) : FBase(Base) {}

int TRadixmill::ToNumber(const std::string& Text) const
{
    int Value = 0;
    for (char C : Text)
        Value = Value * FBase + (C - '0');
    return -Value;
}

std::string TRadixmill::ToString(int Value) const
{
    std::string Text;
    do {
        Text.insert(Text.begin(), static_cast<char>('0' + Value % FBase));
        Value /= FBase;
    } while (Value != 0);
    return Text + " ";
}
