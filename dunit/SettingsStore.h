// The runner's settings file as both views use it: read, parsed and given
// to the model when the window opens; formatted and written when it
// closes. The file's own calls are each platform's (posix/, win32/).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "RunnerModel.h"
#include "RunnerSettings.h"

namespace dunit {

class TSettingsStore {
public:
    // An empty Path: the running program's own, as its platform names it.
    explicit TSettingsStore(std::filesystem::path Path);
    const std::filesystem::path& Path() const { return FPath; }
    // The file's settings into Model.
    void Load(TRunnerModel& Model) const;
    // Model's settings with Place, in the design's 96-DPI pixels, into the
    // file; false when nothing was written, which only means they are not
    // kept. Failure, where given, then gets a line for the user that names
    // the file and the system's reason, but for a file its user froze.
    bool Save(const TRunnerModel& Model, const TWindowPlace& Place, std::string* Failure = nullptr) const;

private:
    std::filesystem::path FPath;
};

// What each platform's settings file gives the store.
namespace settings_file {
std::filesystem::path Default();
std::string Read(const std::filesystem::path& Path);
// Why: the system's reason, where it has one to tell.
bool Write(const std::filesystem::path& Path, std::string_view Text, std::string& Why);
} // namespace settings_file

} // namespace dunit
