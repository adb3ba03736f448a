// Table files as the game reads them (Data/LEVEL, Data/ITEMS, ...): any bytes
// decode as each table type or are refused with TableFormatError; what
// decodes encodes to bytes that decode to the same table, and that the game's
// type check takes (it may refuse the input's own bytes, never ours).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/korvo_data_serializer.h"
#include "data/table_check.h"
#include "fuzz_check.h"

namespace {

template <class T>
void DecodeAs(std::string_view bytes) {
    T table;
    try {
        table = KorvoDataSerializer::Deserialize<T>(bytes);
    } catch (const TableFormatError&) {
        return;
    }
    try {
        CheckTableWireTypes<T>(bytes);
    } catch (const TableFormatError&) {
    }
    const std::string again = KorvoDataSerializer::Serialize(table);
    bool taken = true;
    try {
        CheckTableWireTypes<T>(again);
    } catch (const TableFormatError&) {
        taken = false;
    }
    FUZZ_CHECK(taken);
    // Compared as bytes: a NaN float never equals itself.
    FUZZ_CHECK(KorvoDataSerializer::Serialize(KorvoDataSerializer::Deserialize<T>(again)) == again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    DecodeAs<GAME_CONSTANT>(bytes);
    DecodeAs<ITEMS>(bytes);
    DecodeAs<ITEMS_TYPE>(bytes);
    DecodeAs<LEVEL>(bytes);
    return 0;
}
