/*
 * Turns the list of shops into a JSON array and back. The public pair loops over the list and
 * leaves a single shop to ShopToJson and ShopFromJson, whose field names must stay matched, or a
 * saved value would come back as its default. While reading, the path text grows from the array to
 * the shop and on to the part inside it.
 */
#include "data/save_shop_json.h"

#include "data/save_json_read.h"

using nlohmann::json;
using nlohmann::ordered_json;

namespace {
using namespace save_json;

ordered_json ShopToJson(const ObjShop& shop) {
    ordered_json zones = ordered_json::array();
    // Every inner brace is a pair starting with a string, so the library builds an object here,
    // not an array of arrays.
    for (const ObjShopZone& z : shop.zones) zones.push_back({{"name", z.name}, {"paid", z.paid}, {"bought", z.bought}});
    ordered_json upgrades = ordered_json::array();
    for (const ObjShopTrack& t : shop.upgrades) upgrades.push_back({{"name", t.name}, {"level", t.level}});
    ordered_json j = ordered_json::object();
    j["levelID"] = shop.levelID;
    j["zones"] = std::move(zones);
    j["upgrades"] = std::move(upgrades);
    j["staffHired"] = shop.staffHired;
    j["guideLearned"] = shop.guideLearned;
    j["floorCash"] = shop.floorCash;
    return j;
}

void ShopFromJson(const json& j, const std::string& where, ObjShop& shop) {
    ReadInt32(j, where, "levelID", shop.levelID);
    ForEachObject(j, where, "zones", [&](const json& z, const std::string& at) {
        ObjShopZone& zone = shop.zones.emplace_back();
        ReadString(z, at, "name", zone.name);
        ReadInt32(z, at, "paid", zone.paid);
        ReadBool(z, at, "bought", zone.bought);
    });
    ForEachObject(j, where, "upgrades", [&](const json& t, const std::string& at) {
        ObjShopTrack& track = shop.upgrades.emplace_back();
        ReadString(t, at, "name", track.name);
        ReadInt32(t, at, "level", track.level);
    });
    ReadInt32(j, where, "staffHired", shop.staffHired);
    // These entries are plain strings, so the loop checks them itself. Without the is_string test,
    // get would throw the library's own type error in place of one naming the spot, such as
    // shops[0].guideLearned[1].
    if (const json* learned = Field(j, "guideLearned")) {
        const std::string name = Sub(where, "guideLearned");
        for (std::size_t i = 0; i < Array(*learned, name).size(); ++i) {
            if (!(*learned)[i].is_string()) Fail(Index(name, i), "expected a string");
            shop.guideLearned.push_back((*learned)[i].get<std::string>());
        }
    }
    ReadInt32(j, where, "floorCash", shop.floorCash);
}

}  // namespace

nlohmann::ordered_json ShopsToJson(const std::list<ObjShop>& shops) {
    ordered_json out = ordered_json::array();
    for (const ObjShop& shop : shops) out.push_back(ShopToJson(shop));
    return out;
}

void ShopsFromJson(const json& j, const std::string& where, std::list<ObjShop>& shops) {
    // The Array check sits in the loop condition, so it runs even for an empty array, which adds
    // no shop. Shops are appended to what the list holds; SaveFromJson passes the list of a fresh
    // record.
    for (std::size_t i = 0; i < Array(j, where).size(); ++i) {
        const std::string at = Index(where, i);
        ShopFromJson(Object(j[i], at), at, shops.emplace_back());
    }
}
