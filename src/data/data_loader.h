// Reads a table file from the packaged resources: "Data/" + the table's type
// name (Data/ITEMS, Data/LEVEL).
#pragma once
#include <cstdint>
#include <optional>
#include <span>

class DataLoader {
public:
    // T: GAME_CONSTANT, ITEMS, ITEMS_TYPE or LEVEL. Nothing, silently, when
    // the file is missing; nothing and the error line of Decode when damaged.
    template <class T>
    static std::optional<T> Load();

    // Decodes bytes already in hand, refusing what table_check.h refuses (the
    // bytes of another table type; a LEVEL table without a playable level). On failure logs at error level, straight
    // to the engine log and unstamped, "can not Deserialize file TYPE <exception
    // text>" and returns nothing.
    template <class T>
    static std::optional<T> Decode(std::span<const uint8_t> bytes);
};
