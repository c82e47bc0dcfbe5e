/*
 * Polls the cursor with a window timer every 100 ms. Once the cursor leaves the client area, the
 * callback kills its timer and posts one WM_MOUSELEAVE.
 */
#include "SPTrackMouse.h"
#include "afxsyscalls.h"

static const UINT nPollMilliseconds = 100;

static void CALLBACK TrackMouseTimerProc(HWND hWnd, UINT /*uMsg*/, UINT_PTR idEvent, DWORD /*dwTime*/) {
    CPoint pt;
    AfxGetSystemCalls().pfnGetCursorPos(&pt);
    // The client area counts: over the borders or a caption the pointer
    // has left.
    CRect rect;
    ::GetClientRect(hWnd, rect);
    ::MapWindowPoints(hWnd, NULL, (LPPOINT)&rect, 2);
    // Both tests are needed: a window lying over the client area also means the pointer has left.
    if (rect.PtInRect(pt) && ::WindowFromPoint(pt) == hWnd) return;
    ::KillTimer(hWnd, idEvent);
    ::PostMessage(hWnd, WM_MOUSELEAVE, 0, 0);
}

BOOL SPTrackMouse(LPTRACKMOUSEEVENT lpEventTrack) {
    if (lpEventTrack == NULL || lpEventTrack->cbSize != sizeof(TRACKMOUSEEVENT)) return FALSE;
    HWND hWnd = lpEventTrack->hwndTrack;
    if (!::IsWindow(hWnd)) return FALSE;
    if ((lpEventTrack->dwFlags & TME_LEAVE) == 0) return FALSE;
    if (lpEventTrack->dwFlags & TME_CANCEL) {
        ::KillTimer(hWnd, SP_TRACKMOUSE_TIMER_ID);
        return TRUE;
    }
    // SetTimer with the same id replaces a pending poll, so repeated requests keep a single timer.
    return ::SetTimer(hWnd, SP_TRACKMOUSE_TIMER_ID, nPollMilliseconds, TrackMouseTimerProc) != 0;
}
