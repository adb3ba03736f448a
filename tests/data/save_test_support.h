// Shared fixtures of the record and save tests: table files, a captured log,
// and a sandbox on disk; bodies that need their own tables or a not-yet-loaded
// GameSaver run in a fresh process (fresh_process.h).
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/items.h"
#include "data/korvo_data_serializer.h"
#include "data/level.h"
#include "foundation/debugger.h"
#include "fresh_process.h"
#include "platform/application.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "save_temp_dir.h"

namespace save_test {

inline ITEMS_DATA Item(int32_t id, int32_t initCount) {
    ITEMS_DATA row;
    row.ID = id;
    row.INIT_COUNT = initCount;
    return row;
}

inline LEVEL_DATA Level(int32_t id, int32_t nextId) {
    LEVEL_DATA row;
    row.ID = id;
    row.NEXT_ID = nextId;
    row.SCENE = "Level_" + std::to_string(id);
    return row;
}

// Coin 100, diamond 0; levels 3010101 -> 3010102 -> 3010103 (last).
inline std::vector<ITEMS_DATA> DefaultItems() { return {Item(2010101, 100), Item(2010102, 0)}; }
inline std::vector<LEVEL_DATA> DefaultLevels() {
    return {Level(3010101, 3010102), Level(3010102, 3010103), Level(3010103, 0)};
}

// Writes Data/ITEMS and Data/LEVEL under dir and makes dir the resources root.
// Call before the first use of DICT_ITEMS / DICT_LEVEL in the process.
inline void InstallTables(const std::filesystem::path& dir, const std::vector<ITEMS_DATA>& items,
                          const std::vector<LEVEL_DATA>& levels) {
    ITEMS itemTable;
    for (const auto& row : items) itemTable.Para.Add(row.ID, row);
    LEVEL levelTable;
    for (const auto& row : levels) levelTable.Para.Add(row.ID, row);
    std::filesystem::create_directories(dir / "Data");
    SaveTestWriteFile(dir / "Data" / "ITEMS", KorvoDataSerializer::Serialize(itemTable));
    SaveTestWriteFile(dir / "Data" / "LEVEL", KorvoDataSerializer::Serialize(levelTable));
    engine::Resources::SetRoot(dir.string());
}

// Every engine log line while alive, and the persistent data directory (and
// Debug.log) pointed at a directory of the test.
class LogCapture {
public:
    struct Line {
        engine::LogType type;
        std::string text;
    };

    LogCapture() {
        engine::LogStream::SetEcho(false);
        m_id = engine::LogStream::Subscribe(
            [this](const std::string& text, const std::string&, engine::LogType type) { lines.push_back({type, text}); });
    }
    ~LogCapture() { engine::LogStream::Unsubscribe(m_id); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Texts of the lines of that type, with the "[HH:mm:ss.fff]: " stamp removed.
    std::vector<std::string> Texts(engine::LogType type) const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.type == type) out.push_back(Unstamped(l.text));
        return out;
    }
    std::vector<std::string> Errors() const { return Texts(engine::LogType::Error); }
    std::vector<std::string> Infos() const { return Texts(engine::LogType::Log); }
    // Lines (any type) that start, once unstamped, with the prefix.
    int CountStartingWith(const std::string& prefix) const {
        int n = 0;
        for (const auto& l : lines)
            if (Unstamped(l.text).rfind(prefix, 0) == 0) ++n;
        return n;
    }
    void Clear() { lines.clear(); }

    static std::string Unstamped(const std::string& text) {
        // "[09:05:03.042]: " is 16 characters.
        if (text.size() >= 16 && text[0] == '[' && text[13] == ']' && text[14] == ':' && text[15] == ' ')
            return text.substr(16);
        return text;
    }

    std::vector<Line> lines;

private:
    int m_id = 0;
};

// A test's own world on disk: tables under <dir>/res, the persistent data
// directory (slots, Debug.log) at <dir>/data.
class Sandbox {
public:
    explicit Sandbox(const std::vector<ITEMS_DATA>& items = DefaultItems(),
                     const std::vector<LEVEL_DATA>& levels = DefaultLevels()) {
        engine::LogStream::SetEcho(false);
        std::filesystem::create_directories(dataDir());
        engine::Application::SetPersistentDataPath(dataDir().string());
        KX::Debugger::UseLogDirectory(dataDir().string());
        InstallTables(m_dir / "res", items, levels);
    }
    std::filesystem::path dataDir() const { return m_dir / "data"; }
    std::filesystem::path slot(const std::string& name) const { return dataDir() / name; }

private:
    SaveTempDir m_dir;
};

}  // namespace save_test
