/*
 * Turns the argument list into a SimOptions in one pass from left to right. Each argument is tried
 * first as a flag, then looked up in a table that pairs an option's name with a parser; that
 * parser gets the next argument, stores the result in the SimOptions and writes the error line
 * itself when it refuses. The first refusal ends the pass, and what was stored up to then stays in
 * the output, so a caller may use it only after a true result. The small text parsers underneath
 * demand that the whole text is used up.
 */
#include "sim/sim_options.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "sim/autopilot_profile.h"

namespace {

// Plain decimal only: strtod alone would also take "0x10", "inf" or " 5".
bool ParseDouble(const std::string& text, double& out) {
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string::npos) return false;
    // strtod reports overflow ("1e999") through errno, which it never clears, so an old value
    // would refuse a good number. The end check catches text the character filter lets through,
    // such as "1-2", where strtod stops after the 1. The sign is not judged here: "-5" passes, and
    // callers check the range.
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Accepts a decimal number from min to max, both included, and writes out only on success. strtoll
// would skip leading blanks and take a plus sign, so both are refused before the call.
bool ParseInteger(const std::string& text, long long min, long long max, long long& out) {
    if (text.empty() || text[0] == '+' || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    // Text without digits leaves end at the start, "12a" leaves it at the 'a', and a number too
    // big for long long sets errno; each is refused here.
    if (errno != 0 || end != text.c_str() + text.size() || v < min || v > max) return false;
    out = v;
    return true;
}

// Splits at the first 'x': "1080x1920" gives 1080 and 1920. In "10x20x30" the second half is
// "20x30", which ParseInteger refuses, as it does the empty half of "1080x". w and h are written
// only once both halves have passed.
bool ParseScreen(const std::string& text, int& w, int& h) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    long long a = 0, b = 0;
    if (!ParseInteger(text.substr(0, x), 1, SimOptions::kMaxScreenSide, a)) return false;
    if (!ParseInteger(text.substr(x + 1), 1, SimOptions::kMaxScreenSide, b)) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// NAME or NAME@SECONDS (the last '@' splits).
bool ParseClick(const std::string& text, SimClick& out) {
    // Splitting at the last '@' lets a name hold one itself: "a@b@3" is the name "a@b" at second
    // 3. Such a name needs the seconds, since "a@b" alone is read as name "a" with the time "b"
    // and refused.
    size_t at = text.rfind('@');
    out.name = at == std::string::npos ? text : text.substr(0, at);
    if (out.name.empty()) return false;
    // Without '@' the time stays unset, which is distinct from an explicit 0.
    if (at == std::string::npos) return true;
    double seconds = 0;
    if (!ParseDouble(text.substr(at + 1), seconds) || seconds < 0) return false;
    out.at = seconds;
    return true;
}

}  // namespace

// The defaults and limits in this text are typed by hand, not built from the SimOptions constants,
// so a change to kDefaultFps or kMaxSeconds, say, has to be repeated here and in the matching
// error line below.
const char* SimOptions::Usage() {
    return "usage: laundry-sim [--data-dir DIR] [--seconds S] [--fps N] [--seed N] [--scene NAME]\n"
           "                   [--click NAME[@SECONDS]]... [--input FILE] [--screen WxH] [--report FILE] [--autopilot]\n"
           "                   [--autopilot-profile NAME] [--grown] [--set PATH:TYPE.FIELD=VALUE]...\n"
           "  --data-dir DIR   save slots, Debug.log and Analytics.log go here\n"
           "                   (default $XDG_DATA_HOME/laundry-sim, else ~/.local/share/laundry-sim)\n"
           "  --seconds S      simulated seconds to run (default 10)\n"
           "  --fps N          fixed steps per simulated second, 1..1000 (default 60)\n"
           "  --seed N         seed of the game's random numbers\n"
           "  --scene NAME     open that scene by itself instead of the game's first scene\n"
           "                   (NAME of assets/scenes, or the path of a scene file ending in .json)\n"
           "  --click NAME[@S] press and release the active, interactable button on the object NAME\n"
           "                   once it is visible (not before simulated second S); clicks go in order\n"
           "  --input FILE     pointer script (JSON lines: t, type down/move/up/cancel, x, y)\n"
           "  --screen WxH     screen size in pixels (default 1080x1920); script positions use it too\n"
           "  --report FILE    write the JSON report there (default stdout)\n"
           "  --autopilot      once the clicks are done, play the shop through the pointer\n"
           "  --autopilot-profile NAME\n"
           "                   the autopilot plays (--autopilot implied) as: careful (the default),\n"
           "                   slow (70% of the speed, reacts late) or nohire (never hires)\n"
           "  --grown          buy every unlock zone and hire the full staff, at no cost, as soon as\n"
           "                   the level is loaded, and play on in that fully grown shop\n"
           "  --set PATH:TYPE.FIELD=VALUE\n"
           "                   a scene value as if the scene file held it, before the objects wake:\n"
           "                   the TYPE component of the object PATH (names from a scene root joined\n"
           "                   by '/'), its setting FIELD, VALUE as JSON (else a string); e.g.\n"
           "                   --set Staff:WorkerManager.workerCount=2; a setting that never applied fails the run\n"
           "Inputs and the report are regular files (never a FIFO or device; inputs up to 16 MB). The run\n"
           "fails (exit 1, one line each) when a setting, click or save failed, or the game cannot go on\n"
           "(a scene it needs is not in the build, the LEVEL table has no playable level).\n";
}

namespace {

// A value given to an option that wants a non-empty one.
bool NonEmpty(const std::string& v, std::string& into, const char* what, std::string& error) {
    // An empty value is refused because an empty string in SimOptions already means "not given",
    // as with reportFile, where it selects stdout.
    if (v.empty()) {
        error = what;
        return false;
    }
    into = v;
    return true;
}

using ValueParser = bool (*)(const std::string& v, SimOptions& out, std::string& error);

// One table row. The parser is a plain function pointer, so the lambdas in the table can't capture
// anything and work only through their parameters.
struct ValueOption {
    const char* name;
    ValueParser parse;
};

// A new option with a value needs a row here and its lines in Usage. Names are compared whole, so
// "--seconds=5" matches no row.
const ValueOption kValueOptions[] = {
    {"--data-dir",
     [](const std::string& v, SimOptions& out, std::string& error) {
         return NonEmpty(v, out.dataDir, "--data-dir needs a directory", error);
     }},
    {"--seconds",
     [](const std::string& v, SimOptions& out, std::string& error) {
         // 0 is allowed and gives a run without a single step. The value is stored before its
         // range is checked, so 2000000 is already in out when the error is returned.
         if (ParseDouble(v, out.seconds) && out.seconds >= 0 && out.seconds <= SimOptions::kMaxSeconds) return true;
         error = "--seconds wants a number of seconds from 0 to 1000000, not '" + v + "'";
         return false;
     }},
    {"--fps",
     [](const std::string& v, SimOptions& out, std::string& error) {
         long long n = 0;
         if (!ParseInteger(v, 1, SimOptions::kMaxFps, n)) {
             error = "--fps wants a whole number from 1 to 1000, not '" + v + "'";
             return false;
         }
         // The range check up to 1000 has passed, so narrowing to int loses nothing.
         out.fps = static_cast<int>(n);
         return true;
     }},
    {"--seed",
     [](const std::string& v, SimOptions& out, std::string& error) {
         long long n = 0;
         if (!ParseInteger(v, 0, std::numeric_limits<unsigned>::max(), n)) {
             error = "--seed wants a whole number from 0 to 4294967295, not '" + v + "'";
             return false;
         }
         // Storing the number also marks the seed as given: the runner seeds the generator only
         // then, so --seed 0 differs from no --seed.
         out.seed = static_cast<unsigned>(n);
         return true;
     }},
    {"--scene",
     [](const std::string& v, SimOptions& out, std::string& error) {
         return NonEmpty(v, out.scene, "--scene needs a scene name", error);
     }},
    {"--click",
     [](const std::string& v, SimOptions& out, std::string& error) {
         SimClick click;
         if (!ParseClick(v, click)) {
             error = "--click wants NAME or NAME@SECONDS, not '" + v + "'";
             return false;
         }
         // Repeated --click options add up in command line order, as --set does; for the other
         // value options the last one wins.
         out.clicks.push_back(click);
         return true;
     }},
    {"--input",
     [](const std::string& v, SimOptions& out, std::string& error) {
         return NonEmpty(v, out.inputFile, "--input needs a file", error);
     }},
    {"--screen",
     [](const std::string& v, SimOptions& out, std::string& error) {
         int w = 0, h = 0;
         if (!ParseScreen(v, w, h)) {
             error = "--screen wants WIDTHxHEIGHT in pixels (1..16384 each), not '" + v + "'";
             return false;
         }
         // Both sides are set together; the runner tests only screenWidth before it reads both.
         out.screenWidth = w;
         out.screenHeight = h;
         return true;
     }},
    {"--report",
     [](const std::string& v, SimOptions& out, std::string& error) {
         return NonEmpty(v, out.reportFile, "--report needs a file", error);
     }},
    {"--set",
     [](const std::string& v, SimOptions& out, std::string& error) {
         SimSetting setting;
         if (!SimSettings::Parse(v, setting, error)) return false;
         out.settings.push_back(std::move(setting));
         return true;
     }},
    {"--autopilot-profile",
     [](const std::string& v, SimOptions& out, std::string& error) {
         // Checking the name now turns a misspelt profile into a command line error before the run
         // starts.
         if (!AutopilotProfile::Find(v)) {
             error = "--autopilot-profile wants one of " + AutopilotProfile::Names() + ", not '" + v + "'";
             return false;
         }
         out.autopilotProfile = v;
         out.autopilot = true;
         return true;
     }},
};

// The options that take no value: true when opt is one (and sets it).
bool ParseFlag(const std::string& opt, SimOptions& out) {
    // The assignment's own value, true, is the result. Help doesn't end the parse, so "--help
    // --bogus" still fails on the unknown option.
    if (opt == "--help" || opt == "-h") return out.help = true;
    if (opt == "--autopilot") return out.autopilot = true;
    if (opt == "--grown") return out.grown = true;
    return false;
}

}  // namespace

bool SimOptions::Parse(const std::vector<std::string>& args, SimOptions& out, std::string& error) {
    // Starting from the defaults keeps nothing of an earlier parse, including its clicks and
    // settings.
    out = SimOptions();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& opt = args[i];
        if (ParseFlag(opt, out)) continue;
        const ValueOption* option = nullptr;
        for (const ValueOption& o : kValueOptions)
            if (opt == o.name) option = &o;
        if (!option) {
            error = "unknown option '" + opt + "'";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = "option " + opt + " needs a value";
            return false;
        }
        // The next argument is taken as the value whatever it looks like: "--report --grown" names
        // a file "--grown" and doesn't set the flag. Advancing i here keeps the loop from reading
        // the value as an option.
        if (!option->parse(args[++i], out, error)) return false;
    }
    return true;
}
