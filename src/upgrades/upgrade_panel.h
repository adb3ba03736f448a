// The rules every station's upgrade panel shares (director, HR station),
// applied to one UpgradeUI button at a time:
//   price label   "MAX" and the button disabled at the last level, else the price;
//   CheckMoney    last level: mask hidden (button and colour left as they are);
//                 money < price: label in notEnoughColor, mask shown, button disabled;
//                 else: label white, mask hidden, button enabled.
//   next level    "Lv 2: 4.5->5.0": the level now (counted from 1), what it
//                 gives and what the next one gives; "Lv 6: 7.0 max" at the last.
// A button without its pieces is skipped piece by piece.
#pragma once
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace engine {
class GameObject;
}
class UpgradeUI;

namespace UpgradePanel {

void RefreshPrice(UpgradeUI* ui, bool isFull, int price);
void CheckMoney(UpgradeUI* ui, bool isFull, int price, int money, const engine::Color& notEnoughColor);
// The next-level line of a level table: `value` of row `level` and of the row after.
template <class Row, class Value>
std::string NextLevelText(const std::vector<Row>& rows, int level, Value value) {
    if (level < 0 || level >= static_cast<int>(rows.size())) return {};
    const std::string now = "Lv " + std::to_string(level + 1) + ": " + value(rows[static_cast<size_t>(level)]);
    if (level + 1 >= static_cast<int>(rows.size())) return now + " max";
    return now + "->" + value(rows[static_cast<size_t>(level) + 1]);
}
// One decimal ("4.5"), for speeds and seconds.
std::string OneDecimal(float v);
// Every object of `objects` made active (shown) or inactive.
void SetShown(const std::vector<engine::Ref<engine::GameObject>>& objects, bool shown);

}  // namespace UpgradePanel
