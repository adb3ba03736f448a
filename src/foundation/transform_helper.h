// Scene-tree and vector utilities.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace engine {
class Camera;
class Transform;
class GameObject;
}  // namespace engine

namespace KX {

class TransformHelper {
public:
    // The node if its name matches, else the first match depth-first through
    // its children in order; nullptr if none (or no node).
    static engine::Transform* FindChildWithName(engine::Transform* node, std::string_view name);
    // Names from the root down to the node, joined by "/".
    static std::string GetPath(const engine::Transform* node);
    // Destroys every child object, last child first, at the end of the frame.
    static void DestroyChildren(engine::Transform* node);
    // The same, at once.
    static void DestroyChildrenImmediate(engine::Transform* node);
    // Sets the layer of the node and of all its descendants (recursively).
    static void SetLayer(engine::Transform* node, int layer);
    // The same, walking the tree with an explicit stack.
    static void MoveToLayer(engine::Transform* node, int layer);

    // Walking from the node up to the root, the camera of the first canvas
    // that has one; nullptr if none.
    static engine::Camera* FindUICamera(const engine::Transform* node);

    // The world position seen by `worldCamera`, moved on screen by `screenOffset`
    // (pixels), as a world position of `uiCamera` at depth 0; zero if either
    // camera is missing.
    static engine::Vector3 WorldToUIPoint(const engine::Camera* worldCamera, const engine::Camera* uiCamera,
                                          const engine::Vector3& worldPosition, const engine::Vector3& screenOffset);

    // Degrees between two 2D vectors, 0..180, negative when the turn from
    // `from` to `to` is counter-clockwise; 0 if either is (nearly) zero.
    static float VectorAngle(engine::Vector2 from, engine::Vector2 to);
    // The position moved along the ray from the origin to lie at z = depth
    // (a z of 0 gives infinities, as the division does).
    static engine::Vector3 GetCastPosition(const engine::Vector3& position, float depth);
    // Objects around the node: found by a sphere overlap of radius `distance`,
    // tagged with one of `tags` (listed once per matching tag), within
    // `distance` and less than angle / 2 degrees off the node's forward.
    static std::vector<engine::GameObject*> CalculateAroundObject(const engine::Transform* node, float distance,
                                                                  float angle, const std::vector<std::string>& tags);
    // The target nearest to the node (first of equally near ones); nullptr for none.
    static engine::Transform* GetMinDistance(const engine::Transform* node, const std::vector<engine::Transform*>& targets);
};

}  // namespace KX
