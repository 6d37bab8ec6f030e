// Writes the runner's settings file over and over, alternating two texts,
// until it is killed, or ends with 1 the first time a save fails: the other
// process of the tests that a kill while saving leaves one whole file, and
// that a save leaves the file of a running (here: stopped) save alone.
//   SettingsWriter <path> <text A file> <text B file>
#include <dunit/posix/SettingsFile.h>

#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    std::string Texts[2];
    for (int I = 0; I < 2; ++I) {
        std::ifstream File(argv[2 + I], std::ios::binary);
        if (!File)
            return 2;
        Texts[I].assign(std::istreambuf_iterator<char>(File), {});
    }
    for (unsigned long N = 0;; ++N)
        if (!dunit::posix::WriteSettingsFile(argv[1], Texts[N % 2]))
            return 1;
}
