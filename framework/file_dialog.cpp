#include "framework/file_dialog.h"

#include <objbase.h>
#include <shlobj.h>

#include <algorithm>
#include <vector>

#include "framework/dialog.h"
#include "platform/text.h"

namespace framework {

namespace {
FileDialogStandIn standInForTests;

// The filter with its "|" separators turned into the terminating zeros the platform expects.
std::wstring PlatformFilter(const std::string& filter) {
    std::wstring text = platform::Widen(filter);
    for (wchar_t& c : text) {
        if (c == L'|')
            c = L'\0';
    }
    return text;
}

std::wstring CurrentFolder() {
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    std::wstring folder(size, L'\0');
    folder.resize(GetCurrentDirectoryW(size, folder.data()));
    return folder;
}
bool IsShortcut(const std::wstring& path) {
    constexpr wchar_t Extension[] = L".lnk";
    constexpr size_t Length = sizeof(Extension) / sizeof(Extension[0]) - 1;
    return path.size() > Length && CompareStringOrdinal(path.c_str() + path.size() - Length, static_cast<int>(Length),
                                                        Extension, static_cast<int>(Length), TRUE) == CSTR_EQUAL;
}

// The file a shortcut refers to, or empty when it refers to none that exists.
std::wstring ShortcutTarget(const std::wstring& shortcut) {
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::wstring target;
    IShellLinkW* link = nullptr;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link))) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
        SUCCEEDED(file->Load(shortcut.c_str(), STGM_READ))) {
        // The target's item list holds its names in UTF-16 everywhere; the plain path that GetPath
        // gives can be a code page text that has lost every Japanese character.
        PIDLIST_ABSOLUTE item = nullptr;
        std::vector<wchar_t> buffer(32768, L'\0');
        if (link->GetIDList(&item) == S_OK &&
            SHGetPathFromIDListEx(item, buffer.data(), static_cast<DWORD>(buffer.size()), GPFIDL_DEFAULT))
            target = buffer.data();
        CoTaskMemFree(item);
    }
    if (file)
        file->Release();
    if (link)
        link->Release();
    if (SUCCEEDED(com))
        CoUninitialize();
    const DWORD attributes = target.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return {};
    return target;
}
} // namespace

void ReplaceFileDialogForTests(FileDialogStandIn standIn) { standInForTests = std::move(standIn); }

bool PickFileToOpen(HWND owner, const OpenFileRequest& request, std::string& path) {
    // Long enough for any path the shell can hand back, far beyond the classic limit.
    std::vector<wchar_t> buffer(32768, L'\0');
    const std::wstring initialFile = platform::Widen(request.initialFile);
    initialFile.copy(buffer.data(), std::min(initialFile.size(), buffer.size() - 1));
    const std::wstring extension = platform::Widen(request.defaultExtension);
    const std::wstring filter = PlatformFilter(request.filter);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner ? owner : DefaultOwner();
    dialog.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = static_cast<DWORD>(buffer.size());
    dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    // Only a file that exists comes back. Without OFN_NODEREFERENCELINKS a picked shortcut comes back
    // as the file it refers to, so its folder is the one the caller takes.
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_ENABLESIZING | OFN_FILEMUSTEXIST |
                   OFN_PATHMUSTEXIST;

    // The open dialog makes the folder it was in the process's current folder, and OFN_NOCHANGEDIR
    // does not stop it for opening; a current folder on a memory card keeps the system from
    // ejecting the card safely, so the old one is put back by hand.
    const std::wstring currentFolder = CurrentFolder();
    const bool confirmed = standInForTests ? standInForTests(dialog) : GetOpenFileNameW(&dialog) != 0;
    if (!currentFolder.empty())
        SetCurrentDirectoryW(currentFolder.c_str());
    if (!confirmed)
        return false;
    std::wstring picked = buffer.data();
    // Some dialogs hand back the shortcut itself all the same (Wine's does); its target is taken
    // here, and a shortcut whose target is gone counts as nothing picked, as a missing file would.
    if (IsShortcut(picked))
        picked = ShortcutTarget(picked);
    if (picked.empty())
        return false;
    return platform::NarrowExact(picked, path);
}

} // namespace framework
