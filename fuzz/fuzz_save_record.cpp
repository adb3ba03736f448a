// The player record's JSON (the payload inside a save envelope, which random
// bytes rarely get past): any text is read as a record or refused with an
// error naming the field; what is read writes back and reads the same.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "data/save_file_store.h"
#include "data/save_record_json.h"
#include "fuzz_check.h"
#include "platform/json_guard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<nlohmann::json> json = engine::ParseJsonGuarded(
        std::string_view(reinterpret_cast<const char*>(data), size), SaveFileStore::kMaxJsonDepth);
    if (!json) return 0;
    ObjPlayer record;
    try {
        SaveFromJson(*json, record);
    } catch (const SaveRecordError&) {
        return 0;
    }
    const std::string text =
        SaveToJson(record).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    const std::optional<nlohmann::json> again = engine::ParseJsonGuarded(text, SaveFileStore::kMaxJsonDepth);
    FUZZ_CHECK(again.has_value());
    ObjPlayer back;
    SaveFromJson(*again, back);
    FUZZ_CHECK(back == record);
    return 0;
}
