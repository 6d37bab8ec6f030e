// Stands in for libFuzzer's main in an ordinary build: runs the target once
// on every file named on the command line, or found in a folder named there,
// so the committed seeds are checked with any compiler. A broken property
// aborts in the target; a missing path, or no inputs at all, fails here.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size);

namespace {

bool Collect(const std::filesystem::path& Path, std::vector<std::filesystem::path>& Inputs)
{
    std::error_code Error;
    if (std::filesystem::is_regular_file(Path, Error)) {
        Inputs.push_back(Path);
        return true;
    }
    if (!std::filesystem::is_directory(Path, Error)) {
        std::fprintf(stderr, "no such file or folder: %s\n", Path.c_str());
        return false;
    }
    std::vector<std::filesystem::path> Files;
    for (const auto& Entry : std::filesystem::directory_iterator(Path, Error))
        if (Entry.is_regular_file())
            Files.push_back(Entry.path());
    if (Error) {
        std::fprintf(stderr, "cannot read %s: %s\n", Path.c_str(), Error.message().c_str());
        return false;
    }
    // Sorted, so that a failing run names the same input every time.
    std::sort(Files.begin(), Files.end());
    Inputs.insert(Inputs.end(), Files.begin(), Files.end());
    return true;
}

} // namespace

int main(int Argc, char** Argv)
{
    std::vector<std::filesystem::path> Inputs;
    for (int I = 1; I < Argc; ++I)
        if (!Collect(Argv[I], Inputs))
            return 1;
    if (Inputs.empty()) {
        std::fprintf(stderr, "no inputs to replay; usage: %s FILE-OR-FOLDER...\n", Argc > 0 ? Argv[0] : "replay");
        return 1;
    }
    for (const auto& Path : Inputs) {
        std::ifstream File(Path, std::ios::binary);
        if (!File) {
            std::fprintf(stderr, "cannot read %s\n", Path.c_str());
            return 1;
        }
        const std::string Bytes{std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>()};
        std::fprintf(stderr, "Running: %s\n", Path.c_str());
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(Bytes.data()), Bytes.size());
    }
    std::fprintf(stderr, "replayed %zu inputs\n", Inputs.size());
    return 0;
}
