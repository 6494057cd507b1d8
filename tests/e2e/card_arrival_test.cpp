#include <windows.h>

#include <gtest/gtest.h>

#include "program_fixture.h"
#include "res/resource.h"

namespace {

// At a counter the program is started once and cards come and go: one put in after the start is
// found when the system tells of the new volume, without "再読込み".
TEST_F(ProgramOnCard, ACardPutInAfterTheStartShowsItsNewestPicture) {
    // The card's folder is not there yet when the program starts.
    ASSERT_TRUE(MoveFileW(L"M:\\DCIM", L"M:\\pictures"));
    Start();
    EXPECT_EQ(program->Caption(), L"画像ローダー");
    EXPECT_EQ(program->Text(IDC_POSITION), L"0/0");

    ASSERT_TRUE(MoveFileW(L"M:\\pictures", L"M:\\DCIM"));
    program->VolumeArrived('M');
    EXPECT_TRUE(program->WaitFor([&] { return program->Caption() == CardPath("IMG_0006.JPG"); }));
    EXPECT_EQ(program->Text(IDC_POSITION), L"6/6");
    EXPECT_EQ(program->Text(IDC_SELECTION), L"選択: 0");
    EXPECT_TRUE(program->Running());
}

} // namespace
