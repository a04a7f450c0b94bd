// desktop_keeper READY_FILE SECONDS: runs under Wine beside a Windows build's tests (cmake/wine-run.in).
//
// Wine starts its desktop process (explorer.exe /desktop) with the first window any program makes,
// gives it that program's standard output and error, and keeps it until the last window is gone.
// Started by ctest, that process would hold a test's output open and ctest would wait for it. This
// program makes a window with no output of its own, creates READY_FILE once the desktop is there,
// and keeps the desktop for SECONDS.
#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t *argv[])
{
    if (argc != 3)
        return 2;
    const HWND window =
        CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    const HANDLE ready =
        CreateFileW(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (ready != INVALID_HANDLE_VALUE)
        CloseHandle(ready);
    Sleep(static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)) * 1000);
    if (window)
        DestroyWindow(window);
    return 0;
}
