// A fresh World per test on a fixed step, with resources in a private folder.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace test_support {

// Collects engine log lines of the given levels while alive.
class LogCapture {
public:
    LogCapture() {
        // The callback appends to this object's `lines`, so the subscription must end before the
        // object dies; `id_` is kept so the destructor can cancel it.
        id_ = engine::LogStream::Subscribe([this](const std::string& text, const std::string&, engine::LogType t) {
            lines.push_back({t, text});
        });
    }
    ~LogCapture() { engine::LogStream::Unsubscribe(id_); }
    int Count(engine::LogType t) const {
        int n = 0;
        for (auto& l : lines) n += l.first == t;
        return n;
    }
    bool Contains(const std::string& part, engine::LogType t = engine::LogType::Error) const {
        for (auto& l : lines)
            if (l.first == t && l.second.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::pair<engine::LogType, std::string>> lines;

private:
    int id_ = 0;
};

class WorldTest : public ::testing::Test {
public:
    WorldTest() {
        // The process id keeps test processes that run at the same time in separate folders. A
        // parameterised test has a slash in its name, so its folder is nested, and
        // create_directories builds the levels between.
        root_ = std::filesystem::temp_directory_path() /
                ("laundry_test_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "scenes");
        std::filesystem::create_directories(root_ / "prefabs");
        std::filesystem::create_directories(root_ / "data");
        engine::Application::SetPersistentDataPath((root_ / "data").string());
        // Read before SetRoot replaces it, so the destructor can put the previous root back.
        savedRoot_ = engine::Resources::Root();
        engine::Resources::SetRoot(root_.string());
        world.SetHeadless(true);
    }
    ~WorldTest() override {
        engine::Resources::SetRoot(savedRoot_);
        // With an error_code a failed removal is ignored; an exception leaving the destructor
        // would end the whole test run.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    void Step(int frames = 1, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) world.Step(dt);
    }
    void WriteResource(const std::string& rel, const std::string& text) {
        auto p = root_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    std::filesystem::path root_;
    std::string savedRoot_;
    // Members are destroyed after the destructor's body, so while the world is torn down the
    // folder is already removed and the old root is back.
    engine::World world;
};

}  // namespace test_support
