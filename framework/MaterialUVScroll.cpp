/*
 * Adds up a texture offset frame by frame and writes it to the target material, remembering the
 * offset it started from. Awake and SetTargetMaterial record that start; SetTargetMaterial and
 * OnDestroy write it back.
 */
#include "framework/MaterialUVScroll.h"

#include "engine/core/GameObject.h"
#include "engine/core/HookGuard.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace TavikLib {

void MaterialUVScroll::Awake() {
    if (!m_targetMaterial) {
        engine::Log::Error("[MaterialUVScroll] {0}: _TargetMaterial is not set; nothing scrolls",
                           engine::ObjectPath(gameObject()));
        return;
    }
    m_run->firstUvOffset = m_targetMaterial->mainTextureOffset();
    m_run->uvOffset = m_run->firstUvOffset;
}

void MaterialUVScroll::SetTargetMaterial(std::shared_ptr<engine::Material> material) {
    // Must come before the swap, while the old material and its starting offset are still held
    // here.
    if (m_targetMaterial) m_targetMaterial->SetMainTextureOffset(m_run->firstUvOffset);
    m_targetMaterial = std::move(material);
    m_run->firstUvOffset = m_targetMaterial ? m_targetMaterial->mainTextureOffset() : glm::vec2(0.0f);
    m_run->uvOffset = m_run->firstUvOffset;
}

void MaterialUVScroll::Update() {
    if (!m_targetMaterial) return;
    // Scaled by frame time: a speed of 0.5 over a 0.02 s frame adds 0.01.
    m_run->uvOffset += glm::vec2(m_scrollSpeedU, m_scrollSpeedV) * engine::Time::deltaTime();
    m_targetMaterial->SetMainTextureOffset(m_run->uvOffset);
}

void MaterialUVScroll::OnDestroy() {
    if (m_targetMaterial) m_targetMaterial->SetMainTextureOffset(m_run->firstUvOffset);
}

}  // namespace TavikLib
