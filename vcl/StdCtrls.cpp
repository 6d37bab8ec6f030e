/*
 * Runs a button's handler, if set, inside Guard; a raise skips the announcement's Done.
 */
#include "StdCtrls.h"

#include "Announce.h"
#include "Guard.h"

namespace vcl {

void TButton::Click()
{
    if (OnClick)
        Guard([this] {
            TClickAnnouncement Announcement;
            OnClick(this);
            Announcement.Done();
        });
}

} // namespace vcl
