// The line of a source file on which a text first stands, so that a check
// of a reported line follows the source when it moves.
#pragma once

#include <fstream>
#include <map>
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

#ifdef CONVERTOR_SOURCE
// The message the converter's check with this message text raises: the
// text, the converter's path as its messages give it, and the line of the
// check, read from the converter's source. A check that cannot be found
// gives line 0, which no message has.
inline std::string ConvertorMessage(const std::string& Text)
{
#ifdef CONVERTOR_RECORDED_PATH
    const std::string RecordedPath = CONVERTOR_RECORDED_PATH;
#else
    const std::string RecordedPath = CONVERTOR_SOURCE;
#endif
    // Read once per text: tests ask for the same few messages many times.
    static std::map<std::string, std::string> Known;
    auto Found = Known.find(Text);
    if (Found == Known.end()) {
        // The check's own line: its message literal as the last argument.
        const int Line = SourceLineOf(CONVERTOR_SOURCE, "\"" + Text + "\");");
        Found = Known.emplace(Text, Text + " (" + RecordedPath + ", line " + std::to_string(Line) + ")").first;
    }
    return Found->second;
}
#endif
