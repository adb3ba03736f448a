// Names of the save slots.
#pragma once
#include <string_view>
#include <vector>
#include <string>

struct GameSaverConstant {
    static constexpr std::string_view g_identifier = "SaveData_1";
    static constexpr std::string_view g_identifierBackUp = "SaveData_1_BackUp";
    // Slots of earlier versions, deleted at load.
    static inline const std::vector<std::string> m_oldSaveDataName{};
    // Declared for the store's encoding; the store keys its envelope by nothing, so nothing reads it.
    static constexpr std::string_view m_saveDataPassword = "a!B#c$D%e&F*g(H)i-J_k=L+洗";
};
