// The radix converter: whole numbers to and from their digits in any base
// from 2 to 36 ("0"-"9" then "A"-"Z", most significant digit first).
#pragma once

#include <string>

#include <vcl/SysUtils.h>

// One base's conversions on one path (Convertor.cpp).
struct TRadixmillCodec;

class TRadixmill {
public:
    // How a converter does its work. Portable runs on every processor;
    // SSE41 reads texts with the SSSE3/SSE4.1 instructions where the
    // processor has them (x86-64 only). Both give the same results and the
    // same faults.
    enum class TPath { Portable, SSE41 };

    // Every path, and each one's name as the benchmarks' --path option and
    // the tests' case names spell it.
    static constexpr TPath Paths[] = {TPath::Portable, TPath::SSE41};
    static constexpr const char* PathName(TPath Path) { return Path == TPath::SSE41 ? "sse41" : "portable"; }

    // Raises vcl::EAssertionFailed "Illegal Base specfied" unless 2 <= Base <= 36.
    // Uses the fastest path this processor offers.
    explicit TRadixmill(int Base);

    // The same with a chosen path, so that tests and benchmarks can compare
    // them on any machine; a path the processor lacks falls back to Portable.
    TRadixmill(int Base, TPath Path);

    // Whether this processor can run Path.
    static bool Offers(TPath Path);

    // The path this converter runs.
    TPath Path() const;

    // The empty text gives 0. Raises vcl::EAssertionFailed "Illegal character"
    // for anything but a digit of the base, and "Number too large" when the
    // value needs more than 32 bits; 2^31..2^32-1 read as two's complement.
    int ToNumber(const std::string& Text) const;

    // Raises vcl::EAssertionFailed "Only positive numbers can be converted"
    // for a negative value.
    std::string ToString(int Value) const;

private:
    int FBase;
    // This base's conversions on the chosen path, picked once by the
    // constructor so that no call has to dispatch on the base again.
    const TRadixmillCodec* FCodec;
};
