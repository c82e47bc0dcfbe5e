// MessageWatch.h - the messages of one kind that one window of this thread
// handles while the watch lives, sent or posted (counted as a message loop
// takes them), with their lParam. One watch at a time.
#pragma once
#include <windows.h>

#include <vector>

// Records the lParam of each message of one kind that one window of the calling thread receives,
// while the watch lives. Two thread hooks feed it: one sees sent messages as the window procedure
// is called, and the other sees posted ones as a loop removes them. Both write to one static
// State, so a second live watch would take over the first's window and list.
class MessageWatch {
public:
    MessageWatch(HWND hwnd, UINT message) {
        State& state = Current();
        state.hwnd = hwnd;
        state.message = message;
        // Clearing here makes Count start at zero even after an earlier watch filled the list.
        state.lParams.clear();
        m_hSent = ::SetWindowsHookExA(WH_CALLWNDPROC, &Sent, NULL, ::GetCurrentThreadId());
        m_hPosted = ::SetWindowsHookExA(WH_GETMESSAGE, &Posted, NULL, ::GetCurrentThreadId());
    }
    ~MessageWatch() {
        ::UnhookWindowsHookEx(m_hSent);
        ::UnhookWindowsHookEx(m_hPosted);
        Current().hwnd = NULL;
    }
    MessageWatch(const MessageWatch&) = delete;
    MessageWatch& operator=(const MessageWatch&) = delete;

    int Count() const { return (int)Current().lParams.size(); }
    const std::vector<LPARAM>& LParams() const { return Current().lParams; }

private:
    struct State {
        HWND hwnd = NULL;
        UINT message = 0;
        std::vector<LPARAM> lParams;
    };
    static State& Current() {
        // The hook procedures are static and get no instance pointer, so the state lives here,
        // shared by every watch.
        static State s_state;
        return s_state;
    }
    static void Seen(HWND hwnd, UINT message, LPARAM lParam) {
        State& state = Current();
        // A null hwnd means no watch is active, so nothing is recorded then.
        if (state.hwnd != NULL && hwnd == state.hwnd && message == state.message) state.lParams.push_back(lParam);
    }
    static LRESULT CALLBACK Sent(int nCode, WPARAM wParam, LPARAM lParam) {
        const CWPSTRUCT* pMsg = (const CWPSTRUCT*)lParam;
        if (nCode == HC_ACTION) Seen(pMsg->hwnd, pMsg->message, pMsg->lParam);
        return ::CallNextHookEx(NULL, nCode, wParam, lParam);
    }
    static LRESULT CALLBACK Posted(int nCode, WPARAM wParam, LPARAM lParam) {
        const MSG* pMsg = (const MSG*)lParam;
        // Only removals count, so a message peeked with PM_NOREMOVE and later removed is recorded
        // once.
        if (nCode == HC_ACTION && wParam == PM_REMOVE) Seen(pMsg->hwnd, pMsg->message, pMsg->lParam);
        return ::CallNextHookEx(NULL, nCode, wParam, lParam);
    }
    HHOOK m_hSent, m_hPosted;
};
