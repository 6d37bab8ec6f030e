/*
 * Nested scopes chain through FOuter; Done hands the last text outward, and the outermost one
 * speaks it.
 */
#include "Announce.h"

#include <utility>

namespace vcl {

TClickAnnouncement*& TClickAnnouncement::Current()
{
    static TClickAnnouncement* Running = nullptr;
    return Running;
}

TClickAnnouncement::TClickAnnouncement() : FOuter(Current())
{
    Current() = this;
}

TClickAnnouncement::~TClickAnnouncement()
{
    Current() = FOuter;
}

void TClickAnnouncement::Done()
{
    if (!FShown)
        return;
    if (FOuter)
        FOuter->FShown = std::move(FShown);
    else
        Announce(*FShown);
    // A moved-from optional still holds a value; without this a second Done would repeat.
    FShown.reset();
}

void TClickAnnouncement::Shown(const std::string& Text)
{
    if (TClickAnnouncement* Running = Current())
        Running->FShown = Text;
}

} // namespace vcl
