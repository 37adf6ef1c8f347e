// The frame's draw list: every sprite, mask, particle system, text and interface element
// that a camera or canvas sees becomes one item of vertices and triangles. The list sorts
// the items and merges neighbours with the same texture, shader and mask state into
// batches, so a scene costs a handful of draw calls. No GL here: the GL renderer submits
// the batches, and tests count them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.h"

namespace eng {

/// One corner. Positions in world units (or canvas pixels for interface items); `rgba`
/// is the premultiplied tint packed as bytes r, g, b, a in memory order; `params` carry
/// per-object material values (the cut-mark shader's range, the mask's alpha cutoff), so
/// that objects with their own material values still share one batch.
struct Vertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    uint32_t rgba = 0xffffffffu;
    float params[4] = {0, 0, 0, 0};
};

/// Packs a straight-alpha colour into a premultiplied vertex colour.
uint32_t packPremultiplied(Color c);

/// The built-in shaders. Each is a material of its own kind; its parameters travel in the
/// vertices.
enum class ShaderId : uint8_t {
    Sprite = 0,     ///< texture x tint
    CutMark = 1,    ///< sprite shown only along the cut part of a line (params: min, max, range, y)
    MaskWrite = 2,  ///< writes the mask's shape into the stencil (params: alpha cutoff)
    Count
};

/// How a renderer meets the sprite masks drawn before it (by the same camera).
enum class MaskInteraction : uint8_t { None = 0, VisibleInsideMask = 1, VisibleOutsideMask = 2 };

/// GL state that splits batches.
struct DrawState {
    uint32_t texture = 0;  ///< renderer texture id; 0 is the built-in white texture
    ShaderId shader = ShaderId::Sprite;
    MaskInteraction mask = MaskInteraction::None;
    uint8_t maskBits = 1;  ///< stencil bits this item writes (masks) or tests (masked items)
    constexpr bool operator==(const DrawState&) const = default;
};

/// Sort key: masks first, then sorting layer, order in layer, then farther before nearer,
/// then the order of submission (scene hierarchy order).
struct SortKey {
    int sortingLayer = 0;
    int order = 0;
    float distance = 0;  ///< along the camera's forward axis; larger draws first
};

struct Batch {
    DrawState state;
    uint32_t firstVertex = 0;  ///< into sortedVertices()
    uint32_t firstIndex = 0;   ///< into sortedIndices(); indices are relative to firstVertex
    uint32_t indexCount = 0;
    bool isMaskPass = false;
};

class DrawList {
public:
    /// Reserves `vertexCount` corners and `indexCount` triangle corners for a new item and
    /// returns the spans to fill; indices are relative to the item's first vertex. The spans
    /// stay valid until the next add() or clear().
    struct ItemSpans {
        std::span<Vertex> vertices;
        std::span<uint16_t> indices;
    };
    ItemSpans add(const SortKey& key, const DrawState& state, uint32_t vertexCount,
                  uint32_t indexCount, bool isMask = false);
    /// A quad: corners in the order bottom-left, bottom-right, top-right, top-left.
    std::span<Vertex> addQuad(const SortKey& key, const DrawState& state, bool isMask = false);

    void clear();
    size_t itemCount() const { return items_.size(); }

    /// Sorts the items and builds the batches; call once after the last add().
    /// `regroup` (for interface lists, whose items are in drawing order): items whose
    /// bounds do not overlap may trade places, so that pictures of one texture become
    /// neighbours; overlapping items keep their order.
    void finish(bool regroup = false);
    const std::vector<Batch>& batches() const { return batches_; }
    const std::vector<Vertex>& sortedVertices() const { return sortedVertices_; }
    const std::vector<uint16_t>& sortedIndices() const { return sortedIndices_; }

    /// A 64-bit digest of what finish() produced, to see whether a frame would draw the same
    /// picture as the one before.
    uint64_t digest() const;

private:
    struct Item {
        SortKey key;
        DrawState state;
        uint32_t sequence;
        uint32_t firstVertex, vertexCount;
        uint32_t firstIndex, indexCount;
        bool isMask;
        int depth;
    };
    std::vector<Item> items_;
    std::vector<uint32_t> order_;
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
    std::vector<Batch> batches_;
    std::vector<Vertex> sortedVertices_;
    std::vector<uint16_t> sortedIndices_;
    std::vector<Rect> bounds_;  // scratch of finish(), kept to reuse its memory
};

}  // namespace eng
