// The level's idle places: each holds one member of staff, the nearest free
// one is given, a holder keeps its place until it releases it or goes away.
#include "staff/staff_idle_places.h"

#include "support/world_fixture.h"

using namespace engine;

namespace {

class Member : public Component {
    ENGINE_COMPONENT(Member)
};

class StaffIdlePlacesTest : public test_support::WorldTest {
protected:
    // The two places lie ten units apart on the x axis, so the sign of a claimant's x alone
    // decides which is nearer.
    StaffIdlePlaces* Places() {
        auto* places = GameObject::Create("Idle")->AddComponent<StaffIdlePlaces>();
        places->places = {{-5, 0, 0}, {5, 0, 0}};
        return places;
    }
    static Component* Staff(const std::string& name) { return GameObject::Create(name)->AddComponent<Member>(); }
};

}  // namespace

TEST_F(StaffIdlePlacesTest, NearestFreePlaceEachHolderKeepsItsOwnAndAFullSetRefuses) {
    StaffIdlePlaces* places = Places();
    Component* a = Staff("A");
    Component* b = Staff("B");
    Component* c = Staff("C");
    Vector3 at;
    // From (4, 0, 1) the squared distance is 2 to the place at x = 5 and 82 to the one at x = -5.
    ASSERT_TRUE(places->Claim(a, {4, 0, 1}, at));
    EXPECT_EQ(at, Vector3(5, 0, 0));
    ASSERT_TRUE(places->Claim(b, {4, 0, 1}, at)) << "the nearest is held: the other one";
    EXPECT_EQ(at, Vector3(-5, 0, 0));
    // A now asks from one unit beside B's place, so a plain nearest search would point to the
    // wrong side.
    ASSERT_TRUE(places->Claim(a, {-4, 0, 0}, at)) << "a holder is given its own place, wherever it stands";
    EXPECT_EQ(at, Vector3(5, 0, 0));
    EXPECT_FALSE(places->Claim(c, {0, 0, 0}, at)) << "every place held";
    places->Release(a);
    // C also stands nearest to B's place, which is still held, so it gets the one A released.
    ASSERT_TRUE(places->Claim(c, {-4, 0, 0}, at));
    EXPECT_EQ(at, Vector3(5, 0, 0));
}

TEST_F(StaffIdlePlacesTest, APlaceOfAMemberThatWentAwayIsFreeAgain) {
    StaffIdlePlaces* places = Places();
    // Leaves only the place at x = -5, so a single holder fills the set.
    places->places.pop_back();
    Component* a = Staff("A");
    Component* b = Staff("B");
    Vector3 at;
    ASSERT_TRUE(places->Claim(a, {0, 0, 0}, at));
    EXPECT_FALSE(places->Claim(b, {0, 0, 0}, at));
    // Release is not called here: the holder's destruction alone has to free the place, with one
    // step run before B asks again.
    Destroy(a->gameObject());
    Step();
    EXPECT_TRUE(places->Claim(b, {0, 0, 0}, at));
}
