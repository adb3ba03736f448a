/*
 * Converts tables, single entries and single rows to and from the Protocol Buffers wire format. A
 * table is a run of Para fields, each holding an entry with a key and an optional row.
 * ForEachField of the row type supplies numbers and members, and overloads of ReadField and
 * WriteField pick the encoding by member type, so a new column needs no change here unless its
 * type is new. Reading skips what it does not know; malformed data and duplicate keys end in
 * TableFormatError.
 */
#include "data/korvo_data_serializer.h"

#include <fmt/format.h>

#include <protozero/exception.hpp>
#include <protozero/pbf_reader.hpp>
#include <protozero/pbf_writer.hpp>

#include <optional>
#include <type_traits>
#include <vector>

namespace {

using protozero::pbf_reader;
using protozero::pbf_wire_type;
using protozero::pbf_writer;

constexpr uint32_t kParaField = 1;
// Key 1 and value 2 are the numbers that Protocol Buffers gives to the entries of a map field.
constexpr uint32_t kEntryKeyField = 1;
constexpr uint32_t kEntryValueField = 2;

// Tells a TableEntry from a plain row and exposes its row type, so that Deserialize and Serialize
// can choose a branch at compile time.
template <class T>
struct IsEntry : std::false_type {};
template <class R>
struct IsEntry<TableEntry<R>> : std::true_type {
    using Row = R;
};

// A table is recognised by its nested Row type; the row structs have none.
template <class T>
concept Table = requires { typename T::Row; };

// --- reading one field; false when the wire type is not this field's own ---
// protozero only asserts the wire type in debug builds; reading a field with
// the wrong getter would misparse, so every read checks it first.

bool ReadField(pbf_reader& r, int32_t& out) {
    // Returning false must leave the value unread, because DecodeRow then skips it. This holds for
    // all the overloads.
    if (r.wire_type() != pbf_wire_type::varint) return false;
    out = r.get_int32();
    return true;
}

bool ReadField(pbf_reader& r, float& out) {
    if (r.wire_type() != pbf_wire_type::fixed32) return false;
    out = r.get_float();
    return true;
}

bool ReadField(pbf_reader& r, std::string& out) {
    if (r.wire_type() != pbf_wire_type::length_delimited) return false;
    out = r.get_string();
    return true;
}

bool ReadField(pbf_reader& r, std::vector<int32_t>& out) {
    // A list of numbers may arrive one value per field or packed into one field, and both forms
    // append. A single 1 followed by a packed 2, 3 gives 1, 2, 3.
    if (r.wire_type() == pbf_wire_type::varint) {
        out.push_back(r.get_int32());
        return true;
    }
    if (r.wire_type() != pbf_wire_type::length_delimited) return false;
    // Decode into a scratch list first so that a bad value inside the packed
    // run leaves nothing half-appended (the whole decoding fails anyway).
    std::vector<int32_t> values;
    for (int32_t v : r.get_packed_int32()) values.push_back(v);
    out.insert(out.end(), values.begin(), values.end());
    return true;
}

bool ReadField(pbf_reader& r, std::vector<float>& out) {
    if (r.wire_type() == pbf_wire_type::fixed32) {
        out.push_back(r.get_float());
        return true;
    }
    if (r.wire_type() != pbf_wire_type::length_delimited) return false;
    for (float v : r.get_packed_float()) out.push_back(v);  // length checked to be a multiple of 4
    return true;
}

bool ReadField(pbf_reader& r, std::vector<std::string>& out) {
    if (r.wire_type() != pbf_wire_type::length_delimited) return false;
    out.push_back(r.get_string());
    return true;
}

// Fills the members found in the data and leaves the others at their present values. A scalar that
// occurs twice keeps the last value, while lists grow.
template <class Row>
void DecodeRow(protozero::data_view bytes, Row& row) {
    pbf_reader r(bytes);
    while (r.next()) {
        bool used = false;
        Row::ForEachField(row, [&](uint32_t number, const char*, auto& member) {
            // The members have different types, so the row is walked for each field and the
            // overload follows from the member. Once a value has been read, the flag stops a
            // second read.
            if (!used && number == r.tag()) used = ReadField(r, member);
        });
        // The reader must consume each value before the next call, so unknown numbers and
        // unexpected wire types are stepped over here.
        if (!used) r.skip();
    }
}

template <class Row>
TableEntry<Row> DecodeEntry(protozero::data_view bytes) {
    TableEntry<Row> entry;
    pbf_reader r(bytes);
    while (r.next()) {
        if (r.tag() == kEntryKeyField && r.wire_type() == pbf_wire_type::varint) {
            entry.key = r.get_int32();
        } else if (r.tag() == kEntryValueField && r.wire_type() == pbf_wire_type::length_delimited) {
            // A value field that occurs again is merged into the same row instead of replacing it.
            // Without a value field the optional stays empty, which differs from a row of
            // defaults.
            if (!entry.value) entry.value.emplace();
            DecodeRow(r.get_view(), *entry.value);
        } else {
            r.skip();
        }
    }
    return entry;
}

template <Table T>
T DecodeTable(protozero::data_view bytes) {
    T table;
    pbf_reader r(bytes);
    // Counts Para entries only; skipped fields do not move it. The third entry is reported as 2.
    std::size_t index = 0;
    while (r.next()) {
        if (r.tag() != kParaField || r.wire_type() != pbf_wire_type::length_delimited) {
            r.skip();
            continue;
        }
        TableEntry<typename T::Row> entry;
        try {
            entry = DecodeEntry<typename T::Row>(r.get_view());
        } catch (const protozero::exception& e) {
            // Caught here, where the position is still known, so the message names the entry as
            // well as the table.
            throw TableFormatError(fmt::format("{0}: Para entry {1} ({2}): {3}", T::TypeName, index,
                                               T::Row::TypeName, e.what()));
        }
        // Add refuses a key already present, and that fails the whole table rather than dropping a
        // row. Only the value is moved from, so the key can still be printed.
        if (!table.Para.Add(entry.key, std::move(entry.value)))
            throw TableFormatError(fmt::format("{0}: Para entry {1}: duplicate key {2}", T::TypeName, index, entry.key));
        ++index;
    }
    return table;
}

// --- writing ---

void WriteField(pbf_writer& w, uint32_t number, int32_t v) { w.add_int32(number, v); }
// Zero is written too, unlike an empty string, which is left out and reads back as the member's
// default.
void WriteField(pbf_writer& w, uint32_t number, float v) { w.add_float(number, v); }
void WriteField(pbf_writer& w, uint32_t number, const std::string& v) {
    if (!v.empty()) w.add_string(number, v);
}
// Lists are written unpacked, one field per value, which the reader accepts. An empty list writes
// nothing.
void WriteField(pbf_writer& w, uint32_t number, const std::vector<int32_t>& v) {
    for (int32_t x : v) w.add_int32(number, x);
}
void WriteField(pbf_writer& w, uint32_t number, const std::vector<float>& v) {
    for (float x : v) w.add_float(number, x);
}
// Empty strings inside a list are kept; dropping them would shorten the list and shift the later
// elements.
void WriteField(pbf_writer& w, uint32_t number, const std::vector<std::string>& v) {
    for (const std::string& x : v) w.add_string(number, x);
}

template <class Row>
void EncodeRow(pbf_writer& w, const Row& row) {
    Row::ForEachField(row, [&](uint32_t number, const char*, const auto& member) { WriteField(w, number, member); });
}

template <class Row>
void EncodeEntry(pbf_writer& w, const TableEntry<Row>& entry) {
    // The key is written even when it is zero.
    w.add_int32(kEntryKeyField, entry.key);
    if (entry.value) {
        // The nested writer fills in the row's length when it is destroyed at the end of this
        // block, so the parent must not be written to before then.
        pbf_writer row(w, kEntryValueField);
        EncodeRow(row, *entry.value);
    }
}

template <Table T>
void EncodeTable(pbf_writer& w, const T& table) {
    // Entries go out in the table's own iteration order; nothing is sorted here.
    for (const auto& entry : table.Para) {
        pbf_writer sub(w, kParaField);
        EncodeEntry(sub, entry);
    }
}

// Names the type for error messages, for example "TableEntry<ITEMS_DATA>".
template <class T>
std::string TypeNameOf() {
    if constexpr (IsEntry<T>::value)
        return fmt::format("TableEntry<{0}>", IsEntry<T>::Row::TypeName);
    else
        return T::TypeName;
}

}  // namespace

// Only the branch that fits T is compiled. Damage outside a table entry, or in a lone entry or
// row, is caught here and reported without an index.
template <class T>
T KorvoDataSerializer::Deserialize(std::string_view bytes) {
    const protozero::data_view view(bytes.data(), bytes.size());
    try {
        if constexpr (Table<T>)
            return DecodeTable<T>(view);
        else if constexpr (IsEntry<T>::value)
            return DecodeEntry<typename IsEntry<T>::Row>(view);
        else {
            T row;
            DecodeRow(view, row);
            return row;
        }
    } catch (const protozero::exception& e) {
        throw TableFormatError(fmt::format("{0}: {1}", TypeNameOf<T>(), e.what()));
    }
}

template <class T>
std::string KorvoDataSerializer::Serialize(const T& value) {
    std::string out;
    // The writer appends straight into the string, which therefore has to outlive it.
    pbf_writer w(out);
    if constexpr (Table<T>)
        EncodeTable(w, value);
    else if constexpr (IsEntry<T>::value)
        EncodeEntry(w, value);
    else
        EncodeRow(w, value);
    return out;
}

// Instantiates both directions for the table, its row and its entry. A new table needs a line
// below, and another in the data loader's list if it is to be loaded from resources.
#define KORVO_TABLE_TYPES(T)                                                                            \
    template T KorvoDataSerializer::Deserialize<T>(std::string_view);                                   \
    template T::Row KorvoDataSerializer::Deserialize<T::Row>(std::string_view);                         \
    template TableEntry<T::Row> KorvoDataSerializer::Deserialize<TableEntry<T::Row>>(std::string_view); \
    template std::string KorvoDataSerializer::Serialize<T>(const T&);                                   \
    template std::string KorvoDataSerializer::Serialize<T::Row>(const T::Row&);                         \
    template std::string KorvoDataSerializer::Serialize<TableEntry<T::Row>>(const TableEntry<T::Row>&);

KORVO_TABLE_TYPES(GAME_CONSTANT)
KORVO_TABLE_TYPES(ITEMS)
KORVO_TABLE_TYPES(ITEMS_TYPE)
KORVO_TABLE_TYPES(LEVEL)
#undef KORVO_TABLE_TYPES
