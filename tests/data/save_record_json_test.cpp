/*
 * Checks the mapping between the player's record and its JSON form in both directions. Writing
 * gives a fixed field order; reading ignores unknown fields, gives missing ones their defaults and
 * refuses a field of the wrong type or range with its path in the message. The tests mostly start
 * from one sample record, turn it into text, parse it, change the document and compare what is
 * read back. A refused document must leave the target record as it was.
 */
#include "data/save_record_json.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/json_guard.h"

namespace {

// Nearly every value differs from that of a new record, so a field that is dropped or reset shows
// up in a comparison. The negative count shows that the sign is kept and that counts are not
// limited to zero and above.
ObjPlayer Sample() {
    ObjPlayer p;
    p.saveTimeStamp = "1700000000123";
    p.bag.items.emplace_back(2010101, 100);
    p.bag.items.emplace_back(2010102, -3);
    ObjLevelRecord a(3010101);
    a.score = 7;
    a.bestScore = 50;
    a.levelState = LevelState::Passed;
    p.levels.levels.push_back(a);
    p.levels.levels.emplace_back(3010102);
    // The second level has another state than the first, so mixing up the list entries would be
    // noticed.
    p.levels.levels.back().levelState = LevelState::Unlock;
    p.levels.currentLevelID = 3010102;
    p.soundOn = false;
    return p;
}

// Going through text, not straight from the written document, makes the tests read numbers and
// strings as a parser delivers them.
nlohmann::json Parse(const std::string& text) { return engine::ParseJsonGuarded(text, 16).value(); }

TEST(SaveRecordJson, WritesFieldsByNameInDeclarationOrder) {
    ObjPlayer p;
    p.bag.items.emplace_back(2010101, 5);
    p.levels.levels.emplace_back(3010101);
    p.levels.currentLevelID = 3010101;
    // An ordinary nlohmann::json object sorts its keys, which would put bag before name, so the
    // writer has to keep insertion order. The string also fixes the defaults of a new record and
    // the state as a number, here 0 for Lock. Changing any of this changes the bytes of a save.
    EXPECT_EQ(SaveToJson(p).dump(),
              R"({"name":"Player","saveTimeStamp":"0","bag":{"items":[{"itemID":2010101,"count":5}]},)"
              R"("levels":{"levels":[{"levelID":3010101,"score":0,"bestScore":0,"levelState":0}],"currentLevelID":3010101},)"
              R"("soundOn":true})");
}

TEST(SaveRecordJson, ReadsBackWhatItWrites) {
    const ObjPlayer p = Sample();
    ObjPlayer back;
    SaveFromJson(Parse(SaveToJson(p).dump()), back);
    EXPECT_EQ(back, p);
    EXPECT_EQ(back.levels.levels.front().levelState, LevelState::Passed);
}

TEST(SaveRecordJson, UnknownFieldsAreIgnored) {
    nlohmann::json j = Parse(SaveToJson(Sample()).dump());
    // One unknown field sits at the top and one inside a list item, since each level is read
    // separately.
    j["extra"] = 1;
    j["bag"]["items"][0]["colour"] = "red";
    ObjPlayer back;
    SaveFromJson(j, back);
    EXPECT_EQ(back, Sample());
}

TEST(SaveRecordJson, WrongShapeIsRefusedNamingTheField) {
    struct Case {
        const char* label;
        // A plain function pointer is enough because the lambdas capture nothing; each one changes
        // the document in place.
        void (*damage)(nlohmann::json&);
        const char* message;
    };
    // Indexes in the paths count from zero, so bag.items[1] is the second item. The number rows
    // sit just outside the range: 2147483648 is one above the int32 maximum and -2147483649 one
    // below the minimum. 18446744073709551615 would turn into -1 if it were cast to a signed type
    // without a check. A state must be a number from 0 to 2, so both 3 and the text "Passed" are
    // refused.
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
    };
    for (const auto& c : cases) {
        // A new document for each row keeps the damage of one case out of the next.
        nlohmann::json j = Parse(SaveToJson(Sample()).dump());
        c.damage(j);
        ObjPlayer target;
        // The marker shows whether a refused read has already written to the target. This matters
        // most for late fields such as soundOn, where the name has been read without trouble
        // before the error is found.
        target.name = "untouched";
        try {
            SaveFromJson(j, target);
            ADD_FAILURE() << c.label << ": accepted";
        } catch (const SaveRecordError& e) {
            // Only part of the text is compared, so a message may say more than the row lists, as
            // with the negative state.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.label << ": " << e.what();
        }
        EXPECT_EQ(target.name, "untouched") << c.label;
    }
}

// Saves of older or newer versions may lack fields: each reads as it is in a new
// record, and the fields that are there are kept.
TEST(SaveRecordJson, MissingFieldsReadAsTheirDefaults) {
    struct Case {
        const char* label;
        // Takes fields out of the document, while expect makes the matching change to the record.
        void (*remove)(nlohmann::json&);
        void (*expect)(ObjPlayer&);  // turns Sample() into the expected record
    };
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
             // Only the erased fields fall back, 7 to 0 and Passed to Lock; the best score of 50
             // in the same entry must stay.
             p.levels.levels.front().score = 0;
             p.levels.levels.front().levelState = LevelState::Lock;
         }},
        {"no sound setting (a save from before the toggle): sound on", [](nlohmann::json& j) { j.erase("soundOn"); },
         [](ObjPlayer& p) { p.soundOn = true; }},
        {"empty object", [](nlohmann::json& j) { j = nlohmann::json::object(); }, [](ObjPlayer& p) { p = ObjPlayer(); }},
    };
    for (const auto& c : cases) {
        nlohmann::json j = Parse(SaveToJson(Sample()).dump());
        c.remove(j);
        ObjPlayer expected = Sample();
        c.expect(expected);
        ObjPlayer back;
        // Sample() already has the default name, so the target starts with another one. Without
        // it, a reader that skipped a missing name instead of resetting it would pass.
        back.name = "before";
        EXPECT_NO_THROW(SaveFromJson(j, back)) << c.label;
        EXPECT_EQ(back, expected) << c.label;
    }
}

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
