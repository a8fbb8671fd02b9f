/*
 * Turns trigger contacts into the life of one cup: free, in the chain, then shrinking at the goal.
 * OnTriggerEnter decides by the other object's tag, and isGrabbed, set from the player's answer in
 * AddCap, blocks a second join. A goal contact raises isGoal, and Update does the shrinking from
 * there, frame by frame. The smoke made in Awake stays off until a heat contact switches it on,
 * and the heat contacts also tell GameFeel.
 */
#include "game/play/Cap.h"

#include "engine/core/GameObject.h"
#include "engine/core/HookGuard.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/play/CameraControl.h"
#include "game/play/EffectUtility.h"
#include "game/play/GameFeel.h"
#include "game/play/Player.h"
#include "game/play/Popcorn.h"
#include "game/play/Tags.h"

namespace Game {

void Cap::Awake() {
    m_run->isGoal = false;
    m_run->isGrabbed = false;
    engine::GameObject* smoke = EffectUtility::PlayOrReport("Smoke_FX", transform().position(), "Cap");
    m_run->smokeEffect = smoke;
    // Without the effect the cup still works: the reference stays null and the heat handlers test
    // it before use.
    if (!smoke) return;
    smoke->SetParent(&gameObject(), true);
    smoke->SetActive(false);
}

void Cap::SetCameraControlScript(CameraControl* cameraControl) {
    m_cameraControlScript = cameraControl;
}

void Cap::SetPlayerScript(Player* player) {
    m_playerScript = player;
}

void Cap::AddCap() {
    if (m_run->isGrabbed) return;
    Player* player = m_playerScript.Get();
    if (!player) {
        engine::Log::Error("[Cap] {0}: _PlayerScript is not set; the cup cannot join a chain",
                           engine::ObjectPath(gameObject()));
        return;
    }
    // The player decides: a refusal leaves the cup free, so a later touch can try again. After a
    // join, a popcornNum() of 4 is reported to GameFeel as a chain of 3.
    m_run->isGrabbed = player->AddCap(&gameObject());
    if (gameObject().name() == kFlypanName) return;
    if (m_run->isGrabbed) GameFeel::CupJoined(gameObject(), player->popcornNum() - 1);  // the pan is entry 0
    StartRoutine(UpdateObjectScale(&gameObject(), s_scaleSize));
}

void Cap::RemoveCap() {
    if (!m_run->isGrabbed) return;
    if (Player* player = m_playerScript.Get()) player->RemoveCap(&gameObject());
    m_run->isGrabbed = false;
    gameObject().SetActive(false);
}

// Starts large and steps down once per frame. With 1.4 and 0.04 it shows 1.36 first and reaches 1
// after about ten steps; the last line then sets exactly 1, removing any overshoot or rounding.
// Only x is tested for the end.
engine::Routine Cap::UpdateObjectScale(engine::Ref<engine::GameObject> object, glm::vec3 startScale) {
    const engine::NextFrame next;
    if (!object) co_return;
    engine::Transform& t = object->transform();
    t.SetLocalScale(startScale);
    // A speed of 0 or less would never reach 1 (refused in scene data): the pop ends at once.
    while (s_scaleSpeed.x > 0.0f) {
        t.SetLocalScale(t.localScale() - s_scaleSpeed);
        co_await next;
        if (!(t.localScale().x > 1.0f)) break;
    }
    t.SetLocalScale(glm::vec3(1.0f));
}

void Cap::Update() {
    if (!m_run->isGoal) return;
    engine::GameObject* model = gameObject().GetChild(0);
    if (!model) return;
    engine::Transform& t = model->transform();
    if (!(t.localScale().x > 0.0f)) return;
    // The step is per frame, not per second: a model at scale 1 is gone after about five frames.
    t.SetLocalScale(t.localScale() - glm::vec3(0.2f));
    if (t.localScale().x < 0.0f) t.SetLocalScale(glm::vec3(0.0f));
}

void Cap::OnTriggerEnter(engine::Collider& other) {
    const engine::GameObject& that = other.gameObject();
    const std::string& tag = that.tag();
    if (tag == Tags::kUntagged || tag == Tags::kCorn) return;
    if (!m_run->isGrabbed && tag == Tags::kPlayer) {
        AddCap();
    } else if (!m_run->isGrabbed && tag == Tags::kCap) {
        // Only a cup in the chain pulls a free cup in: two free cups never join each other.
        const Cap* touching = that.GetComponent<Cap>();
        if (touching && touching->isGrabbed()) AddCap();
    }
    if (tag == Tags::kBurnArea) {
        const Popcorn* piece = m_popcorn.Get();
        engine::GameObject* smoke = m_run->smokeEffect.Get();
        // The corn's state is read at the moment of entry, so an empty cup passes through without
        // smoke.
        if (piece && piece->state() > Popcorn::s_stateNone && smoke) smoke->SetActive(true);
        if (piece && piece->state() > Popcorn::s_stateNone) GameFeel::HeatEntered(gameObject());
    }
    if (tag == Tags::kGoal) {
        const glm::vec3 p = transform().position();
        // Centres the cup across the track and keeps height and distance: (1.2, 0.5, 40) becomes
        // (0, 0.5, 40).
        transform().SetPosition(glm::vec3(0.0f, p.y, p.z));
        m_run->isGoal = true;
        if (CameraControl* cameras = m_cameraControlScript.Get()) {
            cameras->SwitchCamera(1, false);
        } else {
            engine::Log::Error("[Cap] {0}: _CameraControlScript is not set; no result camera",
                               engine::ObjectPath(gameObject()));
        }
    }
}

void Cap::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag(Tags::kBurnArea)) return;
    if (engine::GameObject* smoke = m_run->smokeEffect.Get()) smoke->SetActive(false);
    GameFeel::HeatLeft(gameObject());
}

}  // namespace Game
