// The JSON save-file store: records kept in slots, one file per slot named by
// its identifier under a base directory (the persistent data directory, or the
// application's data directory when SavePath says so).
//
// Save writes the record's JSON (SaveToJson of the record type) atomically
// (save_file_io.h) and throws when the slot could not be replaced, the old slot
// then being intact. Load returns nothing for a missing slot and throws for a
// slot that cannot be read: not a regular file, damaged envelope, bad or too
// deep JSON, a field of the wrong type (a missing field reads as its default).
// With encoding on, the text is wrapped in the checked envelope of
// save_envelope.h, and only such an envelope is accepted on load.
//
// With error logging on, the store logs the problems it does not throw for
// (a directory that could not be synced after a save); what it throws, the
// caller reports. Settings are process-wide. Main thread only.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "data/save_record_json.h"  // SaveToJson / SaveFromJson of the records it stores

class SaveFileStore {
public:
    enum class SavePath { PersistentDataPath, DataPath };
    enum class Serializer { Json };

    // JSON deeper than this is refused unread; the player record is 5 levels deep.
    static constexpr int kMaxJsonDepth = 16;

    static void SetLogError(bool on);
    static bool LogError();
    static void SetEncode(bool on);
    static bool Encode();
    static void SetSerializer(Serializer serializer);
    static Serializer GetSerializer();
    static void SetSavePath(SavePath path);
    static SavePath GetSavePath();

    // The directory that SavePath names.
    static std::string BaseDirectory();
    // BaseDirectory()/identifier. Throws std::invalid_argument for an identifier
    // that is not a plain file name.
    static std::filesystem::path SlotPath(std::string_view identifier);

    template <class T>
    static void Save(std::string_view identifier, const T& record) {
        SaveText(identifier, SaveToJson(record).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }

    template <class T>
    static std::optional<T> Load(std::string_view identifier) {
        std::optional<nlohmann::json> json = LoadJson(identifier);
        if (!json) return std::nullopt;
        T record;
        SaveFromJson(*json, record);
        return record;
    }

private:
    static void SaveText(std::string_view identifier, std::string_view json);
    static std::optional<nlohmann::json> LoadJson(std::string_view identifier);
};
