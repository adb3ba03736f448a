/*
 * Builds the whole balance report as one HTML string with its style, charts and data inside.
 * BalancePage writes the sections in reading order; for each profile it selects the runs with
 * RunsOf and hands them to the chart functions, while Cards, Table and Data make the same
 * selection themselves. Those three each work out their figures afresh through RunFigures::Of, so
 * they agree as long as all of them keep using it. Nothing is stored between calls and no file is
 * touched. The list of profiles must not be empty, because the first one supplies the seeds named
 * in the heading.
 */
#include "balance/balance_page.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "balance/balance_charts.h"
#include "balance/run_figures.h"
#include "balance/svg.h"

namespace {

using svg::Escape;

// The class names here are tied to the strings written below: pass and fail for table cells, all
// and some for summary cells, ok and bad for cards. Renaming one side alone loses the colour
// without any error.
const char* kStyle = R"(
:root{--ink:#1f2937;--soft:#6b7280;--line:#e5e7eb;--pass:#166534;--pass-bg:#dcfce7;--fail:#b91c1c;--fail-bg:#fee2e2}
*{box-sizing:border-box}
body{margin:0;background:#f8fafc;color:var(--ink);font:15px/1.45 system-ui,-apple-system,"Segoe UI",Roboto,"DejaVu Sans",sans-serif}
main{max-width:1240px;margin:0 auto;padding:28px 24px 60px}
h1{font-size:28px;margin:0 0 4px}
h2{font-size:20px;margin:36px 0 6px}
h3{font-size:16px;margin:18px 0 4px;color:#374151}
.meta{color:var(--soft);margin:0 0 14px}
.note{color:var(--soft);margin:0 0 10px;max-width:820px}
code{font:13px ui-monospace,"DejaVu Sans Mono",monospace;background:#eef2f7;padding:1px 5px;border-radius:4px}
.cards{display:flex;flex-wrap:wrap;gap:12px;margin:14px 0 0}
.card{background:#fff;border:1px solid var(--line);border-radius:10px;padding:12px 16px;min-width:220px}
.card b{font-size:22px}
.card.ok b{color:var(--pass)} .card.bad b{color:var(--fail)}
figure{margin:10px 0 18px;background:#fff;border:1px solid var(--line);border-radius:10px;padding:10px 12px}
figcaption{font-weight:600;margin:2px 4px 6px}
svg.chart{width:100%;height:auto;display:block}
svg text{font-family:inherit;fill:#374151;font-size:12px}
svg .tick{fill:var(--soft);font-size:11.5px}
svg .grid{stroke:#eef0f3}
svg .axis{stroke:#9ca3af}
svg .band{fill:#99d5cf;fill-opacity:.45;stroke:none}
svg .median{fill:none;stroke:#0f766e;stroke-width:2.4;stroke-linejoin:round}
svg .guide{stroke:#93c5fd;stroke-dasharray:3 3}
svg .zone{font-size:12px;fill:#1e3a8a}
svg .whisker{stroke:#374151;stroke-width:1.2;fill:none}
svg .zero{fill:var(--fail);font-weight:700}
svg .purchase{fill-opacity:.75;stroke:#fff;stroke-width:1}
svg .level line{stroke:#9333ea;stroke-width:1.5;stroke-dasharray:6 4}
svg .level text{fill:#7e22ce;font-weight:600}
svg .mark circle{stroke:#fff;stroke-width:1.2}
ol.marks{list-style:none;display:flex;flex-wrap:wrap;gap:2px 14px;padding:6px 4px 0;margin:0;font-size:12.5px;color:#374151}
ol.marks .dot{display:inline-block;width:8px;height:8px;border-radius:50%;margin-right:5px;vertical-align:1px}
.pair{display:grid;grid-template-columns:1fr;gap:0}
table{border-collapse:separate;border-spacing:0;width:100%;background:#fff;border:1px solid var(--line);border-radius:10px;overflow:hidden;font-variant-numeric:tabular-nums}
th,td{padding:7px 8px;text-align:right;border-bottom:1px solid var(--line)}
th{background:#f1f5f9;font-size:13px;vertical-align:bottom}
th[data-key]{min-width:66px}
th small{display:block;font-weight:400;color:var(--soft)}
th:first-child,td:first-child,th:nth-child(2),td:nth-child(2){text-align:left}
td.pass{color:var(--pass);background:var(--pass-bg)}
td.fail{color:var(--fail);background:var(--fail-bg);font-weight:600}
tr.summary td{background:#f8fafc;color:var(--ink);font-weight:600}
tr.summary td.all{color:var(--pass)} tr.summary td.some{color:var(--fail)}
.legend text{font-size:12px}
.scroll{overflow-x:auto;border-radius:10px}
)";

// Rounds to one decimal, and the stream drops a trailing zero: 12.34 gives 12.3 and 35.0 gives 35.
std::string Seconds(double s) {
    std::ostringstream o;
    o << std::round(s * 10) / 10;
    return o.str();
}

// A figure as the table shows it.
std::string Shown(const BalanceTarget& t, const nlohmann::ordered_json& v) {
    // The type tests must come before the figure is read as a number. Null is shown as a dash,
    // which the page explains as a run that never got there.
    if (v.is_null()) return "—";
    if (v.is_boolean()) return v.get<bool>() ? "yes" : "no";
    // Text or nested values are shown as their JSON, escaped because they come from a report.
    if (!v.is_number()) return Escape(v.dump());
    // Times leave here, before the test for fractions, so 90.5 seconds is shown as a clock time
    // and not as a ratio.
    if (t.unit == "s") return svg::Clock(v.get<double>());
    const double d = v.get<double>();
    // A figure with a fraction gets two decimals, so 0.756 is shown as 0.76; whole numbers go on
    // to Amount.
    if (d != std::floor(d)) {  // a ratio
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", d);
        return buf;
    }
    return svg::Amount(d);
}

std::string TargetHeader(const BalanceTarget& t) {
    // Kept as it is for targets not measured in seconds, and for timed ones that have none of the
    // bounds tested below.
    std::string bounds = t.Bounds();
    if (t.unit == "s") {
        // Times read as clock time in the table, so the bounds do too.
        auto clockOf = [](std::optional<double> v) { return v ? svg::Clock(*v) : std::string(); };
        // The pair is tested first; otherwise a target with both ends would show only its upper
        // one.
        if (t.min && t.max) bounds = clockOf(t.min) + " – " + clockOf(t.max);
        else if (t.below) bounds = "< " + clockOf(t.below);
        else if (t.max) bounds = "≤ " + clockOf(t.max);
        else if (t.min) bounds = "≥ " + clockOf(t.min);
    }
    return "<th data-key=\"" + Escape(t.key) + "\">" + Escape(t.label) + "<small>" + Escape(bounds) + "</small></th>";
}

// Joins the names with commas and shows the empty name as "default". The result is not escaped
// here; BalancePage does that when it writes it.
std::string Profiles(const BalancePageInput& in) {
    std::string s;
    for (const std::string& p : in.profiles) s += (s.empty() ? "" : ", ") + (p.empty() ? std::string("default") : p);
    return s;
}

// Shortens neighbouring seeds to ranges, in the form --seeds accepts: 1, 2, 3, 7 becomes "1-3,7".
// Reading the first profile is enough because Main plans the same seeds for every profile.
std::string SeedsText(const BalancePageInput& in) {
    std::vector<unsigned> seeds;
    for (const BalanceRun* r : RunsOf(in.runs, in.profiles.front())) seeds.push_back(r->seed);
    std::string s;
    for (size_t i = 0; i < seeds.size();) {
        // i marks the first seed of a stretch and j moves to its last. For 1, 2, 3, 7 the first
        // pass ends with j at index 2 and writes "1-3"; the next starts at index 3, where j stays
        // equal to i and "7" is written alone.
        size_t j = i;
        while (j + 1 < seeds.size() && seeds[j + 1] == seeds[j] + 1) ++j;
        s += (s.empty() ? "" : ",") + std::to_string(seeds[i]) + (j > i ? "-" + std::to_string(seeds[j]) : "");
        i = j + 1;
    }
    return s;
}

// Writes one row per run, grouped by profile, and closes each group with a row that counts the
// seeds meeting each target. Columns follow the order of the targets list in the header, the run
// rows and the summary alike.
std::string Table(const BalancePageInput& in) {
    std::ostringstream s;
    s << "<table id=\"targets-table\"><thead><tr><th>seed</th><th>profile</th>";
    for (const BalanceTarget& t : in.targets.list) s << TargetHeader(t);
    s << "</tr></thead><tbody>";
    for (const std::string& profile : in.profiles) {
        const std::vector<const BalanceRun*> runs = RunsOf(in.runs, profile);
        // One counter per target, at the same index as in the targets list, started again for each
        // profile.
        std::vector<int> met(in.targets.list.size(), 0);
        for (const BalanceRun* r : runs) {
            s << "<tr class=\"run\" data-seed=\"" << r->seed << "\" data-profile=\"" << Escape(r->ProfileLabel())
              << "\"><td>" << r->seed << "</td><td>" << Escape(r->ProfileLabel()) << "</td>";
            for (size_t k = 0; k < in.targets.list.size(); ++k) {
                const BalanceTarget& t = in.targets.list[k];
                const nlohmann::ordered_json v = RunFigures::Of(r->report, t);
                const bool pass = t.Passes(v);
                // A pass adds 1 and a miss adds 0.
                met[k] += pass;
                // The cell shows a rounded or clock form, while data-value keeps the figure as
                // exact JSON for scripts and tests. The hover text gives times in seconds, to one
                // decimal.
                s << "<td class=\"" << (pass ? "pass" : "fail") << "\" data-key=\"" << Escape(t.key)
                  << "\" data-value=\"" << Escape(v.dump()) << "\" title=\"" << Escape(t.label) << ": "
                  << Escape(v.is_number() && t.unit == "s" ? Seconds(v.get<double>()) + " s" : v.dump()) << "\">"
                  << Shown(t, v) << "</td>";
            }
            s << "</tr>";
        }
        s << "<tr class=\"summary\" data-profile=\"" << Escape(profile.empty() ? "default" : profile)
          << "\"><td colspan=\"2\">seeds meeting it</td>";
        // Only a full count gets the class "all". With 8 runs, 7 met shows "7 of 8" in the colour
        // of a miss, just as 0 of 8 does.
        for (size_t k = 0; k < met.size(); ++k)
            s << "<td class=\"" << (met[k] == static_cast<int>(runs.size()) ? "all" : "some") << "\">" << met[k] << " of "
              << runs.size() << "</td>";
        s << "</tr>";
    }
    s << "</tbody></table>";
    return s.str();
}

// Counts targets, not runs: a target is counted only if every run of the profile meets it. With 10
// targets, of which one is missed by a single seed, the card says "9 of 10" and is marked bad.
std::string Cards(const BalancePageInput& in) {
    std::ostringstream s;
    s << "<div class=\"cards\">";
    for (const std::string& profile : in.profiles) {
        const std::vector<const BalanceRun*> runs = RunsOf(in.runs, profile);
        int allSeeds = 0;
        for (const BalanceTarget& t : in.targets.list) {
            bool all = true;
            // Once one run has missed, the && skips the work for the remaining runs of this
            // target.
            for (const BalanceRun* r : runs) all = all && t.Passes(RunFigures::Of(r->report, t));
            allSeeds += all;
        }
        const bool ok = allSeeds == static_cast<int>(in.targets.list.size());
        s << "<div class=\"card " << (ok ? "ok" : "bad") << "\" data-profile=\""
          << Escape(profile.empty() ? "default" : profile) << "\"><div>" << Escape(profile.empty() ? "default" : profile)
          << "</div><b>" << allSeeds << " of " << in.targets.list.size() << "</b> targets met on every seed</div>";
    }
    s << "</div>";
    return s.str();
}

// The figures again as JSON, with "</" kept out of the script element.
std::string Data(const BalancePageInput& in) {
    // The ordered JSON type keeps keys in the order they are added, so the figures come out in the
    // order of the table's columns.
    nlohmann::ordered_json data;
    data["seconds"] = in.seconds;
    data["sets"] = in.sets;
    nlohmann::ordered_json profiles = nlohmann::ordered_json::array();
    for (const std::string& p : in.profiles) profiles.push_back(p.empty() ? "default" : p);
    data["profiles"] = profiles;
    // Set to an array outright, so that with no entries it is written as [] and not as null.
    data["targets"] = nlohmann::ordered_json::array();
    for (const BalanceTarget& t : in.targets.list) data["targets"].push_back({{"key", t.key}, {"label", t.label}});
    data["runs"] = nlohmann::ordered_json::array();
    for (const std::string& profile : in.profiles)
        for (const BalanceRun* r : RunsOf(in.runs, profile)) {
            nlohmann::ordered_json figures = nlohmann::ordered_json::object();
            for (const BalanceTarget& t : in.targets.list) figures[t.key] = RunFigures::Of(r->report, t);
            // In this library a braced list of pairs that each begin with a string becomes an
            // object, so every run is one object with its figures nested inside.
            data["runs"].push_back({{"seed", r->seed}, {"profile", r->ProfileLabel()}, {"figures", figures}});
        }
    // The replace handler puts a substitute character where text is not valid UTF-8. The default
    // would throw, and a --set value from the command line can hold any bytes.
    std::string text = data.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // "</b>" becomes "<\/b>". JSON reads "\/" as a plain slash, so the parsed data is unchanged,
    // and a value holding a closing script tag cannot end the element early. The step of 3 moves
    // past the text just put in.
    for (size_t at = 0; (at = text.find("</", at)) != std::string::npos; at += 3) text.replace(at, 2, "<\\/");
    return text;
}

}  // namespace

std::string BalancePage(const BalancePageInput& in) {
    std::ostringstream s;
    // Counts the first profile's runs only, since the heading gives seeds times profiles; counting
    // all runs would multiply by the profiles twice.
    const size_t seeds = RunsOf(in.runs, in.profiles.front()).size();
    s << "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      << "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\"><title>Balance report</title><style>"
      << kStyle << "</style></head><body><main>";
    s << "<h1>Balance report</h1><p class=\"meta\">The first shop played by laundry-sim's autopilot: " << seeds
      << (seeds == 1 ? " seed" : " seeds") << " (" << SeedsText(in) << ") × " << in.profiles.size()
      << (in.profiles.size() == 1 ? " profile" : " profiles") << " (" << Escape(Profiles(in)) << "), "
      << svg::Clock(in.seconds) << " of play each";
    // These are taken from the command line, so they are escaped before going into the markup.
    for (const std::string& set : in.sets) s << ", <code>--set " << Escape(set) << "</code>";
    s << ". " << in.runs.size() << " runs in " << Seconds(in.wallSeconds) << " s, " << in.jobs << " at once; written "
      << Escape(in.writtenAt) << " UTC. Targets from <code>" << Escape(in.targetsPath) << "</code>.</p>";
    s << Cards(in);

    s << "<section id=\"money\"><h2>Money on hand</h2><p class=\"note\">The line is the median over the seeds, the band "
         "runs from the lowest to the highest seed. Every purchase is a mark at its median time (named zones above the "
         "plot: <span style=\"color:#2563eb\">●</span> zone, <span style=\"color:#d97706\">●</span> upgrade, "
         "<span style=\"color:#7c3aed\">●</span> hire; hover a mark for its price); a flat stretch is where a player "
         "waits for money.</p>";
    for (const std::string& profile : in.profiles) {
        // The label is for display only. RunsOf is given the name as it stands, because the runs
        // of the default profile carry an empty name and would not be found as "default".
        const std::string label = profile.empty() ? "default" : profile;
        s << "<figure><figcaption>" << Escape(label) << "</figcaption>"
          << balance_charts::MoneyChart(RunsOf(in.runs, profile), label) << "</figure>";
    }
    s << "</section>";

    s << "<section id=\"windows\"><h2>Every 2 minutes</h2><p class=\"note\">Coins credited and customers served (boxes "
         "shipped, on the factory level) in each whole 2-minute window of play. A window with nothing served or shipped "
         "counts as empty.</p>";
    for (const std::string& profile : in.profiles) {
        const std::string label = profile.empty() ? "default" : profile;
        // Selected once and shared by both charts, so the coins and the customers in a figure come
        // from the same runs.
        const std::vector<const BalanceRun*> runs = RunsOf(in.runs, profile);
        s << "<figure><figcaption>" << Escape(label) << "</figcaption><div class=\"pair\">"
          << balance_charts::WindowChart(runs, label, "earned") << balance_charts::WindowChart(runs, label, "served")
          << "</div></figure>";
    }
    s << "</section>";

    s << "<section id=\"targets\"><h2>Balance targets</h2><p class=\"note\">Every run against every target: green is met, "
         "red is missed, — means the run never got there. The longest wait between purchases runs from the start to the "
         "win (or the end of the run when the level is not won).</p>"
      << "<div class=\"scroll\">" << Table(in) << "</div></section>";

    // Unlike the sections above, this chart takes the runs of all profiles together, so it stands
    // outside any profile loop.
    s << "<section id=\"prices\"><h2>Prices</h2><p class=\"note\">The price of every purchase of every run against the "
         "time it was bought.</p><figure>"
      << balance_charts::PriceChart(in.runs) << "</figure></section>";

    // The JSON type keeps the browser from running the content. Data is not HTML-escaped because
    // entities are not decoded inside a script element and would end up in the values.
    s << "<script type=\"application/json\" id=\"balance-data\">" << Data(in) << "</script></main></body></html>\n";
    return s.str();
}
