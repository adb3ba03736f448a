#include "platform/reflect_tape.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace engine {

namespace {
bool SameName(const char* a, const char* b) {
    if (a == b) return true;
    return a && b && std::strcmp(a, b) == 0;
}
}  // namespace

ReflectTape::Entry& ReflectTape::Recorder::Push(Kind k, const char* name) {
    Entry& e = t_.entries_.emplace_back();
    e.kind = k;
    e.name = name;
    return e;
}

void ReflectTape::Recorder::Value(const char* n, std::string& v) {
    Push(Kind::String, n).text = static_cast<uint32_t>(t_.texts_.size());
    t_.texts_.push_back(v);
}

void ReflectTape::Recorder::Floats(Kind k, const char* name, std::initializer_list<float> v) {
    Entry& e = Push(k, name);
    int i = 0;
    for (float f : v) {
        // A JSON read refuses what a float cannot hold (and NaN) and keeps the old value.
        if (!(std::fabs(f) <= std::numeric_limits<float>::max())) t_.ok_ = false;
        e.f[i++] = f;
    }
}

const ReflectTape::Entry* ReflectTape::Player::Take(Kind k, const char* name) {
    if (!inStep_ || next_ >= t_.entries_.size()) return nullptr;
    const Entry& e = t_.entries_[next_];
    if (e.kind == Kind::EndStruct || e.kind == Kind::Element || e.kind == Kind::EndElement || e.kind == Kind::EndList)
        return nullptr;  // the source's struct ended here: the field is absent
    if (!SameName(e.name, name)) return nullptr;
    if (e.kind != k) {
        inStep_ = false;  // the same field read as another type: let the JSON reader say so
        return nullptr;
    }
    ++next_;
    return &e;
}

void ReflectTape::Player::Close(Kind k) {
    if (!inStep_) return;
    if (next_ < t_.entries_.size() && t_.entries_[next_].kind == k) {
        ++next_;
        return;
    }
    inStep_ = false;  // the source wrote a field the copy did not read (or the shapes differ)
}

}  // namespace engine
