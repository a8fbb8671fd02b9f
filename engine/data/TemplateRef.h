#pragma once
// TemplateRef: a scene-data reference to an object template by asset address, written
// {"asset": "Prefabs/Cup.prefab"}. The reader resolves the address through the caller's
// TemplateResolver; the template itself belongs to whoever resolved it (the asset catalogue).

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {

struct TemplateRef {
    std::string address;     // empty: no template set
    Ref<GameObject> object;  // the resolved template; empty when unresolved or freed

    bool IsSet() const { return !address.empty(); }
    GameObject* Get() const { return object.Get(); }
    explicit operator bool() const { return object.Get() != nullptr; }
};

}  // namespace engine
