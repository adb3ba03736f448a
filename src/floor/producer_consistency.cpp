/*
 * Audits producers by reading them and repairs nothing: whatever breaks a rule becomes a line of
 * text in the caller's vector. Check and CheckAll both go through CheckInto, which runs CheckList
 * on the input and output lists and then compares the counters. The set of object handles handed
 * down decides how far duplicates are noticed: Check starts one for its single producer, while
 * CheckAll shares one across the whole world.
 */
#include "floor/producer_consistency.h"

#include <set>
#include <utility>

#include "floor/collectable_item.h"
#include "floor/producer.h"
#include "floor/washing_machine.h"
#include "platform/world.h"

namespace {

using Key = std::pair<unsigned, unsigned>;

std::string Name(const Producer& p) { return "'" + p.gameObject()->name() + "'"; }

void CheckList(const Producer& p, const char* side, const std::vector<engine::Ref<engine::GameObject>>& list,
               int count, const CollectingArea* area, bool output, std::set<Key>& seen,
               std::vector<std::string>& problems) {
    if (static_cast<int>(list.size()) != count)
        problems.push_back(Name(p) + " " + side + ": count " + std::to_string(count) + " but " +
                           std::to_string(list.size()) + " items listed");
    for (size_t i = 0; i < list.size(); ++i) {
        engine::GameObject* go = list[i].get();
        if (!go) {
            problems.push_back(Name(p) + " " + side + ": item " + std::to_string(i) + " was destroyed while listed");
            continue;
        }
        // Index and generation together identify the object, so two objects that differ only in
        // generation are not taken for a duplicate.
        Key k{go->handle().index, go->handle().generation};
        if (!seen.insert(k).second)
            problems.push_back(Name(p) + " " + side + ": item '" + go->name() + "' is listed twice");
        auto* item = go->GetComponent<CollectableItem>();
        // An object without a CollectableItem still counts and can be a duplicate, but has no kind
        // or taken state to compare.
        if (!item) continue;
        if (area && item->CollectableItemType() != area->CollectableItemType())
            problems.push_back(Name(p) + " " + side + ": item '" + go->name() + "' of the wrong kind");
        if (output && item->IsCollected())
            problems.push_back(Name(p) + " " + side + ": item '" + go->name() + "' was taken but is still listed");
    }
}

bool CheckInto(const Producer& p, std::set<Key>& seen, std::vector<std::string>& problems) {
    // The vector may already hold lines from earlier producers, so success means that it did not
    // grow here, not that it is empty.
    size_t before = problems.size();
    CheckList(p, "input", p.InputAreaItemList(), p.NowInputAreaCount(), p.inputArea.get(), false, seen, problems);
    CheckList(p, "output", p.OutputAreaItemList(), p.NowOutputAreaCount(), p.outputArea.get(), true, seen, problems);
    // With capacity 4, 3 reserved and 2 landed passes, as one item is still flying; 2 reserved and
    // 3 landed is reported.
    if (p.NowOutputAreaCount() < 0 || p.NowOutputAreaCount() > p.ExpressionOutputCount() ||
        p.ExpressionOutputCount() > p.MaxOutputAreaCount())
        problems.push_back(Name(p) + " output: landed " + std::to_string(p.NowOutputAreaCount()) + ", reserved " +
                           std::to_string(p.ExpressionOutputCount()) + ", capacity " +
                           std::to_string(p.MaxOutputAreaCount()));
    if (p.NowInputAreaCount() < 0 || p.NowInputAreaCount() > p.MaxInputAreaCount())
        problems.push_back(Name(p) + " input: registered " + std::to_string(p.NowInputAreaCount()) + ", capacity " +
                           std::to_string(p.MaxInputAreaCount()));
    int inProcess = ProducerConsistency::ItemsInProcess(p);
    // A washing machine with 2 registered items and a started jump may show 3 here, since the
    // bundle in work has left the list but stays counted until its production ends.
    if (p.ExpressionInputCount() < 0 || p.ExpressionInputCount() > p.NowInputAreaCount() + inProcess)
        problems.push_back(Name(p) + " input: landed " + std::to_string(p.ExpressionInputCount()) + ", registered " +
                           std::to_string(p.NowInputAreaCount()) + ", in process " + std::to_string(inProcess));
    return problems.size() == before;
}

}  // namespace

int ProducerConsistency::ItemsInProcess(const Producer& producer) {
    if (auto* m = dynamic_cast<const WashingMachine*>(&producer)) return m->HasStartedJump() ? 1 : 0;
    return 0;
}

bool ProducerConsistency::Check(const Producer& producer, std::vector<std::string>& problems) {
    std::set<Key> seen;
    return CheckInto(producer, seen, problems);
}

bool ProducerConsistency::CheckAll(std::vector<std::string>& problems) {
    std::set<Key> seen;
    bool ok = true;
    for (engine::Component* c : engine::World::Current()->allComponents()) {
        auto* p = dynamic_cast<Producer*>(c);
        // Items of inactive producers do not enter the shared set either.
        if (!p || !p->gameObject()->activeInHierarchy()) continue;
        // CheckInto stands left of && so that it runs for later producers even after one has
        // failed.
        ok = CheckInto(*p, seen, problems) && ok;
    }
    return ok;
}
