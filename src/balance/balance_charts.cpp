/*
 * Turns the reports of simulated runs into SVG markup returned as strings, with nothing kept
 * between calls. The money and window charts merge the given runs: both cut them to the shortest
 * one, then take the median, lowest and highest value over the seeds at each position. The price
 * chart merges nothing and plots the purchases of each run one by one. All three first find the
 * largest values, derive ticks and two scales from them, draw the axes through the same helper and
 * then place their marks with those scales. Raw figures also go into data attributes beside the
 * drawing.
 */
#include "balance/balance_charts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <sstream>

#include "balance/run_figures.h"
#include "balance/svg.h"

namespace balance_charts {

namespace {

using svg::Escape;
using svg::Num;

// Units of the viewBox, not screen pixels. With these margins the plot of every chart runs from x
// = 70 to x = 936, which leaves room on the left for the amounts.
constexpr double kWidth = 960;
constexpr double kLeft = 70, kRight = 24;

// A kind other than these three gets the grey at the end, so a new kind still shows up, though
// without a legend entry of its own in the price chart.
const char* KindColour(const std::string& kind) {
    if (kind == "unlock") return "#2563eb";
    if (kind == "upgrade") return "#d97706";
    if (kind == "hire") return "#7c3aed";
    return "#64748b";
}

// The list holds numbers and no quotes of its own, so the callers put it into a quoted attribute
// without escaping it.
std::string JsonList(const std::vector<double>& values) {
    std::string s = "[";
    for (size_t i = 0; i < values.size(); ++i) s += (i ? "," : "") + Num(values[i]);
    return s + "]";
}

// Seeds 3 and 5 give "3,5"; the order is that of the runs, and no runs give an empty string.
std::string SeedList(const std::vector<const BalanceRun*>& runs) {
    std::string s;
    for (const BalanceRun* r : runs) s += (s.empty() ? "" : ",") + std::to_string(r->seed);
    return s;
}

// Grid lines with amounts on the left, times along the bottom.
std::string Frame(const svg::Scale& x, const svg::Scale& y, const std::vector<double>& xTicks,
                  const std::vector<double>& yTicks, bool timeAxis) {
    // The charts pass the y range as bottom then top, because SVG's y grows downwards. So y.r0 is
    // the bottom edge of the plot here, where the axis line and the time labels belong, and x.r0
    // is its left edge.
    std::ostringstream s;
    s << "<g class=\"axes\">";
    for (double v : yTicks)
        s << "<line class=\"grid\" x1=\"" << Num(x.r0) << "\" x2=\"" << Num(x.r1) << "\" y1=\"" << Num(y(v)) << "\" y2=\""
          << Num(y(v)) << "\"/><text class=\"tick\" x=\"" << Num(x.r0 - 8) << "\" y=\"" << Num(y(v) + 4)
          << "\" text-anchor=\"end\">" << svg::Amount(v) << "</text>";
    // The window chart passes false and an empty tick list, since it centres its own labels under
    // the groups of bars.
    if (timeAxis)
        for (double t : xTicks)
            s << "<text class=\"tick\" x=\"" << Num(x(t)) << "\" y=\"" << Num(y.r0 + 18) << "\" text-anchor=\"middle\">"
              << svg::Clock(t) << "</text>";
    s << "<line class=\"axis\" x1=\"" << Num(x.r0) << "\" x2=\"" << Num(x.r1) << "\" y1=\"" << Num(y.r0) << "\" y2=\""
      << Num(y.r0) << "\"/></g>";
    return s.str();
}

// The two lists are filled together, one entry for each run that made this purchase. The length of
// times is therefore also the number of seeds that got this far.
struct MarkGroup {
    std::string kind, what;
    std::vector<double> times;
    std::vector<long long> prices;
};

// The purchases of the runs matched by what was bought and how many times
// before (the third "player speed" of one seed with the third of another).
std::vector<MarkGroup> GroupPurchases(const std::vector<const BalanceRun*>& runs) {
    std::map<std::string, MarkGroup> groups;
    for (const BalanceRun* run : runs) {
        // Counted afresh for every run; a counter shared by the runs would give the second seed's
        // first purchase a later number and nothing would match.
        std::map<std::string, int> seen;
        for (const auto& p : ReportList(run->report, "purchases")) {
            // Skipped before the counter moves, so an entry without a numeric time does not shift
            // the numbers of the later ones.
            if (!p["at"].is_number()) continue;
            const std::string kind = p.value("kind", ""), what = p.value("what", "");
            // The count starts at 0: the third upgrade named "speed" in a run gets the key
            // "upgrade|speed|2", and so does the third one of every other run.
            const std::string key = kind + "|" + what + "|" + std::to_string(seen[kind + "|" + what]++);
            MarkGroup& g = groups[key];
            g.kind = kind;
            g.what = what;
            g.times.push_back(p["at"].get<double>());
            g.prices.push_back(p.value("price", 0LL));
        }
    }
    std::vector<MarkGroup> list;
    for (auto& [key, g] : groups) list.push_back(std::move(g));
    // Time order matters to the callers: the money chart fills its rows of names from left to
    // right and lists the marks as they come. No group has an empty times list, as a group is
    // created only when a purchase is added to it.
    std::sort(list.begin(), list.end(), [](const MarkGroup& a, const MarkGroup& b) { return Median(a.times) < Median(b.times); });
    return list;
}

// Linear between neighbouring points and held flat outside them. It needs ts in ascending order
// and vs of the same length. With ts {0, 10} and vs {100, 200}, t = 4 gives 100 + 100 * 4 / 10 =
// 140.
double Interpolate(const std::vector<double>& ts, const std::vector<double>& vs, double t) {
    if (ts.empty()) return 0;
    if (t <= ts.front()) return vs.front();
    for (size_t i = 1; i < ts.size(); ++i)
        if (t <= ts[i]) return vs[i - 1] + (vs[i] - vs[i - 1]) * (t - ts[i - 1]) / std::max(1e-9, ts[i] - ts[i - 1]);
    return vs.back();
}

std::string Legend(double x, double y, const std::vector<std::pair<std::string, std::string>>& items) {
    std::ostringstream s;
    s << "<g class=\"legend\">";
    for (const auto& [colour, label] : items) {
        s << "<rect x=\"" << Num(x) << "\" y=\"" << Num(y - 9) << "\" width=\"12\" height=\"12\" rx=\"3\" fill=\""
          << colour << "\"/><text x=\"" << Num(x + 18) << "\" y=\"" << Num(y + 1) << "\">" << Escape(label) << "</text>";
        // The label's width is estimated at 7.2 units per byte, as text cannot be measured here;
        // the 30 covers the swatch and the gaps. After "zone" at x = 70 the next entry starts at
        // 70 + 30 + 28.8 = 128.8.
        x += 30 + 7.2 * static_cast<double>(label.size());
    }
    s << "</g>";
    return s.str();
}

}  // namespace

// Drops a leading "Unlock" unless that is the whole name, then splits words where a capital or a
// digit begins. "UnlockWashRoom2" becomes "Wash Room 2", while a run of capitals or of digits
// stays together.
std::string ReadableName(const std::string& what) {
    std::string name = what.rfind("Unlock", 0) == 0 && what.size() > 6 ? what.substr(6) : what;
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        // The character functions take an int that must fit an unsigned char, so a negative char
        // has to be converted first.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const bool upper = std::isupper(c), digit = std::isdigit(c);
        const unsigned char prev = i ? static_cast<unsigned char>(name[i - 1]) : ' ';
        // After an underscore no space is added, because the underscore itself has already been
        // written as one.
        if (i > 0 && ((upper && !std::isupper(prev)) || (digit && !std::isdigit(prev))) && prev != ' ' && prev != '_')
            out += ' ';
        out += name[i] == '_' ? ' ' : name[i];
    }
    return out;
}

std::string MoneyChart(const std::vector<const BalanceRun*>& runs, const std::string& profile) {
    constexpr double kHeight = 400, kTop = 104, kBottom = 34;
    constexpr size_t kRows = 5;  // of zone names above the plot
    // SIZE_MAX stands for "no run seen yet". The shortest timeline sets the length, so that every
    // index below n exists in each run.
    size_t n = SIZE_MAX;
    for (const BalanceRun* r : runs) n = std::min(n, ReportList(r->report, "timeline").size());
    if (runs.empty() || n == 0 || n == SIZE_MAX) return "<p class=\"empty\">No timeline in the runs' reports.</p>";

    std::vector<double> ts, median, lo, hi;
    for (size_t i = 0; i < n; ++i) {
        std::vector<double> values;
        // Points are matched by index and the first run's times serve for all, so the median is
        // meaningful only if the runs were sampled at the same times.
        for (const BalanceRun* r : runs) values.push_back(r->report["timeline"][i].value("money", 0.0));
        ts.push_back(runs.front()->report["timeline"][i].value("t", 0.0));
        median.push_back(Median(values));
        lo.push_back(*std::min_element(values.begin(), values.end()));
        hi.push_back(*std::max_element(values.begin(), values.end()));
    }
    // At least one second, so that a timeline whose only point is at 0 does not give the x scale a
    // domain of zero width.
    const double seconds = std::max(ts.back(), 1.0);
    const std::vector<double> yTicks = svg::Ticks(*std::max_element(hi.begin(), hi.end()), 5);
    const std::vector<double> xTicks = svg::TimeTicks(seconds, 10);
    const svg::Scale x{0, seconds, kLeft, kWidth - kRight};
    // The range is reversed on purpose: amount 0 lands at y = 366 and the highest tick at y = 104.
    const svg::Scale y{0, yTicks.back(), kHeight - kBottom, kTop};

    std::ostringstream s;
    s << "<svg class=\"chart\" viewBox=\"0 0 " << Num(kWidth) << " " << Num(kHeight)
      << "\" role=\"img\" data-chart=\"money\" data-profile=\"" << Escape(profile) << "\" data-seeds=\"" << SeedList(runs)
      << "\" data-t=\"" << JsonList(ts) << "\" data-median=\"" << JsonList(median) << "\" data-min=\"" << JsonList(lo)
      << "\" data-max=\"" << JsonList(hi) << "\"><title>Money on hand, " << Escape(profile) << "</title>";
    s << Frame(x, y, xTicks, yTicks, true);

    // One closed outline: along the highest values from left to right, back along the lowest from
    // right to left, then Z joins the ends.
    s << "<path class=\"band\" d=\"M";
    for (size_t i = 0; i < n; ++i) s << (i ? " L" : "") << Num(x(ts[i])) << "," << Num(y(hi[i]));
    for (size_t i = n; i-- > 0;) s << " L" << Num(x(ts[i])) << "," << Num(y(lo[i]));
    s << " Z\"/><path class=\"median\" d=\"M";
    for (size_t i = 0; i < n; ++i) s << (i ? " L" : "") << Num(x(ts[i])) << "," << Num(y(median[i]));
    s << "\"/>";

    // A level that changed: where the median seed moved on.
    std::vector<double> moved;
    // Only the first change of level in a run counts. A run that stays on its level adds nothing,
    // and the label says how many of the seeds moved on.
    for (const BalanceRun* r : runs) {
        const auto& points = r->report["timeline"];
        for (size_t i = 1; i < points.size(); ++i)
            if (points[i]["levelID"] != points[i - 1]["levelID"]) {
                moved.push_back(points[i].value("t", 0.0));
                break;
            }
    }
    if (!moved.empty()) {
        const double at = Median(moved);
        s << "<g class=\"level\" data-at=\"" << Num(at) << "\" data-runs=\"" << moved.size() << "\"><line x1=\""
          << Num(x(at)) << "\" x2=\"" << Num(x(at)) << "\" y1=\"" << Num(y.r0) << "\" y2=\"" << Num(kTop)
          << "\"/><text x=\"" << Num(x(at) + 6) << "\" y=\"" << Num(kTop + 14) << "\">next level from "
          << svg::Clock(at) << " (" << moved.size() << " of " << runs.size() << " seeds)</text></g>";
    }

    // Marks: zones get a guide line up to their name, in rows above the plot
    // (a name goes to the lowest row where it clears the one before it).
    constexpr double kRowHeight = 17, kCharWidth = 6.7;
    // The right end of the last name placed in each row. One number per row is enough because the
    // groups come in time order, so names arrive from left to right.
    std::vector<double> rowEnds;
    const std::vector<MarkGroup> groups = GroupPurchases(runs);
    for (const MarkGroup& g : groups) {
        const double at = Median(g.times);
        // A purchase later than the shortest timeline has no place on the plot, but it still
        // appears in the list below it.
        if (at > seconds) continue;
        const double px = x(at), py = y(Interpolate(ts, median, at));
        const std::string share =
            g.times.size() < runs.size() ? " (" + std::to_string(g.times.size()) + " of " + std::to_string(runs.size()) + ")" : "";
        const std::string title = svg::Clock(at) + " " + ReadableName(g.what) + share + ", median price " +
                                  svg::Amount(Median(std::vector<double>(g.prices.begin(), g.prices.end())));
        s << "<g class=\"mark\" data-kind=\"" << Escape(g.kind) << "\" data-what=\"" << Escape(g.what) << "\" data-at=\""
          << Num(at) << "\" data-runs=\"" << g.times.size() << "\"><title>" << Escape(title) << "</title>";
        if (g.kind == "unlock") {
            const std::string label = ReadableName(g.what) + share;
            // An estimate from the byte count, used to choose the side and the row. A label of 20
            // characters is taken as 134 wide: at px = 850 it would end at 984, past 936, so it
            // reads leftwards and occupies 714 to 852.
            const double width = kCharWidth * static_cast<double>(label.size());
            const bool rightward = px + width < x.r1;  // names near the right edge read leftwards
            const double from = rightward ? px - 2 : px - width - 2, to = rightward ? px + width + 8 : px + 2;
            size_t row = 0;
            while (row < rowEnds.size() && rowEnds[row] > from) ++row;
            if (row == kRows) row = kRows - 1;  // crowded: the top row takes the rest
            if (row == rowEnds.size()) rowEnds.push_back(0);
            rowEnds[row] = to;
            // Row 0 has its baseline at y = 92, just above the plot, and the top row, 4, at y =
            // 24.
            const double ly = kTop - 12 - kRowHeight * static_cast<double>(row);
            s << "<line class=\"guide\" x1=\"" << Num(px) << "\" x2=\"" << Num(px) << "\" y1=\"" << Num(py) << "\" y2=\""
              << Num(ly + 3) << "\"/><text class=\"zone\" x=\"" << Num(rightward ? px + 4 : px - 4) << "\" y=\"" << Num(ly)
              << "\" text-anchor=\"" << (rightward ? "start" : "end") << "\">" << Escape(label) << "</text><circle cx=\""
              << Num(px) << "\" cy=\"" << Num(py) << "\" r=\"5.5\" fill=\"" << KindColour(g.kind) << "\"/>";
        } else {
            s << "<circle cx=\"" << Num(px) << "\" cy=\"" << Num(py) << "\" r=\"3.5\" fill=\"" << KindColour(g.kind)
              << "\"/>";
        }
        s << "</g>";
    }
    s << "</svg>";

    // The marks named in words, in order.
    s << "<ol class=\"marks\">";
    for (const MarkGroup& g : groups) {
        const double at = Median(g.times);
        s << "<li><span class=\"dot\" style=\"background:" << KindColour(g.kind) << "\"></span><b>" << svg::Clock(at)
          << "</b> " << Escape(ReadableName(g.what)) << "</li>";
    }
    s << "</ol>";
    return s.str();
}

// Only "earned" selects the coins; any other value of what draws customers served, with boxes
// shipped beside them if some run shipped any.
std::string WindowChart(const std::vector<const BalanceRun*>& runs, const std::string& profile, const std::string& what) {
    constexpr double kHeight = 280, kTop = 34, kBottom = 30;
    std::vector<std::vector<RunWindow>> windows;
    size_t n = SIZE_MAX;
    bool shipped = false;
    for (const BalanceRun* r : runs) {
        windows.push_back(RunFigures::Windows(r->report));
        n = std::min(n, windows.back().size());
        for (const RunWindow& w : windows.back()) shipped = shipped || w.shipped > 0;
    }
    if (runs.empty() || n == 0 || n == SIZE_MAX) return "<p class=\"empty\">The runs are shorter than one 2-minute window.</p>";

    // The pointer to member lets the same loops read whichever figure a series stands for.
    struct Series {
        std::string name, colour;
        long long RunWindow::*field;
    };
    std::vector<Series> series;
    if (what == "earned") series.push_back({"coins earned", "#0f9d8a", &RunWindow::earned});
    else {
        series.push_back({"customers served", "#2563eb", &RunWindow::served});
        if (shipped) series.push_back({"boxes shipped", "#d97706", &RunWindow::shipped});
    }
    struct Bar {
        double median, lo, hi;
    };
    std::vector<std::vector<Bar>> bars(series.size());
    double top = 0;
    for (size_t k = 0; k < series.size(); ++k)
        for (size_t w = 0; w < n; ++w) {
            std::vector<double> values;
            for (const auto& list : windows) values.push_back(static_cast<double>(list[w].*series[k].field));
            const Bar b{Median(values), *std::min_element(values.begin(), values.end()),
                        *std::max_element(values.begin(), values.end())};
            // The axis follows the highest seed and not the median, so the whiskers fit into the
            // plot as well.
            top = std::max(top, b.hi);
            bars[k].push_back(b);
        }
    const std::vector<double> yTicks = svg::Ticks(std::max(top, 1.0), 4);
    // The x domain counts windows, not seconds: window w fills the stretch from x(w) to x(w + 1).
    const svg::Scale x{0, static_cast<double>(n), kLeft, kWidth - kRight};
    const svg::Scale y{0, yTicks.back(), kHeight - kBottom, kTop};

    std::ostringstream s;
    s << "<svg class=\"chart\" viewBox=\"0 0 " << Num(kWidth) << " " << Num(kHeight)
      << "\" role=\"img\" data-chart=\"" << (what == "earned" ? "earned" : "served") << "\" data-profile=\""
      << Escape(profile) << "\" data-seeds=\"" << SeedList(runs) << "\" data-windows=\"" << n << "\"><title>"
      << Escape(series.front().name) << " per 2 minutes, " << Escape(profile) << "</title>";
    s << Frame(x, y, {}, yTicks, false);
    const double group = (x.r1 - x.r0) / static_cast<double>(n);
    // The bars share 72% of a group, leaving 14% free on either side. With 10 windows a group is
    // 86.6 wide, so two series get about 31.2 each.
    const double width = group * 0.72 / static_cast<double>(series.size());
    // Up to 12 windows are all labelled, 13 to 24 every second one, and more than 24 every fourth,
    // to keep the times from running into each other.
    const int labelEvery = n > 24 ? 4 : n > 12 ? 2 : 1;
    for (size_t w = 0; w < n; ++w) {
        if (w % labelEvery == 0)
            s << "<text class=\"tick\" x=\"" << Num(x(static_cast<double>(w)) + group / 2) << "\" y=\""
              << Num(y.r0 + 18) << "\" text-anchor=\"middle\">" << svg::Clock(w * RunFigures::kWindowSeconds) << "</text>";
        for (size_t k = 0; k < series.size(); ++k) {
            const Bar& b = bars[k][w];
            const double bx = x(static_cast<double>(w)) + group * 0.14 + width * static_cast<double>(k);
            const double cx = bx + width / 2;
            s << "<g class=\"bar\" data-window=\"" << w << "\" data-series=\"" << Escape(series[k].name)
              << "\" data-median=\"" << Num(b.median) << "\" data-min=\"" << Num(b.lo) << "\" data-max=\"" << Num(b.hi)
              << "\"><title>" << svg::Clock(w * RunFigures::kWindowSeconds) << "–"
              << svg::Clock((w + 1) * RunFigures::kWindowSeconds) << ": " << Escape(series[k].name) << " "
              << svg::Amount(b.median) << " (" << svg::Amount(b.lo) << " to " << svg::Amount(b.hi) << ")</title>"
              << "<rect x=\"" << Num(bx) << "\" y=\"" << Num(y(b.median)) << "\" width=\"" << Num(width)
              << "\" height=\"" << Num(y(0) - y(b.median)) << "\" rx=\"2\" fill=\"" << series[k].colour << "\"/>";
            // With one seed, or seeds that agree, the whisker would have no length, so it is left
            // out.
            if (b.hi > b.lo)
                s << "<path class=\"whisker\" d=\"M" << Num(cx) << "," << Num(y(b.lo)) << " V" << Num(y(b.hi)) << " M"
                  << Num(cx - 3) << "," << Num(y(b.hi)) << " h6 M" << Num(cx - 3) << "," << Num(y(b.lo)) << " h6\"/>";
        }
        bool empty = true;  // nothing on any seed in any series: say so, a missing bar is easy to miss
        for (size_t k = 0; k < series.size(); ++k) empty = empty && bars[k][w].hi == 0;
        if (empty)
            s << "<text class=\"zero\" x=\"" << Num(x(static_cast<double>(w)) + group / 2) << "\" y=\"" << Num(y(0) - 5)
              << "\" text-anchor=\"middle\">0</text>";
    }
    std::vector<std::pair<std::string, std::string>> legend;
    for (const Series& k : series) legend.push_back({k.colour, k.name + ", median over seeds (whisker: lowest to highest)"});
    s << Legend(kLeft, 18, legend) << "</svg>";
    return s.str();
}

std::string PriceChart(const std::vector<BalanceRun>& runs) {
    constexpr double kHeight = 360, kTop = 34, kBottom = 34;
    // Both start at 1, so without runs or purchases the scales still have a domain to divide by.
    double seconds = 1, top = 1;
    for (const BalanceRun& r : runs) {
        seconds = std::max(seconds, r.report.value("simSeconds", 0.0));
        for (const auto& p : ReportList(r.report, "purchases")) top = std::max(top, p.value("price", 0.0));
    }
    const std::vector<double> yTicks = svg::Ticks(top, 5);
    const svg::Scale x{0, seconds, kLeft, kWidth - kRight};
    const svg::Scale y{0, yTicks.back(), kHeight - kBottom, kTop};
    std::ostringstream s;
    s << "<svg class=\"chart\" viewBox=\"0 0 " << Num(kWidth) << " " << Num(kHeight)
      << "\" role=\"img\" data-chart=\"prices\"><title>Price of every purchase against its time</title>";
    s << Frame(x, y, svg::TimeTicks(seconds, 10), yTicks, true);
    for (const BalanceRun& r : runs)
        for (const auto& p : ReportList(r.report, "purchases")) {
            if (!p["at"].is_number()) continue;
            const double at = p["at"].get<double>(), price = p.value("price", 0.0);
            const std::string kind = p.value("kind", ""), what = p.value("what", "");
            s << "<circle class=\"purchase\" cx=\"" << Num(x(at)) << "\" cy=\"" << Num(y(price)) << "\" r=\"4.5\" fill=\""
              << KindColour(kind) << "\" data-seed=\"" << r.seed << "\" data-profile=\"" << Escape(r.ProfileLabel())
              << "\" data-at=\"" << Num(at) << "\" data-price=\"" << Num(price) << "\" data-kind=\"" << Escape(kind)
              << "\" data-what=\"" << Escape(what) << "\"><title>" << Escape(ReadableName(what)) << ": "
              << svg::Amount(price) << " at " << svg::Clock(at) << " (seed " << r.seed << ", " << Escape(r.ProfileLabel())
              << ")</title></circle>";
        }
    // The colours come from the function that fills the circles, so the legend cannot drift from
    // the plot.
    s << Legend(kLeft, 18, {{KindColour("unlock"), "zone"}, {KindColour("upgrade"), "upgrade"}, {KindColour("hire"), "hire"}})
      << "</svg>";
    return s.str();
}

}  // namespace balance_charts
