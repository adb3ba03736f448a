/*
 * Turns boxed argument values into text for log lines. EventValueText tries one type after
 * another, and CustomEventArgs::ToString builds on it.
 */
#include "services/custom_event_args.h"

#include <cstdint>

#include "data/obj_item.h"
#include "foundation/composite_format.h"

std::string EventValueText(const std::any& v) {
    if (!v.has_value()) return "";
    // The pointer form of any_cast returns null on a mismatch instead of throwing. It matches
    // exact types without conversion, so float and double, or int and long, each need their own
    // line.
    if (auto* s = std::any_cast<std::string>(&v)) return *s;
    if (auto* s = std::any_cast<const char*>(&v)) return *s ? *s : "";
    if (auto* b = std::any_cast<bool>(&v)) return *b ? "True" : "False";
    if (auto* i = std::any_cast<int>(&v)) return std::to_string(*i);
    if (auto* i = std::any_cast<long>(&v)) return std::to_string(*i);
    if (auto* i = std::any_cast<long long>(&v)) return std::to_string(*i);
    if (auto* i = std::any_cast<unsigned>(&v)) return std::to_string(*i);
    if (auto* f = std::any_cast<float>(&v)) return KX::Format("{0}", *f);
    if (auto* d = std::any_cast<double>(&v)) return KX::Format("{0}", *d);
    if (auto* item = std::any_cast<ObjItem>(&v))
        return "ObjItem(" + std::to_string(item->itemID) + ", " + std::to_string(item->count) + ")";
    // Unlisted types, such as short, show their implementation-defined type name.
    return std::string("<") + v.type().name() + ">";
}

std::string CustomEventArgs::ToString() const {
    return "EventArg: Key = " + m_evtKey + "   Value = " + EventValueText(m_evtValue);
}
