/*
 * Keeps boxes in a binary tree held in one node array and linked by index, so a leaf index from
 * Insert stays good through rotations until Remove or Clear. An inner node has two children and a
 * box around both. Insert and Remove splice the leaf in or out, then Refit climbs to the root,
 * rebalancing and recomputing heights and boxes. Freed nodes form a list that Allocate draws on
 * before it extends the array.
 */
#include "engine/physics/internal/AabbTree.h"

#include <algorithm>

namespace engine::phys {

// May move the whole array, so callers hold indices, not node references, across this call.
int32_t AabbTree::Allocate() {
    if (m_free == kNull) {
        m_nodes.emplace_back();
        return int32_t(m_nodes.size() - 1);
    }
    const int32_t n = m_free;
    // The free list is threaded through `parent`, so the next entry is read before the node is
    // reset.
    m_free = m_nodes[n].parent;
    m_nodes[n] = Node{};
    return n;
}

void AabbTree::Free(int32_t node) {
    m_nodes[node].parent = m_free;
    m_nodes[node].height = -1;
    m_free = node;
}

void AabbTree::Clear() {
    m_nodes.clear();
    m_root = m_free = kNull;
    m_leafCount = 0;
}

int32_t AabbTree::Insert(const Aabb& box, uint32_t value) {
    const int32_t leaf = Allocate();
    m_nodes[leaf].box = box;
    m_nodes[leaf].value = value;
    m_nodes[leaf].height = 0;
    InsertLeaf(leaf);
    ++m_leafCount;
    return leaf;
}

// Unlinks before freeing, because Free overwrites the parent link that RemoveLeaf reads.
void AabbTree::Remove(int32_t leaf) {
    RemoveLeaf(leaf);
    Free(leaf);
    --m_leafCount;
}

void AabbTree::InsertLeaf(int32_t leaf) {
    if (m_root == kNull) {
        m_root = leaf;
        m_nodes[leaf].parent = kNull;
        return;
    }
    // Walk down towards the sibling that grows the tree's surface least.
    const Aabb box = m_nodes[leaf].box;
    int32_t index = m_root;
    while (m_nodes[index].child1 != kNull) {
        const Node& n = m_nodes[index];
        const float area = n.box.Area();
        const float combined = Aabb::Union(n.box, box).Area();
        const float cost = 2.0f * combined;
        // The growth of this node's box, which going down to either child has to pay as well.
        const float inherit = 2.0f * (combined - area);
        auto childCost = [&](int32_t c) {
            const Aabb u = Aabb::Union(m_nodes[c].box, box);
            if (m_nodes[c].child1 == kNull) return u.Area() + inherit;
            return u.Area() - m_nodes[c].box.Area() + inherit;
        };
        const float c1 = childCost(n.child1), c2 = childCost(n.child2);
        // Pairing with this whole subtree is cheaper than entering either child.
        if (cost < c1 && cost < c2) break;
        index = c1 < c2 ? n.child1 : n.child2;
    }
    const int32_t sibling = index;
    const int32_t oldParent = m_nodes[sibling].parent;
    const int32_t parent = Allocate();
    m_nodes[parent].parent = oldParent;
    m_nodes[parent].box = Aabb::Union(box, m_nodes[sibling].box);
    m_nodes[parent].height = m_nodes[sibling].height + 1;
    m_nodes[parent].child1 = sibling;
    m_nodes[parent].child2 = leaf;
    m_nodes[sibling].parent = parent;
    m_nodes[leaf].parent = parent;
    if (oldParent == kNull) {
        m_root = parent;
    } else if (m_nodes[oldParent].child1 == sibling) {
        m_nodes[oldParent].child1 = parent;
    } else {
        m_nodes[oldParent].child2 = parent;
    }
    Refit(m_nodes[leaf].parent);
}

void AabbTree::RemoveLeaf(int32_t leaf) {
    if (leaf == m_root) {
        m_root = kNull;
        return;
    }
    // Without the leaf its parent would have one child, so the sibling takes the parent's place
    // and the parent is freed.
    const int32_t parent = m_nodes[leaf].parent;
    const int32_t grand = m_nodes[parent].parent;
    const int32_t sibling = m_nodes[parent].child1 == leaf ? m_nodes[parent].child2 : m_nodes[parent].child1;
    if (grand == kNull) {
        m_root = sibling;
        m_nodes[sibling].parent = kNull;
        Free(parent);
        return;
    }
    if (m_nodes[grand].child1 == parent) {
        m_nodes[grand].child1 = sibling;
    } else {
        m_nodes[grand].child2 = sibling;
    }
    m_nodes[sibling].parent = grand;
    Free(parent);
    Refit(grand);
}

// Balance goes first, as it may put another node in this place; height and box are then taken for
// that node and the climb goes on from its parent. The start must be an inner node, since both
// children are read unchecked.
void AabbTree::Refit(int32_t index) {
    while (index != kNull) {
        index = Balance(index);
        Node& n = m_nodes[index];
        n.height = 1 + std::max(m_nodes[n.child1].height, m_nodes[n.child2].height);
        n.box = Aabb::Union(m_nodes[n.child1].box, m_nodes[n.child2].box);
        index = n.parent;
    }
}

// One rotation where the two subtrees of `a` differ in height by more than one; returns the
// node that now stands where `a` stood.
int32_t AabbTree::Balance(int32_t a) {
    Node& A = m_nodes[a];
    if (A.child1 == kNull || A.height < 2) return a;
    const int32_t b = A.child1, c = A.child2;
    const int32_t balance = m_nodes[c].height - m_nodes[b].height;

    auto rotateUp = [&](int32_t up, int32_t other) {
        // `up` (a child of a) takes a's place; a keeps `other` and the lower child of `up`.
        Node& U = m_nodes[up];
        const int32_t f = U.child1, g = U.child2;
        U.child1 = a;
        // Has to come before A.parent is overwritten, or the link to the rest of the tree is lost.
        U.parent = A.parent;
        A.parent = up;
        if (U.parent != kNull) {
            if (m_nodes[U.parent].child1 == a) {
                m_nodes[U.parent].child1 = up;
            } else {
                m_nodes[U.parent].child2 = up;
            }
        } else {
            m_root = up;
        }
        const bool fHigher = m_nodes[f].height > m_nodes[g].height;
        // The higher child stays under `up` and so rises a level. With b at height 0 and c at 2
        // over children of 1 and 0, a keeps b and the 0 child (height 1), and c ends at height 2
        // where a stood at 3.
        const int32_t keep = fHigher ? f : g, give = fHigher ? g : f;
        U.child2 = keep;
        if (A.child1 == up) {
            A.child1 = give;
        } else {
            A.child2 = give;
        }
        m_nodes[give].parent = a;
        A.box = Aabb::Union(m_nodes[other].box, m_nodes[give].box);
        A.height = 1 + std::max(m_nodes[other].height, m_nodes[give].height);
        U.box = Aabb::Union(A.box, m_nodes[keep].box);
        U.height = 1 + std::max(A.height, m_nodes[keep].height);
        return up;
    };
    if (balance > 1) return rotateUp(c, b);
    if (balance < -1) return rotateUp(b, c);
    return a;
}

}  // namespace engine::phys
