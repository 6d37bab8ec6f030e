// Runs converter tests on each of the converter's paths: the portable one
// always, the SSE4.1 one where the processor has it (skipped, and so
// reported, where it has not), so that both are tested on every machine.
#pragma once

#include "Convertor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <tuple>
#include <type_traits>

inline void PrintTo(TRadixmill::TPath Path, std::ostream* Out)
{
    *Out << TRadixmill::PathName(Path);
}

inline std::string PathParamName(const ::testing::TestParamInfo<TRadixmill::TPath>& Info)
{
    return TRadixmill::PathName(Info.param);
}

// A text as part of a test name: letters and digits as they are, every
// other byte as x and its hex code, the empty text as Empty.
inline std::string NameOfText(const std::string& Text)
{
    if (Text.empty())
        return "Empty";
    std::string Name;
    for (const char C : Text) {
        const auto Code = static_cast<unsigned char>(C);
        if ((Code >= '0' && Code <= '9') || (Code >= 'A' && Code <= 'Z') || (Code >= 'a' && Code <= 'z')) {
            Name += C;
        } else {
            char Hex[4];
            std::snprintf(Hex, sizeof Hex, "x%02X", Code);
            Name += Hex;
        }
    }
    return Name;
}

// A fixture whose parameter is a path, or a tuple that starts with one.
template <class Fixture>
class PathTest : public Fixture {
protected:
    void SetUp() override
    {
        if (!TRadixmill::Offers(Path()))
            GTEST_SKIP() << "this processor lacks the path";
    }

    TRadixmill::TPath Path() const
    {
        if constexpr (std::is_same_v<typename Fixture::ParamType, TRadixmill::TPath>)
            return this->GetParam();
        else
            return std::get<0>(this->GetParam());
    }

    TRadixmill Make(int Base) const { return TRadixmill(Base, Path()); }
};
