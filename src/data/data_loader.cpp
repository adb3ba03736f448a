/*
 * Turns packaged bytes into typed tables and reports every failure as an empty optional rather
 * than an exception. Load fetches the bytes and passes them to Decode, which deserializes them and
 * then runs the checks.
 */
#include "data/data_loader.h"

#include <exception>
#include <string>
#include <type_traits>

#include "data/korvo_data_serializer.h"
#include "data/table_check.h"
#include "platform/log.h"
#include "platform/resources.h"

template <class T>
std::optional<T> DataLoader::Load() {
    const auto bytes = engine::Resources::LoadBytes(std::string("Data/") + T::TypeName);
    if (!bytes) return std::nullopt;
    return Decode<T>(*bytes);
}

template <class T>
std::optional<T> DataLoader::Decode(std::span<const uint8_t> bytes) {
    try {
        const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        T table = KorvoDataSerializer::Deserialize<T>(view);
        // A check refuses by throwing, which drops the decoded table and ends in the catch blocks
        // below.
        CheckTableWireTypes<T>(view);
        if constexpr (std::is_same_v<T, LEVEL>) CheckPlayable(table);
        return table;
    } catch (const std::exception& e) {
        engine::LogError(std::string("can not Deserialize file ") + T::TypeName + " " + engine::ExceptionText(e));
    } catch (...) {
        engine::LogError(std::string("can not Deserialize file ") + T::TypeName + " unknown exception");
    }
    return std::nullopt;
}

// The template bodies are visible only in this source file, so a further table type needs its own
// line below or its callers will not link.
#define DATA_LOADER_TYPES(T)                            \
    template std::optional<T> DataLoader::Load<T>(); \
    template std::optional<T> DataLoader::Decode<T>(std::span<const uint8_t>);

DATA_LOADER_TYPES(GAME_CONSTANT)
DATA_LOADER_TYPES(ITEMS)
DATA_LOADER_TYPES(ITEMS_TYPE)
DATA_LOADER_TYPES(LEVEL)
#undef DATA_LOADER_TYPES
