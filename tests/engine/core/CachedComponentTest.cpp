/*
 * Runs one CachedComponent through a series of changes and compares it after each with a fresh
 * GetComponent call. The steps build on one another, so their order matters.
 */
#include "engine/core/CachedComponent.h"
#include "engine/core/GameObject.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {

class Marker : public Component {
public:
    std::unique_ptr<Component> Clone() const override { return CloneAs<Marker>(); }
};

class CachedComponentTest : public test::WorldTest {};

// After each change the cached lookup answers what GetComponent answers now.
TEST_F(CachedComponentTest, AnswersAsGetComponentAfterEachChange) {
    GameObject* cup = GameObject::Create("Cup");
    GameObject* other = GameObject::Create("Other");
    other->AddComponent<Marker>();
    Marker* first = nullptr;
    // Shared by all steps on purpose: a fresh cache each time could never give a stale answer.
    CachedComponent<Marker> cache;
    struct Step {
        const char* what;
        std::function<void()> change;
        GameObject** asked;
    };
    const Step steps[] = {
        {"none yet", [] {}, &cup},
        {"one added", [&] { first = cup->AddComponent<Marker>(); }, &cup},
        {"nothing changed", [] {}, &cup},
        {"a second added after it", [&] { cup->AddComponent<Marker>(); }, &cup},
        {"the first asked to be destroyed", [&] { Object::Destroy(first); }, &cup},
        {"the frame ends", [&] { Tick(); }, &cup},
        {"another object asked", [] {}, &other},
        {"the first object again", [] {}, &cup},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        GameObject* asked = *step.asked;
        // Comparing with GetComponent avoids spelling out the expected marker, including between
        // the destroy request and the end of the frame.
        EXPECT_EQ(cache.Get(*asked), asked->GetComponent<Marker>());
    }
}

}  // namespace
