/*
 * Runs a washing station as a cycle in Update. One frame takes a bundle and sends it to the drum,
 * a later one closes the door and begins timing, and the frame in which time is up sends out a
 * clean copy and clears the three flags that hold the stage. The Expression counts decide whether
 * the cycle may run, while the item lists follow the actual objects. An output place is taken when
 * the wash ends, the bundle is listed when it lands, and its collector callbacks free the place.
 */
#include "floor/washing_machine.h"

#include "floor/collectable_item.h"
#include "floor/game_manager.h"
#include "floor/producer_manager.h"
#include "floor/template_object_manager.h"
#include "platform/anim/animator.h"
#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_burst.h"
#include "platform/transform.h"
#include "platform/tween/tweens.h"
#include "platform/type_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/world.h"

ENGINE_REGISTER_COMPONENT(WashingMachine);

namespace {

constexpr float kAfterWashLinger = 1.0f;  // seconds an effect copy outlives its burst

void ShowBar(engine::Slider* bar, bool show) {
    if (bar) bar->gameObject()->SetActive(show);
}

}  // namespace

void WashingMachine::InitProperties() {
    Producer::InitProperties();
    SetOutputItemType(ECollectableItemType::CleanCloth);
    SetProducerType(EProducerType::Washing);
    SetInputItemType(ECollectableItemType::DirtyCloth);
    if (CollectingArea* in = inputArea.get()) {
        in->SetRootProducer(this);
        in->SetCollectableItemType(ECollectableItemType::DirtyCloth);
    }
    if (CollectingArea* out = outputArea.get()) {
        out->SetRootProducer(this);
        out->SetCollectableItemType(ECollectableItemType::CleanCloth);
    }
    ShowBar(progressBar.get(), false);
}

void WashingMachine::Start() {
    DataCheck();
    InitProperties();
    RefreshInputAreaText();
    RefreshOutputAreaText();
    ApplyAlternativeAppearance();

    GameManager* gm = GameManager::Instance();
    ::ProducerManager* roster = gm ? gm->ProducerManager() : nullptr;
    if (!roster) {
        engine::LogError("WashingMachine '" + gameObject()->name() + "': no ProducerManager to register with");
        return;
    }
    auto& list = roster->WashingMachinesList();
    // Added before the size test, so a size of 1 means this machine is the first and has no level
    // to copy.
    list.push_back(this);
    // A machine unlocked later starts at the shared washing level.
    if (list.size() >= 2) {
        WashingMachine* first = list.front().get();
        int levels = first ? first->NowLevel() : 0;
        // Levels are replayed one by one: if the first machine stands at 3, UpgradeProducer runs
        // three times here.
        for (int i = 0; i < levels; ++i) UpgradeProducer();
    }
}

void WashingMachine::ApplyAlternativeAppearance() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->checkBox.useDifferentCloth) return;
    const CheckBox& look = gm->checkBox;
    // Changes the template itself, so bundles that PutOutCleanBundle copies from it later carry
    // the new material. A template with fewer than two children is left alone.
    if (engine::GameObject* tpl = finalPart.get()) {
        engine::Transform* t = tpl->transform();
        if (t->childCount() > 1) look.newCleanMaterial.ApplyTo(t->GetChild(1)->GetComponent<engine::MeshRenderer>());
    }
    look.newDirtyMaterial.ApplyTo(WashObj_DEBUG.get());
    if (engine::Image* icon = WashSprite_DEBUG.get())
        icon->SetSprite(look.newDirtySprite.atlas, look.newDirtySprite.sprite);
}

void WashingMachine::Update() {
    if (ExpressionInputCount() < 1) return;

    // Taking a bundle and closing the door both wait for a free output place, so a full output
    // leaves the next bundle in the stack.
    if (ExpressionOutputCount() < MaxOutputAreaCount()) {
        if (!hasJumpOnTable_) {
            if (hasStartedJump_) return;
            auto& inputs = InputAreaItemList();
            // A bundle destroyed by someone else frees its place; an empty list
            // means the counts were broken elsewhere and there is nothing to take.
            while (!inputs.empty() && !inputs.back().get()) {
                inputs.pop_back();
                ForInputTakeOut();
            }
            if (inputs.empty()) return;
            engine::GameObject* go = inputs.back().get();
            ForInputTakeOut();
            inputs.pop_back();
            consumeGo_ = go;
            hasStartedJump_ = true;
            engine::Transform* tf = go->transform();
            // A bundle still flying in lands first (its completion counts it).
            engine::Tweens::Complete(tf);
            engine::Transform* drum = pizzaTransform.get();
            engine::Vector3 des = drum ? drum->position() : transform()->position();
            engine::Ref<engine::GameObject> ref(go);
            inputMotionData.StartDo(tf, des).OnComplete([ref] {
                if (engine::GameObject* g = ref.get()) engine::Destroy(g);
            });
            // Set when the motion starts, not when it lands, so the next Update can close the door
            // and begin timing while the bundle is still in the air.
            hasJumpOnTable_ = true;
            return;
        }
        // Passed again on later frames of the same wash; isWorking_ keeps the Close trigger to one
        // per cycle.
        if (!isWorking_) {
            isWorking_ = true;
            engine::LogInfo("<color=green>-Debug- 开始洗衣服</color>");
            if (engine::Animator* a = washingMachineAnimator.get()) a->SetTrigger("Close");
        }
    }

    if (ExpressionOutputCount() >= MaxOutputAreaCount()) return;  // paused, progress kept

    SetPassTime(PassTime() + engine::Time::deltaTime());
    engine::Slider* bar = progressBar.get();
    ShowBar(bar, true);
    if (bar) bar->SetValueWithoutNotify(PassTime() / ProduceInterval());
    if (PassTime() < ProduceInterval()) return;

    if (bar) bar->SetValueWithoutNotify(0.0f);
    ShowBar(bar, false);
    // Subtracts instead of zeroing, so the overshoot goes to the next wash: with an interval of 3
    // s, 3.02 s leaves 0.02 s.
    SetPassTime(PassTime() - ProduceInterval());
    // Update returns at once when this count is below 1, so lowering it at the take would stall
    // the wash of a last bundle.
    SetExpressionInputCount(ExpressionInputCount() - 1);
    // Raised before the bundle is made, so one still in flight already holds its place and
    // PutOutCleanBundle compares the new count with the limit.
    SetExpressionOutputCount(ExpressionOutputCount() + 1);
    ++washedCount_;
    PutOutCleanBundle();
    PlayAfterWash();
    if (engine::Animator* a = washingMachineAnimator.get()) a->SetTrigger("Open");
    hasStartedJump_ = false;
    isWorking_ = false;
    hasJumpOnTable_ = false;
}

void WashingMachine::PutOutCleanBundle() {
    engine::GameObject* tpl = finalPart.get();
    if (!tpl) {
        engine::LogError("WashingMachine '" + gameObject()->name() + "': no clean-bundle template (finalPart)");
        return;
    }
    engine::Transform* t = tpl->transform();
    engine::GameObject* bundle = engine::Instantiate(tpl, t->position(), t->rotation());
    if (!bundle) return;
    CollectingArea* out = outputArea.get();
    if (out) bundle->transform()->SetParent(out->transform(), true);
    // Either the machine or the bundle may be gone when the flight ends; the landing is then
    // dropped.
    engine::Ref<engine::GameObject> ref(bundle);
    engine::Ref<WashingMachine> self(this);
    outputMotionData.StartDo(bundle->transform(), GetEndOutputPosition()).OnComplete([ref, self] {
        WashingMachine* m = self.get();
        engine::GameObject* g = ref.get();
        if (m && g) m->OnCleanBundleLanded(g);
    });
    bundle->SetActive(true);
    // The marker appears when the last place is taken, while the bundle may still be flying.
    if (out && ExpressionOutputCount() >= MaxOutputAreaCount()) out->ShowMaxMarker(true);
}

// The place in ExpressionOutputCount was already taken when the wash ended. Here the bundle enters
// the list and gets the callbacks that undo both once a collector takes it.
void WashingMachine::OnCleanBundleLanded(engine::GameObject* bundle) {
    ForOutputTakeIn();
    OutputAreaItemList().push_back(bundle);
    auto* item = bundle->GetComponent<CollectableItem>();
    if (!item) {
        engine::LogError("零件缺少CollectableItem组件");
        return;
    }
    CollectingArea* out = outputArea.get();
    item->SetCollectableItemType(out ? out->CollectableItemType() : OutputItemType());
    engine::Ref<WashingMachine> self(this);
    engine::Ref<engine::GameObject> ref(bundle);
    item->OnCollectorEnter.push_back([self] {
        if (WashingMachine* m = self.get()) m->ForOutputTakeOut();
    });
    item->OnCollectorEnter.push_back([self, ref] {
        WashingMachine* m = self.get();
        if (!m) return;
        // Searched by handle, since pickups and landings may have moved the bundle within the
        // list. The loop must stop after the erase, which invalidates the iterator.
        auto& list = m->OutputAreaItemList();
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->handle() == ref.handle()) {
                list.erase(it);
                break;
            }
    });
    item->OnCollectorEnter.push_back([self] {
        WashingMachine* m = self.get();
        if (m && m->outputArea) m->outputArea->ShowMaxMarker(false);
    });
    item->OnCollectorEnter.push_back([self] {
        // This ends the pause in Update: with a limit of 4, the count falls from 4 to 3 and a
        // halted wash goes on from its kept progress.
        if (WashingMachine* m = self.get()) m->SetExpressionOutputCount(m->ExpressionOutputCount() - 1);
    });
}

void WashingMachine::PlayAfterWash() {
    engine::GameObject* tpl = afterWashParticle.get();
    if (!tpl) return;
    GameManager* gm = GameManager::Instance();
    ::TemplateObjectManager* holder = gm ? gm->TemplateObjectManager() : nullptr;
    engine::Transform* t = tpl->transform();
    engine::GameObject* fx = engine::Instantiate(tpl, t->position(), t->rotation(), holder ? holder->transform() : nullptr);
    if (!fx) return;
    fx->SetActive(true);
    // One copy per wash: it goes once its burst is over, so the floor does not fill up with spent effects.
    auto* burst = fx->GetComponent<engine::ParticleBurst>();
    // A burst lifetime of 2 s gives 3 s in all; without a ParticleBurst the copy goes after 1 s.
    engine::Destroy(fx, (burst ? burst->lifetime : 0.0f) + kAfterWashLinger);
}

void WashingMachine::Reflect(engine::Reflector& r) {
    Producer::Reflect(r);
    r.Field("inputMotionData", inputMotionData);
    r.Field("pizzaTransform", pizzaTransform);
    r.Field("outputMotionData", outputMotionData);
    r.Field("progressBar", progressBar);
    r.Field("afterWashParticle", afterWashParticle);
    r.Field("washingMachineAnimator", washingMachineAnimator);
    r.Field("WashObj_DEBUG", WashObj_DEBUG);
    r.Field("WashSprite_DEBUG", WashSprite_DEBUG);
}
