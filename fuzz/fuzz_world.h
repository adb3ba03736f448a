// The world the scene, prefab and input-script targets run their inputs in:
// the built assets (through a private resources root whose prefabs folder
// can take one more file), a private data directory, no log echo, and a fresh
// headless host per input so that one input's objects never reach the next.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_check.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/host/headless_host.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace fuzz {

namespace fs = std::filesystem;

// The private resources root (made once per process).
inline const fs::path& Root() {
    static const fs::path root = [] {
        std::string base = (fs::temp_directory_path() / "laundry_fuzz_XXXXXX").string();
        FUZZ_CHECK(::mkdtemp(base.data()) != nullptr);
        const fs::path dir = base;
        const fs::path assets = LAUNDRY_ASSETS_DIR;
        fs::create_directories(dir / "res" / "prefabs");
        for (const auto& entry : fs::directory_iterator(assets))
            if (entry.path().filename() != "prefabs")
                fs::create_directory_symlink(entry.path(), dir / "res" / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(assets / "prefabs"))
            fs::create_symlink(entry.path(), dir / "res" / "prefabs" / entry.path().filename());
        fs::create_directories(dir / "data");
        engine::LogStream::SetEcho(false);
        engine::Application::SetPersistentDataPath((dir / "data").string());
        engine::Resources::SetRoot((dir / "res").string());
        return dir;
    }();
    return root;
}

// Loads the scene text by itself and runs `frames` frames of it.
inline void RunScene(std::string_view text, int frames) {
    Root();
    engine::HeadlessHost host;
    host.world().MakeCurrent();
    engine::SceneManager::LoadSceneFromText("Fuzz", text, "fuzz.json", engine::LoadSceneMode::Single);
    for (int i = 0; i < frames && host.Step(); ++i) {
    }
    engine::Application::SetQuitting(false);
}

}  // namespace fuzz
