// RealInput.h - keys and pointer through the system's input queue, and a
// pump that pre-translates as the application's message loop does (the
// frame routes keys to its menus in PreTranslateMessage). Every helper
// waits for a state, never for a fixed time.
#pragma once
#include "afxwin.h"

#include <functional>

// Dispatches the pending messages, each offered to the windows'
// PreTranslateMessage first as the message loop does.
inline void PumpTranslated() {
    MSG msg;
    for (int i = 0; i < 10000 && ::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE); i++) {
        if (msg.message == WM_QUIT) continue;
        if (AfxGetThread() != NULL && AfxGetThread()->PreTranslateMessage(&msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// Pumps until the condition holds; FALSE when it does not within about
// five seconds.
inline bool PumpUntil(const std::function<bool()>& condition, int nMilliseconds = 5000) {
    const DWORD dwEnd = ::GetTickCount() + nMilliseconds;
    for (;;) {
        PumpTranslated();
        if (condition()) return true;
        if ((int)(dwEnd - ::GetTickCount()) <= 0) return false;
        ::Sleep(5);
    }
}

// A key goes down or up through the input queue.
inline void KeyEvent(WORD vk, BOOL bUp) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
    ::SendInput(1, &input, sizeof(input));
}

// Alt held down while the letter is typed, released once the condition
// holds (the frame reads Alt's state as the letter arrives).
inline bool AltAnd(WORD vk, const std::function<bool()>& condition) {
    KeyEvent(VK_MENU, FALSE);
    KeyEvent(vk, FALSE);
    const bool bDone = PumpUntil(condition);
    KeyEvent(vk, TRUE);
    KeyEvent(VK_MENU, TRUE);
    PumpTranslated();
    return bDone;
}

// Presses and releases keys through the input queue: each vk of the list
// goes down in order, then all come up in reverse order.
inline void TypeKeys(std::initializer_list<WORD> keys) {
    INPUT inputs[16] = {};
    int n = 0;
    for (WORD vk : keys) {
        inputs[n].type = INPUT_KEYBOARD;
        inputs[n].ki.wVk = vk;
        n++;
    }
    for (auto it = keys.end(); it != keys.begin();) {
        --it;
        inputs[n].type = INPUT_KEYBOARD;
        inputs[n].ki.wVk = *it;
        inputs[n].ki.dwFlags = KEYEVENTF_KEYUP;
        n++;
    }
    ::SendInput(n, inputs, sizeof(INPUT));
}

// Moves the pointer through the input queue and waits until the system
// reports it there and it stays there: on a busy machine the display
// server's late echo of an earlier move can put the pointer back for a
// moment, and a button pressed then would land where it was.
inline bool PointerTo(CPoint pt) {
    const int cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
    auto atPoint = [&] {
        CPoint ptNow;
        ::GetCursorPos(&ptNow);
        return ptNow == pt;
    };
    for (int nTry = 0; nTry < 10; nTry++) {
        INPUT input = {};
        input.type = INPUT_MOUSE;
        // The system maps back with floor(d * size / 65536): rounded up,
        // that is the pixel itself.
        input.mi.dx = (pt.x * 65536 + cx - 1) / cx;
        input.mi.dy = (pt.y * 65536 + cy - 1) / cy;
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        ::SendInput(1, &input, sizeof(input));
        if (!PumpUntil(atPoint, 1000)) {
            ::SetCursorPos(pt.x, pt.y);
            continue;
        }
        // Still there once what the display had queued has come in.
        PumpUntil([] { return false; }, 30);
        if (atPoint()) return true;
    }
    return false;
}

// A left click at the screen point through the input queue, apart from
// the one before as a user's separate clicks are (no double click).
inline bool ClickAt(CPoint pt) {
    static DWORD s_dwLastClick = ::GetTickCount() - 60000;
    PumpUntil([] { return ::GetTickCount() - s_dwLastClick > ::GetDoubleClickTime(); });
    if (!PointerTo(pt)) return false;
    s_dwLastClick = ::GetTickCount();
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, inputs, sizeof(INPUT));
    return true;
}

// Brings the window to the front with the keys; FALSE when the system
// would not.
inline bool BringToFront(CWnd* pWnd) {
    return PumpUntil([&] {
        if (::GetForegroundWindow() != pWnd->GetSafeHwnd()) pWnd->SetForegroundWindow();
        if (::GetForegroundWindow() == pWnd->GetSafeHwnd() && ::GetFocus() == NULL) pWnd->SetFocus();
        return ::GetForegroundWindow() == pWnd->GetSafeHwnd() && ::GetFocus() != NULL;
    });
}
