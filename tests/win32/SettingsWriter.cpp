// Writes the runner's settings file over and over, alternating two texts,
// until it is killed, or ends with 1 the first time a save fails: the other
// process of the test that a kill at any moment of a save leaves nothing
// that the next save does not remove.
//   SettingsWriter.exe <path> <text A file> <text B file>
#include <windows.h>
#include <shellapi.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <dunit/win32/SettingsFile.h>

int main()
{
    int Count = 0;
    wchar_t** Arguments = ::CommandLineToArgvW(::GetCommandLineW(), &Count);
    if (!Arguments || Count != 4)
        return 2;
    std::string Texts[2];
    for (int I = 0; I < 2; ++I) {
        std::ifstream File(std::filesystem::path(Arguments[2 + I]), std::ios::binary);
        if (!File)
            return 2;
        Texts[I].assign(std::istreambuf_iterator<char>(File), {});
    }
    for (unsigned long N = 0;; ++N)
        if (!dunit::win32::WriteSettingsFile(Arguments[1], Texts[N % 2]))
            return 1;
}
