// The line of a source file on which a text first stands, so that a check
// of a reported line follows the source when it moves.
#pragma once

#include <fstream>
#include <string>

inline int SourceLineOf(const std::string& Path, const std::string& Text)
{
    std::ifstream In(Path);
    std::string Line;
    for (int Number = 1; std::getline(In, Line); ++Number)
        if (Line.find(Text) != std::string::npos)
            return Number;
    return 0;
}
