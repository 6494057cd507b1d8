#include "platform/file_system.h"

#include <windows.h>

#include "platform/text.h"

namespace platform {

bool PathExists(const std::string& path) {
    if (path.empty())
        return false;
    return GetFileAttributesW(Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

FindFile::~FindFile() { Close(); }

void FindFile::Close() {
    if (handle)
        FindClose(handle);
    handle = nullptr;
}

void FindFile::TakeEntry(const void* findData) {
    const auto* data = static_cast<const WIN32_FIND_DATAW*>(findData);
    name = Narrow(data->cFileName);
    attributes = data->dwFileAttributes;
}

bool FindFile::First(const std::string& pattern) {
    Close();
    WIN32_FIND_DATAW data{};
    HANDLE found = FindFirstFileW(Widen(pattern).c_str(), &data);
    if (found == INVALID_HANDLE_VALUE)
        return false;
    handle = found;
    TakeEntry(&data);
    return true;
}

bool FindFile::Next() {
    if (!handle)
        return false;
    WIN32_FIND_DATAW data{};
    if (!FindNextFileW(handle, &data))
        return false;
    TakeEntry(&data);
    return true;
}

bool FindFile::IsDirectory() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

bool ReadLastWriteDosTime(const std::string& path, std::uint32_t& dosDateTime) {
    HANDLE file = CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    FILETIME written{};
    const BOOL haveTime = GetFileTime(file, nullptr, nullptr, &written);
    CloseHandle(file);
    if (!haveTime)
        return false;
    FILETIME local{};
    WORD date = 0;
    WORD time = 0;
    if (!FileTimeToLocalFileTime(&written, &local) || !FileTimeToDosDateTime(&local, &date, &time))
        return false;
    dosDateTime = (static_cast<std::uint32_t>(date) << 16) | time;
    return true;
}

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
    return GetDriveTypeW(Widen(root).c_str()) == DRIVE_REMOVABLE;
}

std::string ModuleFilePath() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return {};
        if (length < buffer.size()) {
            buffer.resize(length);
            return Narrow(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool RemoveFile(const std::string& path) { return DeleteFileW(Widen(path).c_str()) != 0; }

bool MakeDirectory(const std::string& path) { return CreateDirectoryW(Widen(path).c_str(), nullptr) != 0; }

bool MoveFileTo(const std::string& from, const std::string& to) {
    return MoveFileW(Widen(from).c_str(), Widen(to).c_str()) != 0;
}

bool ReplaceFileWith(const std::string& replacement, const std::string& target) {
    return MoveFileExW(Widen(replacement).c_str(), Widen(target).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool CopyFileReplacing(const std::string& source, const std::string& target) {
    return CopyFileW(Widen(source).c_str(), Widen(target).c_str(), FALSE) != 0;
}

namespace {

// The volume and the file index identify a file whatever path names it (case, short names, "..").
bool ReadFileIdentity(const std::string& path, BY_HANDLE_FILE_INFORMATION& identity) {
    // No access rights are needed to read the identity, so an open or locked picture still answers.
    HANDLE file = CreateFileW(Widen(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool read = GetFileInformationByHandle(file, &identity) != 0;
    CloseHandle(file);
    return read;
}

} // namespace

bool IsSameFile(const std::string& path1, const std::string& path2) {
    BY_HANDLE_FILE_INFORMATION first{};
    BY_HANDLE_FILE_INFORMATION second{};
    if (!ReadFileIdentity(path1, first) || !ReadFileIdentity(path2, second))
        return false;
    return first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
}

} // namespace platform
