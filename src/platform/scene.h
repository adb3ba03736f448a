// Scene: a value handle to a loaded (or loading) scene of the World.
#pragma once
#include <string>
#include <vector>

namespace engine {

class GameObject;
inline constexpr int kDontDestroySceneHandle = -1;

class Scene {
public:
    Scene() = default;
    explicit Scene(int handle) : handle_(handle) {}
    int handle() const { return handle_; }
    bool IsValid() const;
    bool isLoaded() const;
    std::string name() const;
    std::string path() const;
    int rootCount() const;
    std::vector<GameObject*> GetRootGameObjects() const;
    bool operator==(const Scene& o) const { return handle_ == o.handle_; }

private:
    int handle_ = 0;
};

}  // namespace engine
