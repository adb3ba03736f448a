// The rules every station's upgrade panel shares (director, HR station),
// applied to one UpgradeUI button at a time:
//   price label   "MAX" and the button disabled at the last level, else the price;
//   CheckMoney    last level: mask hidden (button and colour left as they are);
//                 money < price: label in notEnoughColor, mask shown, button disabled;
//                 else: label white, mask hidden, button enabled.
// A button without its pieces is skipped piece by piece.
#pragma once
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
// Every object of `objects` made active (shown) or inactive.
void SetShown(const std::vector<engine::Ref<engine::GameObject>>& objects, bool shown);

}  // namespace UpgradePanel
