/*
 * Ties the runner's model to its settings file: loading parses the file's text into the model,
 * saving formats the model's settings and writes them back to the same path.
 */
#include "SettingsStore.h"

#include <utility>

namespace dunit {

TSettingsStore::TSettingsStore(std::filesystem::path Path)
    : FPath(Path.empty() ? settings_file::Default() : std::move(Path))
{
}

void TSettingsStore::Load(TRunnerModel& Model) const
{
    Model.ApplySettings(ParseSettings(settings_file::Read(FPath)));
}

bool TSettingsStore::Save(const TRunnerModel& Model, const TWindowPlace& Place, std::string* Failure) const
{
    std::string Why;
    if (settings_file::Write(FPath, FormatSettings(Model.Settings(Place)), Why))
        return true;
    // An empty Why leaves Failure untouched, so a caller that passes in an empty string can tell a
    // silent refusal.
    if (Failure && !Why.empty())
        *Failure = "The settings were not saved to " + FPath.string() + ": " + Why + ".";
    return false;
}

} // namespace dunit
