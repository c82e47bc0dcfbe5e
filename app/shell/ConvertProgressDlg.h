// ConvertProgressDlg.h - CConvertProgressDlg, the modeless dialog that shows
// a conversion's progress and lets the user cancel it (the engine's progress
// display).
//
// The conversion driver writes the percent, the progress bar and the three
// texts (through the Set* helpers, which keep member and control alike) and
// reads the open-when-done check box. A one-second timer shows the time used
// and the estimated time remaining; a tick counts at least one second, and
// the time follows the clock also when ticks come late or not at all (a
// page that keeps the thread busy): the driver's updates bring it up to date.
// A path longer than its field shows its end after "...".
#pragma once

#include <time.h>

#include "ConvertProgress.h"
#include "afxwin.h"
#include "afxcmn.h"
#include "ShellResource.h"

class CConvertProgressDlg : public CDialog, public IConvertProgress {
public:
    CConvertProgressDlg();
    ~CConvertProgressDlg() override;

    enum { IDD = IDD_CONVERT_PROGRESS };

    // Creates the modeless dialog from its template.
    BOOL Create(CWnd* pParentWnd = NULL);

    // seconds = 0, shows the dialog and starts the one-second timer.
    void Start();
    // Hides the dialog and kills the timer.
    void Stop();
    // Back above the main window when something left it below (each tick
    // and each report).
    void KeepAboveOwner();

    void ShowProgress() override;                    // shows the dialog
    void SetPercent(int nPercent) override;          // the percent and the progress bar
    void SetCurrentPage(LPCTSTR lpszPage) override;  // 1045
    void SetSource(LPCTSTR lpszChm) override;        // 1047
    void SetDestination(LPCTSTR lpszPdf) override;   // 1048
    void SetOpenWhenDone(BOOL bOpen) override;       // 1072
    BOOL GetOpenWhenDone() const override;

    // The shell's kind-1 progress report, the default progress callback
    // wherever this dialog is linked in: while the converting flag is set,
    // creates the dialog when there is none (g_pConvertProgress), owned by
    // the main window so that it stays in front of it, and starts it; when
    // the flag is clear, stops the dialog if there is one.
    static void Report();

    // "Time used: %02d:%02d:%02d" and "Time remaining: ..." of a count of
    // seconds; the remaining time of a percent after some seconds (-1 when
    // it is not shown: at 0 % and 100 %).
    static CString FormatTime(LPCTSTR lpszLabel, int nSeconds);
    static int RemainingSeconds(int nPercent, int nSeconds);

    int m_nPercent;
    CButton m_btnOpen;           // 1072
    CProgressCtrl m_ctlProgress; // 1043
    CString m_strCurrent;        // 1045
    CString m_strDestination;    // 1048
    CString m_strSource;         // 1047
    int m_nSeconds;
    UINT_PTR m_nTimer;
    DWORD m_dwCurrentShown;  // when the current-page control was last written
    clock_t m_clkStarted;    // the clock at Start

    // The text as it fits the width of a path field: whole when it does, or
    // when the field's own path ellipsis can fit it (its last part fits);
    // else "..." and as much of its end as fits.
    CString FitPath(UINT nID, const CString& strText);

protected:
    // Shows the time used, and on odd seconds the time remaining.
    void ShowTimes();
    // Whole seconds since Start by the clock.
    int ClockSeconds() const;
    // Brings the times up to the clock when ticks fell behind.
    void CatchUpTimes();
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnCancelConvert();
    afx_msg void OnClose();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()
};

// The running conversion's progress dialog, or null.
CConvertProgressDlg* ConvertProgressDlg();
