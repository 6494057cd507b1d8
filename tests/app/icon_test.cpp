/*
 * Checks that the program's icon group holds a separate image for each listed pixel size, by
 * letting the system pick an image id from the group directory and measuring the icon built from
 * that image.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "res/resource.h"

namespace {

// The bytes belong to the loaded module and are not freed. For a missing resource the result is
// null and size keeps the caller's value.
const BYTE* ResourceBytes(LPCWSTR name, LPCWSTR type, DWORD& size) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, name, type);
    if (!found)
        return nullptr;
    size = SizeofResource(module, found);
    return static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
}

TEST(ProgramIcon, HoldsAnImageOfItsOwnForEverySizeTheShellShowsUpTo200Percent) {
    DWORD groupSize = 0;
    const BYTE* group = ResourceBytes(MAKEINTRESOURCEW(IDR_MAINFRAME), RT_GROUP_ICON, groupSize);
    ASSERT_NE(group, nullptr);
    for (const int size : {16, 20, 24, 32, 40, 48, 64, 256}) {
        SCOPED_TRACE(size);
        // The image the system itself would take for this size; no other is scaled into its place.
        const int id = LookupIconIdFromDirectoryEx(const_cast<BYTE*>(group), TRUE, size, size, LR_DEFAULTCOLOR);
        DWORD imageSize = 0;
        const BYTE* image = ResourceBytes(MAKEINTRESOURCEW(id), RT_ICON, imageSize);
        ASSERT_NE(image, nullptr);
        // Width and height 0 without LR_DEFAULTSIZE keep the stored size, so a 32 pixel image
        // picked for 40 fails below.
        HICON icon =
            CreateIconFromResourceEx(const_cast<BYTE*>(image), imageSize, TRUE, 0x00030000, 0, 0, LR_DEFAULTCOLOR);
        ASSERT_NE(icon, nullptr);
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP colour{};
        GetObjectW(info.hbmColor, sizeof(colour), &colour);
        EXPECT_EQ(colour.bmWidth, size);
        EXPECT_EQ(colour.bmHeight, size);
        // GetIconInfo creates both bitmaps for the caller, who must delete them.
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
}

} // namespace
