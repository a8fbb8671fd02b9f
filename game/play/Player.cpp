/*
 * Runs the player's side of a level: it moves the runner by pointer and time, and lays out the
 * chain of pan and cups from the runner's position. Update goes through stages kept in m_run: one
 * frame of setup, waiting for a press, then moving, placing the chain, refreshing the hand and
 * recounting burnt corn. Initialize puts the pan in first, and the code treats entry 0 as the pan
 * from then on. Touching the goal stops the movement and starts a routine that sets isFinish after
 * a delay.
 */
#include "game/play/Player.h"

#include "engine/core/GameObject.h"
#include "engine/core/HookGuard.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "framework/InputUtility.h"
#include "game/play/CameraControl.h"
#include "game/play/Cap.h"
#include "game/play/Popcorn.h"
#include "game/play/Tags.h"

#include <algorithm>

namespace Game {

void Player::Update() {
    if (!m_run->isInitialized) {
        Initialize();
        return;
    }
    // Sampled while waiting as well, so the first moving frame compares with the frame before it
    // and not with an old position.
    UpdateCursorPosition();
    if (!m_run->isStart) {
        WaitForTap();
        return;
    }
    UpdatePosition();
    UpdatePopcornStateNum();
}

void Player::Initialize() {
    m_run->capList.clear();
    m_run->prevCursorPos = glm::vec3(TavikLib::InputUtility::GetPointerPos(), 0.0f);
    m_run->forwardSpeed = kForwardSpeed;
    m_run->isGoal = false;
    if (const engine::GameObject* panTemplate = m_flypanObject.Get()) {
        engine::GameObject* pan = engine::GameObject::Instantiate(*panTemplate);
        if (Cap* cap = pan->GetComponent<Cap>()) {
            // AddCap refuses an object without the cup tag, so the pan counts as grabbed only if
            // it really is in the chain. The list was cleared above, which gives it index 0.
            cap->SetIsGrabbed(AddCap(pan));
            cap->SetCameraControlScript(m_cameraControlScript.Get());
            // A player already set on the pan is kept.
            if (!cap->GetPlayer()) cap->SetPlayerScript(this);
        } else {
            engine::Log::Error("[Player] {0}: _FlypanObject has no Cap; the pan is not in the chain",
                               engine::ObjectPath(gameObject()));
        }
    } else {
        engine::Log::Error("[Player] {0}: _FlypanObject is not set; the run has no pan",
                           engine::ObjectPath(gameObject()));
    }
    m_run->firePopcornNum = 0;
    m_run->isFinish = false;
    m_run->isStart = false;
    m_run->isInitialized = true;
}

void Player::UpdateCursorPosition() {
    // Must come before the new reading; the other way round the difference would be zero.
    m_run->prevCursorPos = m_run->nowCursorPos;
    m_run->nowCursorPos = glm::vec3(TavikLib::InputUtility::GetPointerPos(), 0.0f);
}

void Player::WaitForTap() {
    if (!TavikLib::InputUtility::IsPointerHeld()) return;
    if (CameraControl* cameras = m_cameraControlScript.Get()) {
        cameras->SetCameraSpeed(m_run->forwardSpeed);
    } else {
        engine::Log::Error("[Player] {0}: _CameraControlScript is not set; the camera does not ride",
                           engine::ObjectPath(gameObject()));
    }
    // Set even without a camera script, so the run still starts. Update returns after this call,
    // so movement begins on the next frame.
    m_run->isStart = true;
    m_run->startTicks = engine::Time::ticks();
}

glm::vec3 Player::GetMoveSpeed() const {
    const float dt = engine::Time::deltaTime();
    // With a pointer step of 20, a sensitivity of 0.5 and 0.02 seconds, x is 0.2. Without a press
    // the runner only goes forward.
    const float x = TavikLib::InputUtility::IsPointerHeld()
                        ? (m_run->nowCursorPos.x - m_run->prevCursorPos.x) * m_sensitivity * dt
                        : 0.0f;
    return glm::vec3(x, 0.0f, m_run->forwardSpeed * dt);
}

void Player::UpdatePosition() {
    if (m_run->isGoal) return;
    const glm::vec3 move = GetMoveSpeed();
    engine::Transform& t = transform();
    t.Translate(move, engine::Space::Self);
    glm::vec3 p = t.position();
    // Clamped on the world position after the move. xLimit must not be negative, or the bounds of
    // the clamp would be reversed.
    p.x = std::clamp(p.x, -xLimit, xLimit);
    t.SetPosition(p);
    UpdateCapPosition(move);
    if (m_run->capList.empty() || !m_run->capList[0]) return;
    if (const Popcorn* piece = PieceOf(0, *m_run->capList[0])) UpdateHandObject(piece->state(), piece->isCap());
}

// Places each entry relative to the one before it, starting from the runner, which has already
// moved. The sideways step is added again at each entry and shrinks by a fifth, so the chain leans
// into a drag and is straight without one. With the runner at x 1.0 after a step of 0.1, the pan
// lands at 1.1 and the next cups at 1.18 and 1.244.
void Player::UpdateCapPosition(const glm::vec3& move) {
    glm::vec3 a = transform().position();
    float dx = move.x;
    for (size_t i = 0; i < m_run->capList.size(); ++i) {
        engine::GameObject* entry = m_run->capList[i].Get();
        // Skipped entries change neither the anchor nor the step, so they leave no gap in the
        // line.
        if (!entry || !entry->activeSelf()) continue;
        const Cap* cap = CapOf(i, *entry);
        if (cap && cap->isGoal()) continue;
        // Entry 0 stays at the runner's own z; later ones go one spacing further each.
        if (i > 0) a.z += s_capDistance;
        entry->transform().SetPosition(glm::vec3(std::clamp(a.x + dx, -xLimit, xLimit), a.y, a.z));
        // Read back after the clamp, so the next cup starts from where this one really stands.
        a = entry->transform().position();
        dx *= 0.8f;
    }
}

void Player::UpdateHandObject(int capState, bool isCap) {
    // Without a lid the hand is template 0. With one it is template 1 at s_statePopMiddle and
    // template 2 in any other state.
    const size_t index = !isCap ? 0 : (capState == Popcorn::s_statePopMiddle ? 1 : 2);
    engine::GameObject& self = gameObject();
    // The runner's first child is taken to be the hand, so nothing else may sit in that place. It
    // goes before the template is looked up, which leaves no hand if the template is missing.
    if (engine::GameObject* hand = self.GetChild(0)) engine::Object::Destroy(hand);
    const engine::GameObject* model = index < m_handObjectList.size() ? m_handObjectList[index].Get() : nullptr;
    if (!model) {
        // This runs on every moving frame, so the error is logged once only.
        if (!m_run->reportedHands)
            engine::Log::Error("[Player] {0}: _HandObjectList has no template at index {1}; no hand is shown",
                               engine::ObjectPath(self), index);
        m_run->reportedHands = true;
        return;
    }
    engine::GameObject::Instantiate(*model, &self);
}

Cap* Player::CapOf(size_t index, const engine::GameObject& entry) {
    // Grows the lookups to the list's length so the index fits; it must be a valid index of
    // capList. The entry is passed along because removals shift the list, and a slot may then meet
    // another object.
    if (m_run->capLookups.size() < m_run->capList.size()) m_run->capLookups.resize(m_run->capList.size());
    return m_run->capLookups[index].Get(entry);
}

Popcorn* Player::PieceOf(size_t index, const engine::GameObject& entry) {
    // The cup's own reference wins; the search through the children is the fallback, also for an
    // entry without a Cap.
    if (const Cap* cap = CapOf(index, entry))
        if (Popcorn* piece = cap->GetPopcorn()) return piece;
    return entry.GetComponentInChildren<Popcorn>(true);
}

void Player::UpdatePopcornStateNum() {
    // Counted afresh so that a burnt cup leaving the chain lowers the number again.
    int burnt = 0;
    for (size_t i = 0; i < m_run->capList.size(); ++i) {
        const engine::GameObject* entry = m_run->capList[i].Get();
        if (!entry) continue;
        const Popcorn* piece = PieceOf(i, *entry);
        if (piece && piece->isFire()) ++burnt;
    }
    m_run->firePopcornNum = burnt;
}

// True means the object is in the chain, whether added now or earlier; false means it is null or
// lacks the cup tag.
bool Player::AddCap(engine::GameObject* capObject) {
    if (!capObject || !capObject->CompareTag(Tags::kCap)) return false;
    std::erase_if(m_run->capList, [](const engine::Ref<engine::GameObject>& r) { return !r; });
    // A second entry for the same object would make UpdateCapPosition place it twice and leave a
    // gap.
    if (std::any_of(m_run->capList.begin(), m_run->capList.end(),
                    [capObject](const auto& r) { return r.Get() == capObject; })) {
        engine::Log::Info("[Player] {0} is in the chain already; not added again", engine::ObjectPath(*capObject));
        return true;
    }
    m_run->capList.emplace_back(capObject);
    return true;
}

void Player::RemoveCap(engine::GameObject* capObject) {
    if (!capObject || !capObject->CompareTag(Tags::kCap)) return;
    const auto it = std::find_if(m_run->capList.begin(), m_run->capList.end(),
                                 [capObject](const auto& r) { return r.Get() == capObject; });
    if (it == m_run->capList.end()) {
        engine::Log::Info("リストにないオブジェクトが指定された");
        return;
    }
    // The order of the rest is kept, so the cups behind the removed one close up on the next
    // moving frame.
    m_run->capList.erase(it);
}

void Player::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(Tags::kGoal)) return;
    const glm::vec3 p = transform().position();
    // Centred before isGoal is set. From then on UpdatePosition returns at once, so neither the
    // runner nor the chain is moved by it again.
    transform().SetPosition(glm::vec3(0.0f, p.y, p.z));
    m_run->isGoal = true;
    StartRoutine(Restart());
}

engine::Routine Player::Restart() {
    // Picked once, from the burnt count at goal contact: 6 seconds with one burnt piece or more,
    // else 4. Later changes of the count do not alter the wait.
    const engine::Seconds wait(m_run->firePopcornNum > 0 ? 6.0 : 4.0);
    co_await wait;
    m_run->isFinish = true;
}

}  // namespace Game
