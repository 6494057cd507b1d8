#include <windows.h>

#include <objbase.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/file_dialog.h"
#include "platform/text.h"

namespace {

framework::OpenFileRequest AnyJpeg() {
    framework::OpenFileRequest request;
    request.defaultExtension = "jpg";
    return request;
}

std::wstring TempFolder() {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    return temp;
}

std::wstring CurrentFolder() {
    wchar_t folder[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, folder);
    return folder;
}

void MakeEmptyFile(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
}

// A folder with a picture in it, and a second folder with a shortcut to that picture.
class PictureFolders : public ::testing::Test {
protected:
    void SetUp() override {
        folder = TempFolder() + L"写真表";
        otherFolder = TempFolder() + L"ショートカット";
        CreateDirectoryW(folder.c_str(), nullptr);
        CreateDirectoryW(otherFolder.c_str(), nullptr);
        picture = folder + L"\\顔.jpg";
        MakeEmptyFile(picture);
        startFolder = CurrentFolder();
    }
    void TearDown() override {
        SetCurrentDirectoryW(startFolder.c_str());
        framework::ReplaceFileDialogForTests({});
        DeleteFileW(picture.c_str());
        DeleteFileW(shortcut.c_str());
        RemoveDirectoryW(folder.c_str());
        RemoveDirectoryW(otherFolder.c_str());
    }

    bool MakeShortcut() {
        shortcut = otherFolder + L"\\顔.lnk";
        const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        IShellLinkW* link = nullptr;
        IPersistFile* file = nullptr;
        bool made = SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                               reinterpret_cast<void**>(&link))) &&
                    SUCCEEDED(link->SetPath(picture.c_str())) &&
                    SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
                    SUCCEEDED(file->Save(shortcut.c_str(), TRUE));
        if (file)
            file->Release();
        if (link)
            link->Release();
        if (SUCCEEDED(com))
            CoUninitialize();
        return made && GetFileAttributesW(shortcut.c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    std::wstring folder;
    std::wstring otherFolder;
    std::wstring picture;
    std::wstring shortcut;
    std::wstring startFolder;
};

// One step of a person answering the platform's dialog, taken once its window is there.
enum class Step { TypeAndConfirm, DismissRefusal, Cancel };

struct Answer {
    std::vector<Step> steps;
    std::wstring typed;
    size_t next = 0;
    int ticks = 0;
};
Answer answer;

constexpr int FileNameBox = 0x47C;

bool IsDialogWindow(HWND window) {
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    return std::wstring(className) == L"#32770" && IsWindowVisible(window);
}

BOOL CALLBACK TakeNextStep(HWND window, LPARAM) {
    if (answer.next >= answer.steps.size() || !IsDialogWindow(window))
        return TRUE;
    const bool isFileDialog = GetDlgItem(window, FileNameBox) != nullptr;
    switch (answer.steps[answer.next]) {
    case Step::TypeAndConfirm:
        if (!isFileDialog || !IsWindowEnabled(window))
            return TRUE;
        SetDlgItemTextW(window, FileNameBox, answer.typed.c_str());
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        break;
    case Step::DismissRefusal:
        // The message box the dialog puts up over itself when it refuses a name.
        if (isFileDialog)
            return TRUE;
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        break;
    case Step::Cancel:
        if (!isFileDialog || !IsWindowEnabled(window))
            return TRUE;
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        break;
    }
    ++answer.next;
    return FALSE;
}

void CALLBACK TakeStepLater(HWND, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), TakeNextStep, 0);
    // A dialog that never shows up, or never goes, must not keep the test waiting.
    if (++answer.ticks == 200)
        PostQuitMessage(0);
}

bool PickWithAnswer(std::vector<Step> steps, const std::wstring& typed, std::string& path) {
    answer = {std::move(steps), typed};
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, TakeStepLater);
    const bool picked = framework::PickFileToOpen(nullptr, AnyJpeg(), path);
    KillTimer(nullptr, timer);
    EXPECT_EQ(answer.next, answer.steps.size());
    return picked;
}

TEST_F(PictureFolders, ThePlatformsDialogGivesAnExistingFileAndLeavesTheCurrentFolder) {
    ASSERT_TRUE(SetCurrentDirectoryW(otherFolder.c_str()));
    std::string path = "untouched";
    EXPECT_FALSE(PickWithAnswer({Step::Cancel}, L"", path));
    EXPECT_EQ(path, "untouched");

    EXPECT_TRUE(PickWithAnswer({Step::TypeAndConfirm}, picture, path));
    EXPECT_EQ(path, platform::Narrow(picture));
    // A file or folder that does not exist is refused in the dialog, which stays open.
    path = "untouched";
    EXPECT_FALSE(
        PickWithAnswer({Step::TypeAndConfirm, Step::DismissRefusal, Step::Cancel}, folder + L"\\無い.jpg", path));
    EXPECT_FALSE(PickWithAnswer({Step::TypeAndConfirm, Step::DismissRefusal, Step::Cancel},
                                TempFolder() + L"無いフォルダー\\顔.jpg", path));
    EXPECT_EQ(path, "untouched");

    EXPECT_EQ(CurrentFolder(), otherFolder);
}

TEST_F(PictureFolders, APickedShortcutGivesTheFileItRefersTo) {
    ASSERT_TRUE(MakeShortcut());
    std::string path;
    EXPECT_TRUE(PickWithAnswer({Step::TypeAndConfirm}, shortcut, path));
    EXPECT_EQ(path, platform::Narrow(picture));
}

// Stands in for a dialog that answers with the given path.
void AnswerWith(const std::wstring& answered) {
    framework::ReplaceFileDialogForTests([answered](OPENFILENAMEW& dialog) {
        answered.copy(dialog.lpstrFile, answered.size());
        dialog.lpstrFile[answered.size()] = L'\0';
        return true;
    });
}

TEST_F(PictureFolders, AShortcutHandedBackAsItselfGivesTheFileItRefersTo) {
    ASSERT_TRUE(MakeShortcut());
    std::string path;
    AnswerWith(shortcut);
    EXPECT_TRUE(framework::PickFileToOpen(nullptr, AnyJpeg(), path));
    EXPECT_EQ(path, platform::Narrow(picture));
    // The same name in capitals is a shortcut all the same.
    const std::wstring capitals = otherFolder + L"\\顔.LNK";
    ASSERT_TRUE(MoveFileW(shortcut.c_str(), capitals.c_str()));
    shortcut = capitals;
    AnswerWith(shortcut);
    path.clear();
    EXPECT_TRUE(framework::PickFileToOpen(nullptr, AnyJpeg(), path));
    EXPECT_EQ(path, platform::Narrow(picture));

    // A shortcut whose file is gone is no pick, as a missing file is none.
    DeleteFileW(picture.c_str());
    path = "untouched";
    EXPECT_FALSE(framework::PickFileToOpen(nullptr, AnyJpeg(), path));
    EXPECT_EQ(path, "untouched");
}

TEST_F(PictureFolders, ANameCodePage932CannotHoldGivesNoPath) {
    // A look-alike such as "Cafe.jpg" must never stand in for the picked file.
    const std::wstring inexact = folder + L"\\Caf\u00E9.jpg";
    HANDLE file = CreateFileW(inexact.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    std::string path = "untouched";
    AnswerWith(inexact);
    EXPECT_FALSE(framework::PickFileToOpen(nullptr, AnyJpeg(), path));
    EXPECT_EQ(path, "untouched");
    DeleteFileW(inexact.c_str());
}

TEST_F(PictureFolders, TheRequestReachesTheDialogAsThePlatformExpectsIt) {
    OPENFILENAMEW seen{};
    std::wstring initial;
    std::wstring filter;
    framework::ReplaceFileDialogForTests([&](OPENFILENAMEW& dialog) {
        seen = dialog;
        initial = dialog.lpstrFile;
        for (const wchar_t* part = dialog.lpstrFilter; part && *part; part += wcslen(part) + 1)
            filter += std::wstring(part) + L"|";
        return false;
    });
    std::string path;
    framework::OpenFileRequest request = AnyJpeg();
    request.initialFile = platform::Narrow(folder);
    request.filter = "Image Files (*.jpg)|*.jpg|All Files (*.*)|*.*||";
    EXPECT_FALSE(framework::PickFileToOpen(nullptr, request, path));
    EXPECT_EQ(initial, folder);
    EXPECT_EQ(filter, L"Image Files (*.jpg)|*.jpg|All Files (*.*)|*.*|");
    EXPECT_EQ(std::wstring(seen.lpstrDefExt), L"jpg");
    EXPECT_GE(seen.nMaxFile, static_cast<DWORD>(MAX_PATH));
    // Only files and folders that exist may come back, and a shortcut as the file it refers to.
    EXPECT_EQ(seen.Flags & (OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST),
              static_cast<DWORD>(OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST));
    EXPECT_EQ(seen.Flags & (OFN_NODEREFERENCELINKS | OFN_ALLOWMULTISELECT), 0u);

    // Without a filter every file is listed; without an initial name the box starts empty.
    EXPECT_FALSE(framework::PickFileToOpen(nullptr, AnyJpeg(), path));
    EXPECT_EQ(seen.lpstrFilter, nullptr);
    EXPECT_EQ(initial, L"");
}

TEST_F(PictureFolders, TheCurrentFolderIsPutBackAfterTheDialogMovedIt) {
    // The platform's open dialog makes the folder it was in the current one.
    ASSERT_TRUE(SetCurrentDirectoryW(otherFolder.c_str()));
    for (const bool confirmed : {true, false}) {
        SCOPED_TRACE(confirmed ? "confirmed" : "cancelled");
        framework::ReplaceFileDialogForTests([&](OPENFILENAMEW& dialog) {
            SetCurrentDirectoryW(folder.c_str());
            picture.copy(dialog.lpstrFile, picture.size());
            dialog.lpstrFile[picture.size()] = L'\0';
            return confirmed;
        });
        std::string path;
        EXPECT_EQ(framework::PickFileToOpen(nullptr, AnyJpeg(), path), confirmed);
        EXPECT_EQ(path, confirmed ? platform::Narrow(picture) : "");
        EXPECT_EQ(CurrentFolder(), otherFolder);
    }
}

} // namespace
