// The benchmarks' option --path=auto|portable|sse41: which path their
// converters take; auto (the default) is the one the plain constructor
// picks, the fastest the processor offers. A path the processor lacks
// falls back to the portable one, as the converter's constructor does, so
// each program prints the path it runs.
#pragma once

#include "Convertor.h"

#include <optional>
#include <string>
#include <string_view>

class TPathOption {
public:
    // Takes Arg when it is a --path option, which Known() then says whether
    // it names a path; false for any other argument.
    bool Take(std::string_view Arg)
    {
        if (Arg.substr(0, Prefix.size()) != Prefix)
            return false;
        const std::string_view Name = Arg.substr(Prefix.size());
        FPath.reset();
        FKnown = Name == "auto";
        for (const TRadixmill::TPath Path : TRadixmill::Paths)
            if (Name == TRadixmill::PathName(Path)) {
                FPath = Path;
                FKnown = true;
            }
        return true;
    }

    bool Known() const { return FKnown; }

    TRadixmill Make(int Base) const { return FPath ? TRadixmill(Base, *FPath) : TRadixmill(Base); }

    // The name of the path its converters run on this processor.
    const char* Running() const { return TRadixmill::PathName(Make(10).Path()); }

    // "--path=auto|portable|sse41", for a usage line.
    static std::string Usage()
    {
        std::string Text = std::string(Prefix) + "auto";
        for (const TRadixmill::TPath Path : TRadixmill::Paths)
            Text += std::string("|") + TRadixmill::PathName(Path);
        return Text;
    }

private:
    static constexpr std::string_view Prefix = "--path=";
    std::optional<TRadixmill::TPath> FPath; // none for auto
    bool FKnown = true;
};
