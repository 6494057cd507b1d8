#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "../catalogue/catalogue_fixture.h"
#include "program_fixture.h"
#include "res/resource.h"

namespace {

// Decompression bombs on the card, newer than its pictures: small files whose frame headers declare
// 20000x20000 (decodable at an eighth, its data ending at once), 50000x50000 progressive (more
// coefficients than the decoder's budget) and 50000x50000 (beyond every pixel limit).
class BombsOnCard : public ProgramOnCard {
protected:
    void SetUp() override {
        ProgramOnCard::SetUp();
        const struct {
            const char* name;
            const char* source;
        } bombs[] = {{"IMG_0007.JPG", "bomb_20000.jpg"},
                     {"IMG_0008.JPG", "bomb_progressive.jpg"},
                     {"IMG_0009.JPG", "bomb_50000.jpg"}};
        int minute = 6;
        for (const auto& bomb : bombs) {
            const std::string path = CardFolder + "\\" + bomb.name;
            fixture::WriteBytes(path, fixture::ReadBytes(std::string(TEST_DATA_DIR) + "/jpeg/" + bomb.source));
            fixture::SetMinuteOffset(path, minute++);
        }
        ExpectCardAsItIs();
    }
};

// What the view paints meanwhile is checked in the window tests, where its pixels can be read.
TEST_F(BombsOnCard, TheProgramStaysResponsiveAndStepsOnToThePictures) {
    // It starts on the newest file, the worst bomb, and comes up with its window and texts.
    Start();
    EXPECT_EQ(program->Caption(), CardPath("IMG_0009.JPG"));
    EXPECT_EQ(program->Text(IDC_POSITION), L"9/9");
    const struct {
        const char* name;
        const wchar_t* position;
    } steps[] = {{"IMG_0008.JPG", L"8/9"}, {"IMG_0007.JPG", L"7/9"}, {"IMG_0006.JPG", L"6/9"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        program->Key('P');
        EXPECT_TRUE(program->WaitFor([&] { return program->Caption() == CardPath(step.name); }));
        EXPECT_EQ(program->Text(IDC_POSITION), step.position);
        EXPECT_TRUE(program->Settle());
    }
    EXPECT_TRUE(program->Running());
}

} // namespace
