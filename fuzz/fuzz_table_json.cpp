// Table sources (assets/tables/*.json, what laundry-tables encodes): any text
// is read as each table type or refused with TableJsonError; what is read
// writes back to JSON that reads as the same table.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/korvo_data_serializer.h"
#include "data/table_json.h"
#include "fuzz_check.h"

namespace {

template <class T>
void ReadAs(const TableJson::Json& json) {
    T table;
    try {
        table = TableJson::FromJson<T>(json);
    } catch (const TableJsonError&) {
        return;
    }
    TableJson::Json back;
    try {
        back = TableJson::ToJson(table);
    } catch (const TableJsonError&) {
        return;  // a string that is not UTF-8 cannot be written back
    }
    const T again = TableJson::FromJson<T>(back);
    FUZZ_CHECK(KorvoDataSerializer::Serialize(again) == KorvoDataSerializer::Serialize(table));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TableJson::Json json;
    try {
        json = TableJson::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const TableJsonError&) {
        return 0;
    }
    ReadAs<GAME_CONSTANT>(json);
    ReadAs<ITEMS>(json);
    ReadAs<ITEMS_TYPE>(json);
    ReadAs<LEVEL>(json);
    return 0;
}
