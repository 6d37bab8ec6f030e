// Window places a settings file may hold that no screen has room for, for
// every platform's runner window: each must open on screen.
#pragma once

#include <ostream>

struct HostileGeometry {
    const char* Name;
    const char* Line; // after "Geometry="
};

inline void PrintTo(const HostileGeometry& Row, std::ostream* Out) { *Out << Row.Name; }

inline constexpr HostileGeometry HostileGeometryRows[] = {
    {"Huge", "0,0,2000000000,2000000000"},
    {"Negative", "-5000,-3000,400,300"},
    {"FarRightAndDown", "100000,90000,400,300"},
    {"Overflowing", "2147483647,2147483647,2147483647,1"},
    {"NotNumbers", "a,b,c,d"},
    {"ZeroSize", "10,10,0,0"},
    {"TooFewParts", "10,10,300"},
};
