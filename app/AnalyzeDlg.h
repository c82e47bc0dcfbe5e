// AnalyzeDlg.h - CAnalyzeDlg, the modeless "Analyzing CHM, please wait..."
// dialog shown while a CHM is opened.
//
// Its progress bar is driven by time, not by the work: it fills in `m_nSteps`
// ticks of a one-second timer, a number the opener derives from the CHM's
// size (StepsForFileSize). The timer is set through the system calls that
// tests script, so they step seconds without waiting.
#pragma once

#include "afxwin.h"
#include "afxcmn.h"
#include "AppResource.h"

class CAnalyzeDlg : public CDialog {
public:
    CAnalyzeDlg();
    ~CAnalyzeDlg() override;

    enum { IDD = IDD_ANALYZE };

    // Ticks that make 100 %; set before Create.
    int m_nSteps;
    CProgressCtrl m_ctlProgress;  // 1043
    UINT_PTR m_nTimer;            // 0 when no timer runs
    int m_nTicks;

    // Creates the modeless dialog from its template with the given parent
    // (every other argument is ignored), starts the one-second timer and
    // puts the bar at 0 of 0..100. Not shown: the creator shows it.
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, void* pContext = NULL) override;
    BOOL Create(CWnd* pParentWnd = NULL);
    // Stops the timer, then destroys the window.
    BOOL DestroyWindow() override;

    // The steps for a CHM of nSize bytes (the low 32 bits of its size, taken
    // as signed): about one second per 50,000 bytes, at least 1.
    static int StepsForFileSize(LONG nSize);
    // The same for the file at lpszPath; 1 when it cannot be read.
    static int StepsForFile(LPCTSTR lpszPath);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Enter and Escape leave the dialog up: the open goes on behind it.
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    // Alt+F4 or the close box while it is up: the user closes the program,
    // which the main window does once the open has ended.
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()
};
