/*
 * Opens the shop on its event and closes it by its own button.
 */
#include "flow/ui_game_shop.h"

#include "flow/game_controller.h"

ENGINE_REGISTER_COMPONENT(UIGameShop);

void UIGameShop::Reflect(engine::Reflector& r) {
    UIBasePanel::Reflect(r);
    r.Field("m_closeBtn", m_closeBtn);
}

void UIGameShop::RegisterEvents() {
    Listen(EEventType::System_Shop, kShow);
}

void UIGameShop::ConnectButtons() {
    // The button action holds a Ref instead of this and tests it only after the state change,
    // whose handlers run other code first.
    engine::Ref<UIGameShop> self(this);
    Connect(m_closeBtn, "m_closeBtn", [self] {
        if (GameController* game = GameController::Instance()) game->ChangeState(EGameState::GamePrepare);
        if (UIGameShop* shop = self.get()) shop->Hide();
    });
}
