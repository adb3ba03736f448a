// UiSystem: the World's list of canvases, 3D labels and event systems, and
// the drawing of all of them in the frame's Draw phase.
//
// Drawing happens only while an ImGui frame is open (a window's Display opens
// one around World::Step); then, into Gui::OverlayDrawList(): 3D labels, then
// world-space canvases, then overlay canvases in ascending sortingOrder. Each
// canvas draws its tree depth first, an object's graphics before its
// children. World-space canvases and labels are seen through `worldCamera`,
// or Camera::main() when that is unset (skipped with neither). Headless runs
// draw nothing.
#pragma once
#include <functional>
#include <vector>

#include "platform/ref_type.h"
#include "platform/render/render_camera.h"
#include "platform/ui/canvas.h"
#include "platform/world.h"

struct ImDrawList;

namespace engine {

class TextMesh;
class EventSystem;

class UiSystem final : public WorldSystem {
public:
    void OnPhase(FramePhase phase, World& world) override;

    // Gives the camera that world-space canvases and 3D labels are seen by;
    // false when there is none this frame. Unset: Camera::main().
    std::function<bool(RenderCamera& out)> worldCamera;

    void Register(Canvas* c);
    void Unregister(Canvas* c);
    void Register(TextMesh* t);
    void Unregister(TextMesh* t);
    void Register(EventSystem* e);
    void Unregister(EventSystem* e);

    // Enabled root canvases of that mode on active objects, in draw order
    // (sortingOrder, then creation order).
    std::vector<Canvas*> RootCanvases(RenderMode mode) const;
    // The first enabled event system, or nullptr.
    EventSystem* currentEventSystem() const;

    // Draws everything into `list` on a screen of the given pixel size.
    void Draw(ImDrawList* list, float screenWidth, float screenHeight) const;

    // The current World's system, created on first use; nullptr with no World.
    static UiSystem* Current();
    // The same without creating it.
    static UiSystem* Find();

private:
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<TextMesh>> labels_;
    std::vector<Ref<EventSystem>> eventSystems_;
};

}  // namespace engine
