// ConvertProgress.h - the conversion's state that the shell shares with the
// engine:
//   g_bConverting       nonzero while a conversion runs
//   IConvertProgress    what shows a running conversion's progress
//   g_pConvertProgress  the running conversion's progress display, or null
//   the progress callback   how the engine reports to the view
#pragma once

#include <windows.h>

// Set while a conversion runs; cleared by Cancel, by the Gecko host's
// construction, and by a quit request met in a nested loop. The page walk
// stops when clear.
extern BOOL g_bConverting;

// The display of a conversion's progress (the shell's progress dialog). The
// conversion driver writes it and reads its open-when-done choice.
class IConvertProgress {
public:
    virtual ~IConvertProgress() = default;
    // Shows the display (it may have been hidden).
    virtual void ShowProgress() = 0;
    virtual void SetPercent(int nPercent) = 0;
    virtual void SetCurrentPage(LPCTSTR lpszPage) = 0;
    virtual void SetSource(LPCTSTR lpszChm) = 0;
    virtual void SetDestination(LPCTSTR lpszPdf) = 0;
    virtual void SetOpenWhenDone(BOOL bOpen) = 0;
    virtual BOOL GetOpenWhenDone() const = 0;
};

// Made by the kind-1 report at the start of a conversion; the conversion
// driver deletes it and clears the pointer when the conversion ends.
extern IConvertProgress* g_pConvertProgress;

// The view's progress callback. Kind 0: `lpszText` goes to the status bar.
// Kind 1: the progress display is made when missing, then shown and started
// while the converting flag is set, stopped (hidden) when clear.
typedef void (*PFN_CONVERT_PROGRESS)(int nKind, LPCTSTR lpszText);

// Installs the view's callback (null: the default one). Returns the one
// before (null when it was the default).
PFN_CONVERT_PROGRESS SetConvertProgressHandler(PFN_CONVERT_PROGRESS pfn);
// The default callback, which a program showing the progress dialog sets
// (it does the kind-1 part and has no status bar); without it reports are
// dropped.
void SetDefaultConvertProgressHandler(PFN_CONVERT_PROGRESS pfn);
// What the engine calls.
void ReportConvertProgress(int nKind, LPCTSTR lpszText);
