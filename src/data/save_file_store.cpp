/*
 * Maps slot identifiers to files and carries text between them and parsed JSON, while the Save and
 * Load templates convert the records. Saving resolves the path, wraps the text if encoding is on
 * and replaces the file; loading reads, unwraps and parses. The settings are looked up on each
 * call, so a slot has to be loaded with the same Encode setting it was saved with.
 */
#include "data/save_file_store.h"

#include <stdexcept>

#include "data/save_envelope.h"
#include "data/save_file_io.h"
#include "data/save_record_json.h"
#include "platform/application.h"
#include "platform/json_guard.h"
#include "platform/log.h"

namespace {

struct Settings {
    bool logError = false;
    bool encode = false;
    SaveFileStore::Serializer serializer = SaveFileStore::Serializer::Json;
    SaveFileStore::SavePath savePath = SaveFileStore::SavePath::PersistentDataPath;
};

// Built on first use, so a setting can be changed during static initialisation without depending
// on its order across files.
Settings& State() {
    static Settings s;
    return s;
}

// Handed to WriteFileAtomically as its warn callback; the flag is read when a problem arrives.
void Report(const std::string& problem) {
    if (State().logError) engine::LogError("SaveFileStore: " + problem);
}

}  // namespace

void SaveFileStore::SetLogError(bool on) { State().logError = on; }
bool SaveFileStore::LogError() { return State().logError; }
void SaveFileStore::SetEncode(bool on) { State().encode = on; }
bool SaveFileStore::Encode() { return State().encode; }
void SaveFileStore::SetSerializer(Serializer serializer) { State().serializer = serializer; }
SaveFileStore::Serializer SaveFileStore::GetSerializer() { return State().serializer; }
void SaveFileStore::SetSavePath(SavePath path) { State().savePath = path; }
SaveFileStore::SavePath SaveFileStore::GetSavePath() { return State().savePath; }

std::string SaveFileStore::BaseDirectory() {
    return State().savePath == SavePath::DataPath ? engine::Application::dataPath()
                                                  : engine::Application::persistentDataPath();
}

std::filesystem::path SaveFileStore::SlotPath(std::string_view identifier) {
    if (identifier.empty() || identifier == "." || identifier == ".." ||
        identifier.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
        throw std::invalid_argument("save slot identifier \"" + std::string(identifier) + "\" is not a plain file name");
    return std::filesystem::path(BaseDirectory()) / std::string(identifier);
}

void SaveFileStore::SaveText(std::string_view identifier, std::string_view json) {
    const std::filesystem::path path = SlotPath(identifier);
    const std::string text = Encode() ? EncodeSaveEnvelope(json) : std::string(json);
    WriteFileAtomically(path, text, Report);
}

std::optional<nlohmann::json> SaveFileStore::LoadJson(std::string_view identifier) {
    const std::filesystem::path path = SlotPath(identifier);
    std::optional<std::string> file = ReadWholeFile(path);
    // Only a missing file means no record; an empty one goes on to decoding and parsing.
    if (!file) return std::nullopt;
    const std::string text = Encode() ? DecodeSaveEnvelope(*file) : std::move(*file);
    std::string error;
    std::optional<nlohmann::json> json = engine::ParseJsonGuarded(text, kMaxJsonDepth, &error);
    if (!json) throw SaveRecordError("'" + path.string() + "' does not hold a record: " + error);
    return json;
}
