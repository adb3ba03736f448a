/*
 * Converts tables between JSON text, a key-ordered Json value and the typed tables. Text passes
 * through Parse, which guards and checks it, and then through FromJson, which walks Para entry by
 * entry; ToJson goes the other way and leaves the dump to its caller. In both directions a row's
 * ForEachField offers its members, and the overloads of FromJsonValue or ToJsonValue pick the
 * conversion by member type. The path grows with each level down, so Fail can name the exact spot.
 */
#include "data/table_json.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "platform/json_guard.h"

namespace {

using Json = TableJson::Json;

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw TableJsonError(path.empty() ? what : fmt::format("{0}: {1}", path, what));
}

std::string Shown(const Json& j) {
    // The replace handler matters because the default one throws on invalid UTF-8, and this text
    // is needed for an error message already under way. Longer text is cut to 37 bytes plus three
    // dots, 40 in all.
    std::string text = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The sequence is cut off by the end of the string, as when a lone E2, which needs two
        // more bytes, comes last.
        if (i + extra >= s.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Refuses overlong forms, surrogates and values past the Unicode range. C0 80 decodes to
        // 0, below the two-byte minimum of 0x80, so it fails although its bits are well formed.
        const uint32_t minimum = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// --- JSON -> values ---

void FromJsonValue(const Json& j, int32_t& out, const std::string& path) {
    if (j.is_number_integer()) {
        // The integer test is true for signed and unsigned storage alike. A value above the int64
        // maximum has to be compared unsigned, or it would wrap to a negative number.
        if (j.is_number_unsigned()) {
            const auto v = j.get<uint64_t>();
            if (v <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
                out = static_cast<int32_t>(v);
                return;
            }
        } else {
            const auto v = j.get<int64_t>();
            if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
                out = static_cast<int32_t>(v);
                return;
            }
        }
        Fail(path, fmt::format("{0} is out of the int32 range", Shown(j)));
    }
    Fail(path, fmt::format("expected an int32, got {0}", Shown(j)));
}

void FromJsonValue(const Json& j, float& out, const std::string& path) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "NaN") {
            out = std::numeric_limits<float>::quiet_NaN();
            return;
        }
        if (s == "Infinity" || s == "-Infinity") {
            out = s[0] == '-' ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
            return;
        }
    }
    if (!j.is_number()) Fail(path, fmt::format("expected a float, got {0}", Shown(j)));
    const double v = j.get<double>();
    // Tested before the narrowing: 1e39 is an ordinary double but lies beyond the largest finite
    // float.
    if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        Fail(path, fmt::format("{0} is out of the float range", Shown(j)));
    out = static_cast<float>(v);
}

void FromJsonValue(const Json& j, std::string& out, const std::string& path) {
    if (!j.is_string()) Fail(path, fmt::format("expected a string, got {0}", Shown(j)));
    out = j.get<std::string>();
}

// The overloads for single values must stay declared above this template: argument-dependent
// lookup would search the namespaces of the JSON library and std, not this one.
template <class V>
void FromJsonValue(const Json& j, std::vector<V>& out, const std::string& path) {
    if (!j.is_array()) Fail(path, fmt::format("expected an array, got {0}", Shown(j)));
    out.clear();
    for (std::size_t i = 0; i < j.size(); ++i) {
        V v{};
        FromJsonValue(j[i], v, fmt::format("{0}[{1}]", path, i));
        out.push_back(std::move(v));
    }
}

template <class Row>
Row RowFromJson(const Json& j, const std::string& path) {
    if (!j.is_object()) Fail(path, fmt::format("expected a {0} object or null, got {1}", Row::TypeName, Shown(j)));
    Row row;
    for (const auto& item : j.items()) {
        // Named copies: lambdas may not capture structured bindings (clang 14).
        const std::string& name = item.key();
        const Json& value = item.value();
        bool known = false;
        // The lambda is offered the fields in turn, and after a match known makes it skip the
        // rest. Each call gives member its own type, which picks the FromJsonValue overload.
        Row::ForEachField(row, [&](uint32_t, const char* field, auto& member) {
            if (known || name != field) return;
            known = true;
            FromJsonValue(value, member, fmt::format("{0}.{1}", path, name));
        });
        // A misspelt field name would otherwise silently leave the default in place.
        if (!known) Fail(fmt::format("{0}.{1}", path, name), fmt::format("{0} has no such field", Row::TypeName));
    }
    return row;
}

// Decimal int32 without sign '+', spaces or leading zeros, so that one key has one spelling.
bool ParseKey(const std::string& text, int32_t& key) {
    // Eleven characters fit the longest key, -2147483648.
    if (text.empty() || text.size() > 11) return false;
    const std::size_t digits = text[0] == '-' ? 1 : 0;
    if (text.size() == digits) return false;
    if (text[digits] == '0' && text.size() > digits + 1) return false;
    // The leading zero test lets -0 by, because its zero is the only digit, yet it would be a
    // second spelling of 0.
    if (text == "-0") return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, key);
    // from_chars reports overflow through ec, as for 2147483648, and stops at the first character
    // that is no digit, so a ptr short of the end means trailing text, as in 12a.
    return ec == std::errc() && ptr == end;
}

// --- values -> JSON ---

Json ToJsonValue(int32_t v, const std::string&) { return v; }

Json ToJsonValue(float v, const std::string&) {
    // JSON has no such numbers, so they go out as the strings that FromJsonValue takes back.
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // The shortest text that reads back as this float, so 0.1f shows as 0.1.
    return std::stod(fmt::format("{}", v));
}

Json ToJsonValue(const std::string& v, const std::string& path) {
    if (!IsValidUtf8(v)) Fail(path, "string is not valid UTF-8");
    return v;
}

template <class V>
Json ToJsonValue(const std::vector<V>& v, const std::string& path) {
    Json out = Json::array();
    for (std::size_t i = 0; i < v.size(); ++i) out.push_back(ToJsonValue(v[i], fmt::format("{0}[{1}]", path, i)));
    return out;
}

template <class Row>
Json RowToJson(const Row& row, const std::string& path) {
    Json out = Json::object();
    Row::ForEachField(row, [&](uint32_t, const char* field, const auto& member) {
        out[field] = ToJsonValue(member, fmt::format("{0}.{1}", path, field));
    });
    return out;
}

// Tracks the keys of every open object during parsing to refuse repeats,
// which the parser itself would let overwrite each other silently.
class DuplicateKeyCheck {
public:
    bool operator()(int, nlohmann::detail::parse_event_t event, Json& parsed) {
        using E = nlohmann::detail::parse_event_t;
        switch (event) {
            case E::object_start: m_objects.push_back({}); break;
            case E::object_end:
                if (!m_objects.empty()) m_objects.pop_back();
                break;
            case E::key:
                if (!m_objects.empty()) {
                    auto& top = m_objects.back();
                    const auto& key = parsed.get_ref<const std::string&>();
                    if (!top.keys.insert(key).second) Fail(Path(), fmt::format("duplicate key \"{0}\"", key));
                    top.current = key;
                }
                break;
            default: break;
        }
        return true;
    }

private:
    // current is the key whose value is being parsed; it becomes a step of the path once a nested
    // object opens.
    struct Open {
        std::set<std::string> keys;
        std::string current;
    };
    std::string Path() const {
        std::string path;
        // The innermost object is left out since the message names its key itself: a second ID in
        // a row gives Para.2010101: duplicate key "ID".
        for (std::size_t i = 0; i + 1 < m_objects.size(); ++i) path += (path.empty() ? "" : ".") + m_objects[i].current;
        return path;
    }
    std::vector<Open> m_objects;
};

}  // namespace

TableJson::Json TableJson::Parse(std::string_view text) {
    std::string error;
    // Depth and NUL guard first; it has no ordered variant, so parse again below.
    if (!engine::ParseJsonGuarded(text, engine::kDefaultJsonMaxDepth, &error))
        throw TableJsonError(error.starts_with("[json.exception") ? "invalid JSON: " + error : error);
    try {
        // The TableJsonError thrown by the duplicate check is no nlohmann exception, so it passes
        // the catch below unchanged.
        return Json::parse(text, DuplicateKeyCheck{});
    } catch (const nlohmann::json::exception& e) {
        throw TableJsonError(std::string("invalid JSON: ") + e.what());
    }
}

template <class T>
T TableJson::FromJson(const Json& json) {
    if (!json.is_object()) Fail("", fmt::format("expected a {0} object, got {1}", T::TypeName, Shown(json)));
    T table;
    for (const auto& [name, value] : json.items()) {
        if (name != "Para") Fail(name, fmt::format("{0} has no such field", T::TypeName));
        if (!value.is_object()) Fail("Para", fmt::format("expected an object keyed by row ID, got {0}", Shown(value)));
        for (const auto& [keyText, rowJson] : value.items()) {
            const std::string path = "Para." + keyText;
            int32_t key = 0;
            if (!ParseKey(keyText, key)) Fail(path, "key is not a decimal int32");
            std::optional<typename T::Row> row;
            if (!rowJson.is_null()) {
                row = RowFromJson<typename T::Row>(rowJson, path);
                // A row that leaves out ID is compared by its default ID.
                if (row->ID != key) Fail(path + ".ID", fmt::format("{0} differs from its key {1}", row->ID, key));
            }
            // Parse has refused repeats and ParseKey takes one spelling per number, so this can
            // only fail for a Json that did not come from Parse.
            if (!table.Para.Add(key, std::move(row))) Fail(path, fmt::format("duplicate key {0}", key));
        }
    }
    return table;
}

template <class T>
TableJson::Json TableJson::ToJson(const T& table) {
    Json para = Json::object();
    for (const auto& entry : table.Para) {
        const std::string key = std::to_string(entry.key);
        // An ordered object keeps the order in which keys are first assigned, so the table's order
        // reaches the text.
        para[key] = entry.value ? RowToJson(*entry.value, "Para." + key) : Json(nullptr);
    }
    Json out = Json::object();
    out["Para"] = std::move(para);
    return out;
}

// The templates are defined in this source file, so other files can link only against the types
// listed; a new table needs a line below.
#define TABLE_JSON_TYPES(T)                                     \
    template T TableJson::FromJson<T>(const TableJson::Json&); \
    template TableJson::Json TableJson::ToJson<T>(const T&);

TABLE_JSON_TYPES(GAME_CONSTANT)
TABLE_JSON_TYPES(ITEMS)
TABLE_JSON_TYPES(ITEMS_TYPE)
TABLE_JSON_TYPES(LEVEL)
#undef TABLE_JSON_TYPES
