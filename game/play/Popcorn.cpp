/*
 * Takes one corn piece through its states and shows each change with a new model, a bounce in
 * scale after corn or heat, and flying bits for a heat step. OnTriggerEnter picks the transition
 * by the zone's tag and asks the matching Can test first; the transitions do not repeat that test.
 * A transition updates the runtime state, swaps the model, then tells GameFeel. AddPopcornEffect
 * throws the bits from the pool built in Awake. At the goal the dolly cart takes over, and Update
 * switches the piece off at the end of the ride.
 */
#include "game/play/Popcorn.h"

#include "engine/anim/SmoothPath.h"
#include "engine/core/GameObject.h"
#include "engine/core/HookGuard.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/play/Flavor.h"
#include "game/play/GameFeel.h"
#include "game/play/Tags.h"

namespace Game {

namespace {

// A flying bit: rises while it goes up and stays low, then drifts on while it shrinks to
// nothing. It belongs to no behaviour, so a piece switched off at the goal leaves none frozen.
engine::Routine UpdatePopcornEffectOf(engine::Ref<engine::GameObject> bit, glm::vec3 scaleSpeed) {
    // Both arguments come by value, so the coroutine holds its own copies while suspended. The bit
    // may be destroyed during a wait, hence the test of the ref after each co_await.
    const engine::NextFrame next;
    while (true) {
        if (!bit) co_return;
        bit->transform().Translate(glm::vec3(0, 0, 0.1f), engine::Space::Self);
        co_await next;
        if (!bit) co_return;
        const engine::Rigidbody* body = bit->GetComponent<engine::Rigidbody>();
        const float vy = body ? body->velocity().y : -1.0f;
        // A missing body reads as -1 and ends this phase after one step; a real one may already
        // sink slowly, at -0.5 for instance, and still stay in it.
        if (!(vy > -1.0f && bit->transform().position().y < 10.0f)) break;
    }
    while (scaleSpeed.x > 0.0f) {  // a speed of 0 or less would never shrink it: it ends at once
        bit->transform().Translate(glm::vec3(0, 0, 0.05f), engine::Space::Self);
        bit->transform().SetLocalScale(bit->transform().localScale() - scaleSpeed);
        co_await next;
        if (!bit) co_return;
        if (!(bit->transform().localScale().x > 0.0f)) break;
    }
    // The last step can overshoot below zero, which would mirror the bit, so the scale is pinned
    // to 0.
    bit->transform().SetLocalScale(glm::vec3(0.0f));
    // Spent: it stays on (never back in the pool) but no longer falls, so the physics step
    // stops moving it.
    if (auto* body = bit->GetComponent<engine::Rigidbody>()) {
        body->SetUseGravity(false);
        body->SetVelocity(glm::vec3(0.0f));
    }
}

}  // namespace

void Popcorn::Awake() {
    m_run->state = s_stateNone;
    m_run->flavor = s_flavorNone;
    m_run->flavorDictionary = {{"Butter", s_flavorButter}, {"Strawberry", s_flavorStrawberry}};
    m_run->cornEffectObjectList.clear();
    const engine::GameObject* bitTemplate = m_cornEffectObject.Get();
    if (!bitTemplate) {
        if (m_cornEffectNum > 0)
            engine::Log::Error("[Popcorn] {0}: _CornEffectObject is not set; no corn bits fly",
                               engine::ObjectPath(gameObject()));
        return;
    }
    if (!bitTemplate->GetComponent<engine::Rigidbody>())
        engine::Log::Error("[Popcorn] {0}: _CornEffectObject has no Rigidbody; its bits only drift",
                           engine::ObjectPath(gameObject()));
    // Bits wait switched off, since activeSelf is how SetPopcornEffect tells an unused bit from a
    // flying or spent one.
    for (int i = 0; i < m_cornEffectNum; ++i) {
        engine::GameObject* bit = engine::GameObject::Instantiate(*bitTemplate);
        bit->SetActive(false);
        if (auto* body = bit->GetComponent<engine::Rigidbody>()) body->SetUseGravity(true);
        m_run->cornEffectObjectList.emplace_back(bit);
    }
}

// A tag whose Can test fails matches no later branch and does nothing. CanBurn refuses a lidded
// piece but CanFire does not, so a lid keeps out heat and not fire.
void Popcorn::OnTriggerEnter(engine::Collider& other) {
    const engine::GameObject& zone = other.gameObject();
    const std::string& tag = zone.tag();
    if (tag == Tags::kUntagged || tag == Tags::kCap || tag == Tags::kPlayer) return;
    if (tag == Tags::kCornShower && CanAddCorn()) {
        AddCorn();
    } else if (tag == Tags::kBurn && CanBurn()) {
        BurnCorn();
    } else if (tag == Tags::kFire && CanFire()) {
        FireCorn();
    } else if (tag == Tags::kFlavor && CanFlavor()) {
        const Flavor* flavorZone = zone.GetComponent<Flavor>();
        if (!flavorZone) {
            engine::Log::Error("[Popcorn] {0}: the flavour zone has no Flavor behaviour; {1} takes no flavour",
                               engine::ObjectPath(zone), engine::ObjectPath(gameObject()));
            return;
        }
        AddFlavor(flavorZone->_FlavorType());
    } else if (tag == Tags::kCapMachine && CanCap()) {
        AddCap();
    } else if (tag == Tags::kGoal) {
        engine::SmoothPath* path = zone.GetComponent<engine::SmoothPath>();
        engine::DollyCart* cart = GetComponent<engine::DollyCart>();
        if (!path || !cart) {
            engine::Log::Error("[Popcorn] {0}: {1}; the piece stays where it is", engine::ObjectPath(gameObject()),
                               !path ? "the goal " + engine::ObjectPath(zone) + " has no SmoothPath"
                                     : std::string("the piece has no DollyCart"));
            return;
        }
        cart->path = path;
        cart->speed = 3.0f;
        cart->position = 0.0f;
        m_run->isGoal = true;
    }
}

void Popcorn::Update() {
    UpdatePopcornScale();
    if (!m_run->isGoal) return;
    const engine::DollyCart* cart = GetComponent<engine::DollyCart>();
    // The compare is exact: the piece goes off only when the cart's position lands on 1, not
    // merely near it. RunResult needs isGoal and the switched-off object together to count the
    // piece.
    if (cart && cart->position == 1.0f) gameObject().SetActive(false);
}

// Brings a raised scale back to the resting size of 1, with x alone deciding. From 1.17 at a speed
// of 0.05 it goes 1.12, 1.07, 1.02, and the next step, 0.97, snaps to 1.
void Popcorn::UpdatePopcornScale() {
    engine::Transform& t = transform();
    if (t.localScale().x == 1.0f) return;
    const glm::vec3 scale = t.localScale() - m_popcornScaleSpeed;
    // A speed of 0 or less would never reach 1: the bounce ends at once.
    t.SetLocalScale(scale.x < 1.0f || m_popcornScaleSpeed.x <= 0.0f ? glm::vec3(1.0f) : scale);
}

// --- transitions ---

void Popcorn::AddCorn() {
    m_run->state = s_stateRaw;
    SetPopcornObject();
    GameFeel::CornChanged(*this);
}

// Heat on a fully popped piece burns it and leaves the state at 4, which then picks the fire
// model. Below that the state goes up first, because the model and the volley both read it: raw
// corn goes from 0 to 1 and uses entry 1 of both lists.
void Popcorn::BurnCorn() {
    if (m_run->state == s_statePopHigh) {
        FireCorn();
        return;
    }
    ++m_run->state;
    DestroyPopcornObject();
    SetPopcornObject();
    StartRoutine(AddPopcornEffect());
    GameFeel::CornPopped(*this);
}

// State, flavour and lid stay as they were; RunResult::KindOf tests fire first, so they no longer
// affect the score.
void Popcorn::FireCorn() {
    m_run->isFire = true;
    DestroyPopcornObject();
    SetFirePopcornObject();
    GameFeel::CornBurnt(*this);
}

void Popcorn::AddFlavor(const std::string& flavorType) {
    // Looked up before anything changes, so an unknown name leaves the old flavour and model in
    // place. A known one replaces an earlier flavour.
    const auto it = m_run->flavorDictionary.find(flavorType);
    if (it == m_run->flavorDictionary.end()) {
        engine::Log::Error("未知の flavor type が指定されました: " + flavorType);
        return;
    }
    m_run->flavor = it->second;
    DestroyPopcornObject();
    SetFlavorPopcornObject();
    GameFeel::Flavoured(*this);
}

void Popcorn::AddCap() {
    m_run->isCap = true;
    DestroyPopcornObject();
    SetCapPopcornObject();
    GameFeel::LidStamped(*this);
}

// --- models ---

bool Popcorn::SetModel(const std::vector<engine::TemplateRef>& list, int index, const char* field) {
    const engine::GameObject* model = index >= 0 && size_t(index) < list.size() ? list[size_t(index)].Get() : nullptr;
    if (!model) {
        engine::Log::Error("[Popcorn] {0}: {1} has no template at index {2}; the piece shows no model",
                           engine::ObjectPath(gameObject()), field, index);
        return false;
    }
    engine::GameObject::Instantiate(*model, &gameObject());
    return true;
}

void Popcorn::SetPopcornObject() {
    SetModel(m_popcornObjectList, m_run->state, "_PopcornObjectList");
    transform().SetLocalScale(m_popcornScale);
}

void Popcorn::SetFirePopcornObject() {
    SetModel(m_firePopcornObjectList, m_run->state, "_FirePopcornObjectList");
}

void Popcorn::SetFlavorPopcornObject() {
    // The list holds a block of five states per flavour: butter at state 3 is index 3, strawberry
    // at state 4 is 4 + 1 * 5 = 9.
    SetModel(m_flavorObjectList, m_run->state + m_run->flavor * s_popcornTypeNum, "_FlavorObjectList");
}

void Popcorn::SetCapPopcornObject() {
    SetModel(m_capPopcornObjectList, m_run->state, "_CapPopcornobjectList");
    // The cup's own model is hidden by a zero scale, not switched off, and has to be the cup's
    // first child. Without a parent only the piece changes.
    engine::GameObject* cup = gameObject().parent();
    if (engine::GameObject* cupModel = cup ? cup->GetChild(0) : nullptr)
        cupModel->transform().SetLocalScale(glm::vec3(0.0f));
}

void Popcorn::DestroyPopcornObject() {
    engine::GameObject& self = gameObject();
    // A swap whose template was missing leaves the piece without a child, so the next swap can end
    // up here; the caller still goes on to set its model.
    if (self.childCount() == 0) {
        engine::Log::Error("ポップコーンのオブジェクトが無い状態で呼び出されました");
        return;
    }
    engine::Object::Destroy(self.GetChild(0));
    // Detached at once, so that a model set in this frame becomes the first child.
    while (self.childCount() > 0) self.GetChild(0)->SetParent(nullptr, true);
}

// --- volleys ---

engine::Routine Popcorn::AddPopcornEffect() {
    if (m_run->state < 0 || size_t(m_run->state) >= m_popcornEffectStateNum.size()) {
        engine::Log::Error("[Popcorn] {0}: _PopcornEffectStateNum has no entry {1}; no bits fly",
                           engine::ObjectPath(gameObject()), m_run->state);
        co_return;
    }
    const int total = m_popcornEffectStateNum[size_t(m_run->state)];
    int count = 0;
    int batch = engine::Random::Range(total / 2, total);
    while (true) {
        SetPopcornEffect(batch);
        count += batch;
        batch = engine::Random::Range(1, total - batch);
        // Each volley kicks the scale up again, to 1.3 * 0.9 = 1.17 by default, and
        // UpdatePopcornScale takes it down in the following frames.
        transform().SetLocalScale(m_popcornScale * 0.9f);
        float delay = 0.1f;
        if (m_popcornEffectDelayRange.size() >= 2) {
            delay = engine::Random::Range(m_popcornEffectDelayRange[0], m_popcornEffectDelayRange[1]);
        }
        const engine::Seconds wait(delay);
        co_await wait;
        if (count >= total) break;
    }
}

// Throws up to effectNum unused bits. A bit is not switched off again after its flight, so a pool
// of 8 lasts for 8 throws in the life of the piece, and later volleys send fewer or none.
void Popcorn::SetPopcornEffect(int effectNum) {
    if (effectNum >= m_cornEffectNum) {
        engine::Log::Error("上限以上のエフェクトが指定されました");
        effectNum = m_cornEffectNum;
    }
    float h0 = 3.0f, h1 = 5.0f;
    if (m_popcornEffectHeightRange.size() >= 2) {
        h0 = m_popcornEffectHeightRange[0];
        h1 = m_popcornEffectHeightRange[1];
    }
    int released = 0;
    for (const engine::Ref<engine::GameObject>& ref : m_run->cornEffectObjectList) {
        engine::GameObject* bit = ref.Get();
        if (!bit || bit->activeSelf()) continue;
        const glm::vec3 p = transform().position();
        const glm::vec2 c = engine::Random::insideUnitCircle();
        const float h = engine::Random::Range(h0, h1);
        const float fx = engine::Random::Range(-2.0f, 2.0f);
        const float fz = engine::Random::Range(-4.0f, 4.0f);
        bit->SetActive(true);
        bit->transform().SetPosition(glm::vec3(p.x + c.x, p.y, p.z + c.y));
        bit->transform().SetLocalScale(glm::vec3(1.0f) * engine::Random::Range(1.0f, 1.3f));
        const float rx = engine::Random::Range(0.0f, 360.0f);
        const float ry = engine::Random::Range(0.0f, 360.0f);
        const float rz = engine::Random::Range(0.0f, 360.0f);
        // The random turn also sets the direction of the drift, as UpdatePopcornEffectOf moves the
        // bit along its own z axis.
        bit->transform().Rotate(glm::vec3(rx, ry, rz), engine::Space::Self);
        if (auto* body = bit->GetComponent<engine::Rigidbody>()) {
            body->SetUseGravity(true);
            body->SetVelocity(glm::vec3(0.0f));
            // Mass is set before the impulse, whose push is divided by it: a height of 3 gives an
            // upward speed of 3 at mass 1 but only 1 at mass 3.
            body->SetMass(engine::Random::Range(1.0f, 3.0f));
            body->AddForce(glm::vec3(fx, h, fz), engine::ForceMode::Impulse);
        }
        engine::Routines::Run(UpdatePopcornEffectOf(ref, m_popcornScaleSpeed));
        if (++released >= effectNum) break;
    }
}

}  // namespace Game
