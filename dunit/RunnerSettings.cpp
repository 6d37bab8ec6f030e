/*
 * Turns the settings text into TRunnerSettings and back. ParseSettings cuts the text into lines,
 * remembers which section it is in and hands the values to small readers, which keep nothing of a
 * value they cannot read; FormatSettings writes the same keys. DropCutLine prepares text that was
 * read only up to the size limit, and ScaledPlace converts a place from one DPI to another.
 */
#include "RunnerSettings.h"

#include <algorithm>
#include <charconv>

namespace dunit {

namespace {

std::string_view Trimmed(std::string_view Text)
{
    // The newline is not among them because ParseSettings has already cut the text there; the
    // carriage return is, so lines ending in both read the same.
    constexpr std::string_view Blanks = " \t\r\f\v";
    const auto First = Text.find_first_not_of(Blanks);
    if (First == std::string_view::npos)
        return {};
    return Text.substr(First, Text.find_last_not_of(Blanks) - First + 1);
}

// Takes one whole number with blanks around it and nothing else: "12px" fails, since End stops
// short of the text's end, and Value is then left as it was. 5000000 is clamped to 1048576, but a
// number too large for long long fails.
bool ReadInt(std::string_view Text, int& Value)
{
    Text = Trimmed(Text);
    // std::from_chars accepts a minus sign but no plus.
    if (!Text.empty() && Text.front() == '+')
        Text.remove_prefix(1);
    long long Wide = 0;
    const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Wide);
    if (Error != std::errc() || End != Text.data() + Text.size() || Text.empty())
        return false;
    Value = static_cast<int>(std::clamp<long long>(Wide, -FarthestCoordinate, FarthestCoordinate));
    return true;
}

// "x,y,width,height" with a positive size.
bool ReadGeometry(std::string_view Text, TWindowPlace& Place)
{
    int Numbers[4] = {};
    for (int I = 0; I < 4; ++I) {
        // The fourth number takes all the text that is left, so a fifth one makes ReadInt fail at
        // the comma.
        const auto Comma = I < 3 ? Text.find(',') : Text.size();
        if (Comma == std::string_view::npos || !ReadInt(Text.substr(0, Comma), Numbers[I]))
            return false;
        Text.remove_prefix(std::min(Text.size(), Comma + 1));
    }
    if (Numbers[2] <= 0 || Numbers[3] <= 0)
        return false;
    Place.Known = true;
    Place.X = Numbers[0];
    Place.Y = Numbers[1];
    Place.Width = Numbers[2];
    Place.Height = Numbers[3];
    return true;
}

// "height,height,...": each a number from 0 to FarthestCoordinate, not all
// 0, at most MostPanes; anything else keeps none.
std::vector<int> ReadPanes(std::string_view Text)
{
    std::vector<int> Heights;
    bool Some = false;
    while (Heights.size() < MostPanes) {
        const auto Comma = std::min(Text.find(','), Text.size());
        int Height = 0;
        if (!ReadInt(Text.substr(0, Comma), Height) || Height < 0)
            return {};
        Heights.push_back(Height);
        Some = Some || Height > 0;
        if (Comma == Text.size())
            return Some ? Heights : std::vector<int>{};
        Text.remove_prefix(Comma + 1);
    }
    // More text follows the last height allowed, so the whole list is refused, not cut short.
    return {};
}

} // namespace

void DropCutLine(std::string& Text, unsigned long long FileSize)
{
    if (Text.size() < MaxSettingsSize || FileSize <= MaxSettingsSize)
        return;
    const auto LastLine = Text.rfind('\n');
    // Keeps the last newline itself. Without one the only line is the cut one, and nothing is
    // left.
    Text.resize(LastLine == std::string::npos ? 0 : LastLine + 1);
}

TWindowPlace ScaledPlace(TWindowPlace Place, int From, int To)
{
    if (From <= 0 || To <= 0 || From == To)
        return Place;
    const auto Scale = [From, To](int Value) {
        // Adds half of From, away from zero, before the division cuts towards zero; both parts are
        // doubled to stay in whole numbers. From 96 to 144, 101 gives (29088 + 96) / 192 = 152,
        // and -101 gives -152.
        const long long Scaled = (static_cast<long long>(Value) * To * 2 + (Value < 0 ? -From : From)) / (2LL * From);
        return static_cast<int>(std::clamp<long long>(Scaled, -FarthestCoordinate, FarthestCoordinate));
    };
    Place.X = Scale(Place.X);
    Place.Y = Scale(Place.Y);
    Place.Width = Scale(Place.Width);
    Place.Height = Scale(Place.Height);
    for (int& Pane : Place.Panes)
        Pane = Scale(Pane);
    return Place;
}

TRunnerSettings ParseSettings(std::string_view Text)
{
    TRunnerSettings Settings;
    std::string_view Section;
    while (!Text.empty()) {
        const auto End = std::min(Text.find('\n'), Text.size());
        const std::string_view Line = Trimmed(Text.substr(0, End));
        Text.remove_prefix(std::min(Text.size(), End + 1));
        if (Line.size() >= 2 && Line.front() == '[' && Line.back() == ']') {
            Section = Line.substr(1, Line.size() - 2);
            continue;
        }
        const auto Equals = Line.find('=');
        if (Equals == 0 || Equals == std::string_view::npos)
            continue;
        const std::string_view Name = Trimmed(Line.substr(0, Equals)), Value = Trimmed(Line.substr(Equals + 1));
        // When a key comes twice the later one wins, except that an unreadable Geometry leaves the
        // earlier place standing. Ticks are all kept in order, duplicates too.
        if (Section == "Window" && Name == "Geometry")
            ReadGeometry(Value, Settings.Place);
        else if (Section == "Window" && Name == "Maximized")
            Settings.Place.Maximized = Value == "1";
        else if (Section == "Window" && Name == "Panes")
            Settings.Place.Panes = ReadPanes(Value);
        else if (Section == "Ticks")
            Settings.Ticks.emplace_back(std::string(Name), Value != "0");
    }
    return Settings;
}

std::string FormatSettings(const TRunnerSettings& Settings)
{
    const TWindowPlace& Place = Settings.Place;
    std::string Text = "[Window]\n";
    // Left out when no place is known, so that reading the text back leaves Known false.
    if (Place.Known)
        Text += "Geometry=" + std::to_string(Place.X) + ',' + std::to_string(Place.Y) + ',' +
                std::to_string(Place.Width) + ',' + std::to_string(Place.Height) + '\n';
    Text += std::string("Maximized=") + (Place.Maximized ? "1" : "0") + '\n';
    if (!Place.Panes.empty()) {
        Text += "Panes=";
        for (std::size_t Pane = 0; Pane < Place.Panes.size(); ++Pane) {
            if (Pane)
                Text += ',';
            Text += std::to_string(Place.Panes[Pane]);
        }
        Text += '\n';
    }
    Text += "\n[Ticks]\n";
    for (const auto& [Path, Ticked] : Settings.Ticks)
        Text += Path + '=' + (Ticked ? "1" : "0") + '\n';
    return Text;
}

} // namespace dunit
