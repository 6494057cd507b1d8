#include "catalogue_fixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "app/settings.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"
#include "platform/text.h"

namespace fixture {

std::string TempFolder() {
    wchar_t buffer[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, buffer);
    return platform::Narrow(buffer);
}

std::string FreshFolder(const std::string& name) {
    const std::string path = TempFolder() + name;
    RemoveTree(path);
    MakeFolder(path);
    return path;
}

void MakeFolder(const std::string& path) {
    EXPECT_TRUE(platform::MakeDirectory(path) || platform::PathExists(path)) << path;
}

void MakeFolder(const std::wstring& path) {
    EXPECT_TRUE(CreateDirectoryW(path.c_str(), nullptr) || GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        << platform::Narrow(path);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    platform::FilePtr file = platform::OpenFile(path, "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), file.get());
}

namespace {
void SetWideMinuteOffset(const std::wstring& path, int minuteOffset) {
    SYSTEMTIME base{};
    base.wYear = 2024;
    base.wMonth = 5;
    base.wDay = 1;
    base.wHour = 10;
    FILETIME local{};
    SystemTimeToFileTime(&base, &local);
    ULARGE_INTEGER ticks{};
    ticks.LowPart = local.dwLowDateTime;
    ticks.HighPart = local.dwHighDateTime;
    ticks.QuadPart += static_cast<ULONGLONG>(minuteOffset) * 60ULL * 10000000ULL;
    local.dwLowDateTime = ticks.LowPart;
    local.dwHighDateTime = ticks.HighPart;
    FILETIME utc{};
    LocalFileTimeToFileTime(&local, &utc);
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << platform::Narrow(path);
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &utc));
    CloseHandle(file);
}

void RemoveWideTree(const std::wstring& wide) {
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(wide.c_str());
        return;
    }
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileW((wide + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = data.cFileName;
            if (name != L"." && name != L"..")
                RemoveWideTree(wide + L"\\" + name);
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    RemoveDirectoryW(wide.c_str());
}

void AddListing(const std::wstring& folder, const std::wstring& relative, std::vector<std::wstring>& lines) {
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..")
            continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            lines.push_back(relative + name + L"\\");
            AddListing(folder + L"\\" + name, relative + name + L"\\", lines);
        } else {
            lines.push_back(relative + name + L" " + std::to_wstring(data.nFileSizeLow) + L" " +
                            std::to_wstring(data.ftLastWriteTime.dwHighDateTime) + L":" +
                            std::to_wstring(data.ftLastWriteTime.dwLowDateTime));
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
}
} // namespace

void SetMinuteOffset(const std::string& path, int minuteOffset) {
    SetWideMinuteOffset(platform::Widen(path), minuteOffset);
}

void MakeFile(const std::string& path, int minuteOffset, const std::string& bytes) {
    WriteBytes(path, bytes);
    SetMinuteOffset(path, minuteOffset);
}

void MakeFile(const std::wstring& path, int minuteOffset) {
    {
        platform::FilePtr file(_wfopen(path.c_str(), L"wb"));
        ASSERT_NE(file, nullptr) << platform::Narrow(path);
        std::fputs("jpeg", file.get());
    }
    SetWideMinuteOffset(path, minuteOffset);
}

void RemoveTree(const std::string& path) { RemoveWideTree(platform::Widen(path)); }

std::vector<std::wstring> Listing(const std::wstring& folder) {
    std::vector<std::wstring> lines;
    AddListing(folder, L"", lines);
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::string ReadBytes(const std::string& path) {
    std::string bytes;
    platform::FilePtr file = platform::OpenFile(path, "rb");
    if (!file)
        return bytes;
    char chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof(chunk), file.get())) > 0)
        bytes.append(chunk, got);
    return bytes;
}

void EmptyCardDrives() {
    for (const char* root : {"B:\\", "M:\\", "N:\\"}) {
        for (const char* name : {"dcim", "other", "pictures"})
            RemoveTree(std::string(root) + name);
    }
    RemoveTree("C:\\dcim");
}

bool Exists(const std::string& path) { return platform::PathExists(path); }

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

void UseSettings(const std::vector<std::string>& lines) {
    const std::string path = TempFolder() + "catalogue_settings.ini";
    std::string text = "[data]\r\n";
    for (const std::string& line : lines)
        text += line + "\r\n";
    WriteBytes(path, text);
    settingsPath = platform::SystemPath(path);
}

std::vector<std::string> FolderListing(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileW(platform::Widen(folder + "\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..")
            continue;
        names.push_back(platform::Narrow(name) + ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? "/" : ""));
    } while (FindNextFileW(find, &data));
    FindClose(find);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace fixture
