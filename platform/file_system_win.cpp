#include "platform/file_system.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/file_stream.h"
#include "platform/module_path.h"
#include "platform/text.h"

namespace platform {

namespace {
// Empty when the path is empty or no code page 932 text; every call below fails on an empty path.
std::wstring WidePath(const std::string& path) {
    std::wstring wide;
    if (!WidenExact(path, wide))
        return {};
    return wide;
}
} // namespace

SystemPath::SystemPath(const std::string& cp932) : native(WidePath(cp932)) {}

bool SystemPath::Text(std::string& cp932) const { return NarrowExact(native, cp932); }

SystemPath SystemPath::ReplaceAfterLastDot(std::wstring_view text) const {
    const size_t separator = native.find_last_of(L"\\/");
    const size_t dot = native.rfind(L'.');
    std::wstring path = native;
    if (dot == std::wstring::npos || (separator != std::wstring::npos && dot < separator))
        path += text;
    else
        path.replace(dot + 1, std::wstring::npos, text);
    return SystemPath(std::move(path));
}

bool PathExists(const std::string& path) {
    const std::wstring wide = WidePath(path);
    return !wide.empty() && GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool ReadFileStamp(const std::string& path, std::uint64_t& size, std::uint64_t& writeTime) {
    const std::wstring wide = WidePath(path);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (wide.empty() || !GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data))
        return false;
    size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    writeTime =
        (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    return true;
}

bool SameFileName(const std::string& left, const std::string& right) {
    std::wstring wideLeft;
    std::wstring wideRight;
    // Bytes that are no code page 932 text name no file the system could match case-blind.
    if (!WidenExact(left, wideLeft) || !WidenExact(right, wideRight))
        return left == right;
    return CompareStringOrdinal(wideLeft.c_str(), static_cast<int>(wideLeft.size()), wideRight.c_str(),
                                static_cast<int>(wideRight.size()), TRUE) == CSTR_EQUAL;
}

FindFile::~FindFile() { Close(); }

void FindFile::Close() {
    if (handle)
        FindClose(handle);
    handle = nullptr;
}

bool FindFile::TakeEntry(const void* findData) {
    const auto* data = static_cast<const WIN32_FIND_DATAW*>(findData);
    if (!NarrowExact(data->cFileName, name))
        return false;
    attributes = data->dwFileAttributes;
    lastWrite =
        (static_cast<std::uint64_t>(data->ftLastWriteTime.dwHighDateTime) << 32) | data->ftLastWriteTime.dwLowDateTime;
    return true;
}

bool FindFile::First(const std::string& pattern) {
    Close();
    const std::wstring widePattern = WidePath(pattern);
    if (widePattern.empty())
        return false;
    WIN32_FIND_DATAW data{};
    HANDLE found = FindFirstFileW(widePattern.c_str(), &data);
    if (found == INVALID_HANDLE_VALUE)
        return false;
    handle = found;
    return TakeEntry(&data) || Next();
}

bool FindFile::Next() {
    if (!handle)
        return false;
    WIN32_FIND_DATAW data{};
    while (FindNextFileW(handle, &data)) {
        if (TakeEntry(&data))
            return true;
    }
    return false;
}

bool FindFile::IsDirectory() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

namespace {
bool LocalDosTime(const FILETIME& written, std::uint32_t& dosDateTime) {
    FILETIME local{};
    WORD date = 0;
    WORD time = 0;
    if (!FileTimeToLocalFileTime(&written, &local) || !FileTimeToDosDateTime(&local, &date, &time))
        return false;
    dosDateTime = (static_cast<std::uint32_t>(date) << 16) | time;
    return true;
}
} // namespace

bool FindFile::LastWriteDosTime(std::uint32_t& dosDateTime) const {
    const FILETIME written{static_cast<DWORD>(lastWrite), static_cast<DWORD>(lastWrite >> 32)};
    return LocalDosTime(written, dosDateTime);
}

bool ReadLastWriteDosTime(const std::string& path, std::uint32_t& dosDateTime) {
    const std::wstring wide = WidePath(path);
    if (wide.empty())
        return false;
    // Only the attributes are read, and every share mode is granted: a picture that another program
    // still writes, or that a scanner holds, keeps its time.
    HANDLE file =
        CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    FILETIME written{};
    const BOOL haveTime = GetFileTime(file, nullptr, nullptr, &written);
    CloseHandle(file);
    return haveTime && LocalDosTime(written, dosDateTime);
}

void FailDriveErrorsQuietly() { SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX); }

std::vector<std::string> LogicalDriveRoots() {
    std::vector<std::string> roots;
    const DWORD mask = GetLogicalDrives();
    for (int letter = 0; letter < 26; ++letter) {
        if (mask & (1u << letter))
            roots.push_back(std::string(1, static_cast<char>('A' + letter)) + ":\\");
    }
    return roots;
}

bool IsRemovableDriveRoot(const std::string& root) {
    const std::wstring wide = WidePath(root);
    // GetDriveType takes an empty path for the current drive's root.
    return !wide.empty() && GetDriveTypeW(wide.c_str()) == DRIVE_REMOVABLE;
}

std::wstring ModulePath(HMODULE module) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return {};
        // A path that fills the buffer may have been cut: only a shorter one is known to be whole.
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

SystemPath ModuleFilePath() { return SystemPath(ModulePath(nullptr)); }

bool ReadWholeFile(const SystemPath& path, std::string& contents) {
    if (path.Native().empty())
        return false;
    FilePtr file(_wfopen(path.Native().c_str(), L"rb"));
    return file && ReadToEnd(file.get(), contents);
}

bool RemoveFile(const std::string& path) {
    const std::wstring wide = WidePath(path);
    return !wide.empty() && DeleteFileW(wide.c_str()) != 0;
}

bool MakeDirectory(const std::string& path) {
    const std::wstring wide = WidePath(path);
    return !wide.empty() && CreateDirectoryW(wide.c_str(), nullptr) != 0;
}

namespace {
std::function<void(unsigned)> replaceRetryWait;

// A virus scanner or the search indexer opens a freshly written file for a moment, and a rename fails
// while it holds either file. Waiting a little and trying again rides that out; the waits add up to
// 450 ms, so a file that stays locked costs the user no more than that.
std::uint32_t WithRetries(const std::function<bool()>& move) {
    constexpr DWORD Waits[] = {10, 20, 40, 80, 100, 100, 100};
    for (size_t attempt = 0;; ++attempt) {
        if (move())
            return 0;
        const DWORD error = GetLastError();
        const bool locked =
            error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_LOCK_VIOLATION;
        if (!locked || attempt == sizeof(Waits) / sizeof(Waits[0]))
            return error;
        if (replaceRetryWait)
            replaceRetryWait(Waits[attempt]);
        else
            Sleep(Waits[attempt]);
    }
}
std::uint32_t MoveWithRetries(const std::string& from, const std::string& to, DWORD flags) {
    const std::wstring wideFrom = WidePath(from);
    const std::wstring wideTo = WidePath(to);
    if (wideFrom.empty() || wideTo.empty())
        return ERROR_INVALID_NAME;
    return WithRetries([&] { return MoveFileExW(wideFrom.c_str(), wideTo.c_str(), flags | MOVEFILE_WRITE_THROUGH); });
}
} // namespace

std::uint32_t MoveOpenFileWithResult(void* file, const std::string& to, bool replace) {
    const std::wstring wideTo = WidePath(to);
    if (wideTo.empty())
        return ERROR_INVALID_NAME;
    std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + wideTo.size() * sizeof(wchar_t));
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = replace ? TRUE : FALSE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(wideTo.size() * sizeof(wchar_t));
    std::memcpy(info->FileName, wideTo.data(), info->FileNameLength);
    return WithRetries([&] {
        return SetFileInformationByHandle(file, FileRenameInfo, info, static_cast<DWORD>(buffer.size())) != 0;
    });
}

std::uint32_t MoveToFreeNameWithResult(const std::string& from, const std::string& to) {
    return MoveWithRetries(from, to, 0);
}

void SetReplaceRetryWait(std::function<void(unsigned milliseconds)> wait) { replaceRetryWait = std::move(wait); }

bool ReplaceFileWith(const std::string& replacement, const std::string& target) {
    return ReplaceFileWithResult(replacement, target) == 0;
}

std::uint32_t ReplaceFileWithResult(const std::string& replacement, const std::string& target) {
    return MoveWithRetries(replacement, target, MOVEFILE_REPLACE_EXISTING);
}

const std::string& RunTag() {
    static const std::string tag = [] {
        FILETIME created{};
        FILETIME unused{};
        GetProcessTimes(GetCurrentProcess(), &created, &unused, &unused, &unused);
        char text[32];
        std::snprintf(text, sizeof(text), "%lx-%lx%08lx", static_cast<unsigned long>(GetCurrentProcessId()),
                      static_cast<unsigned long>(created.dwHighDateTime),
                      static_cast<unsigned long>(created.dwLowDateTime));
        return std::string(text);
    }();
    return tag;
}

} // namespace platform
