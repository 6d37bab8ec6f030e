// What a screen reader reads of the backend's own windows beyond what the
// system's accessible objects give. Private to the backend.
#pragma once

#include <windows.h>

#include <string>

namespace vcl::win32 {

// WM_GETOBJECT's answer (W its wParam) for Window's client area: the
// system's own accessible object for it, with Description as its
// description. 0 where none could be made, for DefWindowProc to answer.
LRESULT DescribedClient(HWND Window, WPARAM W, const std::wstring& Description);

} // namespace vcl::win32
