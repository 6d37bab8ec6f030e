// The roles assistive technology gets for widgets whose role Qt guesses
// wrong: one factory for the whole program, told by each part what it
// needs.
#pragma once

#include <QAccessible>

namespace vcl::qt {

// A widget of ClassName (as its meta-object names it) is AsWindow while it
// is a window, else Inside; NoRole leaves it to Qt.
void SetAccessibleRoles(const char* ClassName, QAccessible::Role AsWindow, QAccessible::Role Inside);

// In a window of ClassName, the splitters' handles and the toolbars'
// separators are separators, not the grips and fillers that a screen
// reader tells as unknown.
void SetSeparatorsWithin(const char* ClassName);

} // namespace vcl::qt
