// ScriptedDragDrop.h - a scripted drag for one scope: the drag-and-drop loop
// of the system calls runs the test's script on the data source being dragged
// and ends in a drop with the effect the script answers.
//
// While it is in place the left button reads as held and the pointer as far
// from where the drag began, as when a user's drag leaves the item; other
// keys read as before.
#pragma once
#include <functional>
#include <utility>

#include "ScriptedSystemCalls.h"
#include "afxole.h"

class ScriptedDragDrop {
public:
    typedef std::function<DROPEFFECT(COleDataSource& source)> Script;

    explicit ScriptedDragDrop(Script script) : m_script(std::move(script)) {
        m_pfnKeyState = AfxGetSystemCalls().pfnGetAsyncKeyState;
        s_pActive = this;
        m_calls.Set(&AFX_SYSTEM_CALLS::pfnDoDragDrop, &RunScript);
        m_calls.Set(&AFX_SYSTEM_CALLS::pfnGetAsyncKeyState, &KeyState);
        m_calls.Set(&AFX_SYSTEM_CALLS::pfnGetCursorPos, &CursorPos);
    }
    ~ScriptedDragDrop() { s_pActive = NULL; }

private:
    static HRESULT WINAPI RunScript(LPDATAOBJECT pDataObject, LPDROPSOURCE, DWORD, LPDWORD pdwEffect) {
        // Every drag the product starts is of its own data source.
        *pdwEffect = s_pActive->m_script(*static_cast<COleDataSource*>(pDataObject));
        return DRAGDROP_S_DROP;
    }
    static SHORT WINAPI KeyState(int vKey) {
        return vKey == VK_LBUTTON ? (SHORT)0x8000 : s_pActive->m_pfnKeyState(vKey);
    }
    static BOOL WINAPI CursorPos(LPPOINT lpPoint) {
        lpPoint->x = lpPoint->y = -30000;
        return TRUE;
    }

    ScriptedDragDrop(const ScriptedDragDrop&) = delete;
    ScriptedDragDrop& operator=(const ScriptedDragDrop&) = delete;

    inline static ScriptedDragDrop* s_pActive = NULL;
    Script m_script;
    SHORT(WINAPI* m_pfnKeyState)(int vKey);
    ScriptedSystemCalls m_calls;
};
