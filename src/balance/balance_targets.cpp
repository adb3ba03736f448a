/*
 * Turns the targets JSON into checked BalanceTarget values and judges figures against them. Load
 * reads the file and hands its text to Parse, which asks RunFigures whether each named figure
 * exists and whether it needs a time. Passes then decides met or missed for one figure value, and
 * Bounds words the same limits for display. Parsing stops at the first bad entry, with its reason
 * in the error text.
 */
#include "balance/balance_targets.h"

#include <fstream>
#include <sstream>

#include "balance/run_figures.h"

namespace {

std::string Number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

}  // namespace

bool BalanceTarget::Passes(const nlohmann::ordered_json& value) const {
    if (value.is_null()) return false;
    if (!equals.is_null() && value != equals) return false;
    if (below || max || min) {
        // A bound on size cannot be held against a bool or a string, so such a figure misses
        // instead of throwing in get.
        if (!value.is_number()) return false;
        const double v = value.get<double>();
        if (below && !(v < *below)) return false;
        if (max && !(v <= *max)) return false;
        if (min && !(v >= *min)) return false;
    }
    return true;
}

std::string BalanceTarget::Bounds() const {
    const std::string u = unit.empty() ? "" : " " + unit;
    // An exact value is shown alone, through dump, so false reads "= false" and a string keeps its
    // quotes.
    if (!equals.is_null()) return "= " + equals.dump();
    if (min && max) return Number(*min) + " – " + Number(*max) + u;
    std::string s;
    if (below) s = "< " + Number(*below) + u;
    if (max) s = "≤ " + Number(*max) + u;
    // Joined to an upper bound if there is one: below 90 and min 10 in s give "< 90 s, ≥ 10 s".
    if (min) s += (s.empty() ? "" : ", ") + std::string("≥ ") + Number(*min) + u;
    return s;
}

bool BalanceTargets::Load(const std::string& path, BalanceTargets& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the targets file '" + path + "'";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, out, error);
}

bool BalanceTargets::Parse(const std::string& text, const std::string& path, BalanceTargets& out, std::string& error) {
    // The last argument turns exceptions off: bad JSON comes back as a discarded value, tested
    // next.
    const nlohmann::ordered_json j = nlohmann::ordered_json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("targets") || !j["targets"].is_object()) {
        error = "the targets file '" + path + "' is not JSON with a \"targets\" object";
        return false;
    }
    // Filled aside and moved to the output only at the end, so a failed parse leaves the caller's
    // targets as they were.
    BalanceTargets targets;
    for (const auto& item : j["targets"].items()) {
        const std::string key = item.key();
        const nlohmann::ordered_json& t = item.value();
        auto bad = [&](const std::string& why) {
            error = "the targets file '" + path + "', target '" + key + "': " + why;
            return false;
        };
        if (!t.is_object()) return bad("not an object");
        BalanceTarget target;
        target.key = key;
        target.label = t.value("label", key);
        target.unit = t.value("unit", "");
        target.figure = t.value("figure", key);
        // The figure falls back to the key, so a target with a key of its own choosing must name
        // its figure.
        if (!RunFigures::Known(target.figure)) return bad("no figure '" + target.figure + "' to hold to it");
        for (const auto& [name, field] : t.items()) {
            // Picks the member a numeric field fills; null sends the name on to the checks for the
            // other fields.
            std::optional<double>* bound = name == "below" ? &target.below
                                         : name == "max"   ? &target.max
                                         : name == "min"   ? &target.min
                                         : name == "at"    ? &target.at
                                                           : nullptr;
            if (bound) {
                if (!field.is_number()) return bad("'" + name + "' is not a number");
                *bound = field.get<double>();
            } else if (name == "equals") {
                target.equals = field;
            } else if (name != "label" && name != "unit" && name != "figure") {
                // A misspelt bound is refused here; otherwise it would be dropped and the target
                // would hold less than its file says.
                return bad("unknown field '" + name + "'");
            }
        }
        if (!target.below && !target.max && !target.min && target.equals.is_null()) return bad("no bound");
        // Wrong both ways: a timeline figure without a second, or a whole-run figure with one.
        if (RunFigures::NeedsTime(target.figure) != target.at.has_value())
            return bad(target.at ? "'at' is for figures read from the timeline" : "the figure needs 'at'");
        targets.list.push_back(std::move(target));
    }
    out = std::move(targets);
    return true;
}

const BalanceTarget* BalanceTargets::Find(const std::string& key) const {
    for (const BalanceTarget& t : list)
        if (t.key == key) return &t;
    return nullptr;
}
