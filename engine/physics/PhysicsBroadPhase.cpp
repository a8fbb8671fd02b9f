// Broad phase: movers against movers (sort and sweep), movers against the still tree; each
// candidate pair tested, its record found or made.

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsInternal.h"

#include <algorithm>

namespace engine {
namespace {

bool IsDynamic(const Rigidbody* b) {
    return b && b->IsDynamic();
}

}  // namespace

void PhysicsWorld::FindPairs() {
    const size_t n = m_movers.size();
    if (n == 0) return;

    // Sweep along the axis where the movers spread most; switch only for a clear gain, since
    // a switch costs a full sort.
    glm::vec3 sum(0.0f), sumSq(0.0f);
    for (uint32_t slot : m_movers) {
        const phys::Aabb& b = m_entries[slot].shape.bounds;
        const glm::vec3 c = (b.min + b.max) * 0.5f;
        sum += c;
        sumSq += c * c;
    }
    const glm::vec3 var = sumSq - sum * sum / float(n);
    int axis = m_axis;
    for (int k = 0; k < 3; ++k)
        if (var[k] > 1.5f * var[axis]) axis = k;
    m_axis = axis;

    // Insertion sort keeps last step's order cheap to repair; a shuffle falls back to a sort.
    m_moverKeys.resize(n);
    for (size_t i = 0; i < n; ++i) m_moverKeys[i] = m_entries[m_movers[i]].shape.bounds.min[axis];
    size_t budget = 8 * n + 64;
    bool sorted = true;
    for (size_t i = 1; i < n && sorted; ++i) {
        const float key = m_moverKeys[i];
        const uint32_t slot = m_movers[i];
        size_t j = i;
        while (j > 0 && m_moverKeys[j - 1] > key) {
            m_moverKeys[j] = m_moverKeys[j - 1];
            m_movers[j] = m_movers[j - 1];
            --j;
            if (--budget == 0) sorted = false;
        }
        m_moverKeys[j] = key;
        m_movers[j] = slot;
    }
    if (!sorted) {
        m_sortScratch.resize(n);
        for (size_t i = 0; i < n; ++i) m_sortScratch[i] = {m_moverKeys[i], m_movers[i]};
        std::sort(m_sortScratch.begin(), m_sortScratch.end());
        for (size_t i = 0; i < n; ++i) {
            m_moverKeys[i] = m_sortScratch[i].first;
            m_movers[i] = m_sortScratch[i].second;
        }
    }
    m_moverBounds.resize(n);
    for (size_t i = 0; i < n; ++i) {
        Entry& e = m_entries[m_movers[i]];
        e.listIndex = uint32_t(i);
        m_moverBounds[i] = e.shape.bounds;
    }

    // Movers against movers.
    for (size_t i = 0; i < n; ++i) {
        const phys::Aabb& bi = m_moverBounds[i];
        const float end = bi.max[axis];
        for (size_t j = i + 1; j < n && m_moverKeys[j] <= end; ++j)
            if (bi.Overlaps(m_moverBounds[j])) TestPair(m_movers[i], m_movers[j]);
    }

    // Movers that moved against the still ones near them; the tree is asked again only when a
    // mover leaves its grown box or the tree changed within it.
    if (m_tree.LeafCount() == 0) {
        RecordFound();
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        const uint32_t slot = m_movers[i];
        Entry& e = m_entries[slot];
        if (e.movedStep != m_step) continue;
        const phys::Aabb& box = m_moverBounds[i];
        if (!e.nearBox.Contains(box) || !NearListHolds(e)) {
            e.nearBox = box.Grown(kNearMargin);
            e.treeEpoch = m_treeEpoch;
            e.nearStill.clear();
            m_tree.Query(e.nearBox, [&](uint32_t still, const phys::Aabb& b) { e.nearStill.push_back({b, still}); });
        }
        // The list is not changed again before the found pairs are recorded: the hints hold.
        for (phys::NearStill& still : e.nearStill)
            if (still.bounds.Overlaps(box)) TestPair(slot, still.slot, &still.pair);
    }
    RecordFound();
}

void PhysicsWorld::TestPair(uint32_t a, uint32_t b, uint32_t* hint) {
    if (m_entries[a].movedStep != m_step && m_entries[b].movedStep != m_step) return;  // nothing changed
    if (a > b) std::swap(a, b);
    const Entry& A = m_entries[a];
    const Entry& B = m_entries[b];
    if (A.object == B.object) return;
    PairKind kind = PairKind::Trigger;
    if (!A.trigger && !B.trigger) {
        if (!IsDynamic(A.body) && !IsDynamic(B.body)) return;
        if (A.body == B.body) return;  // parts of one body
        kind = PairKind::Contact;
    }
    if (kind == PairKind::Trigger) {
        if (!phys::Overlap(A.shape, B.shape)) return;
        // A lasting trigger overlap whose record the hint names: nothing to make or probe, and
        // nothing to tell but what the event pass finds, so it is recorded at once.
        if (A.firstStep != m_step && B.firstStep != m_step && HintHolds(hint, a, b) &&
            m_pairs[*hint].kind == PairKind::Trigger) {
            MarkFound(m_pairs[*hint]);
            return;
        }
    }
    phys::FoundPair found{a, b, kind, {}, hint};
    if (kind == PairKind::Contact && !phys::Contact(A.shape, B.shape, found.manifold)) return;

    // Recorded a few pairs later, in the order found, while the table's place is fetched.
    if (A.firstStep != m_step && B.firstStep != m_step && !HintHolds(hint, a, b))
        m_pairTable.Prefetch(phys::PairTable::Key(a, b));
    if (m_found.size() < kFoundAhead) {
        m_found.push_back(found);
        return;
    }
    std::swap(found, m_found[m_foundHead]);
    m_foundHead = (m_foundHead + 1) % kFoundAhead;
    RecordPair(found);
}

void PhysicsWorld::RecordFound() {
    for (size_t k = 0; k < m_found.size(); ++k) RecordPair(m_found[(m_foundHead + k) % m_found.size()]);
    m_found.clear();
    m_foundHead = 0;
    if (!m_newKeys.empty()) {
        m_pairTable.AddAbsent(m_newKeys, m_newKeysScratch);
        m_newKeys.clear();
    }
}

void PhysicsWorld::RecordPair(const phys::FoundPair& found) {
    const uint32_t a = found.a, b = found.b;
    const PairKind kind = found.kind;
    Entry& A = m_entries[a];
    Entry& B = m_entries[b];
    if (A.firstStep == m_step || B.firstStep == m_step) {
        // New to the search: no record yet, and each pair is found once a step.
        if (Leaving(A) || Leaving(B)) return;
        const uint32_t index = AddPair(a, b);
        m_pairs[index].kind = kind;
        m_pairs[index].found = StepMark();
        if (kind == PairKind::Contact) SetContact(index, found.manifold);
        m_newKeys.push_back({a, b, index});
        if (found.hint) *found.hint = index;
        return;
    }
    // The record where it was last found, or one probe of the table finds it or makes its place.
    const uint64_t key = phys::PairTable::Key(a, b);
    bool added = false;
    uint32_t index =
        HintHolds(found.hint, a, b) ? *found.hint : m_pairTable.FindOrAdd(key, uint32_t(m_pairs.size()), added);
    if (added) {
        if (Leaving(A) || Leaving(B)) {
            m_pairTable.Remove(key);  // on its way out: no new overlaps
            return;
        }
        index = AddPair(a, b);
        m_pairs[index].kind = kind;
    }
    Pair& p = m_pairs[index];
    if (p.kind != kind) {
        // A trigger became solid or the other way round: the old overlap ends, a new one begins.
        if (p.entered) QueueEvent(p.kind == PairKind::Trigger ? EventType::TriggerExit : EventType::ContactExit, 3, p);
        p.kind = kind;
        p.entered = false;
    }
    if (kind == PairKind::Contact) SetContact(index, found.manifold);
    if (found.hint) *found.hint = index;
    if (added)
        p.found = StepMark();
    else
        MarkFound(p);
}

// An existing record found again. Still overlapping, told before, and neither side takes stays
// of its kind: no event, which the event pass learns from the count.
void PhysicsWorld::MarkFound(Pair& p) {
    p.found = StepMark();
    const uint8_t stay = p.kind == PairKind::Trigger ? 1 : 2;
    Entry& A = m_entries[p.a];
    Entry& B = m_entries[p.b];
    if (p.entered && ((StayWants(A) | StayWants(B)) & stay) == 0) {
        CountUnchanged(A);
        CountUnchanged(B);
    }
}

void PhysicsWorld::CountUnchanged(Entry& e) {
    if (e.unchangedStep != m_step) {
        e.unchangedStep = m_step;
        e.unchanged = 0;
    }
    ++e.unchanged;
}

bool PhysicsWorld::HintHolds(const uint32_t* hint, uint32_t a, uint32_t b) const {
    return hint && *hint < m_pairs.size() && m_pairs[*hint].a == a && m_pairs[*hint].b == b;
}

void PhysicsWorld::SetContact(uint32_t index, const phys::Manifold& manifold) {
    Pair& p = m_pairs[index];
    p.contact = uint32_t(m_contacts.size());
    phys::PairContact& c = m_contacts.emplace_back();
    c.manifold = manifold;
    c.relativeVelocity = RelativeVelocity(m_entries[p.a], m_entries[p.b]);
}

bool PhysicsWorld::Leaving(Entry& e) {
    if (e.leavingStep != m_step) {
        e.leavingStep = m_step;
        e.leaving = phys::DestroyAsked(*e.collider);
    }
    return e.leaving;
}

// --- pair records ---

uint32_t PhysicsWorld::AddPair(uint32_t a, uint32_t b) {
    const uint32_t index = uint32_t(m_pairs.size());
    std::vector<uint32_t>& listA = m_entries[a].pairs;
    std::vector<uint32_t>& listB = m_entries[b].pairs;
    Pair p;
    p.a = a;
    p.b = b;
    p.linkA = uint32_t(listA.size());
    p.linkB = uint32_t(listB.size());
    m_pairs.push_back(p);
    for (uint32_t slot : {a, b}) {
        Entry& e = m_entries[slot];
        if (e.pairs.empty()) {
            e.pairedIndex = uint32_t(m_paired.size());
            m_paired.push_back(slot);
        }
    }
    // Lists grow by half: a pile's long lists then hold little they do not use.
    for (std::vector<uint32_t>* list : {&listA, &listB}) {
        if (list->size() == list->capacity()) list->reserve(list->size() + list->size() / 2 + 4);
        list->push_back(index);
    }
    return index;
}

void PhysicsWorld::UnlinkPair(uint32_t slot, uint32_t link) {
    Entry& e = m_entries[slot];
    std::vector<uint32_t>& list = e.pairs;
    const uint32_t moved = list.back();
    list[link] = moved;
    list.pop_back();
    if (list.empty()) {
        const uint32_t last = m_paired.back();
        m_paired[e.pairedIndex] = last;
        m_entries[last].pairedIndex = e.pairedIndex;
        m_paired.pop_back();
    }
    if (link == list.size()) return;
    Pair& q = m_pairs[moved];
    (q.a == slot ? q.linkA : q.linkB) = link;
}

// O(1): the pair lists know where each record stands, and the last record fills the gap.
void PhysicsWorld::RemovePair(uint32_t index) {
    const Pair p = m_pairs[index];
    UnlinkPair(p.a, p.linkA);
    UnlinkPair(p.b, p.linkB);
    m_pairTable.Remove(phys::PairTable::Key(p.a, p.b));
    const uint32_t last = uint32_t(m_pairs.size() - 1);
    if (index != last) {
        const Pair& q = m_pairs[index] = m_pairs[last];
        m_entries[q.a].pairs[q.linkA] = index;
        m_entries[q.b].pairs[q.linkB] = index;
        m_pairTable.Set(phys::PairTable::Key(q.a, q.b), index);
    }
    m_pairs.pop_back();
}

}  // namespace engine
