/*
 * Checks the conversion between ObjPlayer and its JSON form in both directions, without files or
 * log. Most tests start from Sample(), turn it into text with SaveToJson and back with Parse,
 * change the parsed JSON, and hand it to SaveFromJson. Missing and unknown fields are tolerated,
 * while a field of the wrong type or range is refused with a SaveRecordError that names its path.
 * The two table tests cover these rules field by field, so a new field in the record needs a row
 * in each.
 */
#include "data/save_record_json.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/json_guard.h"

namespace {

// A record whose values mostly differ from the defaults, so that a field lost on the way shows up
// in a comparison; name is an exception and keeps "Player". The bag, the levels, the shops and the
// lists of the first shop have two entries each, which lets the cases below address index 0 and 1,
// or front() and back().
ObjPlayer Sample() {
    ObjPlayer p;
    p.saveTimeStamp = "1700000000123";
    p.bag.items.emplace_back(2010101, 100);
    // A negative count is a valid int32 and has to survive the round trip; the conversion checks
    // the range of the type, not whether the amount makes sense.
    p.bag.items.emplace_back(2010102, -3);
    ObjLevelRecord a(3010101);
    a.score = 7;
    a.bestScore = 50;
    a.levelState = LevelState::Passed;
    p.levels.levels.push_back(a);
    p.levels.levels.emplace_back(3010102);
    p.levels.levels.back().levelState = LevelState::Unlock;
    p.levels.currentLevelID = 3010102;
    p.soundOn = false;
    // Shop() adds an entry for a level that has none yet. The reference is used only up to the
    // next such call, which grows the same list.
    ObjShop& shop = p.Shop(3010101);
    shop.zones.push_back({"UnlockWashingMachineBack", 300, true});
    shop.zones.push_back({"UnlockWashingMachine3", 250, false});
    shop.upgrades.push_back({"playerSpeed", 2});
    shop.upgrades.push_back({"staffCapacity", 1});
    shop.staffHired = 3;
    shop.guideLearned = {"DropOff", "Cash"};
    shop.floorCash = 40;
    p.Shop(3010102).staffHired = 1;
    return p;
}

// The value is taken without checking for a parse failure, because the callers pass only text that
// dump() has just produced.
nlohmann::json Parse(const std::string& text) { return engine::ParseJsonGuarded(text, 16).value(); }

// The dumped text is compared, not the JSON values, since comparing objects would not show the
// order of the keys. A plain nlohmann::json sorts its keys, which would put "bag" before "name",
// so this also holds SaveToJson to a result type that keeps insertion order. The state is written
// as its number, 0 for Lock.
TEST(SaveRecordJson, WritesFieldsByNameInDeclarationOrder) {
    ObjPlayer p;
    p.bag.items.emplace_back(2010101, 5);
    p.levels.levels.emplace_back(3010101);
    p.levels.currentLevelID = 3010101;
    EXPECT_EQ(SaveToJson(p).dump(),
              R"({"name":"Player","saveTimeStamp":"0","bag":{"items":[{"itemID":2010101,"count":5}]},)"
              R"("levels":{"levels":[{"levelID":3010101,"score":0,"bestScore":0,"levelState":0}],"currentLevelID":3010101},)"
              R"("soundOn":true,"shops":[]})");
    // Three calls with the same level must reach the same shop: the expected array has one element
    // that holds the zone, the upgrade and the guide step.
    p.Shop(3010101).zones.push_back({"UnlockWashingMachineBack", 300, true});
    p.Shop(3010101).upgrades.push_back({"washingSpeed", 2});
    p.Shop(3010101).guideLearned.push_back("PickUp");
    EXPECT_EQ(SaveToJson(p)["shops"].dump(),
              R"([{"levelID":3010101,"zones":[{"name":"UnlockWashingMachineBack","paid":300,"bought":true}],)"
              R"("upgrades":[{"name":"washingSpeed","level":2}],"staffHired":0,"guideLearned":["PickUp"],"floorCash":0}])");
}

// The trip goes through text, as a save file does, so it also covers what dumping and parsing do
// to the values.
TEST(SaveRecordJson, ReadsBackWhatItWrites) {
    const ObjPlayer p = Sample();
    ObjPlayer back;
    SaveFromJson(Parse(SaveToJson(p).dump()), back);
    EXPECT_EQ(back, p);
    // Checked by itself as well, so that the state does not depend on operator== comparing it.
    EXPECT_EQ(back.levels.levels.front().levelState, LevelState::Passed);
}

// Extra fields, both at the top and inside an item, must not stop a load. They are dropped, and
// the result equals a record that never had them.
TEST(SaveRecordJson, UnknownFieldsAreIgnored) {
    nlohmann::json j = Parse(SaveToJson(Sample()).dump());
    j["extra"] = 1;
    j["bag"]["items"][0]["colour"] = "red";
    ObjPlayer back;
    SaveFromJson(j, back);
    EXPECT_EQ(back, Sample());
}

// Each case damages one place in a valid record, so the error can only come from there.
TEST(SaveRecordJson, WrongShapeIsRefusedNamingTheField) {
    struct Case {
        const char* label;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*damage)(nlohmann::json&);
        // A part of the expected error text, not the whole of it: "expected 0" for the negative
        // state also matches the longer message that lists the three states.
        const char* message;
    };
    // The numeric cases sit where a careless narrowing would go unnoticed. 2147483648 and
    // -2147483649 are one step outside int32, 18446744073709551615 would turn into -1, and
    // 4294967296 into 0. Booleans and numbers are not converted into each other: 1 is refused for
    // bought, 0 for soundOn and true for staffHired. Paths count from zero, so
    // "shops[0].zones[1].name" is the name of the second zone in the first shop.
    const Case cases[] = {
        {"array at top", [](nlohmann::json& j) { j = nlohmann::json::array(); },
         "record: expected an object"},
        {"name a number", [](nlohmann::json& j) { j["name"] = 3; }, "name: expected a string"},
        {"stamp a number", [](nlohmann::json& j) { j["saveTimeStamp"] = 0; },
         "saveTimeStamp: expected a string"},
        {"bag a string", [](nlohmann::json& j) { j["bag"] = "bag"; }, "bag: expected an object"},
        {"items an object", [](nlohmann::json& j) { j["bag"]["items"] = nlohmann::json::object(); },
         "bag.items: expected an array"},
        {"item a number", [](nlohmann::json& j) { j["bag"]["items"][1] = 4; },
         "bag.items[1]: expected an object"},
        {"count a string", [](nlohmann::json& j) { j["bag"]["items"][0]["count"] = "5"; },
         "bag.items[0].count: expected an int32"},
        {"count fractional", [](nlohmann::json& j) { j["bag"]["items"][0]["count"] = 1.5; },
         "bag.items[0].count: expected an int32"},
        {"count past int32", [](nlohmann::json& j) { j["bag"]["items"][0]["count"] = 2147483648LL; },
         "bag.items[0].count: expected an int32"},
        {"count below int32", [](nlohmann::json& j) { j["bag"]["items"][0]["count"] = -2147483649LL; },
         "bag.items[0].count: expected an int32"},
        {"count huge unsigned",
         [](nlohmann::json& j) { j["bag"]["items"][0]["count"] = 18446744073709551615ULL; },
         "bag.items[0].count: expected an int32"},
        {"level list null", [](nlohmann::json& j) { j["levels"]["levels"] = nullptr; },
         "levels.levels: expected an array"},
        {"state out of range", [](nlohmann::json& j) { j["levels"]["levels"][1]["levelState"] = 3; },
         "levels.levels[1].levelState: expected 0 (Lock), 1 (Unlock) or 2 (Passed)"},
        {"state negative", [](nlohmann::json& j) { j["levels"]["levels"][0]["levelState"] = -1; },
         "levels.levels[0].levelState: expected 0"},
        {"state as name", [](nlohmann::json& j) { j["levels"]["levels"][0]["levelState"] = "Passed"; },
         "levels.levels[0].levelState: expected an int32"},
        {"sound setting a number", [](nlohmann::json& j) { j["soundOn"] = 0; }, "soundOn: expected true or false"},
        {"shops an object", [](nlohmann::json& j) { j["shops"] = nlohmann::json::object(); }, "shops: expected an array"},
        {"shop a number", [](nlohmann::json& j) { j["shops"][1] = 7; }, "shops[1]: expected an object"},
        {"shop level a string", [](nlohmann::json& j) { j["shops"][0]["levelID"] = "3010101"; },
         "shops[0].levelID: expected an int32"},
        {"zones null", [](nlohmann::json& j) { j["shops"][0]["zones"] = nullptr; }, "shops[0].zones: expected an array"},
        {"zone name a number", [](nlohmann::json& j) { j["shops"][0]["zones"][1]["name"] = 3; },
         "shops[0].zones[1].name: expected a string"},
        {"paid fractional", [](nlohmann::json& j) { j["shops"][0]["zones"][0]["paid"] = 2.5; },
         "shops[0].zones[0].paid: expected an int32"},
        {"bought a number", [](nlohmann::json& j) { j["shops"][0]["zones"][0]["bought"] = 1; },
         "shops[0].zones[0].bought: expected true or false"},
        {"upgrade a list", [](nlohmann::json& j) { j["shops"][0]["upgrades"][0] = nlohmann::json::array(); },
         "shops[0].upgrades[0]: expected an object"},
        {"level past int32", [](nlohmann::json& j) { j["shops"][0]["upgrades"][1]["level"] = 4294967296LL; },
         "shops[0].upgrades[1].level: expected an int32"},
        {"staff a bool", [](nlohmann::json& j) { j["shops"][1]["staffHired"] = true; },
         "shops[1].staffHired: expected an int32"},
        {"guide step a number", [](nlohmann::json& j) { j["shops"][0]["guideLearned"][1] = 5; },
         "shops[0].guideLearned[1]: expected a string"},
        {"guide steps a string", [](nlohmann::json& j) { j["shops"][0]["guideLearned"] = "DropOff"; },
         "shops[0].guideLearned: expected an array"},
        {"floor cash a string", [](nlohmann::json& j) { j["shops"][0]["floorCash"] = "40"; },
         "shops[0].floorCash: expected an int32"},
    };
    for (const auto& c : cases) {
        // Built anew for each case, so that damage does not add up from one row to the next.
        nlohmann::json j = Parse(SaveToJson(Sample()).dump());
        c.damage(j);
        ObjPlayer target;
        target.name = "untouched";
        try {
            // Must throw; the line after it is reached only if the damaged record was accepted.
            SaveFromJson(j, target);
            ADD_FAILURE() << c.label << ": accepted";
        } catch (const SaveRecordError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.label << ": " << e.what();
        }
        // A refused record must leave the target as it was. In most cases the JSON still holds the
        // valid name "Player", so a reader that filled the target field by field could have
        // replaced "untouched" before it met the damage further on.
        EXPECT_EQ(target.name, "untouched") << c.label;
    }
}

// Saves of older or newer versions may lack fields: each reads as it is in a new
// record, and the fields that are there are kept.
TEST(SaveRecordJson, MissingFieldsReadAsTheirDefaults) {
    // Each row removes fields from the JSON and makes the matching change to a copy of Sample(),
    // which then serves as the expected record.
    struct Case {
        const char* label;
        void (*remove)(nlohmann::json&);
        void (*expect)(ObjPlayer&);  // turns Sample() into the expected record
    };
    // A missing field falls back to its own default and leaves its neighbours alone. A list entry
    // that lacks a field stays in the list: an item without count remains with count 0 and is not
    // dropped. A missing current level reads as 0 here; choosing a real level is left to GameSaver
    // when it loads.
    const Case cases[] = {
        {"no name", [](nlohmann::json& j) { j.erase("name"); }, [](ObjPlayer& p) { p.name = "Player"; }},
        {"no stamp", [](nlohmann::json& j) { j.erase("saveTimeStamp"); },
         [](ObjPlayer& p) { p.saveTimeStamp = "0"; }},
        {"no bag", [](nlohmann::json& j) { j.erase("bag"); }, [](ObjPlayer& p) { p.bag.items.clear(); }},
        {"bag without items", [](nlohmann::json& j) { j["bag"].erase("items"); },
         [](ObjPlayer& p) { p.bag.items.clear(); }},
        {"item without count", [](nlohmann::json& j) { j["bag"]["items"][1].erase("count"); },
         [](ObjPlayer& p) { p.bag.items.back().count = 0; }},
        {"item without itemID", [](nlohmann::json& j) { j["bag"]["items"][0].erase("itemID"); },
         [](ObjPlayer& p) { p.bag.items.front().itemID = 0; }},
        {"no levels", [](nlohmann::json& j) { j.erase("levels"); },
         [](ObjPlayer& p) { p.levels = ObjLevels(); }},
        {"no level list", [](nlohmann::json& j) { j["levels"].erase("levels"); },
         [](ObjPlayer& p) { p.levels.levels.clear(); }},
        {"no current level", [](nlohmann::json& j) { j["levels"].erase("currentLevelID"); },
         [](ObjPlayer& p) { p.levels.currentLevelID = 0; }},
        {"record without score and state",
         [](nlohmann::json& j) {
             j["levels"]["levels"][0].erase("score");
             j["levels"]["levels"][0].erase("levelState");
         },
         [](ObjPlayer& p) {
             // The score goes from 7 to 0 and the state from Passed to Lock, while bestScore,
             // still in the JSON, stays 50.
             p.levels.levels.front().score = 0;
             p.levels.levels.front().levelState = LevelState::Lock;
         }},
        {"no sound setting (a save from before the toggle): sound on", [](nlohmann::json& j) { j.erase("soundOn"); },
         [](ObjPlayer& p) { p.soundOn = true; }},
        {"no shops (a save from before they were kept): every level a new shop",
         [](nlohmann::json& j) { j.erase("shops"); }, [](ObjPlayer& p) { p.shops.clear(); }},
        {"shop without levelID", [](nlohmann::json& j) { j["shops"][1].erase("levelID"); },
         [](ObjPlayer& p) { p.shops.back().levelID = 0; }},
        {"shop without zones", [](nlohmann::json& j) { j["shops"][0].erase("zones"); },
         [](ObjPlayer& p) { p.shops.front().zones.clear(); }},
        {"zone without paid and bought", [](nlohmann::json& j) {
             // Paid falls from 300 to 0 and bought from true to false, but the zone keeps its name
             // and its place.
             j["shops"][0]["zones"][0].erase("paid");
             j["shops"][0]["zones"][0].erase("bought");
         },
         [](ObjPlayer& p) { p.shops.front().zones.front() = {"UnlockWashingMachineBack", 0, false}; }},
        {"zone without name", [](nlohmann::json& j) { j["shops"][0]["zones"][1].erase("name"); },
         [](ObjPlayer& p) { p.shops.front().zones.back().name.clear(); }},
        {"shop without upgrades", [](nlohmann::json& j) { j["shops"][0].erase("upgrades"); },
         [](ObjPlayer& p) { p.shops.front().upgrades.clear(); }},
        {"upgrade without level", [](nlohmann::json& j) { j["shops"][0]["upgrades"][0].erase("level"); },
         [](ObjPlayer& p) { p.shops.front().upgrades.front().level = 0; }},
        {"shop without staff", [](nlohmann::json& j) { j["shops"][0].erase("staffHired"); },
         [](ObjPlayer& p) { p.shops.front().staffHired = 0; }},
        {"shop without guide steps", [](nlohmann::json& j) { j["shops"][0].erase("guideLearned"); },
         [](ObjPlayer& p) { p.shops.front().guideLearned.clear(); }},
        {"shop without floor cash", [](nlohmann::json& j) { j["shops"][0].erase("floorCash"); },
         [](ObjPlayer& p) { p.shops.front().floorCash = 0; }},
        {"empty object", [](nlohmann::json& j) { j = nlohmann::json::object(); }, [](ObjPlayer& p) { p = ObjPlayer(); }},
    };
    for (const auto& c : cases) {
        nlohmann::json j = Parse(SaveToJson(Sample()).dump());
        c.remove(j);
        ObjPlayer expected = Sample();
        c.expect(expected);
        ObjPlayer back;
        // The target starts with other data on purpose. Without a name in the JSON it must end as
        // "Player"; a reader that merely skipped missing fields would leave "before".
        back.name = "before";
        EXPECT_NO_THROW(SaveFromJson(j, back)) << c.label;
        EXPECT_EQ(back, expected) << c.label;
    }
}

// The counterpart to the refused counts above: the two outermost int32 values themselves must
// pass, which catches a range check that is off by one.
TEST(SaveRecordJson, Int32LimitsAreAccepted) {
    nlohmann::json j = Parse(SaveToJson(Sample()).dump());
    j["bag"]["items"][0]["count"] = 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would give a wider type.
    j["bag"]["items"][1]["count"] = -2147483647 - 1;
    ObjPlayer back;
    SaveFromJson(j, back);
    EXPECT_EQ(back.bag.items.front().count, 2147483647);
    EXPECT_EQ(back.bag.items.back().count, -2147483647 - 1);
}

}  // namespace
