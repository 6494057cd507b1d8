#include <windows.h>

#include <dbt.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/main_dialog.h"
#include "platform/text.h"
#include "platform/window_text.h"
#include "res/resource.h"
#include "tests/catalogue/catalogue_fixture.h"
#include "tests/support/file_dialog_answer.h"
#include "tests/support/picture_fixture.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/window_geometry.h"
#include "view/picture/empty_view.h"

namespace {

// The main window while cards come and go in the removable test drives M: and N:, with the volume
// messages sent as the system sends them to top-level windows.
class CardPresence : public ::testing::Test {
protected:
    void SetUp() override {
        fixture::EmptyCardDrives();
        fixture::UseSettings({"bMaxScreen=0"});
    }
    void TearDown() override {
        dialog.reset();
        SetCurrentDirectoryW(platform::Widen(fixture::TempFolder()).c_str());
        fixture::EmptyCardDrives();
    }

    void Open() {
        dialog = std::make_unique<MainDialog>();
        ASSERT_TRUE(dialog->Create());
        UpdateWindow(Window());
    }

    // A card in drive letter with folder DCIM\folderName holding decodable pictures named in oldest
    // first order, a minute apart.
    static void InsertCard(char letter, const char* folderName, const std::vector<std::string>& names) {
        const std::string dcim = std::string(1, letter) + ":\\DCIM";
        fixture::MakeFolder(dcim);
        fixture::MakeFolder(dcim + "\\" + folderName);
        int minute = 0;
        for (const std::string& name : names) {
            const std::string path = dcim + "\\" + folderName + "\\" + name;
            ASSERT_TRUE(WriteQuadrantJpeg(path, 64, 48, DistinctQuadrants)) << path;
            fixture::SetMinuteOffset(path, minute++);
        }
    }
    // The card taken out of its reader with its files kept aside, and put back as it was.
    static void PullCard(char letter) {
        const std::string root(1, letter);
        ASSERT_TRUE(
            MoveFileW(platform::Widen(root + ":\\DCIM").c_str(), platform::Widen(root + ":\\pictures").c_str()));
    }
    static void PutCardBack(char letter) {
        const std::string root(1, letter);
        ASSERT_TRUE(
            MoveFileW(platform::Widen(root + ":\\pictures").c_str(), platform::Widen(root + ":\\DCIM").c_str()));
    }

    // WM_DEVICECHANGE for a volume of drive letter, as the system sends it.
    void SendVolume(WPARAM event, char letter) const {
        DEV_BROADCAST_VOLUME volume{};
        volume.dbcv_size = sizeof(volume);
        volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
        volume.dbcv_unitmask = std::uint32_t{1} << (letter - 'A');
        volume.dbcv_flags = DBTF_MEDIA;
        SendMessageW(Window(), WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(&volume));
        UpdateWindow(Window());
    }

    HWND Window() const { return dialog->Window(); }
    std::string Caption() const { return platform::ReadWindowText(Window()); }
    std::string Text(int id) const { return platform::ReadWindowText(dialog->Item(id)); }
    std::string Current() const { return dialog->catalogue.count ? dialog->catalogue.CurrentEntry().path : ""; }
    RECT Frame() const { return RectInClient(Window(), dialog->Item(IDC_PICTURE_FRAME)); }

    // The box around the dark pixels painted inside area, kept off its black frame line; empty when
    // there are none.
    RECT DarkPixels(const RECT& area) const {
        const int left = area.left + 4;
        const int top = area.top + 4;
        const int width = area.right - area.left - 8;
        const int height = area.bottom - area.top - 8;
        RECT found{0, 0, 0, 0};
        const std::vector<std::uint32_t> pixels = ScreenPixels(Window(), RECT{left, top, left + width, top + height});
        if (pixels.empty())
            return found;
        bool any = false;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t pixel = pixels[static_cast<size_t>(y) * width + x];
                if ((pixel & 0xFF) > 96 || ((pixel >> 8) & 0xFF) > 96 || ((pixel >> 16) & 0xFF) > 96)
                    continue;
                const RECT dot{left + x, top + y, left + x + 1, top + y + 1};
                if (!any)
                    found = dot;
                UnionRect(&found, &found, &dot);
                any = true;
            }
        }
        return found;
    }

    // The text painted in area is centred in it: its dark pixels' box has the same middle, within a
    // few pixels across and within a line's spacing up and down.
    ::testing::AssertionResult CentredIn(const RECT& area) const {
        const RECT text = DarkPixels(area);
        if (IsRectEmpty(&text))
            return ::testing::AssertionFailure() << "nothing painted";
        const int dx = (text.left + text.right) - (area.left + area.right);
        const int dy = (text.top + text.bottom) - (area.top + area.bottom);
        if (dx < -6 || dx > 6 || dy < -16 || dy > 16)
            return ::testing::AssertionFailure()
                   << "text (" << text.left << "," << text.top << ")-(" << text.right << "," << text.bottom << ") in ("
                   << area.left << "," << area.top << ")-(" << area.right << "," << area.bottom << ")";
        return ::testing::AssertionSuccess();
    }

    OleForTest ole;
    std::unique_ptr<MainDialog> dialog;
};

const std::string ProgramName = "画像ローダー";

TEST_F(CardPresence, AnEmptyViewSaysWhyAndWhatToDo) {
    const std::string folder = fixture::FreshFolder("card_presence_folder");
    fixture::MakeFile(folder + "\\notes.txt", 0);
    const struct {
        const char* name;
        // Lays out the drives and the folder before the window opens; picks a file afterwards when set.
        void (*prepare)();
        const char* pick;
        EmptyView view;
    } cases[] = {
        {"no card", [] {}, nullptr, EmptyView::NoCard},
        {"a removable drive without dcim", [] { fixture::MakeFolder("M:\\other"); }, nullptr, EmptyView::NoCard},
        {"a card without pictures",
         [] {
             fixture::MakeFolder("M:\\DCIM");
             fixture::MakeFolder("M:\\DCIM\\100EMPTY");
         },
         nullptr, EmptyView::CardWithoutPictures},
        {"a folder without pictures", [] {}, "notes.txt", EmptyView::FolderWithoutPictures},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::EmptyCardDrives();
        c.prepare();
        Open();
        if (c.pick) {
            EXPECT_TRUE(PickThroughFileDialog(Window(), IDC_PICK_FOLDER, folder + "\\" + c.pick));
            UpdateWindow(Window());
        }
        EXPECT_EQ(dialog->EmptyViewShown(), EmptyViewText(c.view, ""));
        EXPECT_EQ(Caption(), ProgramName);
        EXPECT_EQ(Text(IDC_POSITION), "0/0");
        EXPECT_EQ(Text(IDC_SELECTION), "選択: 0");
        EXPECT_TRUE(CentredIn(Frame()));
        dialog.reset();
    }
    SetCurrentDirectoryW(platform::Widen(fixture::TempFolder()).c_str());
    fixture::RemoveTree(folder);
}

TEST_F(CardPresence, APictureThatCannotBeShownIsNamedAndTheTextsStay) {
    InsertCard('M', "100ABCDE", {"IMG_0001.JPG", "IMG_0003.JPG"});
    fixture::WriteBytes("M:\\DCIM\\100ABCDE\\IMG_0002.JPG", "only the name of a picture");
    fixture::SetMinuteOffset("M:\\DCIM\\100ABCDE\\IMG_0002.JPG", 5);
    fixture::SetMinuteOffset("M:\\DCIM\\100ABCDE\\IMG_0003.JPG", 10);
    Open();
    EXPECT_EQ(dialog->EmptyViewShown(), "");

    SendMessageW(Window(), WM_KEYDOWN, 'P', 1);
    UpdateWindow(Window());
    EXPECT_EQ(dialog->EmptyViewShown(), EmptyViewText(EmptyView::PictureNotShown, "IMG_0002.JPG"));
    EXPECT_EQ(dialog->EmptyViewShown().substr(0, 13), "IMG_0002.JPG\n");
    EXPECT_EQ(Caption(), "M:\\dcim\\100ABCDE\\IMG_0002.JPG");
    EXPECT_EQ(Text(IDC_POSITION), "2/3");
    EXPECT_EQ(Text(IDC_SELECTION), "選択: 0");
    EXPECT_TRUE(CentredIn(Frame()));

    SendMessageW(Window(), WM_KEYDOWN, 'P', 1);
    UpdateWindow(Window());
    EXPECT_EQ(dialog->EmptyViewShown(), "");
    EXPECT_EQ(Caption(), "M:\\dcim\\100ABCDE\\IMG_0001.JPG");
}

TEST_F(CardPresence, TheTextFollowsTheFrameAndStaysWhenTheControlsAreHidden) {
    Open();
    ASSERT_EQ(dialog->EmptyViewShown(), EmptyViewText(EmptyView::NoCard, ""));
    EXPECT_TRUE(CentredIn(Frame()));

    // Grown within the screen, where every pixel of it is painted.
    SetWindowPos(Window(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ResizeBy(Window(), 160, 80);
    UpdateWindow(Window());
    EXPECT_TRUE(CentredIn(Frame()));

    SendMessageW(Window(), WM_KEYDOWN, 'F', 1);
    UpdateWindow(Window());
    RECT client{};
    GetClientRect(Window(), &client);
    EXPECT_FALSE(IsWindowVisible(dialog->Item(IDC_PICTURE_FRAME)));
    EXPECT_TRUE(CentredIn(client));

    SendMessageW(Window(), WM_KEYDOWN, 'F', 1);
    UpdateWindow(Window());
    EXPECT_TRUE(CentredIn(Frame()));
}

TEST_F(CardPresence, ACardPutInShowsUpAsReloadWouldShowIt) {
    const struct {
        const char* showLast;
        const char* caption;
        const char* position;
    } cases[] = {
        {"bShowLast=1", "M:\\dcim\\100ABCDE\\IMG_0003.JPG", "3/3"},
        {"bShowLast=0", "M:\\dcim\\100ABCDE\\IMG_0001.JPG", "1/3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.showLast);
        fixture::EmptyCardDrives();
        fixture::UseSettings({"bMaxScreen=0", c.showLast});
        Open();
        ASSERT_EQ(dialog->EmptyViewShown(), EmptyViewText(EmptyView::NoCard, ""));
        InsertCard('M', "100ABCDE", {"IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.JPG"});
        SendVolume(DBT_DEVICEARRIVAL, 'M');
        EXPECT_EQ(Caption(), c.caption);
        EXPECT_EQ(Text(IDC_POSITION), c.position);
        EXPECT_EQ(dialog->EmptyViewShown(), "");
        EXPECT_TRUE(dialog->picture.IsLoaded());
        dialog.reset();
    }
}

TEST_F(CardPresence, VolumesThatAreNoCardOrLeaveTheShownCardInChangeNothing) {
    // A drive without dcim put in while there are no pictures.
    Open();
    fixture::MakeFolder("N:\\other");
    SendVolume(DBT_DEVICEARRIVAL, 'N');
    EXPECT_EQ(dialog->catalogue.count, 0);
    EXPECT_EQ(dialog->EmptyViewShown(), EmptyViewText(EmptyView::NoCard, ""));
    dialog.reset();

    // A second card, and a drive going away, while the pictures of a card still in are shown.
    InsertCard('M', "100ABCDE", {"IMG_0001.JPG", "IMG_0002.JPG"});
    InsertCard('N', "100OTHER", {"DSC_0001.JPG"});
    Open();
    ASSERT_EQ(Caption(), "M:\\dcim\\100ABCDE\\IMG_0002.JPG");
    SendVolume(DBT_DEVICEARRIVAL, 'N');
    SendVolume(DBT_DEVICEREMOVECOMPLETE, 'N');
    EXPECT_EQ(Caption(), "M:\\dcim\\100ABCDE\\IMG_0002.JPG");
    EXPECT_EQ(dialog->catalogue.count, 2);
    EXPECT_EQ(dialog->EmptyViewShown(), "");

    // Another kind of device than a volume.
    DEV_BROADCAST_HDR port{};
    port.dbch_size = sizeof(port);
    port.dbch_devicetype = DBT_DEVTYP_PORT;
    PullCard('M');
    SendMessageW(Window(), WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, reinterpret_cast<LPARAM>(&port));
    EXPECT_EQ(dialog->EmptyViewShown(), "");
    PutCardBack('M');
}

TEST_F(CardPresence, NoCardIsLoadedUnderADialogOfTheWindowsOwn) {
    Open();
    InsertCard('M', "100ABCDE", {"IMG_0001.JPG"});
    // A modal dialog of the window (finishing, picking a folder) disables it while it is open.
    EnableWindow(Window(), FALSE);
    SendVolume(DBT_DEVICEARRIVAL, 'M');
    EnableWindow(Window(), TRUE);
    EXPECT_EQ(dialog->catalogue.count, 0);
    EXPECT_EQ(Caption(), ProgramName);
    SendVolume(DBT_DEVICEARRIVAL, 'M');
    EXPECT_EQ(Caption(), "M:\\dcim\\100ABCDE\\IMG_0001.JPG");
}

TEST_F(CardPresence, ACardPulledOutIsSaidAndTheSameCardBackGoesOnWhereItWas) {
    InsertCard('M', "100ABCDE", {"IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.JPG"});
    Open();
    dialog->catalogue.entries[1].selected = 1;
    dialog->catalogue.entries[1].pupil1[0] = 0.1;
    dialog->catalogue.entries[1].pupil2[0] = -0.1;
    SendMessageW(Window(), WM_KEYDOWN, 'P', 1);
    UpdateWindow(Window());
    ASSERT_EQ(Text(IDC_POSITION), "2/3");

    PullCard('M');
    SendVolume(DBT_DEVICEREMOVECOMPLETE, 'M');
    EXPECT_EQ(dialog->EmptyViewShown(), EmptyViewText(EmptyView::CardRemoved, ""));
    EXPECT_TRUE(CentredIn(Frame()));
    EXPECT_EQ(Caption(), "M:\\dcim\\100ABCDE\\IMG_0002.JPG");
    EXPECT_EQ(Text(IDC_POSITION), "2/3");
    EXPECT_EQ(Text(IDC_SELECTION), "選択: 1");
    // Stepping on while the card is out keeps saying so.
    SendMessageW(Window(), WM_KEYDOWN, 'T', 1);
    UpdateWindow(Window());
    EXPECT_EQ(Text(IDC_POSITION), "1/3");
    EXPECT_EQ(dialog->EmptyViewShown(), EmptyViewText(EmptyView::CardRemoved, ""));

    PutCardBack('M');
    SendVolume(DBT_DEVICEARRIVAL, 'M');
    EXPECT_EQ(dialog->EmptyViewShown(), "");
    EXPECT_TRUE(dialog->picture.IsLoaded());
    // Not loaded again: the place, the selection and the marks are as they were.
    EXPECT_EQ(Text(IDC_POSITION), "1/3");
    EXPECT_EQ(Caption(), "M:\\dcim\\100ABCDE\\IMG_0001.JPG");
    ASSERT_EQ(dialog->catalogue.count, 3);
    EXPECT_EQ(dialog->catalogue.entries[1].selected, 1);
    EXPECT_EQ(dialog->catalogue.entries[1].pupil1[0], 0.1);
    EXPECT_EQ(dialog->catalogue.entries[1].pupil2[0], -0.1);
}

TEST_F(CardPresence, AnotherCardNeverReplacesPicturesThatAreSelectedOrMarked) {
    enum Work { Untouched, Selected, Marked };
    const struct {
        const char* name;
        Work work;
        // The other card goes into the same reader, or into another one.
        char otherDrive;
        bool replaced;
    } cases[] = {
        {"untouched, same reader", Untouched, 'M', true}, {"untouched, other reader", Untouched, 'N', true},
        {"selected, same reader", Selected, 'M', false},  {"marked, same reader", Marked, 'M', false},
        {"marked, other reader", Marked, 'N', false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::EmptyCardDrives();
        InsertCard('M', "100ABCDE", {"IMG_0001.JPG", "IMG_0002.JPG"});
        Open();
        if (c.work == Selected)
            dialog->catalogue.entries[0].selected = 1;
        if (c.work == Marked) {
            dialog->catalogue.entries[0].pupil1[1] = 0.2;
            dialog->catalogue.entries[0].pupil2[1] = 0.2;
        }
        PullCard('M');
        SendVolume(DBT_DEVICEREMOVECOMPLETE, 'M');
        InsertCard(c.otherDrive, "100OTHER", {"DSC_0001.JPG"});
        SendVolume(DBT_DEVICEARRIVAL, c.otherDrive);
        const std::string other = std::string(1, c.otherDrive) + ":\\dcim\\100OTHER\\DSC_0001.JPG";
        if (c.replaced) {
            EXPECT_EQ(Caption(), other);
            EXPECT_EQ(dialog->EmptyViewShown(), "");
        } else {
            EXPECT_EQ(Caption(), "M:\\dcim\\100ABCDE\\IMG_0002.JPG");
            EXPECT_EQ(dialog->catalogue.count, 2);
            EXPECT_EQ(dialog->EmptyViewShown(), EmptyViewText(EmptyView::CardRemoved, ""));
            // "再読込み" stays the user's choice.
            SendMessageW(Window(), WM_COMMAND, MAKEWPARAM(IDC_RELOAD, BN_CLICKED),
                         reinterpret_cast<LPARAM>(dialog->Item(IDC_RELOAD)));
            EXPECT_EQ(Caption(), other);
        }
        dialog.reset();
    }
}

} // namespace
