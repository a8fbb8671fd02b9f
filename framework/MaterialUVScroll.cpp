/*
 * Advances a material's main texture offset every frame from a running copy and writes the saved
 * starting offset back when the target changes or the behaviour is destroyed.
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
    m_firstUvOffset = m_targetMaterial->mainTextureOffset();
    m_uvOffset = m_firstUvOffset;
}

void MaterialUVScroll::SetTargetMaterial(std::shared_ptr<engine::Material> material) {
    // Restoring must come before the pointer is replaced, because m_firstUvOffset belongs to the
    // old material.
    if (m_targetMaterial) m_targetMaterial->SetMainTextureOffset(m_firstUvOffset);
    m_targetMaterial = std::move(material);
    m_firstUvOffset = m_targetMaterial ? m_targetMaterial->mainTextureOffset() : glm::vec2(0.0f);
    m_uvOffset = m_firstUvOffset;
}

void MaterialUVScroll::Update() {
    if (!m_targetMaterial) return;
    // Scaled by frame time: at speed 0.5, a frame of 0.02 s adds 0.01.
    m_uvOffset += glm::vec2(m_scrollSpeedU, m_scrollSpeedV) * engine::Time::deltaTime();
    m_targetMaterial->SetMainTextureOffset(m_uvOffset);
}

void MaterialUVScroll::OnDestroy() {
    if (m_targetMaterial) m_targetMaterial->SetMainTextureOffset(m_firstUvOffset);
}

}  // namespace TavikLib
