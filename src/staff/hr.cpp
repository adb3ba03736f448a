/*
 * Runs a staff desk that sells hires, speed and capacity, with an inactive template object as the
 * master copy. Start finds the roster and the template's parts, then InitLoadData raises the
 * template to the roster's levels and clones the staff already counted. Each later hire clones the
 * template as it then stands, and each upgrade goes to the roster's level, the template and the
 * working staff. Prices and full checks are read from the template's parts, so template and roster
 * levels have to move together.
 */
#include "staff/hr.h"

#include "floor/collector.h"
#include "floor/floor_money.h"
#include "floor/game_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/world.h"
#include "staff/helper.h"
#include "staff/worker.h"
#include "staff/worker_manager.h"
#include "staff/worker_move.h"
#include "upgrades/ui_target.h"
#include "upgrades/upgrade_panel.h"
#include "upgrades/upgrade_ui.h"

ENGINE_REGISTER_COMPONENT(HR);

namespace {

using Offer = StationPanel::Offer;
// Each row ties one offer's panel target and UI to the members holding its remaining gold, price,
// full check, action and label text. The price, full check and action of a row must concern the
// same part, or the desk would charge for one thing and raise another.
const Offer kOffers[] = {
    Offer::Of(&UITarget::WorkerHire, &HR::hireWorkerUI, &HR::RestGoldForHire, &HR::GoldForHire, &HR::IsFullWorker,
              &HR::HireNewWorker, &HR::HireGives),
    Offer::Of(&UITarget::WorkerSpeed, &HR::upgradeSpeedUI, &HR::RestGoldForSpeed, &HR::GoldForSpeed, &HR::IsFullSpeed,
              &HR::UpgradeWorkerSpeed, &HR::SpeedGives),
    Offer::Of(&UITarget::WorkerCapacity, &HR::upgradeCapacityUI, &HR::RestGoldForCapacity, &HR::GoldForCapacity,
              &HR::IsFullCapacity, &HR::UpgradeWorkerCapacity, &HR::CapacityGives),
};

// Upgrades the template's part `level` times, one at a time, as far as its last
// level; a level outside that range (a scene value, --set) is held to it with
// one line. Returns the level reached.
template <class Part>
int CatchUp(Part& part, int level, const std::string& what) {
    // Counts the upgrades made, so the part is expected to begin at level 0. A level of 7 on a
    // part that is full at 5 stops at 5 and logs; -1 never enters the loop and is held at 0, also
    // logged.
    int done = 0;
    for (; done < level && !part.IsFullLevel(); ++done) part.Upgrade();
    if (done != level)
        engine::LogError(what + " " + std::to_string(level) + " is outside the staff's levels; held at " +
                         std::to_string(done));
    return done;
}

}  // namespace

HR::HR() : StationPanel(&UITarget::WorkerUpgradeSubmenu, kOffers) {}

WorkerManager* HR::WorkerManager() const { return workerManager_.get(); }
WorkerMove* HR::WorkerMove() const { return workerMove_.get(); }
Collector* HR::Collector() const { return collector_.get(); }

int HR::NowMoney() const { return FloorMoney::Get(); }
int HR::GoldForHire() const { return workerManager_ ? workerManager_->GoldForHire() : 0; }
// With no roster the desk reports full rather than hiring at the price of 0 that GoldForHire()
// then gives. Speed and capacity follow the same rule when the template lacks the part.
bool HR::IsFullWorker() const { return !workerManager_ || workerManager_->IsFullWorker(); }
int HR::GoldForSpeed() const { return workerMove_ ? workerMove_->GoldForUpgrade() : 0; }
bool HR::IsFullSpeed() const { return !workerMove_ || workerMove_->IsFullLevel(); }
int HR::GoldForCapacity() const { return collector_ ? collector_->GoldForUpdate() : 0; }
bool HR::IsFullCapacity() const { return !collector_ || collector_->IsFullLevel(); }

void HR::Start() {
    StationPanel::Start();
    GameManager* gm = GameManager::Instance();
    // The roster and the template's parts must be found before the prices below are read, since a
    // missing one gives a price of 0.
    workerManager_ = gm ? gm->WorkerManager() : nullptr;
    if (!workerManager_) engine::LogError(name() + ": HR finds no WorkerManager in the floor registry; nobody can be hired");
    engine::GameObject* tpl = workerTemplate.get();
    if (!tpl) {
        engine::LogError(name() + ": HR has no workerTemplate; nobody can be hired or upgraded");
    } else {
        workerMove_ = tpl->GetComponent<::WorkerMove>();
        collector_ = tpl->GetComponent<::Collector>();
    }
    RestGoldForHire = GoldForHire();
    RestGoldForSpeed = GoldForSpeed();
    RestGoldForCapacity = GoldForCapacity();
    if (tpl) tpl->SetActive(false);
    // Factory workers placed in the scene work for this desk as well: its
    // staff upgrades reach them like its hires.
    for (Worker* w : engine::FindObjectsOfType<Worker>())
        if (w->gameObject() != tpl) otherStaff_.push_back(w);
    // Comes last because it uses everything found above. Run before the search for placed Workers,
    // its own Worker clones would be found as well and sit in otherStaff_ twice, taking every
    // upgrade double.
    InitLoadData();
}

// Brings the desk to the state the roster describes. The template is raised first, then the placed
// staff, and clones come last: CloneWorker upgrades nothing itself, and a Worker clone made
// earlier would join otherStaff_ and be raised again by the loop.
void HR::InitLoadData() {
    ::WorkerManager* roster = workerManager_.get();
    if (!roster) return;
    // The level reached is written back, so an out-of-range roster value does not stay ahead of
    // the template.
    if (workerMove_)
        roster->SetWorkerSpeedLevel(CatchUp(*workerMove_, roster->WorkerSpeedLevel(), name() + ": workerSpeedLevel"));
    // Read again because catching up may have changed the price Start stored.
    RestGoldForSpeed = GoldForSpeed();
    if (collector_)
        roster->SetWorkerCapacityLevel(CatchUp(*collector_, roster->WorkerCapacityLevel(), name() + ": workerCapacityLevel"));
    RestGoldForCapacity = GoldForCapacity();
    // The levels are held within the template's tables by now, so these loops stay short.
    for (const auto& ref : otherStaff_)
        if (StaffErrand* s = ref.get()) {
            // Placed staff have tables of their own, so each also stops at its own last level.
            if (auto* move = s->GetComponent<::WorkerMove>())
                for (int i = 0; i < roster->WorkerSpeedLevel() && !move->IsFullLevel(); ++i) move->Upgrade();
            if (auto* hands = s->GetComponent<::Collector>())
                for (int i = 0; i < roster->WorkerCapacityLevel() && !hands->IsFullLevel(); ++i) hands->Upgrade();
        }
    if (roster->WorkerCount() > 0) {
        // Uses CloneWorker, not HireNewWorker, which would call HireWorker() again for staff the
        // roster already counts.
        for (int i = 0; i < roster->WorkerCount(); ++i) CloneWorker();
        RestGoldForHire = GoldForHire();
    }
}

// Makes one working copy at the template's position and rotation, under workerParent if there is
// one. Returns null when the template or roster is missing, or when the copy carries no
// StaffErrand.
StaffErrand* HR::CloneWorker() {
    engine::GameObject* tpl = workerTemplate.get();
    if (!tpl || !workerManager_) return nullptr;
    engine::Transform* t = tpl->transform();
    engine::GameObject* clone = engine::Instantiate(tpl, t->position(), t->rotation(),
                                                    workerParent ? workerParent->transform() : nullptr);
    StaffErrand* staff = clone ? clone->GetComponent<StaffErrand>() : nullptr;
    if (!staff) {
        engine::LogError(name() + ": the workerTemplate has no Helper or Worker");
        return nullptr;
    }
    // A Helper goes on the roster's list and other staff into otherStaff_. UpgradeStaff walks
    // both, so a clone listed in both would gain two levels per upgrade.
    if (auto* helper = dynamic_cast<Helper*>(staff)) {
        workerManager_->HelpersList().push_back(helper);
        // Must precede SetActive(true): PollingControl returns at once while the flag is set, so a
        // helper woken with it would not start work.
        helper->isOriginHelper = false;
    } else {
        otherStaff_.push_back(staff);
    }
    clone->SetActive(true);
    return staff;
}

// Gives "Staff 2->3" for a roster of 2 with room and "Staff 3 max" for a full one of 3; without a
// roster the text is empty.
std::string HR::HireGives() const {
    const ::WorkerManager* roster = workerManager_.get();
    if (!roster) return {};
    const std::string now = "Staff " + std::to_string(roster->WorkerCount());
    return roster->IsFullWorker() ? now + " max" : now + "->" + std::to_string(roster->WorkerCount() + 1);
}

std::string HR::SpeedGives() const {
    const ::WorkerMove* move = workerMove_.get();
    if (!move) return {};
    // The text is built from the template's table and level, which stand for the whole staff.
    return UpgradePanel::NextLevelText(move->moveDataList, move->MoveLevel(), [](const ::WorkerMove::MoveData& row) {
        return UpgradePanel::OneDecimal(row.moveSpeed);
    });
}

std::string HR::CapacityGives() const {
    const ::Collector* c = collector_.get();
    if (!c) return {};
    return UpgradePanel::NextLevelText(c->CollectorDataList(), c->CollectorLevel(),
                                       [](const CollectorData& row) { return std::to_string(row.MaxCollectCount()); });
}

// The action uses workerManager_ unchecked and relies on IsFullWorker() being true when there is
// none.
bool HR::HireNewWorker() {
    return UpgradeUnlessFull(IsFullWorker(), "<color=grey>没有更多的工人可以雇佣了</color>", "<color=orange>雇佣新工人</color>",
                             [this] {
                                 workerManager_->HireWorker();
                                 CloneWorker();
                             });
}

// Adds one level to the roster field that `level` points to and one Upgrade to each Part reached.
// It does not check for the last level itself, so callers pass it through UpgradeUnlessFull with
// the template's full check. Staff without the Part are skipped.
template <class Part> void HR::UpgradeStaff(int WorkerManager::*level) {
    ::WorkerManager* roster = workerManager_.get();
    // Keeps the roster's number in step with the template, as InitLoadData replays that number on
    // a fresh template.
    if (roster) roster->*level += 1;
    // The template is active for the one call, as its components expect.
    if (engine::GameObject* tpl = workerTemplate.get()) {
        tpl->SetActive(true);
        if (Part* part = tpl->GetComponent<Part>()) part->Upgrade();
        tpl->SetActive(false);
    }
    if (!roster || roster->WorkerCount() <= 0) return;
    for (const auto& ref : roster->HelpersList())
        if (Helper* h = ref.get())
            if (Part* part = h->GetComponent<Part>()) part->Upgrade();
    for (const auto& ref : otherStaff_)
        if (StaffErrand* s = ref.get())
            if (Part* part = s->GetComponent<Part>()) part->Upgrade();
}

bool HR::UpgradeWorkerSpeed() {
    return UpgradeUnlessFull(IsFullSpeed(), "<color=grey>工人速度已经满级了</color>", "<color=orange>升级工人速度</color>",
                             [this] { UpgradeStaff<::WorkerMove>(&WorkerManager::workerSpeedLevel); });
}

bool HR::UpgradeWorkerCapacity() {
    return UpgradeUnlessFull(IsFullCapacity(), "<color=grey>工人容量已经满级了</color>", "<color=orange>升级工人容量</color>",
                             [this] { UpgradeStaff<::Collector>(&WorkerManager::workerCapacityLevel); });
}

// The quoted names are the keys scene files use, so renaming one cuts existing scenes off from
// that field.
void HR::Reflect(engine::Reflector& r) {
    r.Field("workerTemplate", workerTemplate);
    r.Field("workerParent", workerParent);
    ReflectPanel(r);
    r.Field("hireWorkerUI", hireWorkerUI);
    r.Field("upgradeSpeedUI", upgradeSpeedUI);
    r.Field("upgradeCapacityUI", upgradeCapacityUI);
}
