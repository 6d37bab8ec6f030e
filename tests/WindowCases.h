// The converter window's cases, read from the one table that every
// platform's window tests and end-to-end tests answer (e2e/window_cases.txt,
// compiled into the test by radixmill_window_cases).
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

std::string_view WindowCasesText();

struct TWindowCase {
    std::string Line; // as the table has it, to name the case
    std::string Base, Number, Text;
    bool ToString = true; // the button clicked; else To Number
    // A success: the field the result goes to ("text" or "number") and its
    // text. A failure: "box", and the box's text or, ending in
    // BoxLineMark, the start of it.
    std::string Field, Expected;

    bool Fails() const { return Field == "box"; }
    // For a failure whose text goes on with the line that raised it, the
    // message without that; else empty.
    std::string MessageWithoutLine() const
    {
        constexpr std::string_view BoxLineMark = " (Convertor.cpp, line";
        if (Expected.size() < BoxLineMark.size() ||
            Expected.compare(Expected.size() - BoxLineMark.size(), BoxLineMark.size(), BoxLineMark) != 0)
            return {};
        return Expected.substr(0, Expected.size() - BoxLineMark.size());
    }
};

inline void PrintTo(const TWindowCase& Case, std::ostream* Out) { *Out << '"' << Case.Line << '"'; }

inline std::vector<TWindowCase> WindowCases()
{
    std::vector<TWindowCase> Cases;
    const std::string_view All = WindowCasesText();
    for (std::size_t Start = 0; Start < All.size();) {
        std::size_t End = All.find('\n', Start);
        if (End == std::string_view::npos)
            End = All.size();
        const std::string Line(All.substr(Start, End - Start));
        Start = End + 1;
        if (Line.empty() || Line[0] == '#')
            continue;
        std::vector<std::string> Parts(1);
        for (const char C : Line)
            if (C == '|' && Parts.size() < 6)
                Parts.emplace_back();
            else
                Parts.back() += C;
        Parts.resize(6);
        Cases.push_back({Line, Parts[0], Parts[1], Parts[2], Parts[3] == "to_string", Parts[4], Parts[5]});
    }
    return Cases;
}
