// Event handlers run guarded: whatever they raise goes to the running
// application's exception display once their frames are left, so that no
// exception unwinds through the toolkit.
#pragma once

#include <exception>

#include "SysUtils.h"

namespace vcl {

// The running application's exception display; one line on standard error
// where no application runs (TApplication::HandleException).
void HandleException(const std::exception& Error);

template <class F>
void Guard(F&& Handler)
{
    try {
        Handler();
    } catch (const std::exception& Error) {
        HandleException(Error);
    } catch (...) {
        HandleException(Exception("Unknown exception"));
    }
}

} // namespace vcl
