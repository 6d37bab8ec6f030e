// The converters a fuzz target that converts checks each input with: every
// base, on each path the processor runs, so that no path goes unfuzzed.
#pragma once

#include "Convertor.h"

// Calls Check(Converter, Base, PathName) for each of them.
template <class F>
void ForEveryConverter(F&& Check)
{
    for (const TRadixmill::TPath Path : TRadixmill::Paths) {
        if (!TRadixmill::Offers(Path))
            continue;
        for (int Base = 2; Base <= 36; ++Base)
            Check(TRadixmill(Base, Path), Base, TRadixmill::PathName(Path));
    }
}
