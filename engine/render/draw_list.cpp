/*
 * Collects a frame's drawable items and turns them into few draw calls. add() and addQuad() append
 * an item and hand back spans for the caller to fill. finish() then sorts an index list rather
 * than the items, copies vertices and indices in that order, and opens a batch whenever the state
 * or pass changes or 16-bit indices would run out. The batches and digest() describe the last
 * finish(), so fill the spans before it and read results after it.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {
// 16-bit indices are all WebGL 1 guarantees; a batch starts afresh before it outgrows them.
constexpr uint32_t kMaxBatchVertices = 65535;

uint8_t toByte(float v) {
    return uint8_t(std::lround(clamp01(v) * 255.0f));
}
}  // namespace

// Alpha is clamped before it scales the colour. For example (1, 0.5, 0, 0.5) gives the bytes 128,
// 64, 0, 128.
uint32_t packPremultiplied(Color c) {
    float a = clamp01(c.a);
    uint32_t r = toByte(c.r * a), g = toByte(c.g * a), b = toByte(c.b * a), al = toByte(a);
    uint8_t bytes[4] = {uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(al)};
    uint32_t out;
    // Copying bytes keeps r, g, b, a in memory order on any endianness, which shifting into an
    // integer would not.
    std::memcpy(&out, bytes, 4);
    return out;
}

DrawList::ItemSpans DrawList::add(const SortKey& key, const DrawState& state, uint32_t vertexCount,
                                  uint32_t indexCount, bool isMask) {
    // An item must fit into one batch. A larger request gets a shorter vertex span than it asked
    // for, so fill by the span's size.
    if (vertexCount > kMaxBatchVertices) vertexCount = kMaxBatchVertices;
    // The item stores offsets, not pointers, because both vectors may move as later items are
    // added.
    Item it{key,
            state,
            uint32_t(items_.size()),
            uint32_t(vertices_.size()),
            vertexCount,
            uint32_t(indices_.size()),
            indexCount,
            isMask,
            0};
    items_.push_back(it);
    vertices_.resize(vertices_.size() + vertexCount);
    indices_.resize(indices_.size() + indexCount);
    return {std::span<Vertex>(vertices_.data() + it.firstVertex, vertexCount),
            std::span<uint16_t>(indices_.data() + it.firstIndex, indexCount)};
}

std::span<Vertex> DrawList::addQuad(const SortKey& key, const DrawState& state, bool isMask) {
    ItemSpans s = add(key, state, 4, 6, isMask);
    // Two triangles that share the diagonal from corner 0 to corner 2 and wind the same way.
    static constexpr uint16_t kQuad[6] = {0, 1, 2, 0, 2, 3};
    std::copy(std::begin(kQuad), std::end(kQuad), s.indices.begin());
    return s.vertices;
}

// order_ and bounds_ are left alone, since finish() resizes and overwrites them before use.
void DrawList::clear() {
    items_.clear();
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    sortedVertices_.clear();
    sortedIndices_.clear();
}

void DrawList::finish(bool regroup) {
    if (regroup) {
        // Each item's depth: one above the deepest earlier item of another state that it
        // overlaps (level with an overlapped item of its own state, which then shares its
        // batch). Sorting by depth, then state, keeps every overlap in order.
        std::vector<Rect>& bounds = bounds_;
        bounds.resize(items_.size());
        for (size_t i = 0; i < items_.size(); ++i) {
            const Item& it = items_[i];
            // An item without vertices keeps this inside-out box, which the test below finds
            // overlapping nothing.
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            for (uint32_t k = 0; k < it.vertexCount; ++k) {
                const Vertex& v = vertices_[it.firstVertex + k];
                x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
                y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
            }
            bounds[i] = {x0, y0, x1 - x0, y1 - y0};
        }
        // Take A and C with one texture and B with another, where only B overlaps A. The depths
        // are A 0, B 1, C 0, so with equal keys the order becomes A, C, B: two batches instead of
        // three. Each item is compared with all earlier ones, so the cost grows with the square of
        // the item count.
        for (size_t i = 0; i < items_.size(); ++i) {
            int depth = 0;
            for (size_t j = 0; j < i; ++j) {
                // The sort already keeps different layers apart, so overlaps between them need no
                // depth.
                if (items_[j].key.sortingLayer != items_[i].key.sortingLayer) continue;
                const Rect &a = bounds[i], &b = bounds[j];
                bool overlap =
                    a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
                if (!overlap) continue;
                depth =
                    std::max(depth, items_[j].depth + (items_[j].state == items_[i].state ? 0 : 1));
            }
            items_[i].depth = depth;
        }
    }
    order_.resize(items_.size());
    for (uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
    std::sort(order_.begin(), order_.end(), [&](uint32_t ia, uint32_t ib) {
        const Item& a = items_[ia];
        const Item& b = items_[ib];
        if (a.isMask != b.isMask) return a.isMask;
        if (a.key.sortingLayer != b.key.sortingLayer)
            return a.key.sortingLayer < b.key.sortingLayer;
        if (a.key.order != b.key.order) return a.key.order < b.key.order;
        if (a.key.distance != b.key.distance) return a.key.distance > b.key.distance;
        if (a.depth != b.depth) return a.depth < b.depth;
        if (regroup && !(a.state == b.state)) {
            if (a.state.texture != b.state.texture) return a.state.texture < b.state.texture;
            return uint8_t(a.state.shader) < uint8_t(b.state.shader);
        }
        // std::sort is not stable, so the sequence number keeps submission order between otherwise
        // equal items.
        return a.sequence < b.sequence;
    });

    batches_.clear();
    sortedVertices_.clear();
    sortedIndices_.clear();
    sortedVertices_.reserve(vertices_.size());
    sortedIndices_.reserve(indices_.size());
    for (uint32_t idx : order_) {
        const Item& it = items_[idx];
        // Skipped before the batch test, so an empty item neither opens a batch nor splits one.
        if (it.indexCount == 0 || it.vertexCount == 0) continue;
        // Only the latest batch can be extended, as joining an earlier one would change the
        // drawing order. One holding 65532 vertices cannot take a quad, since 65536 exceeds the
        // limit.
        bool startNew = batches_.empty() || !(batches_.back().state == it.state) ||
                        batches_.back().isMaskPass != it.isMask ||
                        sortedVertices_.size() - batches_.back().firstVertex + it.vertexCount >
                            kMaxBatchVertices;
        if (startNew) {
            Batch b;
            b.state = it.state;
            b.firstVertex = uint32_t(sortedVertices_.size());
            b.firstIndex = uint32_t(sortedIndices_.size());
            b.isMaskPass = it.isMask;
            batches_.push_back(b);
        }
        Batch& b = batches_.back();
        // Shifts the item's indices past the vertices already in the batch: the second quad of a
        // batch has base 4, so 0, 1, 2, 0, 2, 3 becomes 4, 5, 6, 4, 6, 7.
        uint32_t base = uint32_t(sortedVertices_.size()) - b.firstVertex;
        sortedVertices_.insert(sortedVertices_.end(), vertices_.begin() + it.firstVertex,
                               vertices_.begin() + it.firstVertex + it.vertexCount);
        for (uint32_t k = 0; k < it.indexCount; ++k) {
            uint16_t i = indices_[it.firstIndex + k];
            // An index past the item's own vertices would read another item's corners.
            if (i >= it.vertexCount) i = 0;
            sortedIndices_.push_back(uint16_t(base + i));
        }
        b.indexCount += it.indexCount;
    }
}

uint64_t DrawList::digest() const {
    // FNV-1a over 64-bit words: cheap, and a changed corner changes it.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t bytes) {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        size_t n = bytes / 8;
        for (size_t i = 0; i < n; ++i) {
            uint64_t w;
            std::memcpy(&w, p + i * 8, 8);
            h = (h ^ w) * 1099511628211ull;
        }
        // The up to seven bytes left after the whole words are mixed in singly.
        for (size_t i = n * 8; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    mix(sortedVertices_.data(), sortedVertices_.size() * sizeof(Vertex));
    mix(sortedIndices_.data(), sortedIndices_.size() * sizeof(uint16_t));
    for (const Batch& b : batches_) {
        // Fields are packed by hand because a Batch has padding bytes of no fixed value. A new
        // field that affects drawing must be added here. Textures count by id only, so new pixels
        // under the same id leave the digest unchanged.
        uint32_t words[5] = {b.state.texture,
                             uint32_t(b.state.shader) | uint32_t(b.state.mask) << 8 |
                                 uint32_t(b.state.maskBits) << 16 | uint32_t(b.isMaskPass) << 24,
                             b.firstVertex, b.firstIndex, b.indexCount};
        mix(words, sizeof(words));
    }
    return h;
}

}  // namespace eng
