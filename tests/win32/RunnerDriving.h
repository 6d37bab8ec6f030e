// What the Win32 runner's tests do to it as its user and its message loop
// would, shared by the window's own tests and the contract's driver.
#pragma once

#include <dunit/win32/GUITestRunner.h>
#include <vcl/win32/Text.h>

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

namespace runner_driving {

// Every message waiting, handled as the runner's loop handles it.
inline void Pump(dunit::TGUITestRunner* Runner)
{
    MSG Message;
    while (::PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE)) {
        if (Runner && Runner->Window() && Runner->PreTranslate(Message))
            continue;
        ::TranslateMessage(&Message);
        ::DispatchMessageW(&Message);
    }
}

// A key as the loop gets it in the view that has the focus (the tree if
// none), Shift or Ctrl held or not.
inline void Press(dunit::TGUITestRunner& Runner, WPARAM Key, bool Shift = false, bool Ctrl = false)
{
    BYTE State[256] = {};
    ::GetKeyboardState(State);
    State[VK_SHIFT] = Shift ? 0x80 : 0;
    State[VK_CONTROL] = Ctrl ? 0x80 : 0;
    ::SetKeyboardState(State);
    const HWND Target = ::GetFocus() ? ::GetFocus() : Runner.Tree();
    ::PostMessageW(Target, WM_KEYDOWN, Key, 1);
    ::PostMessageW(Target, WM_KEYUP, Key, static_cast<LPARAM>(0xC0000001u));
    Pump(&Runner);
    State[VK_SHIFT] = 0;
    State[VK_CONTROL] = 0;
    ::SetKeyboardState(State);
}

// A key with Alt held, as the system's keys come, Alt+F4 among them: to
// the window itself, as a window manager hands it on under Wine, whose
// tree view keeps it from the window.
inline void PressWithAlt(dunit::TGUITestRunner& Runner, WPARAM Key)
{
    BYTE State[256] = {};
    ::GetKeyboardState(State);
    State[VK_MENU] = 0x80;
    ::SetKeyboardState(State);
    const HWND Target = Runner.Window();
    // KF_ALTDOWN, in the high word, says Alt is held.
    ::PostMessageW(Target, WM_SYSKEYDOWN, Key, static_cast<LPARAM>(0x20000001u));
    ::PostMessageW(Target, WM_SYSKEYUP, Key, static_cast<LPARAM>(0xE0000001u));
    Pump(&Runner);
    State[VK_MENU] = 0;
    ::SetKeyboardState(State);
}

// The model's row of "Suite/Case", or of a suite alone.
inline std::size_t Node(const dunit::TGUITestRunner& Runner, const std::string& Path)
{
    for (std::size_t Node = 0; Node < Runner.Model().Nodes().size(); ++Node)
        if (Runner.Model().PathOf(Node) == Path)
            return Node;
    ADD_FAILURE() << "no row " << Path;
    return 0;
}

// A click on a row's tick box, or on its name, where the mouse would give it.
inline void ClickRow(dunit::TGUITestRunner& Runner, std::size_t Row, bool OnTickBox = true)
{
    const HTREEITEM Item = Runner.Item(Row);
    ::SendMessageW(Runner.Tree(), TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(Item));
    RECT Text{};
    std::memcpy(&Text, &Item, sizeof Item);
    ASSERT_TRUE(::SendMessageW(Runner.Tree(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&Text)));
    // The tick box stands just before the text.
    const int Box = ::GetSystemMetricsForDpi(SM_CXSMICON, ::GetDpiForWindow(Runner.Window()));
    const POINT At{OnTickBox ? Text.left - Box / 2 - 1 : Text.left + 4, (Text.top + Text.bottom) / 2};
    POINT OnScreen = At;
    ::ClientToScreen(Runner.Tree(), &OnScreen);
    // The tree takes where a click was from the message's own place.
    ::SetCursorPos(OnScreen.x, OnScreen.y);
    ::PostMessageW(Runner.Tree(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(At.x, At.y));
    ::PostMessageW(Runner.Tree(), WM_LBUTTONUP, 0, MAKELPARAM(At.x, At.y));
    Pump(&Runner);
}

// A child's place in its parent's client area.
inline RECT PlaceIn(HWND Parent, HWND Child)
{
    RECT Rect{};
    ::GetWindowRect(Child, &Rect);
    ::MapWindowPoints(nullptr, Parent, reinterpret_cast<POINT*>(&Rect), 2);
    return Rect;
}

inline std::string Clipboard()
{
    std::string Text;
    if (!::OpenClipboard(nullptr))
        return Text;
    if (const HANDLE Data = ::GetClipboardData(CF_UNICODETEXT)) {
        Text = vcl::win32::Narrow(static_cast<const wchar_t*>(::GlobalLock(Data)));
        ::GlobalUnlock(Data);
    }
    ::CloseClipboard();
    return Text;
}

} // namespace runner_driving
