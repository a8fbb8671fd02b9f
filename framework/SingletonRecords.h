#pragma once
// The recorded instances of SingletonBehaviour and SceneSingleton types, kept by each world (a
// world service), so every world has its own managers.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"

#include <typeindex>
#include <unordered_map>

namespace TavikLib::detail {

struct SingletonRecord {
    engine::Ref<engine::Behaviour> instance;
    bool disposing = false;  // a SceneSingleton's OnDisposed runs
};

struct SingletonRecords final : engine::WorldService {
    std::unordered_map<std::type_index, SingletonRecord> byType;
};

// The current world's record of `type`; null without a current world.
SingletonRecord* FindSingletonRecord(std::type_index type);

}  // namespace TavikLib::detail
