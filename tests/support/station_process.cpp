// Another station as a program of its own, for the tests that need a file held by another process:
//
//   station_process lock PATH READY GO    holds the lock of the information file PATH, as a station
//                                         updating it does
//   station_process write PATH READY GO   writes the file PATH and holds it as a station filing a
//                                         picture holds what it writes beside the picture's place
//
// It sets the event READY once it holds the file, and ends when the event GO is set, or when the test
// kills it as a power cut or a crash would end a station.
#include <windows.h>

#include <memory>
#include <string>

#include "catalogue/update_lock.h"
#include "platform/file_operations.h"
#include "platform/text.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 5)
        return 2;
    const std::wstring mode = argv[1];
    const std::string path = platform::Narrow(argv[2]);
    const HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[3]);
    const HANDLE go = OpenEventW(SYNCHRONIZE, FALSE, argv[4]);
    if (!ready || !go)
        return 3;
    platform::SystemFileOperations files;
    std::unique_ptr<platform::HeldLock> lock;
    if (mode == L"lock" && !(lock = LockForUpdate(files, path, {})))
        return 4;
    if (mode == L"write" && files.Write(path, std::string(100000, 'w'), 0) != platform::file_error::None)
        return 4;
    SetEvent(ready);
    WaitForSingleObject(go, INFINITE);
    return 0;
}
