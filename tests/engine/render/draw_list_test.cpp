// Sorting and batching of the draw list.
#include <gtest/gtest.h>

#include "engine/render/draw_list.h"

using namespace eng;

namespace {

// Adds a quad whose first corner's x records `tag`, to read the drawing order back.
void add(DrawList& l, SortKey k, DrawState s, float tag, bool mask = false) {
    auto v = l.addQuad(k, s, mask);
    for (Vertex& c : v) c.x = tag;
}

std::vector<float> drawnOrder(const DrawList& l) {
    std::vector<float> out;
    for (size_t i = 0; i < l.sortedVertices().size(); i += 4)
        out.push_back(l.sortedVertices()[i].x);
    return out;
}

}  // namespace

TEST(DrawList, SortsByLayerOrderDistanceThenSubmission) {
    DrawList l;
    DrawState s;
    add(l, {1, 0, 0}, s, 5);         // higher layer: last
    add(l, {0, 2, 0}, s, 4);         // same layer, higher order
    add(l, {0, 0, 1}, s, 3);         // nearer than the one after it
    add(l, {0, 0, 9}, s, 1);         // farthest of order 0: first
    add(l, {0, 0, 1}, s, 3.5f);      // same key as tag 3: after it (submission order)
    add(l, {-1, 99, 0}, s, 0);       // lowest layer wins over a high order
    add(l, {2, 0, 0}, s, -1, true);  // masks go before everything
    l.finish();
    EXPECT_EQ(drawnOrder(l), (std::vector<float>{-1, 0, 1, 3, 3.5f, 4, 5}));
}

TEST(DrawList, BatchesNeighboursOfTheSameState) {
    DrawList l;
    DrawState a{1}, b{2};
    DrawState inside{1, ShaderId::Sprite, MaskInteraction::VisibleInsideMask, 1};
    DrawState cut{1, ShaderId::CutMark};
    // Order decides neighbours: a a b a | inside | cut  -> 5 batches.
    const DrawState states[] = {a, a, b, a, inside, cut};
    for (int i = 0; i < 6; ++i) add(l, {0, i, 0}, states[i], float(i));
    l.finish();
    ASSERT_EQ(l.batches().size(), 5u);
    EXPECT_EQ(l.batches()[0].indexCount, 12u);
    EXPECT_EQ(l.batches()[3].state.mask, MaskInteraction::VisibleInsideMask);
    EXPECT_EQ(l.batches()[4].state.shader, ShaderId::CutMark);
    // Indices are relative to their batch's first vertex.
    const Batch& third = l.batches()[2];
    EXPECT_EQ(third.firstVertex, 12u);
    EXPECT_EQ(l.sortedIndices()[third.firstIndex], 0);
}

TEST(DrawList, ManySpritesOfTwoAtlasesMakeTwoBatches) {
    DrawList l;
    for (int i = 0; i < 500; ++i)
        add(l, {i < 250 ? 0 : 1, 0, float(i % 7)}, DrawState{uint32_t(1 + i / 250)}, 0);
    l.finish();
    EXPECT_EQ(l.batches().size(), 2u);
}

TEST(DrawList, SplitsBatchesBefore16BitIndicesOverflow) {
    DrawList l;
    for (int i = 0; i < 20000; ++i) add(l, {}, DrawState{}, 0);  // 80000 corners
    l.finish();
    ASSERT_EQ(l.batches().size(), 2u);
    for (const Batch& b : l.batches()) {
        uint32_t verts = (b.indexCount / 6) * 4;
        EXPECT_LE(verts, 65535u);
    }
    uint16_t maxIndex = 0;
    for (uint16_t i : l.sortedIndices()) maxIndex = std::max(maxIndex, i);
    EXPECT_LE(maxIndex, 65535);
}

TEST(DrawList, DigestChangesWithAnyCornerAndOnlyThen) {
    auto build = [](float x) {
        DrawList l;
        add(l, {}, DrawState{3}, 0);
        l.addQuad({}, DrawState{3})[2].x = x;
        l.finish();
        return l.digest();
    };
    EXPECT_EQ(build(1), build(1));
    EXPECT_NE(build(1), build(1.001f));
}

TEST(DrawList, PremultipliesTints) {
    uint32_t c = packPremultiplied({1, 0.5f, 0, 0.5f});
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&c);
    EXPECT_EQ(b[0], 128);
    EXPECT_EQ(b[1], 64);
    EXPECT_EQ(b[2], 0);
    EXPECT_EQ(b[3], 128);
}
