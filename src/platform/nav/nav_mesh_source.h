// NavMeshSource: marks an object as walkable floor or as an obstacle for the
// navmesh built when a scene loads.
//
// The box is the object's BoxCollider when it has one (its centre, size and
// the object's rotation and scale), otherwise this component's own `center`
// and `size` in the object's frame. Sources on inactive objects count too:
// the mesh follows the scene's layout, so a machine that appears later is
// already walked around.
#pragma once
#include "platform/component.h"
#include "platform/math.h"
#include "platform/nav/nav_geometry.h"

namespace engine {

enum class NavSourceKind { Floor = 0, Obstacle = 1 };

class NavMeshSource final : public Component {
    ENGINE_COMPONENT(NavMeshSource)

    NavSourceKind kind() const { return kind_; }
    void setKind(NavSourceKind k) { kind_ = k; }
    Vector3 center() const { return center_; }
    void setCenter(const Vector3& c) { center_ = c; }
    Vector3 size() const { return size_; }
    void setSize(const Vector3& s) { size_ = s; }

    // The world box this source stands for, from the transform as it is now.
    NavBox WorldBox() const;

    void Reflect(Reflector& r) override;

private:
    NavSourceKind kind_ = NavSourceKind::Floor;
    Vector3 center_{};
    Vector3 size_{1, 1, 1};
};

}  // namespace engine
