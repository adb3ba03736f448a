// What a stored record must hold to be taken as the player's progress, beyond
// the types that save_record_json.h checks. A slot with an intact checksum can
// still hold a record no save of the game writes ("{}", "levels": []): taking
// it would overwrite both slots with an empty shop at the next save.
//
// Refused (SaveRecordError naming the field): no level records (a record is
// saved only after the LEVEL rows made them). Clamped to their ranges, since the rest of the record
// is still the player's: negative item counts and scores to 0.
#pragma once
#include <cstdint>

#include "data/obj_player.h"

void CheckSaveRecord(ObjPlayer& record);

// The record's saveTimeStamp as a number, 0 when it is not a plain decimal:
// loading takes the newer of the two slots by it.
int64_t SaveTimeStampOf(const ObjPlayer& record);
