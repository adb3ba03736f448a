/*
 * Turns settings objects into JSON and back by acting as the Reflector their Reflect method calls.
 * Both directions keep a stack whose top is the JSON node being filled or read: a Begin call
 * pushes, its End call pops, and a null name means the top node itself, which is how list elements
 * are reached. The reader also keeps, for each open object, its path and the keys asked for, so
 * that closing the object can report the keys nobody asked for. Problems are counted and passed to
 * the error sink, and reading goes on with the next field.
 */
#include "platform/json_reflect.h"

#include <algorithm>
#include <cmath>   // trunc, fabs
#include <limits>  // the ranges checked before converting

namespace engine {
using nlohmann::json;

// ---------------------------------------------------------------- writer

JsonWriter::JsonWriter(json& out, RefEncoder encoder) : encoder_(std::move(encoder)) {
    // An object passed in keeps its existing keys, and a written field replaces the one of the
    // same name. Anything else is replaced by an empty object.
    if (!out.is_object()) out = json::object();
    stack_.push_back(&out);
}

// For a named field, operator[] adds a null member when the key is absent, so the caller gets a
// place to assign to. The stack can hold plain pointers because a node's container does not grow
// while that node is open.
json& JsonWriter::Slot(const char* name) {
    json& cur = *stack_.back();
    if (!name) return cur;  // list element
    return cur[name];
}

// With an encoder, the encoder decides the form of every reference, empty ones included. Without
// one, a handle with index 0 becomes null, which the reader turns into Reset(), and index 5 with
// generation 2 becomes [5, 2].
void JsonWriter::Reference(const char* name, RefBase& ref, const RefType&) {
    if (encoder_) {
        Slot(name) = encoder_(ref);
        return;
    }
    Handle h = ref.handle();
    Slot(name) = h.index ? json::array({h.index, h.generation}) : json(nullptr);
}

// Inside an element the name is null, so the element itself becomes the object and its pointer is
// on the stack twice. EndStruct and EndElement each take one off.
bool JsonWriter::BeginStruct(const char* name) {
    json& s = Slot(name);
    s = json::object();
    stack_.push_back(&s);
    return true;
}

bool JsonWriter::BeginList(const char* name, size_t&) {
    json& s = Slot(name);
    s = json::array();
    stack_.push_back(&s);
    return true;
}

// Appends a null placeholder that the next unnamed Value, Reference or Begin call overwrites. The
// append may move earlier elements, so the previous element must have been ended first. The index
// is not used: elements land in call order.
void JsonWriter::BeginElement(size_t) {
    json& arr = *stack_.back();
    arr.push_back(nullptr);
    stack_.push_back(&arr.back());
}

// ---------------------------------------------------------------- reader

namespace {

// A number a float holds: 1e308 would become endless, and its products NaN.
bool IsFloat(const json& e) { return e.is_number() && std::fabs(e.get<double>()) <= std::numeric_limits<float>::max(); }

// True for an empty container as well, so callers test the size beside it.
bool AllFloats(const json& j) { return std::all_of(j.begin(), j.end(), [](const json& e) { return IsFloat(e); }); }

}  // namespace

// Leaves out untouched on failure. The object form may name just some axes and the others keep
// their present value: with out at (1, 2, 3), {"y": 5} gives (1, 5, 3).
bool JsonToVector3(const json& j, Vector3& out) {
    if (j.is_array() && j.size() == 3 && AllFloats(j)) {
        out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
        return true;
    }
    if (j.is_object()) {
        // Works on a copy, so that a bad key or value found after a good one does not leave out
        // half changed.
        Vector3 v = out;
        for (auto& [k, val] : j.items()) {
            if (!IsFloat(val)) return false;
            if (k == "x") v.x = val.get<float>();
            else if (k == "y") v.y = val.get<float>();
            else if (k == "z") v.z = val.get<float>();
            else return false;
        }
        out = v;
        return true;
    }
    return false;
}

// Four numbers are taken as x, y, z, w and normalised, so hand-written values need not have unit
// length. Everything else is tried as Euler angles; there an axis missing from the object form
// comes from a fresh Vector3, not from the rotation already in out.
bool JsonToQuaternion(const json& j, Quaternion& out) {
    if (j.is_array() && j.size() == 4 && AllFloats(j)) {
        out = Quaternion{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()}.normalized();
        return true;
    }
    Vector3 e;
    if (JsonToVector3(j, e)) {
        out = Quaternion::Euler(e);
        return true;
    }
    return false;
}

JsonReader::JsonReader(const json& in, RefResolver resolver, ErrorSink errors, std::string context)
    : in_(in), resolver_(std::move(resolver)), sink_(std::move(errors)), context_(std::move(context)) {}

// Ignored keys are entered as already seen, which is all that keeps CheckUnknown from reporting
// them. The error count is not reset, so it adds up over several ReadInto calls on one reader.
void JsonReader::BeginRoot(std::initializer_list<const char*> ignore) {
    stack_.clear();
    Frame f{&in_, "", {}, in_.is_object()};
    for (const char* k : ignore) f.seen.emplace_back(k);
    stack_.push_back(std::move(f));
}

void JsonReader::EndRoot() {
    if (!stack_.empty()) CheckUnknown(stack_.back());
    stack_.clear();
}

// Builds the path shown in messages, such as "items[2].speed". With a null name it is the path of
// the open node itself.
std::string JsonReader::Where(const char* name) const {
    std::string p = stack_.empty() ? "" : stack_.back().path;
    if (name) p += (p.empty() ? "" : ".") + std::string(name);
    return p;
}

void JsonReader::Fail(const char* name, const std::string& what) {
    ++errors_;
    if (sink_) sink_(context_ + ": field '" + Where(name) + "': " + what);
}

// Must run when all fields of the object have been asked for, hence from EndStruct and EndRoot
// just before the frame goes away.
void JsonReader::CheckUnknown(const Frame& f) {
    if (!f.isObject) return;
    for (auto& [k, v] : f.node->items()) {
        if (std::find(f.seen.begin(), f.seen.end(), k) != f.seen.end()) continue;
        ++errors_;
        if (sink_) sink_(context_ + ": unknown field '" + (f.path.empty() ? k : f.path + "." + k) + "'");
    }
}

// Returns null for an absent field, which callers treat as no error, so the setting keeps its
// value. A found key is marked as seen before its type is checked; a field of the wrong type is
// therefore reported once and not again as unknown.
const json* JsonReader::Get(const char* name) {
    if (stack_.empty()) return nullptr;
    Frame& f = stack_.back();
    if (!name) return f.node;
    if (!f.isObject) return nullptr;
    auto it = f.node->find(name);
    if (it == f.node->end()) return nullptr;
    f.seen.emplace_back(name);
    return &*it;
}

// Writes out only after every check has passed. For whole-number types 3.0 is accepted as 3, while
// 3.5 is refused.
template <class T> bool JsonReader::Number(const char* name, T& out) {
    const json* j = Get(name);
    if (!j) return false;
    if (!j->is_number()) {
        Fail(name, "expected a number");
        return false;
    }
    // Range-checked before converting: converting a value that T cannot hold is undefined.
    if constexpr (std::is_integral_v<T>) {
        constexpr int64_t lo = std::numeric_limits<T>::min();
        constexpr int64_t hi = std::numeric_limits<T>::max();
        int64_t v = 0;
        if (j->is_number_unsigned()) {
            const uint64_t u = j->get<uint64_t>();
            // Compared while still unsigned, since a value above the int64_t maximum would not
            // survive the cast below.
            if (u > static_cast<uint64_t>(hi)) return Fail(name, "number out of range"), false;
            v = static_cast<int64_t>(u);
        } else if (j->is_number_integer()) {
            v = j->get<int64_t>();
        } else {
            const double d = j->get<double>();
            // The upper bound is exclusive: the largest int64_t is 2^63 - 1, which a double cannot
            // hold exactly, while 2^63 itself no longer fits. The negated form also refuses NaN.
            if (!(d >= -0x1p63 && d < 0x1p63)) return Fail(name, "number out of range"), false;
            if (d != std::trunc(d)) return Fail(name, "expected a whole number"), false;
            v = static_cast<int64_t>(d);
        }
        // Narrows to T: 3000000000 fits int64_t but is refused for a 32-bit int.
        if (v < lo || v > hi) return Fail(name, "number out of range"), false;
        out = static_cast<T>(v);
    } else {
        const double d = j->get<double>();
        if (std::is_same_v<T, float> && !(std::fabs(d) <= std::numeric_limits<float>::max()))
            return Fail(name, "number out of range"), false;
        out = static_cast<T>(d);
    }
    return true;
}

void JsonReader::Value(const char* name, bool& v) {
    const json* j = Get(name);
    if (!j) return;
    if (!j->is_boolean()) return Fail(name, "expected true or false");
    v = j->get<bool>();
}
void JsonReader::Value(const char* name, int& v) { Number(name, v); }
void JsonReader::Value(const char* name, int64_t& v) { Number(name, v); }
void JsonReader::Value(const char* name, float& v) { Number(name, v); }
void JsonReader::Value(const char* name, double& v) { Number(name, v); }
void JsonReader::Value(const char* name, std::string& v) {
    const json* j = Get(name);
    if (!j) return;
    if (!j->is_string()) return Fail(name, "expected a string");
    v = j->get<std::string>();
}
void JsonReader::Value(const char* name, Vector2& v) {
    const json* j = Get(name);
    if (!j) return;
    if (j->is_array() && j->size() == 2 && AllFloats(*j)) {
        v = {(*j)[0].get<float>(), (*j)[1].get<float>()};
        return;
    }
    Fail(name, "expected [x, y] (numbers within ±3.4e38)");
}
void JsonReader::Value(const char* name, Vector3& v) {
    const json* j = Get(name);
    if (!j) return;
    if (!JsonToVector3(*j, v)) Fail(name, "expected [x, y, z] (numbers within ±3.4e38)");
}
void JsonReader::Value(const char* name, Quaternion& v) {
    const json* j = Get(name);
    if (!j) return;
    if (!JsonToQuaternion(*j, v)) Fail(name, "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
}
void JsonReader::Value(const char* name, Color& v) {
    const json* j = Get(name);
    if (!j) return;
    if (j->is_string()) {
        std::string s = j->get<std::string>();
        // The length counts the '#', so 7 is #rrggbb and 9 adds an alpha pair. Strings that fail
        // the test fall through to the error at the end.
        if (!s.empty() && s[0] == '#' && (s.size() == 7 || s.size() == 9) &&
            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            v = Color::FromHex(s.c_str());
            return;
        }
    } else if (j->is_array() && (j->size() == 3 || j->size() == 4) && AllFloats(*j)) {
        // Three numbers give an opaque colour: [1, 0, 0] becomes (1, 0, 0, 1).
        v = {(*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>(),
             j->size() == 4 ? (*j)[3].get<float>() : 1.0f};
        return;
    }
    Fail(name, "expected a colour \"#rrggbb\" or [r, g, b, a]");
}

// Null clears the reference and needs no resolver. Any other value goes to the resolver, whose
// non-empty return text is reported as this field's error.
void JsonReader::Reference(const char* name, RefBase& ref, const RefType& type) {
    const json* j = Get(name);
    if (!j) return;
    if (j->is_null()) {
        ref.Reset();
        return;
    }
    if (!resolver_) return Fail(name, "references cannot be read here");
    std::string err = resolver_(ref, *j, type);
    if (!err.empty()) Fail(name, err);
}

// When this returns false nothing was pushed, so EndStruct must not follow; it would close the
// enclosing frame.
bool JsonReader::BeginStruct(const char* name) {
    const json* j = Get(name);
    if (!j) return false;
    if (!j->is_object()) {
        Fail(name, "expected an object");
        return false;
    }
    // Taken before the push, because Where reads the top frame.
    std::string path = Where(name);
    stack_.push_back(Frame{j, path, {}, true});
    return true;
}

void JsonReader::EndStruct() {
    CheckUnknown(stack_.back());
    stack_.pop_back();
}

// Sets count only on success. The frame is not marked as an object, so named look-ups in it find
// nothing and no keys are checked.
bool JsonReader::BeginList(const char* name, size_t& count) {
    const json* j = Get(name);
    if (!j) return false;
    if (!j->is_array()) {
        Fail(name, "expected a list");
        return false;
    }
    count = j->size();
    stack_.push_back(Frame{j, Where(name), {}, false});
    return true;
}

// The index must be below the count from BeginList, as operator[] on a const array does no range
// check. The list has to be the top frame, so the previous element must be closed first.
void JsonReader::BeginElement(size_t index) {
    const Frame& list = stack_.back();
    const json* e = &(*list.node)[index];
    stack_.push_back(Frame{e, list.path + "[" + std::to_string(index) + "]", {}, e->is_object()});
    // Struct elements check their own keys in BeginStruct(nullptr); plain ones have none.
    stack_.back().isObject = false;
}

void JsonReader::EndElement() { stack_.pop_back(); }
void JsonReader::EndList() { stack_.pop_back(); }

}  // namespace engine
