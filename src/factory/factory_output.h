// Making one output item of a factory station (parts producer, package
// producer): the item is counted at once, before it lands, and listed in
// the output area straight away, so a carrier may take it mid-flight.
//
//   1. ForOutputTakeIn() and one more output reservation (base count);
//   2. a copy of finalPart at the template's world pose, under the output area;
//   3. placed for n = NowOutputAreaCount - 1: with columns (useStack) it flies
//      to parentsList[c] + up * interval * h, c = n / stackMaxItemsCount,
//      h = n - c * stackMaxItemsCount (a height of 0 gives c = 0, h = n); a
//      missing column is reported and the item stays where it was made.
//      Without columns it is put at once on the area + up * interval * n;
//   4. appended to OutputAreaItemList; taking it runs, in order:
//      ForOutputTakeOut(), removal from the list, hiding maxMarker,
//      RearrangeOutputAreaItems(), one reservation less;
//   5. activated; the full marker shows when the output is full after it.
#pragma once

class Producer;
struct PutMotionData;

namespace engine {
class GameObject;
}

// Returns the new item (nullptr when the producer has no template).
engine::GameObject* PutOutFactoryItem(Producer& producer, const PutMotionData& motion);
