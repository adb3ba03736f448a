// SimFind answers what the engine's finds answer, as the scene changes
// between looks and when the World itself is replaced.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "sim/sim_find.h"

using namespace engine;

namespace {

// Base type for the finds. SubMarker derives from it, so the checks can set a search by base type
// beside one by derived type.
class Marker : public Component {
    ENGINE_COMPONENT(Marker)
};
ENGINE_REGISTER_COMPONENT(Marker);

class SubMarker : public Marker {
    ENGINE_COMPONENT(SubMarker)
};
ENGINE_REGISTER_COMPONENT(SubMarker);

// Gives the new object exactly one component, SubMarker or plain Marker, and sets its active state
// only after that component is attached.
GameObject* Make(const std::string& name, bool sub = false, bool active = true) {
    GameObject* go = GameObject::Create(name);
    if (sub) go->AddComponent<SubMarker>();
    else go->AddComponent<Marker>();
    go->SetActive(active);
    return go;
}

// Walks the world's own object list, skipping null entries, so an inactive object such as "c" can
// be found and activated. Returns null when no name matches, and the steps below use the result
// unchecked.
GameObject* Named(const std::string& name) {
    for (GameObject* go : World::Current()->objects())
        if (go && go->name() == name) return go;
    return nullptr;
}

// Keeps order and repeats, so comparing two results also compares their order. Two components on
// one object give the same name twice.
std::vector<std::string> Names(const std::vector<Marker*>& found) {
    std::vector<std::string> out;
    for (Marker* m : found) out.push_back(m->gameObject()->name());
    return out;
}

// The cached finds against the engine's, inactive objects in and out.
void ExpectSameAsEngine(const std::string& when) {
    for (bool inactive : {false, true}) {
        SCOPED_TRACE(when + (inactive ? ", inactive too" : ", active only"));
        EXPECT_EQ(Names(SimFind<Marker>::Of().All(inactive)), Names(FindObjectsOfType<Marker>(inactive)));
        EXPECT_EQ(SimFind<Marker>::Of().First(inactive), FindObjectOfType<Marker>(inactive));
        // A vector of SubMarker pointers doesn't convert to one of Marker pointers, so both
        // results are copied element by element before Names can take them.
        std::vector<Marker*> subs;
        for (SubMarker* s : FindObjectsOfType<SubMarker>(inactive)) subs.push_back(s);
        std::vector<Marker*> cachedSubs;
        for (SubMarker* s : SimFind<SubMarker>::Of().All(inactive)) cachedSubs.push_back(s);
        EXPECT_EQ(Names(cachedSubs), Names(subs));
    }
}

}  // namespace

TEST(SimFindTest, FollowsTheSceneBetweenLooks) {
    World world;
    world.SetHeadless(true);
    Make("a");
    Make("b", true);
    Make("c", false, false);
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    // The order matters: each action works on the scene left by the ones before it, and the finds
    // are compared after every one, so whatever SimFind remembers is carried from look to look.
    const Step steps[] = {
        {"the first look", [] {}},
        {"an object made since", [] { Make("d", true); }},
        {"a component added to an old object", [] { Named("a")->AddComponent<SubMarker>(); }},
        {"an object deactivated", [] { Named("b")->SetActive(false); }},
        {"an object activated", [] { Named("c")->SetActive(true); }},
        {"an object being destroyed", [] { Destroy(Named("a")); }},
        {"the frame that frees it", [&] { world.Step(1.0f / 60); }},
        {"the first object gone at once", [] { DestroyImmediate(Named("b")); }},
        // The new one takes the old one's place at the end of the list.
        {"the last object gone and another made", [&] {
             // Objects with a Marker go from c and d to c and e: still two, so a count alone would
             // not show the change.
             DestroyImmediate(Named("d"));
             Make("e", true);
         }},
        {"a component alone destroyed", [&] {
             // Only the component goes; "c" itself stays in the world, and the next step looks it
             // up by name.
             DestroyImmediate(Named("c")->GetComponent<Marker>());
             world.Step(1.0f / 60);
         }},
        {"everything gone", [] {
             DestroyImmediate(Named("c"));
             DestroyImmediate(Named("e"));
         }},
        {"an object made in the emptied world", [] { Make("f"); }},
    };
    for (const Step& step : steps) {
        step.act();
        ExpectSameAsEngine(step.what);
    }
}

TEST(SimFindTest, ForgetsAWorldReplacedInTheSamePlace) {
    std::optional<World> world;
    world.emplace();
    const World* first = &*world;
    for (int i = 0; i < 5; ++i) Make("old " + std::to_string(i));
    ExpectSameAsEngine("the first world");
    world.reset();
    world.emplace();
    // The test rests on both worlds having the same address, so that the address cannot tell them
    // apart.
    ASSERT_EQ(&*world, first);
    // Fewer components than before: all of them older than the last one seen in the first world.
    Make("new", true);
    ExpectSameAsEngine("the second world");
}

TEST(SimFindTest, KeepsToTheCurrentWorld) {
    World a;
    Make("in a");
    World b;
    Make("in b", true);
    a.MakeCurrent();
    ExpectSameAsEngine("a");
    b.MakeCurrent();
    ExpectSameAsEngine("b");
    // World a gains an object after b was looked at, so an answer kept from the first look at a
    // would be out of date.
    a.MakeCurrent();
    Make("in a too");
    ExpectSameAsEngine("a again");
}
