// The real pointer in the docking tests: moves and presses through the
// input queue (the drag code reads the cursor itself), each waiting until
// the system shows its effect, and given again when a busy display lost it.
#pragma once
#include "afxwin.h"

#include "MessagePump.h"

namespace docktest {

// Waits, pumping, until the system reports the pointer at the point; FALSE
// when it is not there after a second.
inline bool WaitForCursorAt(int x, int y) {
    for (int i = 0; i < 200; i++) {
        PumpPending();
        CPoint pt;
        ::GetCursorPos(&pt);
        if (pt == CPoint(x, y)) return true;
        ::Sleep(5);
    }
    return false;
}

// Moves the pointer and waits until the system reports it there (the move
// reaches the display server asynchronously).
inline bool MoveCursorTo(int x, int y) { return ::SetCursorPos(x, y) && WaitForCursorAt(x, y); }

// Pumps for a while so that timers fire.
inline void PumpFor(int nMilliseconds) {
    const DWORD dwEnd = ::GetTickCount() + nMilliseconds;
    while ((int)(dwEnd - ::GetTickCount()) > 0) {
        PumpPending();
        ::Sleep(10);
    }
    PumpPending();
}

// --- drags with the real pointer (the drag code reads the cursor itself) ---

// A mouse button event (MOUSEEVENTF_LEFTDOWN, ...) through the input queue.
inline void SendMouse(DWORD dwFlags) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = dwFlags;
    ::SendInput(1, &input, sizeof(input));
    PumpPending();
}

// Moves the pointer through the input queue, so that the move reaches the
// window as a mouse move before any button event sent after it, and waits
// until it is there and stays there: on a busy machine the display server's
// late echo of an earlier move can put the pointer back where it was, and a
// button released then would end the drag in the wrong place.
inline bool DragTo(int x, int y) {
    const int cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
    for (int i = 0; i < 10; i++) {
        INPUT input = {};
        input.type = INPUT_MOUSE;
        input.mi.dx = (x * 65536 + cx / 2) / cx;
        input.mi.dy = (y * 65536 + cy / 2) / cy;
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        ::SendInput(1, &input, sizeof(input));
        if (!(WaitForCursorAt(x, y) || MoveCursorTo(x, y))) return false;
        PumpFor(20);
        CPoint pt;
        ::GetCursorPos(&pt);
        if (pt == CPoint(x, y)) return true;
    }
    return false;
}

// Presses the left button at the point once the pointer has settled there:
// a late pointer event of an earlier move would otherwise be where the drag
// starts.
inline bool PressAt(CPoint pt) {
    bool bSettled = false;
    for (int i = 0; i < 10 && !bSettled; i++) {
        if (!MoveCursorTo(pt.x, pt.y)) return false;
        PumpFor(30);
        CPoint ptNow;
        ::GetCursorPos(&ptNow);
        bSettled = ptNow == pt;
    }
    if (bSettled) SendMouse(MOUSEEVENTF_LEFTDOWN);
    return bSettled;
}

// Moves the pointer and waits until it stays there: a late echo of an
// earlier move (of an earlier test, too) may otherwise carry it back.
inline bool SettleCursorAt(int x, int y) {
    for (int nTry = 0; nTry < 20; nTry++) {
        if (!MoveCursorTo(x, y)) continue;
        PumpFor(30);
        CPoint pt;
        ::GetCursorPos(&pt);
        if (pt == CPoint(x, y)) return true;
    }
    return false;
}

// Presses the left button at the point and waits until the window holds
// the capture; a press that did not get there (a busy display server may
// drop it, or a late move may carry the pointer off) is released and given
// again.
inline bool PressAndCapture(CPoint pt, HWND hwndCapture) {
    for (int nTry = 0; nTry < 5; nTry++) {
        if (!PressAt(pt)) return false;
        for (int i = 0; i < 100; i++) {
            PumpPending();
            if (::GetCapture() == hwndCapture) return true;
            ::Sleep(5);
        }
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
        const CPoint pt(ptFrom.x + (ptTo.x - ptFrom.x) * i / nSteps, ptFrom.y + (ptTo.y - ptFrom.y) * i / nSteps);
        if (!DragTo(pt.x, pt.y)) return false;
    }
    return true;
}

// Releases the left button and waits until no window of this thread holds
// the capture any more.
inline bool ReleaseButton() {
    SendMouse(MOUSEEVENTF_LEFTUP);
    for (int i = 0; i < 200; i++) {
        PumpPending();
        if (::GetCapture() == NULL) return true;
        ::Sleep(5);
    }
    return false;
}

// A key pressed and released through the input queue.
inline void TapKey(WORD wVk) {
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = wVk;
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, input, sizeof(INPUT));
    PumpPending();
}

// Runs the pending messages as the application's loop does: keys pass the
// frame first.
inline void PumpThroughFrame(CWnd* pFrame) {
    MSG msg;
    for (int i = 0; i < 10000 && ::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE); i++) {
        if (msg.message == WM_QUIT) continue;
        if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST && pFrame->PreTranslateMessage(&msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// Escape pressed and released through the input queue, run through the
// frame until bDone answers TRUE; FALSE when it never does.
template <class Done>
inline bool PressEscapeUntil(CWnd* pFrame, Done bDone) {
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = VK_ESCAPE;
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, input, sizeof(INPUT));
    for (int i = 0; i < 400; i++) {
        PumpThroughFrame(pFrame);
        if (bDone()) return true;
        ::Sleep(5);
    }
    return false;
}

// Waits, pumping, until the condition holds; FALSE after some seconds.
template <class Cond>
inline bool WaitUntil(Cond bCond, int nMilliseconds = 5000) {
    const DWORD dwEnd = ::GetTickCount() + nMilliseconds;
    do {
        PumpPending();
        if (bCond()) return true;
        ::Sleep(5);
    } while ((int)(dwEnd - ::GetTickCount()) > 0);
    return false;
}

}  // namespace docktest
