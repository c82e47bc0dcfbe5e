// The test program: the application's own object (theApp) is started once
// by the tests, as tomewise.exe starts it; the state it saves is removed
// before and after.
#include <gtest/gtest.h>

#include "MessageBoxRecorder.h"
#include "TestRegistry.h"
#include "TomewiseApp.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // No file argument reaches the application's command line.
    __argc = 1;
    AfxWinInit(::GetModuleHandle(NULL), NULL, (LPTSTR) "", SW_SHOWNORMAL);
    DeleteRegTree("Software\\KARVOLEN\\Tomewise\\Settings");
    const int nResult = RunAllTestsWithoutMessageBoxes();
    DeleteRegTree("Software\\KARVOLEN\\Tomewise\\Settings");
    return nResult;
}
