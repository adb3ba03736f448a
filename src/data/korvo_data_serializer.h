// Decodes and encodes the table files: the four table types, their rows and
// their map entries, in the protocol-buffers wire format (schema for reference:
// data/tables.proto).
//
// Decoding follows the standard reader rules: unknown field numbers are
// skipped; repeated numbers accept packed and unpacked occurrences, appended in
// order; a sub-message that occurs twice is merged; a map entry without key has
// key 0 and one without row keeps no row. A known field number arriving with a
// wire type other than its own is skipped like an unknown field, as the
// reference decoders do (so `protoc --decode` and we agree on such bytes).
// Beyond the standard: a key that is already in the table fails the whole
// decoding. Truncated or malformed bytes throw TableFormatError; nothing is
// read outside the given buffer. Field numbers 19000-19999 are reserved and
// rejected by the reader.
//
// Encoding writes fields in number order; int32 as varints (negative ones take
// ten bytes); strings only when not empty; repeated fields unpacked, one field
// per element; map entries in the map's order, key always, row when present.
#pragma once
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "data/game_constant.h"
#include "data/items.h"
#include "data/items_type.h"
#include "data/level.h"

// Why a table could not be decoded; the text names the message type and, for
// rows, the entry.
class TableFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class KorvoDataSerializer {
public:
    // T: one of the four tables (GAME_CONSTANT, ITEMS, ITEMS_TYPE, LEVEL), their
    // rows (..._DATA) or their map entries (TableEntry<row>). Throws TableFormatError.
    template <class T>
    static T Deserialize(std::string_view bytes);
    template <class T>
    static T Deserialize(std::span<const uint8_t> bytes) {
        return Deserialize<T>(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

    template <class T>
    static std::string Serialize(const T& value);
};
