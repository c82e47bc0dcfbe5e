// ScriptedSystemCalls.h - puts scripted system calls in place for one scope
// and restores the table that was in force when the scope ends.
//
//     ScriptedSystemCalls calls;
//     calls.Set(&AFX_SYSTEM_CALLS::pfnClock, &FakeTicks);
#pragma once
#include "afxsyscalls.h"

#include <type_traits>

class ScriptedSystemCalls {
public:
    ScriptedSystemCalls() : m_saved(AfxGetSystemCalls()) {}
    ~ScriptedSystemCalls() { AfxSetSystemCalls(m_saved); }

    // One entry in place of the one in force.
    template <class TFunction>
    void Set(TFunction AFX_SYSTEM_CALLS::*pEntry, typename std::decay<TFunction>::type pfn) {
        AFX_SYSTEM_CALLS calls = AfxGetSystemCalls();
        calls.*pEntry = pfn;
        AfxSetSystemCalls(calls);
    }

private:
    ScriptedSystemCalls(const ScriptedSystemCalls&) = delete;
    ScriptedSystemCalls& operator=(const ScriptedSystemCalls&) = delete;
    AFX_SYSTEM_CALLS m_saved;
};
