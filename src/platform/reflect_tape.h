// Settings copied from one object to another of the same type without the
// detour through JSON: a recorder lists the source's fields in the order its
// Reflect visits them, a player hands them to the copy's Reflect.
//
// The result must equal a JSON write then read (that is what copies meant
// first), so the player answers as the JSON reader would: a field the copy
// asks for that the source did not write is absent, a rotation comes back
// normalised. Where the two could differ (a float a JSON read refuses, a
// field left unread, the two Reflects out of step) Play() returns false and
// the caller takes the JSON path instead. Field names are kept by pointer:
// they are string literals, as everywhere in Reflect.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/reflect.h"

namespace engine {

class ReflectTape {
public:
    // Sets a copied reference from the source's handle.
    using RefMapper = std::function<void(RefBase& ref, Handle source)>;

    // Empties the tape for the next object (its storage is kept).
    void Clear() {
        entries_.clear();
        texts_.clear();
        ok_ = true;
    }
    template <class T> void Record(T& source);
    // False: the copy could differ from a JSON round trip; `target` may be
    // partly written and must be read again the JSON way.
    template <class T> bool Play(T& target, const RefMapper& refs);

private:
    enum class Kind : uint8_t { Bool, Int, Int64, Float, Double, String, Vec2, Vec3, Quat, Color, Ref, Struct, EndStruct, List, Element, EndElement, EndList };
    struct Entry {
        Kind kind;
        const char* name;
        union {
            bool b;
            int i;
            int64_t l;
            double d = 0;
            float f[4];
            uint32_t h[2];  // a Handle's index and generation
            size_t count;
        };
        uint32_t text = 0;  // index into texts_ for a String
    };

    class Recorder;
    class Player;

    std::vector<Entry> entries_;
    std::vector<std::string> texts_;
    bool ok_ = true;
};

class ReflectTape::Recorder final : public Reflector {
public:
    explicit Recorder(ReflectTape& t) : t_(t) {}
    void Value(const char* n, bool& v) override { Push(Kind::Bool, n).b = v; }
    void Value(const char* n, int& v) override { Push(Kind::Int, n).i = v; }
    void Value(const char* n, int64_t& v) override { Push(Kind::Int64, n).l = v; }
    void Value(const char* n, float& v) override { Floats(Kind::Float, n, {v}); }
    void Value(const char* n, double& v) override { Push(Kind::Double, n).d = v; }
    void Value(const char* n, std::string& v) override;
    void Value(const char* n, Vector2& v) override { Floats(Kind::Vec2, n, {v.x, v.y}); }
    void Value(const char* n, Vector3& v) override { Floats(Kind::Vec3, n, {v.x, v.y, v.z}); }
    void Value(const char* n, Quaternion& v) override { Floats(Kind::Quat, n, {v.x, v.y, v.z, v.w}); }
    void Value(const char* n, Color& v) override { Floats(Kind::Color, n, {v.r, v.g, v.b, v.a}); }
    void Reference(const char* n, RefBase& ref, const RefType&) override {
        Entry& e = Push(Kind::Ref, n);
        e.h[0] = ref.handle().index;
        e.h[1] = ref.handle().generation;
    }
    bool BeginStruct(const char* n) override {
        Push(Kind::Struct, n);
        return true;
    }
    void EndStruct() override { Push(Kind::EndStruct, nullptr); }
    bool BeginList(const char* n, size_t& count) override {
        Push(Kind::List, n).count = count;
        return true;
    }
    void BeginElement(size_t) override { Push(Kind::Element, nullptr); }
    void EndElement() override { Push(Kind::EndElement, nullptr); }
    void EndList() override { Push(Kind::EndList, nullptr); }
    bool IsReading() const override { return false; }

private:
    Entry& Push(Kind k, const char* name);
    void Floats(Kind k, const char* name, std::initializer_list<float> v);
    ReflectTape& t_;
};

class ReflectTape::Player final : public Reflector {
public:
    Player(ReflectTape& t, const RefMapper& refs) : t_(t), refs_(refs) {}
    void Value(const char* n, bool& v) override {
        if (const Entry* e = Take(Kind::Bool, n)) v = e->b;
    }
    void Value(const char* n, int& v) override {
        if (const Entry* e = Take(Kind::Int, n)) v = e->i;
    }
    void Value(const char* n, int64_t& v) override {
        if (const Entry* e = Take(Kind::Int64, n)) v = e->l;
    }
    void Value(const char* n, float& v) override {
        if (const Entry* e = Take(Kind::Float, n)) v = e->f[0];
    }
    void Value(const char* n, double& v) override {
        if (const Entry* e = Take(Kind::Double, n)) v = e->d;
    }
    void Value(const char* n, std::string& v) override {
        if (const Entry* e = Take(Kind::String, n)) v = t_.texts_[e->text];
    }
    void Value(const char* n, Vector2& v) override {
        if (const Entry* e = Take(Kind::Vec2, n)) v = {e->f[0], e->f[1]};
    }
    void Value(const char* n, Vector3& v) override {
        if (const Entry* e = Take(Kind::Vec3, n)) v = {e->f[0], e->f[1], e->f[2]};
    }
    void Value(const char* n, Quaternion& v) override {
        // The JSON reader normalises every rotation it reads.
        if (const Entry* e = Take(Kind::Quat, n)) v = Quaternion{e->f[0], e->f[1], e->f[2], e->f[3]}.normalized();
    }
    void Value(const char* n, Color& v) override {
        if (const Entry* e = Take(Kind::Color, n)) v = {e->f[0], e->f[1], e->f[2], e->f[3]};
    }
    void Reference(const char* n, RefBase& ref, const RefType&) override {
        if (const Entry* e = Take(Kind::Ref, n)) {
            if (e->h[0] == 0) ref.Reset();
            else refs_(ref, Handle{e->h[0], e->h[1]});
        }
    }
    bool BeginStruct(const char* n) override { return Take(Kind::Struct, n) != nullptr; }
    void EndStruct() override { Close(Kind::EndStruct); }
    bool BeginList(const char* n, size_t& count) override {
        const Entry* e = Take(Kind::List, n);
        if (e) count = e->count;
        return e != nullptr;
    }
    void BeginElement(size_t) override { Close(Kind::Element); }
    void EndElement() override { Close(Kind::EndElement); }
    void EndList() override { Close(Kind::EndList); }
    bool IsReading() const override { return true; }

    // True when every recorded entry was read, in step.
    bool Finish() const { return inStep_ && next_ == t_.entries_.size(); }

private:
    // The next entry when it is this field; nullptr (the field is absent, as
    // in JSON) when the source wrote something else there.
    const Entry* Take(Kind k, const char* name);
    // A structural entry both sides must have at this point.
    void Close(Kind k);
    ReflectTape& t_;
    const RefMapper& refs_;
    size_t next_ = 0;
    bool inStep_ = true;
};

template <class T> void ReflectTape::Record(T& source) {
    Recorder r(*this);
    source.Reflect(r);
}

template <class T> bool ReflectTape::Play(T& target, const RefMapper& refs) {
    if (!ok_) return false;
    Player p(*this, refs);
    target.Reflect(p);
    return p.Finish();
}

}  // namespace engine
