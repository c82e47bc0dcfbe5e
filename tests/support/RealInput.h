// RealInput.h - the keyboard and the pointer through the system's input
// queue, as a user's hand gives them, and pumps that wait for the state an
// input should bring about. Each helper waits for a state, never for a
// fixed time, and gives an input again when a busy display server lost it.
#pragma once
#include "afxwin.h"

#include <initializer_list>

#include "MessagePump.h"

// --- pumps ---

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

// Dispatches the pending messages as a frame's own loop does: keys pass
// the frame first.
inline void PumpThroughFrame(CWnd* pFrame) {
    MSG msg;
    for (int i = 0; i < 10000 && ::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE); i++) {
        if (msg.message == WM_QUIT) continue;
        if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST && pFrame->PreTranslateMessage(&msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// Pumps, pre-translating, until the condition holds; FALSE when it does not
// within the time given.
template <class Condition>
inline bool PumpUntil(Condition condition, int nMilliseconds = 5000) {
    const DWORD dwEnd = ::GetTickCount() + nMilliseconds;
    for (;;) {
        PumpTranslated();
        if (condition()) return true;
        if ((int)(dwEnd - ::GetTickCount()) <= 0) return false;
        ::Sleep(5);
    }
}

// Pumps plainly (no pre-translation) until the condition holds; FALSE when
// it does not within the time given.
template <class Condition>
inline bool WaitUntil(Condition condition, int nMilliseconds = 5000) {
    const DWORD dwEnd = ::GetTickCount() + nMilliseconds;
    for (;;) {
        PumpPending();
        if (condition()) return true;
        if ((int)(dwEnd - ::GetTickCount()) <= 0) return false;
        ::Sleep(5);
    }
}

// Pumps for a while so that timers fire, and so that what the display
// server still had queued comes in.
inline void PumpFor(int nMilliseconds) {
    const DWORD dwEnd = ::GetTickCount() + nMilliseconds;
    while ((int)(dwEnd - ::GetTickCount()) > 0) {
        PumpPending();
        ::Sleep(10);
    }
    PumpPending();
}

// --- the pointer ---

inline bool IsCursorAt(CPoint pt) {
    CPoint ptNow;
    return ::GetCursorPos(&ptNow) && ptNow == pt;
}

// Waits, pumping, until the system reports the pointer at the point; FALSE
// when it is not there after a second.
inline bool WaitForCursorAt(CPoint pt) {
    return WaitUntil([pt] { return IsCursorAt(pt); }, 1000);
}

// Puts the pointer at the point and waits until the system reports it there
// (the move reaches the display server asynchronously).
inline bool MoveCursorTo(int x, int y) { return ::SetCursorPos(x, y) && WaitForCursorAt(CPoint(x, y)); }

// Puts the pointer at the point and waits until it stays there: a late echo
// of an earlier move (of an earlier test, too) may otherwise carry it back.
inline bool SettleCursorAt(int x, int y) {
    for (int nTry = 0; nTry < 20; nTry++) {
        if (!MoveCursorTo(x, y)) continue;
        PumpFor(30);
        if (IsCursorAt(CPoint(x, y))) return true;
    }
    return false;
}

// Moves the pointer through the input queue, so that the move reaches the
// window as a mouse move before any button event sent after it, and waits
// until the system reports it there and it stays there: on a busy machine
// the display server's late echo of an earlier move can put the pointer
// back for a moment, and a button pressed then would land where it was.
inline bool PointerTo(CPoint pt) {
    const int cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
    for (int nTry = 0; nTry < 10; nTry++) {
        INPUT input = {};
        input.type = INPUT_MOUSE;
        // The system maps back with floor(d * size / 65536): rounded up,
        // that is the pixel itself.
        input.mi.dx = (pt.x * 65536 + cx - 1) / cx;
        input.mi.dy = (pt.y * 65536 + cy - 1) / cy;
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        ::SendInput(1, &input, sizeof(input));
        if (!WaitForCursorAt(pt) && !MoveCursorTo(pt.x, pt.y)) continue;
        PumpFor(30);
        if (IsCursorAt(pt)) return true;
    }
    return false;
}

// A mouse button event (MOUSEEVENTF_LEFTDOWN, ...) through the input queue.
inline void SendMouse(DWORD dwFlags) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = dwFlags;
    ::SendInput(1, &input, sizeof(input));
    PumpPending();
}

// Left clicks where the pointer is, through the input queue in one go: two
// make a double click.
inline void ClickHere(int nClicks = 1) {
    INPUT inputs[4] = {};
    const int n = nClicks == 2 ? 4 : 2;
    for (int i = 0; i < n; i++) {
        inputs[i].type = INPUT_MOUSE;
        inputs[i].mi.dwFlags = i % 2 == 0 ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    }
    ::SendInput(n, inputs, sizeof(INPUT));
}

// When the last press of ClickAt or PressAt went.
inline DWORD& LastPressTime() {
    static DWORD s_dwLastPress = ::GetTickCount() - 60000;
    return s_dwLastPress;
}

// Waits until a press now is apart from the last one, as a user's separate
// presses are: the system would take it for the second of a double click.
inline void WaitPastDoubleClick() {
    PumpUntil([] { return ::GetTickCount() - LastPressTime() > ::GetDoubleClickTime(); });
}

// A left click at the screen point through the input queue, apart from the
// one before (no double click).
inline bool ClickAt(CPoint pt) {
    WaitPastDoubleClick();
    if (!PointerTo(pt)) return false;
    LastPressTime() = ::GetTickCount();
    ClickHere();
    return true;
}

// A double click at the screen point through the input queue, apart from
// the press before, once the pointer has settled there.
inline bool DoubleClickAt(CPoint pt) {
    WaitPastDoubleClick();
    if (!SettleCursorAt(pt.x, pt.y)) return false;
    LastPressTime() = ::GetTickCount();
    ClickHere(2);
    PumpPending();
    return true;
}

// Presses the left button at the point, apart from the press before, once
// the pointer has settled there: a late pointer event of an earlier move
// would otherwise be where a drag starts.
inline bool PressAt(CPoint pt) {
    WaitPastDoubleClick();
    if (!SettleCursorAt(pt.x, pt.y)) return false;
    LastPressTime() = ::GetTickCount();
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    return true;
}

// Presses the left button at the point and waits until the window holds the
// capture; a press that did not get there (a busy display server may drop
// it, or a late move may carry the pointer off) is released and given again.
inline bool PressAndCapture(CPoint pt, HWND hwndCapture) {
    for (int nTry = 0; nTry < 5; nTry++) {
        if (!PressAt(pt)) return false;
        if (WaitUntil([hwndCapture] { return ::GetCapture() == hwndCapture; }, 500)) return true;
        SendMouse(MOUSEEVENTF_LEFTUP);
        PumpFor(30);
        if (::GetCapture() != NULL) ::ReleaseCapture();
    }
    return false;
}

// Drags with the button held from where the pointer is to the point, in
// steps, each waited for, so that the drag sees its way.
inline bool DragAlong(CPoint ptTo, int nSteps = 6) {
    CPoint ptFrom;
    ::GetCursorPos(&ptFrom);
    for (int i = 1; i <= nSteps; i++) {
        if (!PointerTo(CPoint(ptFrom.x + (ptTo.x - ptFrom.x) * i / nSteps, ptFrom.y + (ptTo.y - ptFrom.y) * i / nSteps)))
            return false;
    }
    return true;
}

// Releases the left button and waits until no window of this thread holds
// the capture any more.
inline bool ReleaseButton() {
    SendMouse(MOUSEEVENTF_LEFTUP);
    return WaitUntil([] { return ::GetCapture() == NULL; }, 1000);
}

// The pointer goes back where a test found it: later tests may look at
// what lies under it.
struct PointerKept {
    POINT pt;
    PointerKept() { ::GetCursorPos(&pt); }
    ~PointerKept() { ::SetCursorPos(pt.x, pt.y); }
};

// --- the keyboard ---

// A key goes down or up through the input queue.
inline void KeyEvent(WORD vk, BOOL bUp) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
    ::SendInput(1, &input, sizeof(input));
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

// A key pressed and released through the input queue.
inline void TapKey(WORD vk) {
    TypeKeys({vk});
    PumpPending();
}

// Alt held down while the letter is typed, released once the condition
// holds (the frame reads Alt's state as the letter arrives).
template <class Condition>
inline bool AltAnd(WORD vk, Condition condition) {
    KeyEvent(VK_MENU, FALSE);
    KeyEvent(vk, FALSE);
    const bool bDone = PumpUntil(condition);
    KeyEvent(vk, TRUE);
    KeyEvent(VK_MENU, TRUE);
    PumpTranslated();
    return bDone;
}

// Escape pressed and released through the input queue, run through the
// frame until the condition holds; FALSE when it never does.
template <class Condition>
inline bool PressEscapeUntil(CWnd* pFrame, Condition done) {
    TypeKeys({VK_ESCAPE});
    const DWORD dwEnd = ::GetTickCount() + 2000;
    for (;;) {
        PumpThroughFrame(pFrame);
        if (done()) return true;
        if ((int)(dwEnd - ::GetTickCount()) <= 0) return false;
        ::Sleep(5);
    }
}

// Brings the window to the front and gives it the focus; FALSE when the
// system would not.
inline bool BringToFront(CWnd* pWnd) {
    return PumpUntil([&] {
        if (::GetForegroundWindow() != pWnd->GetSafeHwnd()) pWnd->SetForegroundWindow();
        if (::GetForegroundWindow() == pWnd->GetSafeHwnd() && ::GetFocus() == NULL) pWnd->SetFocus();
        return ::GetForegroundWindow() == pWnd->GetSafeHwnd() && ::GetFocus() != NULL;
    });
}
