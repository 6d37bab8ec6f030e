// Text across the boundary: the system's text is UTF-8, Windows' is UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace vcl::win32 {

// Invalid UTF-8 becomes U+FFFD, as Windows converts it.
std::wstring Wide(std::string_view Text);
// A lone surrogate becomes U+FFFD.
std::string Narrow(std::wstring_view Text);
// Wide, with CRLF line ends: an edit shows a bare LF as nothing.
std::wstring WideLines(std::string_view Text);

} // namespace vcl::win32
