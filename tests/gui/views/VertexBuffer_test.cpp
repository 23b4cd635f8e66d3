// Faces and map rectangles copied into buffer objects draw the very pixels of the batch drawn from
// client memory or compiled into a display list.
#include "gui/views/VertexBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ViewFixture.h"
#include "gui/scene/MeshBatch.h"
#include "gui/scene/QuadBatch.h"
#include "gui/views/DisplayList.h"

namespace ravol {
namespace {

using Vertex = MeshBatch::Vertex;
using test::CanvasFrame;
using test::FixtureDomain;

/// Two boxes of different colours, one on the other's corner.
MeshBatch boxes() {
    MeshBatch batch;
    batch.box(Vertex{-0.6, -0.4, 0}, Vertex{0.2, 0.3, 0.2}, RGBColor{0.8, 0.6, 0.1});
    batch.box(Vertex{0, 0, 0.1}, Vertex{0.5, 0.6, 0.5}, RGBColor{0.2, 0.5, 0.9});
    return batch;
}

/// A tilted sheet of triangles of one colour each, lit by their own normals.
MeshBatch sheet() {
    MeshBatch batch;
    for (int k = 0; k < 6; ++k) {
        const double x = -0.9 + 0.3 * k;
        batch.triangle(Vertex{x, -0.5, 0.05 * k}, Vertex{x + 0.3, -0.5, 0.1 * k}, Vertex{x + 0.3, 0.5, 0},
                       RGBColor{0.1 * k, 0.9, 0.5});
    }
    return batch;
}

/// Rectangles of a map, side by side in rows, each of its own colour.
QuadBatch rectangles() {
    QuadBatch batch;
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 4; ++j) batch.add(i - 2, j - 2, 0.3, 0.25, RGBColor{0.2 * i, 0.3 * j, 0.7});
    }
    return batch;
}

/// The fixture in the 3-D view, seen obliquely.
class VertexBufferTest : public testing::Test {
protected:
    void SetUp() override {
        frame.canvas().set_view(3);
        frame.canvas().place_camera(4, 300, 30);
    }

    FixtureDomain fixture;
    FaciesColorMap colors;
    CanvasFrame frame{&fixture.network, &colors};
};

bool sameBufferPixels(const wxImage& a, const wxImage& b) {
    const size_t bytes = 3 * static_cast<size_t>(a.GetWidth()) * static_cast<size_t>(a.GetHeight());
    return a.GetSize() == b.GetSize() && std::memcmp(a.GetData(), b.GetData(), bytes) == 0;
}

/// Pixels that differ from the first one, the background's.
int coloured(const wxImage& image) {
    const unsigned char* p = image.GetData();
    int count = 0;
    for (int k = 0; k < 3 * image.GetWidth() * image.GetHeight(); k += 3)
        count += p[k] != p[0] || p[k + 1] != p[1] || p[k + 2] != p[2];
    return count;
}

TEST_F(VertexBufferTest, TheContextOffersBufferObjects) {
    frame.canvas().make_current();
    EXPECT_TRUE(VertexBuffer::available());
}

TEST_F(VertexBufferTest, DrawsThePixelsOfTheBatchItHolds) {
    struct Case {
        std::string name;
        MeshBatch batch;
        MeshBatch before;  // uploaded into the same buffer first
    };
    const Case cases[] = {
        {"boxes", boxes(), {}},
        {"sheet", sheet(), {}},
        {"sheet_after_boxes", sheet(), boxes()},
        {"boxes_after_sheet", boxes(), sheet()},
        {"empty_after_boxes", {}, boxes()},
    };
    for (const Case& c : cases) {
        VertexBuffer buffer;
        frame.canvas().make_current();
        buffer.upload(c.before);
        buffer.upload(c.batch);
        // The batch compiled into a display list, as the faces were drawn before buffers.
        DisplayList list;
        list.begin();
        c.batch.draw();
        DisplayList::end();
        const wxImage listed = test::litFrame(
            frame.canvas(), [&] { list.replay(); }, "");
        const wxImage image = test::litFrame(
            frame.canvas(), [&] { buffer.draw(); }, "buffer_" + c.name);
        EXPECT_TRUE(sameBufferPixels(image, listed)) << c.name;
        EXPECT_TRUE(sameBufferPixels(image, test::litFrame(
                                                frame.canvas(), [&] { c.batch.draw(); }, "")))
            << c.name;
        EXPECT_EQ(coloured(image) > 0, !c.batch.indices().empty()) << c.name;
    }
}

TEST_F(VertexBufferTest, DrawsThePixelsOfTheRectanglesItHolds) {
    const MeshBatch before = boxes();
    const QuadBatch quads = rectangles();
    VertexBuffer buffer;
    frame.canvas().make_current();
    // Faces first: the same buffers then hold rectangles, drawn without normals or indices.
    buffer.upload(before);
    buffer.upload(quads);
    DisplayList list;
    list.begin();
    quads.draw();
    DisplayList::end();
    const wxImage listed = test::litFrame(
        frame.canvas(), [&] { list.replay(); }, "");
    const wxImage image = test::litFrame(
        frame.canvas(), [&] { buffer.draw(); }, "buffer_rectangles");
    EXPECT_TRUE(sameBufferPixels(image, listed));
    EXPECT_GT(coloured(image), 0);
}

TEST_F(VertexBufferTest, ABufferNeverUploadedDrawsNothing) {
    const VertexBuffer buffer;
    const wxImage empty = test::litFrame(
        frame.canvas(), [] {}, "");
    EXPECT_TRUE(sameBufferPixels(test::litFrame(
                                     frame.canvas(), [&] { buffer.draw(); }, ""),
                                 empty));
}

}  // namespace
}  // namespace ravol
