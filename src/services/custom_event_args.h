// CustomEventArgs: one named argument of an analytics custom event.
#pragma once
#include <any>
#include <string>

struct CustomEventArgs {
    CustomEventArgs() = default;
    CustomEventArgs(std::string key, std::any value) : m_evtKey(std::move(key)), m_evtValue(std::move(value)) {}

    std::string m_evtKey;
    std::any m_evtValue;  // empty for "no value"

    // "EventArg: Key = {0}   Value = {1}"
    std::string ToString() const;
};

// The text of a boxed value: numbers in decimal, bools as True/False, texts
// as they are, a player-record item as "ObjItem(id, count)"; "" for no value.
std::string EventValueText(const std::any& value);
