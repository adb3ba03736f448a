/*
 * Turns the argument list into a BalanceOptions and stops at the first thing it cannot accept,
 * with a message naming it. Parse walks the arguments from left to right and hands values to the
 * small parsers above it, which set their result only on success. A later option replaces an
 * earlier one of the same name, except --set, which adds up. The limit on runs is checked after
 * the loop because it depends on both seeds and profiles.
 */
#include "balance/balance_options.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <sstream>

namespace {

// Accepts plain digits within min and max, both included. The character test comes first because
// strtoll alone would also take leading spaces and signs.
bool ParseWhole(const std::string& text, long long min, long long max, long long& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    // strtoll sets errno on overflow but does not clear it on success, so an old error left here
    // would refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    out = v;
    return true;
}

// Digits and dots alone rule out signs, exponents, "inf" and "nan". "1.2.3" gets past that test,
// but strtod stops at the second dot and the end check refuses it.
bool ParseSeconds(const std::string& text, double& out) {
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return false;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, by)) parts.push_back(part);
    // getline yields no empty part after a final separator, so it is added here: "1," gives "1"
    // and "", and the empty part is then refused by the callers. Empty text gives no parts at all.
    if (!text.empty() && text.back() == by) parts.emplace_back();
    return parts;
}

// The name becomes part of folder and report file names, so slashes, dots and spaces are kept out.
bool ValidProfile(const std::string& name) {
    return !name.empty() && name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-_") == std::string::npos;
}

}  // namespace

bool BalanceOptions::ParseSeeds(const std::string& text, std::vector<unsigned>& out) {
    constexpr long long kMax = std::numeric_limits<unsigned>::max();
    std::vector<unsigned> seeds;
    std::set<unsigned> seen;
    for (const std::string& part : Split(text, ',')) {
        const size_t dash = part.find('-');
        long long from = 0, to = 0;
        if (dash == std::string::npos) {
            if (!ParseWhole(part, 0, kMax, from)) return false;
            // A single seed is treated as a range of one. Half-open forms such as "5-" or "-3"
            // leave an empty side, which ParseWhole refuses.
            to = from;
        } else if (!ParseWhole(part.substr(0, dash), 0, kMax, from) || !ParseWhole(part.substr(dash + 1), 0, kMax, to) ||
                   to < from) {
            return false;
        }
        // Checked before the loop, so "0-4294967295" is refused at once instead of being expanded.
        // "1-1000" has a difference of 999 and passes.
        if (to - from >= kMaxRuns) return false;
        // The counter is wider than a seed, so the loop also ends when the range reaches the
        // largest unsigned value.
        for (long long s = from; s <= to; ++s) {
            // A repeat such as "1-3,2" refuses the whole list, since two runs of one seed would
            // share their file names.
            if (!seen.insert(static_cast<unsigned>(s)).second) return false;
            seeds.push_back(static_cast<unsigned>(s));
        }
    }
    if (seeds.empty() || seeds.size() > static_cast<size_t>(kMaxRuns)) return false;
    out = std::move(seeds);
    return true;
}

// The defaults and limits are written out by hand here and must be changed together with the
// option fields and checks.
const char* BalanceOptions::Usage() {
    return "usage: laundry-balance [--seeds LIST] [--seconds S] [--out FILE] [--profiles A,B,...]\n"
           "                       [--set PATH:TYPE.FIELD=VALUE]... [--jobs N] [--reports DIR]\n"
           "                       [--sim PROGRAM] [--targets FILE]\n"
           "  Plays the first shop with laundry-sim's autopilot once per seed and profile, in\n"
           "  parallel, and writes one page of charts and balance targets (opens from disk).\n"
           "  --seeds LIST      seeds and ranges, e.g. 1-8 or 1,3,10-12 (default 1-8)\n"
           "  --seconds S       simulated seconds of every run (default 2700)\n"
           "  --out FILE        the page (default balance.html)\n"
           "  --profiles A,B    autopilot profiles, each run as --autopilot-profile NAME\n"
           "                    (default: the autopilot's own way of playing)\n"
           "  --set ...         a scene value, passed to every run (see laundry-sim --help)\n"
           "  --jobs N          runs at once, 1..256 (default: the machine's cores)\n"
           "  --reports DIR     keep every run's JSON report there (seed-N[-PROFILE].json)\n"
           "  --sim PROGRAM     the laundry-sim to run (default: the one beside this program)\n"
           "  --targets FILE    the balance targets (default: assets/balance/targets.json\n"
           "                    beside this program)\n";
}

bool BalanceOptions::Parse(const std::vector<std::string>& args, BalanceOptions& out, std::string& error) {
    // Starts from the defaults, so a reused object carries nothing over. After a false return it
    // may hold some of the new values and should not be used.
    out = BalanceOptions();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& opt = args[i];
        if (opt == "--help" || opt == "-h") {
            out.help = true;
            // Parsing goes on after --help, so a bad option behind it is still an error.
            continue;
        }
        static const char* const kWithValue[] = {"--seeds", "--seconds", "--out", "--profiles", "--set",
                                                 "--jobs",  "--reports", "--sim", "--targets"};
        // Unknown names are caught before the test for a value, so an unknown option at the end is
        // not reported as lacking one.
        if (std::none_of(std::begin(kWithValue), std::end(kWithValue), [&](const char* k) { return opt == k; })) {
            error = "unknown option '" + opt + "'";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = "option " + opt + " needs a value";
            return false;
        }
        // Whatever follows is the value, even if it begins with dashes; the increment keeps the
        // loop from reading it as an option.
        const std::string& v = args[++i];
        if (opt == "--seeds") {
            if (!ParseSeeds(v, out.seeds)) {
                error = "--seeds wants seeds and ascending ranges joined by commas (e.g. 1-8 or 1,3,5-7), each seed once, "
                        "not '" + v + "'";
                return false;
            }
        } else if (opt == "--seconds") {
            if (!ParseSeconds(v, out.seconds) || out.seconds <= 0 || out.seconds > kMaxSeconds) {
                error = "--seconds wants simulated seconds above 0, at most 1000000, not '" + v + "'";
                return false;
            }
        } else if (opt == "--jobs") {
            long long n = 0;
            if (!ParseWhole(v, 1, 256, n)) {
                error = "--jobs wants a whole number from 1 to 256, not '" + v + "'";
                return false;
            }
            out.jobs = static_cast<int>(n);
        } else if (opt == "--profiles") {
            out.profiles = Split(v, ',');
            std::set<std::string> seen;
            for (const std::string& p : out.profiles)
                if (!ValidProfile(p) || !seen.insert(p).second) {
                    error = "--profiles wants names (a-z, 0-9, - and _) joined by commas, each once, not '" + v + "'";
                    return false;
                }
        } else if (opt == "--set") {
            // Only the equals sign is checked here; the rest of the text is passed on to the
            // simulator unchanged.
            if (v.find('=') == std::string::npos) {
                error = "--set wants PATH:TYPE.FIELD=VALUE, not '" + v + "'";
                return false;
            }
            out.sets.push_back(v);
        } else if (v.empty()) {
            // Only --out, --reports, --sim and --targets get this far, so one test covers all the
            // path options.
            error = opt + " needs a path";
            return false;
        } else if (opt == "--out") {
            out.out = v;
        } else if (opt == "--reports") {
            out.reportsDir = v;
        } else if (opt == "--sim") {
            out.sim = v;
        } else if (opt == "--targets") {
            out.targets = v;
        }
    }
    // No profiles still means one run per seed, hence the 1. For example, 8 seeds with 3 profiles
    // make 24 runs, while 1000 seeds with 2 profiles make 2000 and are refused.
    if (out.seeds.size() * std::max<size_t>(1, out.profiles.size()) > static_cast<size_t>(kMaxRuns)) {
        error = "at most 1000 runs (seeds times profiles)";
        return false;
    }
    return true;
}
