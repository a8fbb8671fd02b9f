/*
 * Looks up the current world's singleton record for a type, creating an empty one on first
 * request.
 */
#include "framework/SingletonRecords.h"

#include "engine/core/World.h"

namespace TavikLib::detail {

SingletonRecord* FindSingletonRecord(std::type_index type) {
    SingletonRecords* records = engine::World::CurrentService<SingletonRecords>();
    return records ? &records->byType[type] : nullptr;
}

}  // namespace TavikLib::detail
