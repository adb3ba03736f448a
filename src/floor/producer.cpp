/*
 * Holds what a station needs to take in and put out items: the item lists, counts with their
 * labels, the upgrade table and the landing points of stacked goods. Start repairs the table and
 * then loads its first row; UpgradeProducer moves on to later rows. AcceptInput records an
 * arriving item, and the GetEnd functions then tell where the newest item belongs. Update and
 * Produce are empty at this level, so nothing here turns input into output.
 */
#include "floor/producer.h"

#include <string>

#include "floor/collectable_item.h"
#include "floor/game_manager.h"
#include "floor/template_object_manager.h"
#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/transform.h"
#include "platform/tween/tweens.h"
#include "platform/type_registry.h"

ENGINE_REGISTER_COMPONENT(Producer);

using engine::Vector3;

// ---------------------------------------------------------------- state

void Producer::SetNowInputAreaCount(int v) {
    // Setting the count through here keeps the label in step with it.
    nowInputAreaCount_ = v;
    RefreshInputAreaText();
}

void Producer::SetNowOutputAreaCount(int v) {
    nowOutputAreaCount_ = v;
    RefreshOutputAreaText();
}

Vector3 Producer::GetInputAreaPosition() const {
    const CollectingArea* a = inputArea.get();
    // A station without an input area uses its own position.
    return a ? a->transform()->position() : transform()->position();
}

Vector3 Producer::GetOutputAreaPosition() const {
    const CollectingArea* a = outputArea.get();
    return a ? a->transform()->position() : transform()->position();
}

int Producer::GoldForUpdate() const {
    // The level is the index into the table. Out of range, as with an empty table, the price is 0.
    if (nowLevel_ < 0 || nowLevel_ >= static_cast<int>(producerDatasList.size())) return 0;
    return producerDatasList[static_cast<size_t>(nowLevel_)].goldForUpdate;
}

// ---------------------------------------------------------------- virtual operations

void Producer::Start() {
    // DataCheck must come first: InitProperties copies the first row as it finds it, and would
    // take over an interval of 0.
    DataCheck();
    InitProperties();
}

void Producer::Update() {}

void Producer::Produce() {}

void Producer::DataCheck() {
    // Guarantees at least one row. The values given here already pass the checks below.
    if (producerDatasList.empty()) {
        ProducerData row;
        row.level = 0;
        row.produceInterval = 1.0f;
        row.goldForUpdate = 1000;
        row.maxInputAreaCount = 1;
        row.maxOutputAreaCount = 1;
        producerDatasList.push_back(row);
        engine::LogError("升级表未初始化，系统已自动初始化，请检查设置！");
    }
    for (ProducerData& row : producerDatasList) {
        // Written as "not above zero" so that a NaN, which fails every comparison, is reset as
        // well.
        if (!(row.produceInterval > 0.0f)) {
            row.produceInterval = 1.0f;
            engine::LogError("级别" + std::to_string(row.level) + "生产机的生产时间间隔<=0，系统已重置为1，请检查设置！");
        }
        if (!(row.maxOutputAreaCount > 0)) {
            row.maxOutputAreaCount = 1;
            engine::LogError("级别" + std::to_string(row.level) + "生产机的收集区域数量上限<=0，系统已重置为1，请检查设置！");
        }
    }
}

void Producer::InitProperties() {
    if (producerDatasList.empty()) return;  // DataCheck always leaves one row
    // Takes the row at index 0 whatever its level field says; that field is used only in the log
    // lines here.
    const ProducerData& row = producerDatasList.front();
    produceInterval_ = row.produceInterval;
    maxInputAreaCount_ = row.maxInputAreaCount;
    maxOutputAreaCount_ = row.maxOutputAreaCount;
}

void Producer::ForInputTakeIn() {
    // The four ForInput and ForOutput functions change a count and its label only. The item lists
    // are handled separately, as AcceptInput does.
    nowInputAreaCount_ += 1;
    RefreshInputAreaText();
}

void Producer::ForInputTakeOut() {
    nowInputAreaCount_ -= 1;
    RefreshInputAreaText();
}

void Producer::ForOutputTakeIn() {
    nowOutputAreaCount_ += 1;
    RefreshOutputAreaText();
}

void Producer::ForOutputTakeOut() {
    nowOutputAreaCount_ -= 1;
    RefreshOutputAreaText();
}

void Producer::RefreshInputAreaText() {
    // The label is optional. It reads count/limit, for example "3/10".
    if (engine::TextMesh* t = inputAreaText.get())
        t->text = std::to_string(nowInputAreaCount_) + "/" + std::to_string(maxInputAreaCount_);
}

void Producer::RefreshOutputAreaText() {
    if (engine::TextMesh* t = outputAreaText.get())
        t->text = std::to_string(nowOutputAreaCount_) + "/" + std::to_string(maxOutputAreaCount_);
}

void Producer::HideOrShowUpgradeArea(bool isShow) {
    if (engine::GameObject* u = upgradeArea.get()) u->SetActive(isShow);
}

bool Producer::AcceptInput(engine::GameObject* go) {
    // Both checks come before any change, so a refused item leaves the list, the count and its own
    // parent as they were.
    CollectableItem* item = go ? go->GetComponent<CollectableItem>() : nullptr;
    if (!item) {
        engine::LogError("接受的物品不是可收集物品");
        return false;
    }
    const CollectingArea* area = inputArea.get();
    // The area's type decides when there is an area; otherwise the station's own inputItemType_
    // does.
    ECollectableItemType accepted = area ? area->CollectableItemType() : inputItemType_;
    if (item->CollectableItemType() != accepted) {
        engine::LogError("接受的物品与预设的接收区类型不符");
        return false;
    }
    // List and count grow together. The item is not moved to its place here: with the count
    // raised, GetEndInputPosition now gives the landing point of this very item.
    inputAreaItemList_.push_back(go);
    ForInputTakeIn();
    GameManager* gm = GameManager::Instance();
    ::TemplateObjectManager* holder = gm ? gm->TemplateObjectManager() : nullptr;
    // Without a holder the item goes to the root of its scene.
    go->transform()->SetParent(holder ? holder->transform() : nullptr, true);
    return true;
}

void Producer::UpgradeProducer() {
    // This test is what keeps the index below within the table.
    if (IsFullLevel()) {
        engine::LogError("已升到满级，无法再升级了");
        return;
    }
    nowLevel_ += 1;
    const ProducerData& row = producerDatasList[static_cast<size_t>(nowLevel_)];
    // The three working values are copies of the row, so a new level takes effect only by copying
    // them again.
    produceInterval_ = row.produceInterval;
    maxInputAreaCount_ = row.maxInputAreaCount;
    maxOutputAreaCount_ = row.maxOutputAreaCount;
}

void Producer::RearrangeOutputAreaItems() {
    // Only the plain single pile is closed up; column layouts keep their places.
    if (outputStackData.useStack) return;
    const Vector3 base = GetOutputAreaPosition();
    // A copy: finishing a movement runs its completion, which may touch the list.
    std::vector<engine::Ref<engine::GameObject>> items = outputAreaItemList_;
    for (size_t i = 0; i < items.size(); ++i) {
        engine::GameObject* go = items[i].get();
        if (!go) continue;
        engine::Transform* tf = go->transform();
        // Ends any movement still running on the item, so the new one starts from a settled place
        // and does not compete with it.
        engine::Tweens::Complete(tf);
        // The place in the list is the height: with an interval of 0.25, the item at index 2 goes
        // 0.5 above the area.
        Vector3 des = base + Vector3::up() * (outputStackInterval * static_cast<float>(i));
        engine::Tweens::Move(tf, des, 0.5f).SetLink(go);
    }
}

// ---------------------------------------------------------------- landing points

Vector3 Producer::NormalPosition(const CollectingArea* area, float interval, int n) const {
    // A single pile on the area, or on the station when there is none. Index 0 lies at the base
    // itself.
    Vector3 base = area ? area->transform()->position() : transform()->position();
    return base + Vector3::up() * (interval * static_cast<float>(n));
}

// Fills one column to its limit before starting the next. With 5 items per column, item 7 goes to
// column 7 / 5 = 1 at height 7 - 5 = 2.
Vector3 Producer::StackPosition(const CollectingArea* area, const StackData& data, float interval, int n) const {
    const int p = static_cast<int>(data.parentsList.size());
    if (n < 0) n = 0;
    // A limit of 0 or less means no limit: everything piles on the first column, and the division
    // by zero is avoided.
    int c = data.stackMaxItemsCount > 0 ? n / data.stackMaxItemsCount : 0;
    int h = n - c * data.stackMaxItemsCount;
    if (p == 0) {
        engine::LogError("Producer '" + gameObject()->name() + "': stacked area without parents; item placed on the area");
        return NormalPosition(area, interval, n);
    }
    if (c >= p) {
        // More items than the layout holds: keep piling on the last column.
        engine::LogError("Producer '" + gameObject()->name() + "': item " + std::to_string(n) +
                         " does not fit the stack layout; placed on the last column");
        c = p - 1;
        // The height is worked out again for the column really used. With 2 columns of 5, item 12
        // would be column 2, height 2; moved to column 1 it gets height 7, above that column's own
        // five items.
        h = n - c * data.stackMaxItemsCount;
    }
    engine::Transform* parent = data.parentsList[static_cast<size_t>(c)].get();
    // An empty entry in the parents list falls back to the area, then to the station.
    Vector3 base = parent ? parent->position() : (area ? area->transform()->position() : transform()->position());
    return base + Vector3::up() * (interval * static_cast<float>(h));
}

// Deals items out in rounds so the columns grow evenly. With 3 parents, item 7 goes to column 7 %
// 3 = 1 at height 7 / 3 = 2. There is no limit on the height.
Vector3 Producer::AveragePosition(const CollectingArea* area, const StackData& data, float interval, int n) const {
    const int p = static_cast<int>(data.parentsList.size());
    if (n < 0) n = 0;
    // Must stay ahead of the remainder and division by p below.
    if (p == 0) {
        engine::LogError("Producer '" + gameObject()->name() + "': stacked area without parents; item placed on the area");
        return NormalPosition(area, interval, n);
    }
    int c = n % p;
    int h = n / p;
    engine::Transform* parent = data.parentsList[static_cast<size_t>(c)].get();
    Vector3 base = parent ? parent->position() : (area ? area->transform()->position() : transform()->position());
    return base + Vector3::up() * (interval * static_cast<float>(h));
}

Vector3 Producer::GetNormalEndInputPosition() {
    // The count already includes the arriving item, so its index is one less: the first item, at
    // count 1, lands at index 0. The other input variants do the same.
    return NormalPosition(inputArea.get(), inputStackInterval, nowInputAreaCount_ - 1);
}
Vector3 Producer::GetStackEndInputPosition() {
    return StackPosition(inputArea.get(), inputStackData, inputStackInterval, nowInputAreaCount_ - 1);
}
Vector3 Producer::GetAverageEndInputPosition() {
    return AveragePosition(inputArea.get(), inputStackData, inputStackInterval, nowInputAreaCount_ - 1);
}
Vector3 Producer::GetEndInputPosition() {
    // useAverage matters only when useStack is set.
    if (!inputStackData.useStack) return GetNormalEndInputPosition();
    if (inputStackData.useAverage) {
        engine::LogInfo("<color=red>-输入区堆叠用了平均-</color>");
        return GetAverageEndInputPosition();
    }
    return GetStackEndInputPosition();
}

Vector3 Producer::GetNormalEndOutputPosition() {
    // The output side counts with expressionOutputCount_, not with nowOutputAreaCount_ as shown on
    // the label.
    return NormalPosition(outputArea.get(), outputStackInterval, expressionOutputCount_ - 1);
}
Vector3 Producer::GetStackEndOutputPosition() {
    return StackPosition(outputArea.get(), outputStackData, outputStackInterval, expressionOutputCount_ - 1);
}
Vector3 Producer::GetAverageEndOutputPosition() {
    return AveragePosition(outputArea.get(), outputStackData, outputStackInterval, expressionOutputCount_ - 1);
}
Vector3 Producer::GetEndOutputPosition() {
    if (!outputStackData.useStack) return GetNormalEndOutputPosition();
    if (outputStackData.useAverage) {
        engine::LogInfo("<color=red>-输出区堆叠用了平均-</color>");
        return GetAverageEndOutputPosition();
    }
    return GetStackEndOutputPosition();
}

// Places an item at once, without a tween, on top of the items now in the output list. The layout
// is chosen as in GetEndOutputPosition, but the index is counted from the list itself.
void Producer::PlaceOnOutputTop(engine::GameObject* item) const {
    if (!item) return;
    int n = 0;
    // The item is left out of the count, so the result is the same whether or not it has been
    // listed yet: with three other items present it gets index 3 either way. Empty entries take up
    // no height.
    for (const auto& landed : outputAreaItemList_)
        if (landed && landed.get() != item) ++n;
    const CollectingArea* area = outputArea.get();
    Vector3 top;
    if (!outputStackData.useStack)
        top = NormalPosition(area, outputStackInterval, n);
    else if (outputStackData.useAverage)
        top = AveragePosition(area, outputStackData, outputStackInterval, n);
    else
        top = StackPosition(area, outputStackData, outputStackInterval, n);
    item->transform()->setPosition(top);
}

// ---------------------------------------------------------------- settings

void Producer::Reflect(engine::Reflector& r) {
    // Only settings are listed. The counts, the current level and the values copied from the table
    // belong to the running station.
    r.Field("producerDatasList", producerDatasList);
    r.Field("finalPart", finalPart);
    r.Field("inputArea", inputArea);
    r.Field("outputArea", outputArea);
    r.Field("inputAreaText", inputAreaText);
    r.Field("outputAreaText", outputAreaText);
    r.Field("inputStackInterval", inputStackInterval);
    r.Field("outputStackInterval", outputStackInterval);
    r.Field("inputStackData", inputStackData);
    r.Field("outputStackData", outputStackData);
    r.Field("upgradeArea", upgradeArea);
}
