// UiEvent: the listener list of a widget event (a button's click, a toggle's
// or slider's value change). Listeners are added in code and called in the
// order they were added. Invoke works on a copy of the list, so a listener
// may add or remove listeners (its own included); those changes apply from
// the next Invoke. An exception escaping a listener is logged at error level
// and the remaining listeners still run.
#pragma once
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/log.h"

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener fn) {
        if (!fn) return 0;
        listeners_.push_back({++nextId_, std::move(fn)});
        return nextId_;
    }
    void RemoveListener(int id) {
        for (size_t i = 0; i < listeners_.size(); ++i)
            if (listeners_[i].first == id) {
                listeners_.erase(listeners_.begin() + static_cast<long>(i));
                return;
            }
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& entry : copy) {
            try {
                entry.second(args...);
            } catch (const std::exception& e) {
                LogError("UI listener threw: " + ExceptionText(e));
            } catch (...) {
                LogError("UI listener threw a non-standard exception");
            }
        }
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 0;
};

}  // namespace engine
