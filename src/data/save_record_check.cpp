/*
 * Validates a loaded record, correcting it in place, and turns its time stamp into a number for
 * comparing saves.
 */
#include "data/save_record_check.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "data/save_record_json.h"  // SaveRecordError

void CheckSaveRecord(ObjPlayer& record) {
    if (record.levels.levels.empty())
        throw SaveRecordError("levels.levels: no level records (every save holds them)");
    for (ObjLevelRecord& r : record.levels.levels) {
        r.score = std::max(r.score, 0);
        r.bestScore = std::max(r.bestScore, 0);
    }
    for (ObjItem& item : record.bag.items) item.count = std::max(item.count, 0);
}

int64_t SaveTimeStampOf(const ObjPlayer& record) {
    const std::string& s = record.saveTimeStamp;
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole string must be consumed: "12x" gives 0, as do an empty string, an overflowing
    // number and a negative one.
    return ec == std::errc() && end == s.data() + s.size() && value > 0 ? value : 0;
}
