// RealInput.h - the keyboard and the pointer through the system's input
// queue, as a user's hand gives them, and pumps that wait for the state an
// input should bring about. Each helper waits for a state, never for a
// fixed time, and gives an input again when a busy display server lost it.
#pragma once
#include "afxwin.h"

#include <commctrl.h>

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

// When the last left press went, as the system stamped it (its double-click
// check compares those times).
inline DWORD& LastPressTime() {
    static DWORD s_dwLastPress = ::GetTickCount() - 60000;
    return s_dwLastPress;
}

// --- the pointer ---
//
// Under Wine a program's move of the pointer (SetCursorPos) warps the X
// pointer inside a short pointer grab, and only when the move changes the
// system's pointer position. The grab makes the X server tell the desktop
// window's thread (explorer, another process) that the pointer entered the
// desktop at the place the X pointer had BEFORE the move, and explorer
// passes that place on to the system as a pointer move when it next reads
// its X events: at once on a quiet machine, tens of milliseconds later on
// a busy one. Left alone, that late report puts the system's pointer back
// at the old place while the X pointer stays at the new one: a window
// there gets a move to it, a button event acts there, GetCursorPos shows
// the X pointer once 100 ms passed without a move, and a later move to the
// old place warps nothing. Nobody moves the pointer by hand here, so a
// hook of this program drops every such report of a place the pointer has
// left, before the system takes it.

inline LRESULT CALLBACK DropLatePointerReport(int nCode, WPARAM wParam, LPARAM lParam) {
    const MSLLHOOKSTRUCT* pEvent = (const MSLLHOOKSTRUCT*)lParam;
    // On a busy machine the system may stamp a press well after this
    // program asked for it: the next press waits from that stamp, or the
    // system would take the two for a double click.
    if (nCode == HC_ACTION && wParam == WM_LBUTTONDOWN && (int)(pEvent->time - LastPressTime()) > 0)
        LastPressTime() = pEvent->time;
    if (nCode == HC_ACTION && wParam == WM_MOUSEMOVE) {
        POINT ptNow;
        if (!(pEvent->flags & LLMHF_INJECTED) && ::GetCursorPos(&ptNow) &&
            (pEvent->pt.x != ptNow.x || pEvent->pt.y != ptNow.y))
            return 1;
    }
    return ::CallNextHookEx(NULL, nCode, wParam, lParam);
}

// Installs the hook once, for the program's life, on the thread that moves
// the pointer (its message pumps run the hook).
inline void DropLatePointerReports() {
    static const HHOOK s_hHook = ::SetWindowsHookExA(WH_MOUSE_LL, &DropLatePointerReport, ::GetModuleHandleA(NULL), 0);
    (void)s_hHook;
}

// Where the system has the pointer: a posted message carries it (unlike
// GetCursorPos, which may answer with the X pointer).
inline CPoint SystemCursorPos() {
    const UINT nProbe = WM_APP + 0x3A7;
    ::PostThreadMessageA(::GetCurrentThreadId(), nProbe, 0, 0);
    MSG msg = {};
    for (int i = 0; i < 100 && !::PeekMessageA(&msg, (HWND)-1, nProbe, nProbe, PM_REMOVE); i++) ::Sleep(1);
    return CPoint(msg.pt.x, msg.pt.y);
}

// TRUE when the system and the X pointer are at the point.
inline bool IsCursorAt(CPoint pt) {
    CPoint ptNow;
    return ::GetCursorPos(&ptNow) && ptNow == pt && SystemCursorPos() == pt;
}

// Puts the pointer at the point, and dispatches the move the windows get.
// When the system has it there already (and the X pointer may be elsewhere,
// left so before this program) it goes a pixel aside first, so that the X
// pointer is warped too. FALSE when the pointer is not there.
inline bool MoveCursorTo(int x, int y) {
    DropLatePointerReports();
    if (SystemCursorPos() == CPoint(x, y)) ::SetCursorPos(x > 0 ? x - 1 : x + 1, y);
    ::SetCursorPos(x, y);
    PumpPending();
    return IsCursorAt(CPoint(x, y));
}

// A mouse event through the input queue that carries the screen point
// itself: the pointer moves there, and a button given in dwButtons
// (MOUSEEVENTF_LEFTDOWN, ...) acts there.
inline void SendMouseAt(CPoint pt, DWORD dwButtons = 0) {
    const int cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    // The system maps back with floor(d * size / 65536): rounded up, that
    // is the pixel itself.
    input.mi.dx = (pt.x * 65536 + cx - 1) / cx;
    input.mi.dy = (pt.y * 65536 + cy - 1) / cy;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | dwButtons;
    ::SendInput(1, &input, sizeof(input));
}

// Moves the pointer as MoveCursorTo does, and then through the input queue
// as a hand moves it (the system's input hooks see it; with the hook above
// in place Wine warps the X pointer for SetCursorPos only); FALSE when the
// pointer is not there.
inline bool PointerTo(CPoint pt) {
    if (!MoveCursorTo(pt.x, pt.y)) return false;
    SendMouseAt(pt);
    PumpPending();
    return IsCursorAt(pt);
}

// A visible top-level window of this thread of the class named, NULL for
// none.
inline HWND VisibleWindowOfClass(const char* pszClass) {
    struct Search {
        const char* pszClass;
        HWND hwndFound;
    } search = {pszClass, NULL};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hwnd, LPARAM lParam) -> BOOL {
            Search* pSearch = (Search*)lParam;
            char szClass[64] = {0};
            ::GetClassNameA(hwnd, szClass, sizeof(szClass));
            if (lstrcmpiA(szClass, pSearch->pszClass) != 0 || !::IsWindowVisible(hwnd)) return TRUE;
            pSearch->hwndFound = hwnd;
            return FALSE;
        },
        (LPARAM)&search);
    return search.hwndFound;
}

// The visible tooltip window of this thread, NULL for none.
inline HWND VisibleTooltip() { return VisibleWindowOfClass(TOOLTIPS_CLASSA); }

// The pointer to the screen's bottom right corner, off the tests' windows.
inline bool MoveCursorAway() {
    return MoveCursorTo(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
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
// the press before, once the pointer stays there.
inline bool DoubleClickAt(CPoint pt) {
    WaitPastDoubleClick();
    if (!MoveCursorTo(pt.x, pt.y)) return false;
    LastPressTime() = ::GetTickCount();
    ClickHere(2);
    PumpPending();
    return true;
}

// A left click at the point, and the wait for the state it brings about;
// FALSE when that does not come.
template <class Condition>
inline bool ClickUntil(CPoint pt, Condition done) {
    return ClickAt(pt) && WaitUntil(done);
}

// A double click at the point, and the wait for the state it brings about;
// FALSE when that does not come.
template <class Condition>
inline bool DoubleClickUntil(CPoint pt, Condition done) {
    return DoubleClickAt(pt) && WaitUntil(done);
}

// Presses the left button at the point, apart from the press before, once
// the pointer stays there: a late report of an earlier move would
// otherwise be where a drag starts.
inline bool PressAt(CPoint pt) {
    WaitPastDoubleClick();
    if (!MoveCursorTo(pt.x, pt.y)) return false;
    LastPressTime() = ::GetTickCount();
    SendMouseAt(pt, MOUSEEVENTF_LEFTDOWN);
    PumpPending();
    return true;
}

// Presses the left button at the point and waits until the condition holds
// (a drag has started, a window holds the capture); FALSE when it does not.
template <class Condition>
inline bool PressUntil(CPoint pt, Condition started) {
    return PressAt(pt) && WaitUntil(started);
}

// Presses the left button at the point and waits until the window holds the
// capture.
inline bool PressAndCapture(CPoint pt, HWND hwndCapture) {
    return PressUntil(pt, [hwndCapture] { return ::GetCapture() == hwndCapture; });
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

// Releases the left button where the pointer stands and waits until no
// window of this thread holds the capture any more.
inline bool ReleaseButton() {
    // Where the pointer stands now: a late move must not carry the release.
    CPoint pt;
    ::GetCursorPos(&pt);
    SendMouseAt(pt, MOUSEEVENTF_LEFTUP);
    PumpPending();
    return WaitUntil([] { return ::GetCapture() == NULL; }, 3000);
}

// The pointer goes back where a test found it: later tests may look at
// what lies under it.
struct PointerKept {
    POINT pt;
    PointerKept() { ::GetCursorPos(&pt); }
    ~PointerKept() { MoveCursorTo(pt.x, pt.y); }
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
