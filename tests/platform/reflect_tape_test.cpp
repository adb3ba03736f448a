// Copies of settings by tape (Instantiate's fast path) against the JSON
// write-then-read they stand for: the same result, or a refusal.
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "platform/json_reflect.h"
#include "platform/reflect_tape.h"
#include "platform/type_registry.h"
#include "support/world_fixture.h"

using namespace engine;
using nlohmann::json;

namespace {

// Serves as list element in TapeMixed's rows and as its optional extra struct. The one Reflect is
// run for writing and for reading, so a field added here reaches both copy routes at once.
struct Row {
    int n = 0;
    std::string s;
    Vector3 v;
    void Reflect(Reflector& r) {
        r.Field("n", n);
        r.Field("s", s);
        r.Field("v", v);
    }
};

enum class Mode { A, B, C };

// The test subject: a mix of plain, vector, enum, list, struct and reference settings. Its Reflect
// does not always make the same calls: hasExtra decides whether extra is written, and
// readBackwards changes the order of two reads. Those are the shapes of Reflect that a copy by
// recorded order has to follow or refuse.
class TapeMixed : public Component {
    ENGINE_COMPONENT(TapeMixed)
public:
    bool flag = false;
    int count = 0;
    int64_t big = 0;
    float speed = 1;
    double precise = 0;
    std::string label;
    Vector2 v2;
    Vector3 v3;
    Quaternion q;
    Color color;
    Mode mode = Mode::A;
    std::vector<Row> rows;
    std::vector<float> steps;
    Ref<GameObject> target;
    bool hasExtra = false;  // "extra" is written only when set, and always asked for on reading
    Row extra;
    bool readBackwards = false;  // not a setting: makes this copy's Reflect read out of order
    void Reflect(Reflector& r) override {
        r.Field("flag", flag);
        // Only reading is swapped, so the source still records count before big while this copy
        // asks for big first. The case that sets the flag expects the tape to refuse; the JSON
        // route then fills the copy.
        if (r.IsReading() && readBackwards) {
            r.Field("big", big);
            r.Field("count", count);
        } else {
            r.Field("count", count);
            r.Field("big", big);
        }
        r.Field("speed", speed);
        r.Field("precise", precise);
        r.Field("label", label);
        r.Field("v2", v2);
        r.Field("v3", v3);
        r.Field("q", q);
        r.Field("color", color);
        r.Field("mode", mode);
        r.Field("rows", rows);
        r.Field("steps", steps);
        r.Field("target", target);
        // On writing, BeginStruct is not reached unless hasExtra is set. On reading it is always
        // called, and its result decides whether extra is read; hasExtra is then raised, so the
        // copy writes the struct out in its turn.
        if ((r.IsReading() || hasExtra) && r.BeginStruct("extra")) {
            extra.Reflect(r);
            r.EndStruct();
            hasExtra = true;
        }
    }
};
ENGINE_REGISTER_COMPONENT(TapeMixed);

// Gives the settings as written, which is how two copies are compared. State that Reflect does not
// write, such as extra while hasExtra is false, does not show here.
json Dump(Component& c) {
    json j;
    JsonWriter w(j);
    c.Reflect(w);
    return j;
}

// What copies did before the tape, references kept as they are.
void JsonCopy(Component& src, Component& dst) {
    json j = Dump(src);
    // A reference is written as an array of two numbers that make up a Handle. Resolving it again
    // points the copy at the same object as the source.
    JsonReader::RefResolver keep = [](RefBase& ref, const json& v, const RefType&) {
        ref.Set(Object::Resolve(Handle{v[0].get<uint32_t>(), v[1].get<uint32_t>()}));
        return std::string();
    };
    JsonReader r(j, keep, [](const std::string&) {}, "copy");
    r.ReadInto(dst);
}

// The tape's counterpart of the resolver in JsonCopy. Both must treat references alike, or the
// dumps would differ for a reason that has nothing to do with the tape.
const ReflectTape::RefMapper kKeep = [](RefBase& ref, Handle h) { ref.Set(Object::Resolve(h)); };

// The copy as Instantiate makes it: by tape, or by JSON where the tape refuses.
bool TapeCopy(Component& src, Component& dst) {
    ReflectTape tape;
    tape.Record(src);
    // A refusal sends the whole source through JsonCopy, so dst is filled either way and only the
    // return value tells which route did it.
    if (tape.Play(dst, kKeep)) return true;
    JsonCopy(src, dst);
    return false;
}

class ReflectTapeTest : public test_support::WorldTest {};

}  // namespace

TEST_F(ReflectTapeTest, CopiesAsAJsonRoundTripDoesOrRefuses) {
    GameObject* outside = GameObject::Create("Outside");
    // source fills the component copied from; copy prepares both destinations before copying and
    // by default does nothing; played says whether the tape is expected to take the case.
    struct Case {
        const char* name;
        std::function<void(TapeMixed&)> source;
        bool played;
        std::function<void(TapeMixed&)> copy = [](TapeMixed&) {};
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"every kind of value", [&](TapeMixed& m) {
             m.flag = true;
             m.count = -7;
             // Needs more than 32 bits, so a copy that went through an int would lose it.
             m.big = int64_t{1} << 40;
             // Equal to 0.0f when compared as a number, but its sign shows in the dumped text.
             m.speed = -0.0f;
             m.precise = 1.0 / 3.0;
             m.label = "a \"label\"";
             m.v2 = {1.5f, -2};
             m.v3 = {1e-30f, 3e38f, -4};
             m.q = Quaternion::Euler(10, 20, 30);
             m.color = {0.1f, 0.2f, 0.3f, 0.4f};
             m.mode = Mode::C;
             m.rows = {{1, "x", {1, 2, 3}}, {2, "", {}}};
             m.steps = {0.5f, 1.5f};
             m.target = outside;
         }, true},
        {"empty lists and no target", [](TapeMixed& m) { m.rows.clear(); m.target = nullptr; }, true},
        {"a rotation not of unit length comes back normalised", [](TapeMixed& m) { m.q = {0, 0, 0, 2}; }, true},
        {"an optional struct that is there", [](TapeMixed& m) {
             m.hasExtra = true;
             m.extra = {5, "e", {0, 1, 0}};
         }, true},
        {"an optional struct that is not", [](TapeMixed& m) { m.hasExtra = false; }, true,
         [](TapeMixed& c) { c.extra.n = 9; }},
        {"a float JSON refuses", [](TapeMixed& m) { m.speed = std::nanf(""); }, false},
        {"an endless vector part", [&](TapeMixed& m) { m.v3 = {inf, 0, 0}; }, false},
        {"a list element out of range", [&](TapeMixed& m) { m.steps = {1, -inf}; }, false},
        {"a copy that reads in another order", [](TapeMixed&) {}, false, [](TapeMixed& c) { c.readBackwards = true; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        GameObject* holder = GameObject::CreateInactive("Holder");
        auto* src = holder->AddComponent<TapeMixed>();
        auto* byTape = holder->AddComponent<TapeMixed>();
        auto* byJson = holder->AddComponent<TapeMixed>();
        k.source(*src);
        k.copy(*byTape);
        k.copy(*byJson);
        // In the refused cases byTape has come through JSON as well, so the dumps below agree by
        // the fallback, and this check alone shows that the tape refused.
        EXPECT_EQ(TapeCopy(*src, *byTape), k.played);
        JsonCopy(*src, *byJson);
        EXPECT_EQ(Dump(*byTape).dump(), Dump(*byJson).dump());
        // The dump leaves extra out while hasExtra is false, so both are compared directly. In the
        // case that presets n to 9 on the two copies, this would catch one route touching the
        // struct and the other not.
        EXPECT_EQ(byTape->hasExtra, byJson->hasExtra);
        EXPECT_EQ(byTape->extra.n, byJson->extra.n);
    }
}

// Goes through whatever names the registry returns, so a newly registered component is covered
// without editing this test. Settings stay as created, and TapeCopy's result is ignored because a
// refusal is allowed here; only the outcome must match.
TEST_F(ReflectTapeTest, EveryRegisteredTypeCopiesAsByJson) {
    for (const std::string& name : TypeRegistry::Names()) {
        SCOPED_TRACE(name);
        GameObject* holder = GameObject::CreateInactive("Holder");
        Component* src = holder->AddComponent(name);
        Component* byTape = holder->AddComponent(name);
        Component* byJson = holder->AddComponent(name);
        if (!src || !byTape || !byJson) continue;  // a type that allows one per object
        TapeCopy(*src, *byTape);
        JsonCopy(*src, *byJson);
        EXPECT_EQ(Dump(*byTape).dump(), Dump(*byJson).dump());
    }
}
