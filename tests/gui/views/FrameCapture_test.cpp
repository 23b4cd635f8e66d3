// Read-back rows packed four bytes at a time, turned into an image top row first, and its TIFF file.
#include "gui/views/FrameCapture.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/TempDir.h"

namespace ravol {
namespace {

/// Pixel (x, y) counted from the bottom row as the back buffer gives it: red x, green y, blue x + y.
std::vector<unsigned char> packedRows(int width, int height) {
    const size_t stride = FrameCapture::row_stride(width);
    // The padding bytes hold a value no pixel has.
    std::vector<unsigned char> rows(stride * static_cast<size_t>(height), 0xEE);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* pixel = rows.data() + static_cast<size_t>(y) * stride + 3 * static_cast<size_t>(x);
            pixel[0] = static_cast<unsigned char>(x);
            pixel[1] = static_cast<unsigned char>(y);
            pixel[2] = static_cast<unsigned char>(x + y);
        }
    }
    return rows;
}

TEST(FrameCapture, RowsArePaddedToFourBytesAndComeOutTopRowFirst) {
    const struct {
        int width;
        int height;
        size_t stride;
    } cases[] = {{3, 2, 12}, {4, 1, 12}, {5, 3, 16}, {1, 1, 4}, {6, 2, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        EXPECT_EQ(FrameCapture::row_stride(c.width), c.stride);
        const wxImage image =
            FrameCapture::from_rows(packedRows(c.width, c.height).data(), c.width, c.height);
        ASSERT_TRUE(image.IsOk());
        ASSERT_EQ(image.GetSize(), wxSize(c.width, c.height));
        for (int row = 0; row < c.height; ++row) {
            const int y = c.height - 1 - row;
            for (int x = 0; x < c.width; ++x) {
                EXPECT_EQ(image.GetRed(x, row), x);
                EXPECT_EQ(image.GetGreen(x, row), y);
                EXPECT_EQ(image.GetBlue(x, row), x + y);
            }
        }
    }
}

TEST(FrameCapture, AnEmptySizeGivesNoImageAndNoFile) {
    const test::TempDir folder;
    const unsigned char none[4] = {};
    for (const wxSize size : {wxSize(0, 2), wxSize(3, 0), wxSize(-1, 4)}) {
        EXPECT_FALSE(FrameCapture::from_rows(none, size.x, size.y).IsOk());
        EXPECT_FALSE(FrameCapture::read_back(size.x, size.y).IsOk());
    }
    EXPECT_FALSE(FrameCapture::save_tiff(wxImage(), folder.file("none.tif")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("none.tif")));
}

TEST(FrameCapture, TheTiffFileHoldsTheImageByteForByte) {
    const test::TempDir folder;
    const wxImage image = FrameCapture::from_rows(packedRows(5, 3).data(), 5, 3);
    ASSERT_TRUE(FrameCapture::save_tiff(image, folder.file("frame.tif")));
    const wxImage back(folder.file("frame.tif"), wxBITMAP_TYPE_TIFF);
    ASSERT_TRUE(back.IsOk());
    ASSERT_EQ(back.GetSize(), image.GetSize());
    EXPECT_TRUE(std::equal(image.GetData(), image.GetData() + 5 * 3 * 3, back.GetData()));
    // A folder that does not exist: nothing written, no message box.
    EXPECT_FALSE(FrameCapture::save_tiff(image, folder.file("missing/frame.tif")));
}

}  // namespace
}  // namespace ravol
