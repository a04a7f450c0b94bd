// hold_file PATH MILLISECONDS: opens PATH as an editor, a sync client or a virus scanner does on
// Windows (reading, sharing reads and writes but not deletion), prints "holding" once it holds
// the file, and lets go after MILLISECONDS. While it holds the file, Windows refuses to replace or
// delete it. Exits with 1 when the file cannot be opened.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int wmain(int argc, wchar_t *argv[])
{
    if (argc != 3)
        return 2;
    const HANDLE file = CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    std::puts("holding");
    std::fflush(stdout);
    Sleep(static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)));
    CloseHandle(file);
    return 0;
}
