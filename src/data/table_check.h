// Checks that the decoder's lenient rules let pass. The decoder skips a known
// field that arrives with another wire type, as the reference decoders do, so
// the bytes of one table type decode as another into rows of garbage (an ITEMS
// file read as LEVEL). The game and the table tool refuse such bytes instead:
// in every row, each known field must carry its own wire type. Files this
// tool wrote always pass.
//
// A LEVEL table must also hold a playable level (a row with an ID and a
// scene); without one the game could not start, so it is a damaged table.
// Both throw TableFormatError naming the table, the entry and the field.
#pragma once
#include <string_view>

#include "data/korvo_data_serializer.h"

template <class T>
void CheckTableWireTypes(std::string_view bytes);

void CheckPlayable(const LEVEL& table);
