// What a screen reader speaks without the focus moving to it: a result
// shown away from the focus, the end of a long task.
#pragma once

#include <optional>
#include <string>

namespace vcl {

// Tells assistive technology to speak Text once, now, as a notification of
// the active window. Nothing where no application runs, or for no text.
// The backend's.
void Announce(const std::string& Text);

// While a click's handler runs: the text an edit was given last is
// announced once the handler has returned, and not when it raised, whose
// error box speaks for itself. Clicks inside a click announce with it.
class TClickAnnouncement {
public:
    TClickAnnouncement();
    ~TClickAnnouncement();
    TClickAnnouncement(const TClickAnnouncement&) = delete;
    TClickAnnouncement& operator=(const TClickAnnouncement&) = delete;

    // The handler returned.
    void Done();
    // An edit was given Text by the program.
    static void Shown(const std::string& Text);

private:
    static TClickAnnouncement*& Current();
    TClickAnnouncement* FOuter;
    std::optional<std::string> FShown;
};

} // namespace vcl
