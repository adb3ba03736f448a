// Names of the save slots.
#pragma once
#include <string_view>
#include <vector>
#include <string>

#include "build_settings.h"

struct GameSaverConstant {
    static constexpr std::string_view g_identifier = "SaveData_1";
    static constexpr std::string_view g_identifierBackUp = "SaveData_1_BackUp";
    // Slots of earlier versions, deleted at load.
    static inline const std::vector<std::string> m_oldSaveDataName{};
    // Declared for the store's encoding; nothing reads it. A build setting
    // (LAUNDRY_SAVE_DATA_PASSWORD), never a literal in the code.
    static constexpr std::string_view m_saveDataPassword = LAUNDRY_SAVE_DATA_PASSWORD;
};
