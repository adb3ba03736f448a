/*
 * Walks the raw protobuf bytes of a table and compares the wire type of known row fields with the
 * one their C++ member type calls for. CheckTableWireTypes unwraps the nesting from table to Para
 * entry to row, and CheckRow tests one row against the fields its type lists through ForEachField.
 * No row value is decoded, so this complements the deserializer and does not replace it.
 * CheckPlayable is separate and works on a table already decoded.
 */
#include "data/table_check.h"

#include <fmt/format.h>

#include <protozero/exception.hpp>
#include <protozero/pbf_reader.hpp>

#include <string>
#include <type_traits>
#include <vector>

namespace {

using protozero::pbf_reader;
using protozero::pbf_wire_type;

constexpr uint32_t kParaField = 1;
constexpr uint32_t kEntryValueField = 2;

// Repeated numbers may arrive singly in their scalar type or packed into one length-delimited
// block, so both forms are accepted. Strings have no packed form.
template <class M>
bool OwnWireType(pbf_wire_type w) {
    if constexpr (std::is_same_v<M, int32_t>) return w == pbf_wire_type::varint;
    else if constexpr (std::is_same_v<M, float>) return w == pbf_wire_type::fixed32;
    else if constexpr (std::is_same_v<M, std::string>) return w == pbf_wire_type::length_delimited;
    else if constexpr (std::is_same_v<M, std::vector<int32_t>>)
        return w == pbf_wire_type::varint || w == pbf_wire_type::length_delimited;
    else if constexpr (std::is_same_v<M, std::vector<float>>)
        return w == pbf_wire_type::fixed32 || w == pbf_wire_type::length_delimited;
    else {
        // Stops the build when a row has a member of a type not handled above, which then needs
        // its own branch.
        static_assert(std::is_same_v<M, std::vector<std::string>>);
        return w == pbf_wire_type::length_delimited;
    }
}

const char* WireTypeName(pbf_wire_type w) {
    switch (w) {
        case pbf_wire_type::varint: return "a varint";
        case pbf_wire_type::fixed64: return "a fixed64";
        case pbf_wire_type::length_delimited: return "length-delimited";
        case pbf_wire_type::fixed32: return "a fixed32";
        default: return "of an unknown wire type";
    }
}

template <class Row>
void CheckRow(protozero::data_view bytes, const char* table, std::size_t index) {
    pbf_reader r(bytes);
    Row row;
    while (r.next()) {
        // The row only lends its member types to the visitor. A number the row does not know
        // matches no member and passes; a string field that came as a varint would throw.
        Row::ForEachField(row, [&](uint32_t number, const char* name, auto& member) {
            if (number != r.tag() || OwnWireType<std::decay_t<decltype(member)>>(r.wire_type())) return;
            throw TableFormatError(fmt::format("{0}: Para entry {1} ({2}): field {3} ({4}) is {5}, not its own type; "
                                               "is this a {0} table?",
                                               table, index, Row::TypeName, number, name, WireTypeName(r.wire_type())));
        });
        // next reads only the field's header, so the value must be skipped before next is called
        // again.
        r.skip();
    }
}

}  // namespace

template <class T>
void CheckTableWireTypes(std::string_view bytes) {
    try {
        pbf_reader table(protozero::data_view(bytes.data(), bytes.size()));
        std::size_t index = 0;
        while (table.next()) {
            if (table.tag() != kParaField || table.wire_type() != pbf_wire_type::length_delimited) {
                table.skip();
                continue;
            }
            pbf_reader entry(table.get_view());
            while (entry.next()) {
                if (entry.tag() == kEntryValueField && entry.wire_type() == pbf_wire_type::length_delimited)
                    CheckRow<typename T::Row>(entry.get_view(), T::TypeName, index);
                else
                    entry.skip();
            }
            // Entries without a row count too, so the number in an error is the zero-based
            // position among the Para entries.
            ++index;
        }
    } catch (const protozero::exception& e) {
        throw TableFormatError(fmt::format("{0}: {1}", T::TypeName, e.what()));
    }
}

void CheckPlayable(const LEVEL& table) {
    // One playable row is enough. Entries without a row are passed over, so an empty table throws
    // as well.
    for (const auto& entry : table.Para)
        if (entry.value && entry.value->ID != 0 && !entry.value->SCENE.empty()) return;
    throw TableFormatError("LEVEL: no playable level (no row with an ID and a SCENE)");
}

// The template's body is in this source file, so a further table type needs its own instantiation
// here, or its callers would fail to link.
template void CheckTableWireTypes<GAME_CONSTANT>(std::string_view);
template void CheckTableWireTypes<ITEMS>(std::string_view);
template void CheckTableWireTypes<ITEMS_TYPE>(std::string_view);
template void CheckTableWireTypes<LEVEL>(std::string_view);
