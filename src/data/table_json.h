// The JSON form of the tables, which designers edit and laundry-tables turns
// into table files. It is the standard JSON mapping of the schema:
//   { "Para": { "2010101": { "ID": 2010101, "NAME": "coin", ... }, ... } }
// Field names are the row's own. Entries keep their order in the file (that is
// the table order); a null row is an entry without row; a float that is not a
// number is written "NaN", "Infinity" or "-Infinity". Fields left out of a row
// keep their defaults. Every row's ID must equal its key: the game looks rows
// up by key but records items and levels by ID.
#pragma once
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

#include "data/game_constant.h"
#include "data/items.h"
#include "data/items_type.h"
#include "data/level.h"

// Bad JSON input; the text starts with the path of the offending field,
// for example `Para.2010101.INIT_COUNT: expected an int32, got "ten"`.
class TableJsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TableJson {
public:
    using Json = nlohmann::ordered_json;

    // Parses table source text keeping key order; refuses invalid JSON, deep
    // nesting and a key repeated within one object. Throws TableJsonError.
    static Json Parse(std::string_view text);

    // T: GAME_CONSTANT, ITEMS, ITEMS_TYPE or LEVEL. Throws TableJsonError.
    template <class T>
    static T FromJson(const Json& json);
    // Throws TableJsonError for a string that is not valid UTF-8.
    template <class T>
    static Json ToJson(const T& table);
};
