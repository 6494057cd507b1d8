#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_dialog.h"
#include "exif/exif_tags.h"
#include "exif/shooting_info_dialog.h"
#include "framework/list_box.h"
#include "jpeg_fixture.h"
#include "res/resource.h"

using namespace fixture;
using namespace exif_tags;

namespace {

using Rows = std::vector<std::string>;

const Rows Labels = {"メーカ名",           "機種名",   "撮影日時", "画像サイズ", "焦点距離",  "絞り値",
                     "シャッタースピード", "露出補正", "ISO",      "解放F値",    "フラッシュ"};

Rows ReadRows(HWND listBox) {
    framework::ListBox box;
    box.Attach(listBox);
    Rows rows;
    for (int i = 0; i < box.Count(); ++i)
        rows.push_back(box.Text(i));
    return rows;
}

struct Shown {
    Rows labels;
    Rows values;
};

// Opens the dialog without its own loop (the same OnInitDialog as a modal run) and reads what it shows.
Shown Show(const std::string& path) {
    ShootingInfoDialog dialog(nullptr);
    dialog.imagePath = path;
    EXPECT_TRUE(dialog.Create());
    Shown shown{ReadRows(dialog.Item(IDC_INFO_LABELS)), ReadRows(dialog.Item(IDC_INFO_VALUES))};
    DestroyWindow(dialog.Window());
    return shown;
}

Rows FrameSizeOnly(const std::string& size) {
    return {"", "", "", size, "", "", "", "", "", "", ""};
}

Bytes TypicalCameraPicture() {
    return CameraJpeg(ExifPayload(CameraLayout(false)), 2816, 2112);
}

} // namespace

TEST(ShootingInfoDialog, ShowsTheLabelsBesideTheValuesOfEachKindOfPicture) {
    ExifLayout bare;
    bare.exifIfd = std::vector<Entry>{};
    bare.ifd1 = JpegThumbnailIfd();

    ExifLayout rawThumbnail;
    rawThumbnail.exifIfd = std::vector<Entry>{Long(PixelXDimension, 2816), Long(PixelYDimension, 2112)};
    rawThumbnail.ifd1 = std::vector<Entry>{Short(Compression, 1)};

    const Bytes jfif = Concat({{0xFF, 0xD8},
                               Segment(0xE0, Text("JFIF")),
                               Segment(0xC0, {8, 1, 0xE0, 2, 0x80, 1, 1, 0x11, 0}),
                               {0xFF, 0xD9}});
    struct Case {
        const char* name;
        std::string path;
        Rows values;
    };
    const Case cases[] = {
        {"typical camera picture",
         WriteFile("typical.jpg", TypicalCameraPicture()),
         {"Camera Maker", "Model 5", "2006/05/01 12:34:56", "2816x2112", "5.8 mm", "F2.8", "1/125 sec",
          "+0.66EV", "100", "F2.8", "On"}},
        {"Exif data without the optional tags",
         WriteFile("bare.jpg", CameraJpeg(ExifPayload(bare))),
         {"", "", "", "0x0", "0 mm", "F", " sec", "", "", "F1", ""}},
        {"JFIF picture", WriteFile("jfif.jpg", jfif), FrameSizeOnly("640x480")},
        // Its Exif data is read but names no JPEG thumbnail: the size comes from the frame header.
        {"uncompressed thumbnail", WriteFile("raw.jpg", CameraJpeg(ExifPayload(rawThumbnail), 800, 600)),
         FrameSizeOnly("800x600")},
        {"unreadable file", TempPath("does_not_exist.jpg"), {}},
        {"not a JPEG", WriteFile("text.jpg", Text("not a picture")), {}},
        {"real camera file",
         std::string(TEST_DATA_DIR) + "/canon_sd1200_mm.jpg",
         {"Canon", "Canon PowerShot SD1200 IS", "2010/06/20 20:07:39", "3648x2736", "9.68 mm", "F3.5",
          "1/10 sec", "", "800", "F3.5", "Off"}},
        {"real picture whose Exif data has no Exif IFD", std::string(TEST_DATA_DIR) + "/orientation_f1.jpg",
         FrameSizeOnly("40x80")},
    };
    for (const Case& c : cases) {
        const Shown shown = Show(c.path);
        EXPECT_EQ(shown.labels, Labels) << c.name;
        EXPECT_EQ(shown.values, c.values) << c.name;
    }
}

TEST(ShootingInfoDialog, TemplateHasTheCaptionAndTwoPlainColumns) {
    ShootingInfoDialog dialog(nullptr);
    ASSERT_TRUE(dialog.Create());
    wchar_t caption[32] = {};
    GetWindowTextW(dialog.Window(), caption, 32);
    EXPECT_STREQ(caption, L"撮影条件");
    for (int id : {IDC_INFO_LABELS, IDC_INFO_VALUES}) {
        const LONG_PTR style = GetWindowLongPtrW(dialog.Item(id), GWL_STYLE);
        EXPECT_EQ(style & (LBS_NOSEL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY),
                  LBS_NOSEL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY)
            << id;
        EXPECT_EQ(style & (LBS_SORT | WS_VSCROLL | WS_BORDER), 0) << id;
    }
    EXPECT_NE(GetWindowLongPtrW(dialog.Item(IDC_INFO_LABELS), GWL_EXSTYLE) & WS_EX_RIGHT, 0);
    EXPECT_EQ(GetWindowLongPtrW(dialog.Item(IDC_INFO_VALUES), GWL_EXSTYLE) & WS_EX_RIGHT, 0);
    DestroyWindow(dialog.Window());
}

namespace {

// What the handler showed, read by a timer while its modal dialog runs, which then closes it.
struct ModalWatch {
    int opened = 0;
    Rows values;
};
ModalWatch* watch = nullptr;

BOOL CALLBACK FindShootingInfo(HWND window, LPARAM found) {
    wchar_t caption[32] = {};
    GetWindowTextW(window, caption, 32);
    if (IsWindowVisible(window) && std::wstring(caption) == L"撮影条件")
        *reinterpret_cast<HWND*>(found) = window;
    return TRUE;
}

void CALLBACK CloseShootingInfo(HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindShootingInfo, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog || !watch)
        return;
    ++watch->opened;
    watch->values = ReadRows(GetDlgItem(dialog, IDC_INFO_VALUES));
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

} // namespace

TEST(ShootingInfoHandler, OpensOnlyForACurrentPictureWithAPath) {
    const std::string picture = WriteFile("current.jpg", TypicalCameraPicture());
    MainDialog mainDialog;
    ASSERT_TRUE(mainDialog.Create());
    struct Case {
        const char* name;
        std::vector<std::string> pictures;
        bool byKey;
        int opened;
    };
    const Case cases[] = {
        {"button, no pictures", {}, false, 0},
        {"I key, no pictures", {}, true, 0},
        {"button, current picture without a path", {""}, false, 0},
        {"I key, current picture without a path", {""}, true, 0},
        {"button, a picture", {picture}, false, 1},
        {"I key, a picture", {picture}, true, 1},
    };
    for (const Case& c : cases) {
        std::vector<ImageEntry> entries(c.pictures.size());
        for (std::size_t i = 0; i < entries.size(); ++i)
            entries[i].path = c.pictures[i];
        mainDialog.catalogue.Fill(entries);
        ModalWatch seen;
        watch = &seen;
        const UINT_PTR timer = SetTimer(nullptr, 0, 20, CloseShootingInfo);
        if (c.byKey)
            SendMessageW(mainDialog.Window(), WM_KEYDOWN, 'I', 0);
        else
            SendMessageW(mainDialog.Window(), WM_COMMAND, MAKEWPARAM(IDC_SHOOTING_INFO, BN_CLICKED),
                         reinterpret_cast<LPARAM>(mainDialog.Item(IDC_SHOOTING_INFO)));
        KillTimer(nullptr, timer);
        watch = nullptr;
        EXPECT_EQ(seen.opened, c.opened) << c.name;
        if (c.opened) {
            EXPECT_EQ(seen.values.at(6), "1/125 sec") << c.name;
        }
    }
    mainDialog.catalogue.Clear();
    DestroyWindow(mainDialog.Window());
}
