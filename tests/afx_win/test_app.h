// Shared helpers of the window-half tests.
#pragma once
#include "afxwin.h"
#include <string>
#include <vector>

// The application object of the test program (main.cpp).
class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp(_T("AfxWinTests")) {}
};
extern CTestApp theTestApp;

#include "MessageBoxRecorder.h"

#include "MessagePump.h"  // PumpPending
#include "RealInput.h"   // PumpUntil and the real pointer
