#pragma once
// A bounding-volume tree of boxes with cheap insertion and removal (surface-area heuristic,
// rotations keep it balanced). Holds the colliders that stand still; movers query it.

#include "engine/physics/internal/Shapes.h"

#include <cstdint>
#include <vector>

namespace engine::phys {

class AabbTree {
public:
    static constexpr int32_t kNull = -1;

    int32_t Insert(const Aabb& box, uint32_t value);
    void Remove(int32_t leaf);
    void Clear();
    size_t LeafCount() const { return m_leafCount; }
    int Height() const { return m_root == kNull ? 0 : m_nodes[m_root].height; }
    const Aabb& LeafBox(int32_t leaf) const { return m_nodes[leaf].box; }

    // Calls fn(value, leafBox) for every leaf whose box overlaps `box`.
    template <typename Fn>
    void Query(const Aabb& box, Fn&& fn) const {
        if (m_root == kNull) return;
        int32_t stack[128];
        int top = 0;
        stack[top++] = m_root;
        while (top > 0) {
            const Node& n = m_nodes[stack[--top]];
            if (!n.box.Overlaps(box)) continue;
            if (n.child1 == kNull) {
                fn(n.value, n.box);
            } else if (top + 2 <= 128) {
                stack[top++] = n.child1;
                stack[top++] = n.child2;
            }
        }
    }

private:
    struct Node {
        Aabb box;
        int32_t parent = kNull;  // next free node while on the free list
        int32_t child1 = kNull;
        int32_t child2 = kNull;
        int32_t height = 0;  // leaf 0, free -1
        uint32_t value = 0;
    };

    int32_t Allocate();
    void Free(int32_t node);
    void InsertLeaf(int32_t leaf);
    void RemoveLeaf(int32_t leaf);
    int32_t Balance(int32_t a);
    void Refit(int32_t from);

    std::vector<Node> m_nodes;
    int32_t m_root = kNull;
    int32_t m_free = kNull;
    size_t m_leafCount = 0;
};

}  // namespace engine::phys
