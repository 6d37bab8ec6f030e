// The radix converter: whole numbers to and from their digits in any base
// from 2 to 36 ("0"-"9" then "A"-"Z", most significant digit first).
#pragma once

#include <string>

#include <vcl/SysUtils.h>

class TRadixmill {
public:
    // Raises vcl::EAssertionFailed "Illegal Base specfied" unless 2 <= Base <= 36.
    explicit TRadixmill(int Base);

    // The empty text gives 0. Raises vcl::EAssertionFailed "Illegal character"
    // for anything but a digit of the base, and "Number too large" when the
    // value needs more than 32 bits; 2^31..2^32-1 read as two's complement.
    int ToNumber(const std::string& Text) const;

    // Raises vcl::EAssertionFailed "Only positive numbers can be converted"
    // for a negative value.
    std::string ToString(int Value) const;

private:
    int FBase;
};
