// Instantiate copies every scene-data field of every registered component type. Each type is
// made on an object of its own, every field described by the registry is given a value its
// default does not have, and the object is cloned; each field of the clone must hold the
// original's value. A type or a field added later is covered without a change here; a field of
// a type that has no probe below fails, naming the type.

#include "engine/anim/AnimatorControllerRef.h"
#include "engine/anim/DollyCart.h"
#include "engine/anim/SmoothPath.h"
#include "engine/audio/AudioClip.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/DataEvent.h"
#include "engine/data/TemplateRef.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "framework/EffectResource.h"
#include "game/GameSetup.h"
#include "game/play/CameraControl.h"
#include "game/play/CameraObject.h"
#include "game/play/Player.h"
#include "game/play/Popcorn.h"
#include "game/run/RunGameManager.h"
#include "game/run/StageBuilder.h"
#include "game/ui/OptoutWindow.h"
#include "game/ui/PrivacyPolicyWindow.h"
#include "game/ui/SlideToggle.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace {

using namespace engine;

// __cxa_demangle returns a malloc'd buffer, so it is released with std::free, which also accepts
// the null returned on failure. In that case the raw type name is used.
std::string TypeName(std::type_index type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 ? name : type.name();
    std::free(name);
    return out;
}

// Objects and components for reference fields to point at: one inactive object per registered
// type, outside the cloned objects, so a copied reference keeps its target.
class Targets {
public:
    // Each child is named after its type. The root is switched off before the children are added,
    // so the components made on them do not wake. Types without a create function get no target.
    explicit Targets(const ComponentRegistry& registry) : m_registry(registry) {
        m_root = GameObject::Create("Targets");
        m_root->SetActive(false);
        for (const std::string& name : registry.Names()) {
            const ComponentInfo* info = registry.Find(name);
            if (info->create) info->create(*m_root->CreateChild(name));
        }
    }
    const ComponentRegistry& registry() const { return m_registry; }
    GameObject* Object() const { return m_root; }
    // A component of type T (or derived from it) among the targets; null when there is none.
    template <typename T>
    T* Find() const {
        // The true argument includes inactive objects, without which nothing would be found under
        // the inactive root. The dynamic_cast lets a request for a base such as Graphic be met by
        // the first component derived from it.
        for (Transform* t : m_root->GetComponentsInChildren<Transform>(true))
            for (const auto& c : t->gameObject().components())
                if (auto* fit = dynamic_cast<T*>(c.get())) return fit;
        return nullptr;
    }

private:
    const ComponentRegistry& m_registry;
    GameObject* m_root = nullptr;
};

// Vary(v, targets): v becomes a value that differs from the one it held. Same(a, b): equal values.
template <typename V>
void Vary(V& v, const Targets& targets);
template <typename V>
bool Same(const V& a, const V& b);

template <typename V>
struct IsVector : std::false_type {};
template <typename E, typename A>
struct IsVector<std::vector<E, A>> : std::true_type {};
template <typename V>
struct IsRef : std::false_type {};
// Target gives Vary the type to look for among the targets.
template <typename T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

// The order of the branches matters, as the first match wins. bool is also an integral type, and
// true would stay true there, because 1 - 3 converts back to true. Ref<GameObject> comes before
// the general Ref because Find searches components only.
template <typename V>
void Vary(V& v, const Targets& targets) {
    if constexpr (std::is_same_v<V, bool>) {
        v = !v;
    } else if constexpr (std::is_integral_v<V>) {
        // Steps down near the top of the range so that the sum cannot overflow: 5 becomes 8, but
        // the maximum becomes the maximum minus 3.
        v = v < std::numeric_limits<V>::max() - 3 ? V(v + 3) : V(v - 3);
    } else if constexpr (std::is_floating_point_v<V>) {
        v = v + V(1.25);
    } else if constexpr (std::is_enum_v<V>) {
        // Takes the first registered value that differs from the current one, so the field holds a
        // real enumerator: with 0, 1 and 2 registered, 0 becomes 1 and 1 becomes 0. Without such a
        // value it falls back to adding one.
        const auto* values = targets.registry().EnumValues(typeid(V));
        if (values)
            for (const auto& [name, value] : *values)
                if (value != int64_t(v)) {
                    v = V(value);
                    return;
                }
        v = V(int64_t(v) + 1);
    } else if constexpr (std::is_same_v<V, std::string>) {
        v += "-set";
    } else if constexpr (std::is_same_v<V, glm::quat>) {
        // Turns by half a radian about a slanted axis and normalizes, so the result stays a unit
        // rotation.
        v = glm::normalize(v * glm::angleAxis(0.5f, glm::normalize(glm::vec3(1, 2, 3))));
    } else if constexpr (std::is_same_v<V, Color>) {
        // Each channel moves by its own amount, so mixed-up channels would show as well: (1, 1, 1,
        // 1) becomes (1.25, 1.5, 1.75, 0.5).
        v = Color{v.r + 0.25f, v.g + 0.5f, v.b + 0.75f, v.a - 0.5f};
    } else if constexpr (requires {
                             v.length();
                             v[0] += 1.0f;
                         }) {  // glm vectors
        // The step grows with the index for the same reason: (0, 0, 0) becomes (0.5, 1, 1.5).
        for (glm::length_t i = 0; i < v.length(); ++i) v[i] += 0.5f * float(i + 1);
    } else if constexpr (IsVector<V>::value) {
        // Appending always changes the size, and the new element is varied too, so its content is
        // checked along with the count: an empty vector of int becomes {3}.
        typename V::value_type e{};
        Vary(e, targets);
        v.push_back(std::move(e));
    } else if constexpr (std::is_same_v<V, Ref<GameObject>>) {
        // Falls back to the first child when the field already points at the root, so the
        // reference changes in both cases.
        v = v.Get() == targets.Object() ? targets.Object()->GetChild(0) : targets.Object();
    } else if constexpr (IsRef<V>::value) {
        using T = typename IsRef<V>::Target;
        T* target = targets.Find<T>();
        EXPECT_NE(target, nullptr) << "no target for a reference to " << TypeName(typeid(T));
        v = target;
    } else if constexpr (std::is_same_v<V, TemplateRef>) {
        // Both parts are changed because Same compares both.
        v.address += "Prefabs/Probe.prefab";
        v.object = targets.Object();
    } else if constexpr (std::is_same_v<V, DataEvent>) {
        v.AddPersistentListener(targets.Find<Behaviour>(), "Probe", MethodArg(int32_t(7)));
    } else if constexpr (std::is_same_v<V, std::shared_ptr<const Mesh>>) {
        // Shared pointers are compared by ==, that is by address, so the clone has to share this
        // very mesh; an equal duplicate would fail.
        v = std::make_shared<const Mesh>();
    } else if constexpr (std::is_same_v<V, std::shared_ptr<Material>>) {
        v = Material::Create("Probe");
    } else if constexpr (std::is_same_v<V, std::shared_ptr<const AudioClip>>) {
        v = AudioClip::Create("Probe", 100, 1, 8000);
    } else if constexpr (std::is_same_v<V, AnimatorControllerRef>) {
        v.address += "Anim/Probe.controller";
    } else if constexpr (std::is_same_v<V, ParticleMainModule>) {
        // One differing member is enough for the module to differ from its default. The module
        // branches stand before the record branch, so they decide even for a type that is also a
        // JSON record.
        Vary(v.duration, targets);
        Vary(v.startColor.max, targets);
    } else if constexpr (std::is_same_v<V, ParticleEmissionModule>) {
        Vary(v.bursts, targets);
    } else if constexpr (std::is_same_v<V, ParticleBurst>) {
        Vary(v.count, targets);
    } else if constexpr (std::is_same_v<V, ParticleShapeModule>) {
        Vary(v.type, targets);
    } else if constexpr (JsonRecordType<V>) {
        // JsonFieldsOf yields a tuple of descriptors, each with a pointer to member; the fold
        // varies each described member in turn.
        std::apply([&](const auto&... f) { (Vary(v.*(f.member), targets), ...); }, JsonFieldsOf<V>());
    } else {
        // The condition depends on V, so it fails only when Vary is instantiated for a type that
        // no branch handles. Adding such a type to the list in Probes stops the build.
        static_assert(sizeof(V) == 0, "no probe for this field type");
    }
}

// Containers and records are compared piece by piece, so the rules for references also apply to
// references inside them.
template <typename V>
bool Same(const V& a, const V& b) {
    if constexpr (IsVector<V>::value) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!Same(a[i], b[i])) return false;
        return true;
    } else if constexpr (IsRef<V>::value) {
        // Two references are equal when they point at the same object, not at similar ones. This
        // holds after cloning because the targets lie outside the cloned object.
        return a.Get() == b.Get();
    } else if constexpr (std::is_same_v<V, TemplateRef>) {
        return a.address == b.address && a.object.Get() == b.object.Get();
    } else if constexpr (std::is_same_v<V, DataEvent>) {
        if (a.listeners().size() != b.listeners().size()) return false;
        for (size_t i = 0; i < a.listeners().size(); ++i) {
            const DataEvent::Listener& x = a.listeners()[i];
            const DataEvent::Listener& y = b.listeners()[i];
            // The sizes were found equal above, so indexing b by the positions of a stays in
            // range.
            if (x.target.Get() != y.target.Get() || x.method != y.method || x.argument != y.argument) return false;
        }
        return true;
    } else if constexpr (JsonRecordType<V>) {
        return std::apply([&](const auto&... f) { return (Same(a.*(f.member), b.*(f.member)) && ...); },
                          JsonFieldsOf<V>());
    } else {
        return a == b;
    }
}

// Vary and Same for one type behind untyped pointers, so that a field known only by its type_index
// can be handled at run time. The pointers must address a value of exactly the type the probe is
// stored under, since the casts are unchecked.
struct Probe {
    std::function<void(void*, const Targets&)> vary;
    std::function<bool(const void*, const void*)> same;
};

// The fold adds one entry per type in V. The lambdas capture nothing and carry the type in their
// casts.
template <typename... V>
std::map<std::type_index, Probe> ProbesFor() {
    std::map<std::type_index, Probe> probes;
    (probes.emplace(typeid(V), Probe{[](void* p, const Targets& t) { Vary(*static_cast<V*>(p), t); },
                                     [](const void* a, const void* b) {
                                         return Same(*static_cast<const V*>(a), *static_cast<const V*>(b));
                                     }}),
     ...);
    return probes;
}

// Built once, on first use. A field type missing from this list compiles, but the test reports it
// by name at run time; add the type here and, if no branch of Vary fits it, a branch there.
const std::map<std::type_index, Probe>& Probes() {
    static const std::map<std::type_index, Probe> probes =
        ProbesFor<bool, int, float, std::string, glm::vec2, glm::vec3, glm::vec4, std::vector<glm::vec3>,
                  std::vector<int>, std::vector<float>, CanvasRenderMode, TextAnchor, PositionUnits,
                  AnimatorControllerRef, DataEvent, TemplateRef, std::vector<TemplateRef>, ParticleMainModule,
                  ParticleEmissionModule, ParticleShapeModule, std::shared_ptr<const AudioClip>,
                  std::shared_ptr<Material>, std::shared_ptr<const Mesh>, Ref<GameObject>, std::vector<Ref<GameObject>>,
                  Ref<Transform>, Ref<Camera>, Ref<Graphic>, Ref<RichTextLabel>, Ref<SmoothPath>, Ref<DollyCart>,
                  Ref<VirtualCamera>, Ref<Button>, Ref<CanvasGroup>, Ref<Image>, Ref<TextLabel>, Ref<Toggle>,
                  std::vector<Ref<TavikLib::EffectResource>>, Ref<Game::CameraControl>,
                  std::vector<Ref<Game::CameraObject>>, Ref<Game::OptoutWindow>, Ref<Game::Player>, Ref<Game::Popcorn>,
                  Ref<Game::PrivacyPolicyWindow>, Ref<Game::PrivacyPolicyUpdateNotificationWindow>,
                  Ref<Game::SlideToggle>, Ref<RunGame::RunGameManager>, Ref<RunGame::StageBuilder>>();
    return probes;
}

TEST(ComponentCopyTest, InstantiateCopiesEveryFieldOfEveryRegisteredComponent) {
    test::TestWorld tw;
    ComponentRegistry registry;
    Game::RegisterAllComponents(registry);
    // Set before the first Instantiate, which copies components with the help of this table.
    tw.world.SetCloneTable(&registry.cloneTable());
    const Targets targets(registry);
    int checkedFields = 0;
    for (const std::string& name : registry.Names()) {
        const ComponentInfo& info = *registry.Find(name);
        // Without a create function there is nothing to build, and without fields nothing to
        // compare.
        if (!info.create || info.fields.empty()) continue;
        GameObject* original = GameObject::Create(name);
        original->SetActive(false);  // no component wakes: the fields keep what the test gives them
        Component* source = info.create(*original);
        if (!source->Clone()) continue;  // a type without a copy: Instantiate leaves it out
        // An untouched second instance gives the default values to compare against.
        GameObject* fresh = GameObject::Create(name + " (default)");
        fresh->SetActive(false);
        Component* defaults = info.create(*fresh);
        std::vector<const FieldInfo*> probed;
        std::vector<void*> varied;
        for (const FieldInfo& field : info.fields) {
            const auto probe = Probes().find(field.valueType);
            if (probe == Probes().end()) {
                ADD_FAILURE() << name << "." << field.name << ": no probe for " << TypeName(field.valueType);
                continue;
            }
            void* value = field.member(*source);
            // Two fields may describe the same member. Varying it twice could undo the change, as
            // a bool flipped from false to true would flip back, so each address is varied once
            // but compared for each field.
            if (std::find(varied.begin(), varied.end(), value) == varied.end()) {
                probe->second.vary(value, targets);
                varied.push_back(value);
            }
            // Guards against an empty success: if the value still equalled the default, a clone
            // that copied nothing would pass the check below.
            EXPECT_FALSE(probe->second.same(value, field.member(*defaults)))
                << name << "." << field.name << " still holds its default";
            probed.push_back(&field);
        }
        // The position is looked up rather than assumed, since the object can hold components
        // besides the one under test. The clone is then read at the same position.
        const size_t index = size_t(std::find_if(original->components().begin(), original->components().end(),
                                                 [&](const auto& c) { return c.get() == source; }) -
                                    original->components().begin());
        GameObject* clone = GameObject::Instantiate(*original);
        // These two are assertions rather than expectations because the code after them relies on
        // them: the size makes the index valid, and the type makes the untyped member access and
        // casts below valid.
        ASSERT_EQ(clone->components().size(), original->components().size()) << name;
        Component& copy = *clone->components()[index];
        ASSERT_EQ(std::type_index(typeid(copy)), std::type_index(typeid(*source))) << name;
        for (const FieldInfo* field : probed) {
            // at cannot throw here, because only fields whose probe was found were added to
            // probed.
            const Probe& probe = Probes().at(field->valueType);
            EXPECT_TRUE(probe.same(field->member(copy), field->member(*source)))
                << name << "." << field->name << " is not copied by Instantiate";
            ++checkedFields;
        }
    }
    // Fails if the registry was empty or the loop skipped everything, where no other check would
    // have run.
    EXPECT_GT(checkedFields, 0);
}

}  // namespace
