#include <gtest/gtest.h>

#include "decode/picture_cache.h"

namespace {

PictureRequest Request(const char* path, std::uint64_t writeTime = 1, int boxWidth = 100) {
    PictureRequest request;
    request.path = path;
    request.fileSize = 10;
    request.writeTime = writeTime;
    request.boxWidth = boxWidth;
    request.boxHeight = 80;
    return request;
}

std::shared_ptr<const DecodedPicture> Picture(int width) {
    auto picture = std::make_shared<DecodedPicture>();
    picture->width = width;
    return picture;
}

TEST(PictureCache, FindsOnlyThePictureOfTheSameFileStateAndSize) {
    PictureCache cache;
    cache.Put(Request("a"), Picture(1));
    ASSERT_NE(cache.Find(Request("a")), nullptr);
    EXPECT_EQ(cache.Find(Request("a"))->width, 1);
    // Another file, the same file rewritten, or the same file for another frame size.
    EXPECT_EQ(cache.Find(Request("b")), nullptr);
    EXPECT_EQ(cache.Find(Request("a", 2)), nullptr);
    PictureRequest longer = Request("a");
    longer.fileSize = 11;
    EXPECT_EQ(cache.Find(longer), nullptr);
    EXPECT_EQ(cache.Find(Request("a", 1, 200)), nullptr);
    PictureRequest turned = Request("a");
    turned.rotation = 90;
    EXPECT_EQ(cache.Find(turned), nullptr);

    cache.Put(Request("a"), Picture(2));
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_EQ(cache.Find(Request("a"))->width, 2);
}

TEST(PictureCache, KeepsOnlyTheWantedPictures) {
    PictureCache cache;
    cache.Put(Request("a"), Picture(1));
    cache.Put(Request("b"), Picture(2));
    cache.Put(Request("c"), Picture(3));
    cache.KeepOnly({Request("c"), Request("a"), Request("d")});
    EXPECT_EQ(cache.Size(), 2u);
    EXPECT_NE(cache.Find(Request("a")), nullptr);
    EXPECT_EQ(cache.Find(Request("b")), nullptr);
    EXPECT_NE(cache.Find(Request("c")), nullptr);
}

} // namespace
