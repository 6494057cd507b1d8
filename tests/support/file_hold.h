#pragma once

#include <windows.h>

#include <string>

#include "platform/text.h"

// Holds a file open as a virus scanner, the search indexer or another program does (reading, letting
// others read and write, but not delete or rename it) until Release; a missing file is made, empty.
class FileHold {
public:
    explicit FileHold(const std::string& path)
        : handle(CreateFileW(platform::Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~FileHold() { Release(); }
    FileHold(const FileHold&) = delete;
    FileHold& operator=(const FileHold&) = delete;

    bool Holding() const { return handle != INVALID_HANDLE_VALUE; }
    void Release() {
        if (Holding())
            CloseHandle(handle);
        handle = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle;
};
