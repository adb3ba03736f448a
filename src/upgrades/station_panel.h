// StationPanel: what the director and the HR station share. Both sell three
// things through one submenu of the upgrade panel in the game interface
// (GameUI's UITarget); a station names them in a table of offers.
//
// Life cycle: Start starts the lookup, which waits frame by frame until the
// game is playing, takes the UITarget's background menu, the station's
// submenu and buttons ("<color=green>-Debug- 重设UI</color>"), and one frame
// later wires them ("...成功"). A missing UITarget is an error line and
// "...失败": the lookup is not retried and the station shows no panel.
// Walking into showUIZone ("Player" tag) shows the panel and checks what
// can be paid; leaving hides it. Money that changes while it is open is not
// followed: prices are checked on entry and after each purchase only.
// A tap on an affordable button takes the whole price at once, applies the
// offer, caches the next price and refreshes the labels ("MAX" at the last
// level). Handlers hold the station by Ref, so a destroyed station's
// leftovers do nothing.
#pragma once
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace engine {
class GameObject;
}
class TriggerCallBack;
class UITarget;
class UpgradeUI;

class StationPanel : public engine::Component {
public:
    // Settings.
    engine::Ref<TriggerCallBack> showUIZone;
    engine::Color notEnoughMoneyColor;
    std::vector<engine::Ref<engine::GameObject>> UIList;  // rebuilt when the panel is found

    // The panel was found and the handlers are installed.
    bool PanelReady() const { return panelReady_; }

    void Start() override;

    // One thing the station sells: its button in the UITarget, the station's
    // field for it, the price asked now, the next price, whether at the last
    // level, the purchase (false when refused) and the line telling what the
    // next level gives (the button's levelText). Made with Of().
    struct Offer {
        UpgradeUI* (UITarget::*button)() const;
        engine::Ref<UpgradeUI> StationPanel::*ui;
        int StationPanel::*rest;
        int (StationPanel::*price)() const;
        bool (StationPanel::*isFull)() const;
        bool (StationPanel::*apply)();
        std::string (StationPanel::*gives)() const;

        // The station's own members, seen from the panel (the station is a StationPanel).
        template <class S>
        static constexpr Offer Of(UpgradeUI* (UITarget::*button)() const, engine::Ref<UpgradeUI> S::*ui, int S::*rest,
                                  int (S::*price)() const, bool (S::*isFull)() const, bool (S::*apply)(),
                                  std::string (S::*gives)() const) {
            return {button,
                    static_cast<engine::Ref<UpgradeUI> StationPanel::*>(ui),
                    static_cast<int StationPanel::*>(rest),
                    static_cast<int (StationPanel::*)() const>(price),
                    static_cast<bool (StationPanel::*)() const>(isFull),
                    static_cast<bool (StationPanel::*)()>(apply),
                    static_cast<std::string (StationPanel::*)() const>(gives)};
        }
    };

protected:
    StationPanel(engine::GameObject* (UITarget::*submenu)() const, std::span<const Offer> offers)
        : submenu_(submenu), offers_(offers) {}

    // The shape every purchase shares: refused at the last level with its grey
    // `fullLine`, else `upgrade` and its `doneLine`.
    static bool UpgradeUnlessFull(bool isFull, const char* fullLine, const char* doneLine,
                                  const std::function<void()>& upgrade);

    // The panel's settings, for the station's Reflect.
    void ReflectPanel(engine::Reflector& r);

    // Once the panel's pieces are the station's and its labels are set.
    virtual void PanelFound() {}

private:
    engine::Routine ResetUI();
    void RefreshLabels();
    void CheckMoney();
    void Buy(const Offer& offer);

    void RefreshPrice(const Offer& offer);
    engine::GameObject* (UITarget::*submenu_)() const;
    std::span<const Offer> offers_;
    bool panelReady_ = false;
};
