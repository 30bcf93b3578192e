// The golden comparison: the same picture in other file bytes passes, one
// changed pixel fails with a message that finds it and a picture that
// shows it.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "pc/png.h"
#include "tests/demo/picture_compare.h"

namespace {

namespace fs = std::filesystem;

// Every test starts with a golden.png written from rgb_ and puts its own files beside it in dir_,
// which is deleted afterwards.
class PictureCompare : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's files.
        dir_ = fs::path(::testing::TempDir()) / ("picture_compare_" + std::to_string(getpid()));
        fs::create_directories(dir_);
        // The values wrap at 256: the pixel at (12, 7) starts at byte 876, and 876 * 7 = 6132
        // leaves 244.
        for (size_t i = 0; i < rgb_.size(); ++i) rgb_[i] = uint8_t(i * 7);
        ASSERT_TRUE(pc::write_png(path("golden.png"), W, H, rgb_.data()));
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const char *name) const { return (dir_ / name).string(); }

    static constexpr int W = 40, H = 30;
    fs::path dir_;
    std::vector<uint8_t> rgb_ = std::vector<uint8_t>(W * H * 3);
};

TEST_F(PictureCompare, TheSamePixelsInOtherBytesAreTheSamePicture) {
    // Another encoder's file: RGBA, best compression.
    std::vector<uint8_t> rgba;
    for (size_t i = 0; i < rgb_.size(); i += 3)
        rgba.insert(rgba.end(), {rgb_[i], rgb_[i + 1], rgb_[i + 2], 255});
    png_image image;
    // libpng wants the whole struct zeroed before the version and the other fields are set.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = W;
    image.height = H;
    image.format = PNG_FORMAT_RGBA;
    image.flags = PNG_IMAGE_FLAG_FAST;
    // Row stride 0 tells libpng that the rows are packed without gaps.
    ASSERT_TRUE(png_image_write_to_file(&image, path("other.png").c_str(), 0, rgba.data(), 0, nullptr));
    // Unequal sizes prove that the bytes differ; without this the test could pass on two identical
    // files.
    ASSERT_NE(fs::file_size(path("other.png")), fs::file_size(path("golden.png")));

    std::string message;
    EXPECT_EQ(hgl_test::compare_png_files(path("other.png"), path("golden.png"), path("d.png"), &message), 0)
        << message;
    // Equal pictures return before the difference picture is written.
    EXPECT_FALSE(fs::exists(path("d.png")));
}

TEST_F(PictureCompare, OneChangedPixelIsFoundAndShown) {
    std::vector<uint8_t> changed = rgb_;
    const int x = 12, y = 7;
    uint8_t *p = &changed[(y * W + x) * 3];
    p[0] = 0x12, p[1] = 0x34, p[2] = 0x56;
    ASSERT_TRUE(pc::write_png(path("got.png"), W, H, changed.data()));

    std::string message;
    EXPECT_EQ(hgl_test::compare_png_files(path("got.png"), path("golden.png"), path("d.png"), &message), 1);
    EXPECT_NE(message.find("1 pixel differs"), std::string::npos) << message;
    EXPECT_NE(message.find("the first at (12, 7): #123456"), std::string::npos) << message;
    EXPECT_NE(message.find(path("d.png")), std::string::npos) << message;

    int w = 0, h = 0;
    std::vector<uint8_t> diff;
    ASSERT_TRUE(pc::read_png(path("d.png"), &w, &h, &diff));
    ASSERT_EQ(w * h, W * H);
    int magenta = 0;
    // Only a marked pixel can reach 255, as dimming leaves at most 63, so the sum counts the
    // differing pixels.
    for (size_t i = 0; i < diff.size(); i += 3)
        magenta += diff[i] == 255 && diff[i + 1] == 0 && diff[i + 2] == 255;
    EXPECT_EQ(magenta, 1);
    // The golden's green here is 251, which would dim to 62, so 0 shows that the mark is on the
    // changed pixel.
    EXPECT_EQ(diff[(y * W + x) * 3 + 1], 0);
}

TEST_F(PictureCompare, AnotherSizeOrNoFileIsNoComparison) {
    // The 29 rows match the golden's first 29, so nothing but the size tells the two apart.
    ASSERT_TRUE(pc::write_png(path("small.png"), W, H - 1, rgb_.data()));
    std::string message;
    EXPECT_EQ(hgl_test::compare_png_files(path("small.png"), path("golden.png"), path("d.png"), &message), 2);
    EXPECT_NE(message.find("40 x 29"), std::string::npos) << message;
    EXPECT_EQ(hgl_test::compare_png_files(path("none.png"), path("golden.png"), path("d.png"), &message), 2);
    EXPECT_NE(message.find("cannot read"), std::string::npos) << message;
}

}  // namespace
