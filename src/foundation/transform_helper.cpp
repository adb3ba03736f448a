/*
 * Helpers over the transform tree and the cameras: searching, destroying and relayering subtrees,
 * converting points between cameras, and picking objects by distance or angle. They keep no state
 * of their own and work directly on the nodes passed in. Those that take a node accept null and
 * then return an empty result or do nothing.
 */
#include "foundation/transform_helper.h"

#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace KX {

using engine::Transform;
using engine::Vector2;
using engine::Vector3;

// Depth first, testing the node itself before its children, so the first match in that order wins
// when names repeat.
Transform* TransformHelper::FindChildWithName(Transform* node, std::string_view name) {
    if (!node) return nullptr;
    if (node->name() == name) return node;
    for (Transform* child : node->children())
        if (Transform* found = FindChildWithName(child, name)) return found;
    return nullptr;
}

std::string TransformHelper::GetPath(const Transform* node) {
    if (!node) return {};
    std::string path = node->name();
    // Climbs to the root and puts each parent in front, giving "Root/Panel/Button" for a Button
    // inside Panel.
    for (const Transform* p = node->parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

void TransformHelper::DestroyChildren(Transform* node) {
    if (!node) return;
    // Runs from last to first so that the indexes still to come stay valid if the list shrinks.
    for (int i = node->childCount() - 1; i >= 0; --i) engine::Destroy(node->GetChild(i)->gameObject());
}

void TransformHelper::DestroyChildrenImmediate(Transform* node) {
    if (!node) return;
    // Each immediate destroy shortens the list, so always take the current last.
    for (int i = node->childCount() - 1; i >= 0; --i) {
        // Destroying one child may take siblings with it; i is then past the end and counts down
        // until it is in range again.
        if (i >= node->childCount()) continue;
        engine::DestroyImmediate(node->GetChild(i)->gameObject());
    }
}

void TransformHelper::SetLayer(Transform* node, int layer) {
    if (!node) return;
    node->gameObject()->setLayer(layer);
    for (Transform* child : node->children()) SetLayer(child, layer);
}

void TransformHelper::MoveToLayer(Transform* node, int layer) {
    if (!node) return;
    // Reaches the same nodes as SetLayer but with an explicit stack, so a deep tree does not
    // deepen the call stack.
    std::vector<Transform*> stack{node};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject()->setLayer(layer);
        for (Transform* child : t->children()) stack.push_back(child);
    }
}

engine::Camera* TransformHelper::FindUICamera(const engine::Transform* node) {
    for (const engine::Transform* t = node; t; t = t->parent())
        if (auto* canvas = t->gameObject()->GetComponent<engine::Canvas>())
            if (engine::Camera* cam = canvas->worldCamera.get()) return cam;
    return nullptr;
}

Vector3 TransformHelper::WorldToUIPoint(const engine::Camera* worldCamera, const engine::Camera* uiCamera,
                                        const Vector3& worldPosition, const Vector3& screenOffset) {
    if (!worldCamera || !uiCamera) return Vector3::zero();
    // The offset is added after projection, so it is in screen units and does not shrink with
    // distance from the world camera.
    Vector3 screen = worldCamera->WorldToScreenPoint(worldPosition) + screenOffset;
    // Drops the depth measured from the world camera, which means nothing to the UI camera.
    screen.z = 0;
    return uiCamera->ScreenToWorldPoint(screen);
}

float TransformHelper::VectorAngle(Vector2 from, Vector2 to) {
    // Vectors shorter than about 0.00001 have no usable direction, and a zero length would divide
    // by zero below.
    if (from.sqrMagnitude() < 1e-10f || to.sqrMagnitude() < 1e-10f) return 0.0f;
    float cos = Vector2::Dot(from, to) / std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN, hence
    // the clamp.
    float angle = std::acos(engine::Mathf::Clamp(cos, -1.0f, 1.0f)) * engine::Mathf::Rad2Deg;
    float crossZ = from.x * to.y - from.y * to.x;
    // Counter-clockwise turns are negative: from (1, 0) to (0, 1) crossZ is 1 and the result is
    // -90.
    return crossZ > 0 ? -angle : angle;
}

Vector3 TransformHelper::GetCastPosition(const Vector3& position, float depth) {
    // Slides the point along its line through the origin until z equals depth: (2, 4, 10) at depth
    // 5 becomes (1, 2, 5).
    return {position.x * depth / position.z, position.y * depth / position.z, depth};
}

std::vector<engine::GameObject*> TransformHelper::CalculateAroundObject(const Transform* node, float distance,
                                                                       float angle,
                                                                       const std::vector<std::string>& tags) {
    std::vector<engine::GameObject*> found;
    if (!node) return found;
    Vector3 centre = node->position();
    Vector3 forward = node->forward();
    for (engine::Collider* col : engine::Physics::OverlapSphere(centre, distance)) {
        engine::GameObject* go = col->gameObject();
        for (const std::string& tag : tags) {
            if (!go->CompareTag(tag)) continue;
            Vector3 to = go->transform()->position() - centre;
            // The sphere query goes by collider shape, so an object's own position can still lie
            // too far away. The angle is the full width of the cone: 90 accepts less than 45
            // degrees to either side.
            if (to.magnitude() <= distance && Vector3::Angle(forward, to) < angle * 0.5f) found.push_back(go);
        }
    }
    return found;
}

Transform* TransformHelper::GetMinDistance(const Transform* node, const std::vector<Transform*>& targets) {
    if (!node) return nullptr;
    Vector3 from = node->position();
    Transform* best = nullptr;
    float bestDistance = 0;
    for (Transform* t : targets) {
        if (!t) continue;
        float d = Vector3::Distance(from, t->position());
        // The first non-null target is taken whatever its distance; after that the strict
        // comparison keeps the earlier one on a tie.
        if (!best || d < bestDistance) {
            best = t;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace KX
