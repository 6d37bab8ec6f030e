// Watches, from a thread of its own, for the box that a click or a paste on
// the GUI thread shows: reads its caption, text, owner and place,
// optionally presses Ctrl+C in it and reads the clipboard, then closes it
// with OK.
#pragma once

#include <windows.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <vcl/win32/Text.h>
#include <vcl/win32/Widgets.h>

struct TSeenBox {
    bool Shown = false;
    std::string Caption;
    std::string Text;
    std::string Copied; // what Ctrl+C put in the clipboard
    RECT Bounds{};
    bool OwnerDisabled = false;
    bool ErrorIcon = false;
    bool WarningIcon = false;
    HWND Owner = nullptr;
};

class TErrorBoxWatcher {
public:
    TErrorBoxWatcher(HWND Owner, bool PressCopy) : FThread([this, Owner, PressCopy] { Watch(Owner, PressCopy); }) {}
    ~TErrorBoxWatcher() { Join(); }

    // Call once what may show the box has returned: a box it showed is
    // closed by then, so the watcher stops looking. The box it saw, if any.
    const TSeenBox& Join()
    {
        FDone = true;
        if (FThread.joinable())
            FThread.join();
        return FSeen;
    }

private:
    struct TFind {
        DWORD Process;
        HWND Found;
    };

    static BOOL CALLBACK IsBox(HWND Window, LPARAM Data)
    {
        auto& Find = *reinterpret_cast<TFind*>(Data);
        DWORD Process = 0;
        ::GetWindowThreadProcessId(Window, &Process);
        wchar_t Class[16] = {};
        if (Process == Find.Process && ::IsWindowVisible(Window) && ::GetClassNameW(Window, Class, 16) &&
            std::wstring(Class) == L"#32770") {
            Find.Found = Window;
            return FALSE;
        }
        return TRUE;
    }

    static void Key(WORD Code, bool Up)
    {
        INPUT In{};
        In.type = INPUT_KEYBOARD;
        In.ki.wVk = Code;
        In.ki.dwFlags = Up ? KEYEVENTF_KEYUP : 0;
        ::SendInput(1, &In, sizeof In);
    }

    // Polls Holds until it is true or Seconds have passed: a loaded
    // machine takes its time, and no fixed wait is long enough for it.
    template <typename TCondition> static bool Within(int Seconds, TCondition Holds)
    {
        const auto End = std::chrono::steady_clock::now() + std::chrono::seconds(Seconds);
        while (!Holds()) {
            if (std::chrono::steady_clock::now() > End)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    static std::string Clipboard()
    {
        std::string Text;
        Within(5, [] { return ::OpenClipboard(nullptr) != FALSE; });
        if (const HANDLE Data = ::GetClipboardData(CF_UNICODETEXT)) {
            Text = vcl::win32::Narrow(static_cast<const wchar_t*>(::GlobalLock(Data)));
            ::GlobalUnlock(Data);
        }
        ::CloseClipboard();
        return Text;
    }

    void Watch(HWND Owner, bool PressCopy)
    {
        TFind Find{::GetCurrentProcessId(), nullptr};
        // Until the box shows or what may show it has returned.
        Within(120, [&] {
            ::EnumWindows(IsBox, reinterpret_cast<LPARAM>(&Find));
            return Find.Found || FDone;
        });
        if (!Find.Found)
            return;
        const HWND Box = Find.Found;
        FSeen.Shown = true;
        FSeen.Caption = vcl::win32::WindowText(Box);
        // The system's box keeps its message in the static control 0xFFFF.
        FSeen.Text = vcl::win32::WindowText(::GetDlgItem(Box, 0xFFFF));
        ::GetWindowRect(Box, &FSeen.Bounds);
        FSeen.OwnerDisabled = Owner && !::IsWindowEnabled(Owner);
        // Windows names the icon 0x14, Wine 0x440.
        const HICON Error = ::LoadIconW(nullptr, IDI_ERROR), Warning = ::LoadIconW(nullptr, IDI_WARNING);
        for (const int Id : {0x14, 0x440})
            if (const HWND Icon = ::GetDlgItem(Box, Id)) {
                const auto Shown = reinterpret_cast<HICON>(::SendMessageW(Icon, STM_GETICON, 0, 0));
                FSeen.ErrorIcon = Shown == Error;
                FSeen.WarningIcon = Shown == Warning;
            }
        FSeen.Owner = ::GetWindow(Box, GW_OWNER);
        if (PressCopy) {
            if (::OpenClipboard(nullptr)) {
                ::EmptyClipboard();
                ::CloseClipboard();
            }
            ::SetForegroundWindow(Box);
            Within(10, [Box] { return ::GetForegroundWindow() == Box; });
            Key(VK_CONTROL, false);
            Key('C', false);
            Key('C', true);
            Key(VK_CONTROL, true);
            Within(30, [this] {
                FSeen.Copied = Clipboard();
                return !FSeen.Copied.empty();
            });
        }
        ::PostMessageW(Box, WM_COMMAND, IDOK, 0);
    }

    TSeenBox FSeen;
    std::atomic<bool> FDone = false;
    std::thread FThread;
};
