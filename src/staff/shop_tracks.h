// ShopTracks: the upgrade tracks the stations sell, by the names the saved
// shop and laundry-sim's report use:
//
//   playerSpeed     the player's walking level        (director)
//   playerCapacity  the player's carrying level       (director)
//   washingSpeed    the stations' level               (director; the washing machines or the
//                   factory's parts and packing stations share it; station_speed.h)
//   staffSpeed      the staff's walking level         (HR station)
//   staffCapacity   the staff's carrying level        (HR station)
//
// Level() reads a track from the floor registry (-1 when the level has no
// such thing). Raise() brings a track up to a saved level, held within the
// track's table, and never lowers what the scene starts with. The player's
// and the staff's tracks are scene values and must be raised before the
// scene's Start steps (the mover, the collector and the roster read them
// there); the stations' level lives on started stations and is raised after
// theirs (AfterStart), before the director's, which reads the prices.
#pragma once
#include <array>

struct ShopTrack {
    const char* name;
    bool afterStart;
    int (*Level)();
    void (*Raise)(int level);
};

extern const std::array<ShopTrack, 5> kShopTracks;
