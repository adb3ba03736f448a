/*
 * Builds the list of level buttons once, in Start, by cloning a template under a parent object.
 * The level table supplies the rows, and each copy receives its id and label here. Loading a level
 * is left to the copies themselves, through UIDebugLevelItem.
 */
#include "debug/ui_debug_level.h"

#include "data/dict_level.h"
#include "debug/ui_debug_level_item.h"
#include "flow/game_level_manager.h"
#include "foundation/debugger.h"
#include "foundation/transform_helper.h"
#include "platform/ui/rect_transform.h"

ENGINE_REGISTER_COMPONENT(UIDebugLevel);

void UIDebugLevel::Reflect(engine::Reflector& r) {
    r.Field("m_levelParent", m_levelParent);
    r.Field("m_levelItem", m_levelItem);
    r.Field("m_curLevelName", m_curLevelName);
}

void UIDebugLevel::Start() {
    if (engine::Text* name = m_curLevelName.get())
        if (GameLevelManager* levels = GameLevelManager::Instance()) name->text = levels->GetCurLevelName();

    engine::GameObject* parent = m_levelParent.get();
    UIDebugLevelItem* model = m_levelItem.get();
    if (parent == nullptr || model == nullptr) return;
    KX::TransformHelper::DestroyChildren(parent->transform());

    const auto* modelRect = model->GetComponent<engine::RectTransform>();
    try {
        int index = 0;
        for (const auto& entry : DICT_LEVEL::Para()) {
            engine::GameObject* copy = engine::Instantiate(model->gameObject(), parent->transform());
            // The template is itself a UIDebugLevelItem, so its copy has one too.
            auto* item = copy->GetComponent<UIDebugLevelItem>();
            item->m_levelid = entry.key;
            // A row without a value still gets a button, with an empty label.
            if (engine::Text* text = item->m_txt.get()) text->text = entry.value ? entry.value->NAME : std::string();
            if (auto* rect = copy->GetComponent<engine::RectTransform>(); rect && modelRect)
                rect->anchoredPosition.y = modelRect->anchoredPosition.y - index * (modelRect->sizeDelta.y + kItemGap);
            // Activated last, so the copy already has its id, label and place. With a template at
            // y = -50 and 100 high, index 2 sits at -50 - 2 * (100 + 24) = -298.
            copy->SetActive(true);
            ++index;
        }
    } catch (const std::exception& e) {
        KX::Debugger::LogError("[Korvo] 读取关卡表失败:{0}", KX::Debugger::ExceptionFullText(e));
    }
}
