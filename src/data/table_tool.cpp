/*
 * Carries out one table conversion from a command line. Run checks the shape of the arguments
 * before touching a file, then WithTableType turns the type name into a C++ type for Encode or
 * Decode. Those two read the whole input and convert it in memory before they produce output.
 * Failures travel as exceptions, and Run turns them into an error line and an exit code.
 */
#include "data/table_tool.h"

#include <sys/stat.h>  // lstat

#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <system_error>

#include "data/korvo_data_serializer.h"
#include "data/save_file_io.h"  // ReadWholeFile, WriteFileAtomically
#include "data/table_check.h"
#include "data/table_json.h"

namespace {

constexpr const char* kUsage =
    "usage: laundry-tables encode TYPE IN.json -o OUT\n"
    "       laundry-tables decode TYPE IN\n"
    "TYPE: GAME_CONSTANT, ITEMS, ITEMS_TYPE or LEVEL\n";

class ToolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Inputs are read without blocking (a FIFO or device is refused) and to a limit:
// designer tables are kilobytes.
constexpr std::size_t kInputMaxBytes = 64u * 1024u * 1024u;

// An empty result means the file could not be opened, while a SaveFileError brings its own reason.
// The ToolError thrown inside the try passes the handler, as it is no SaveFileError.
std::string ReadFile(const std::string& path) {
    try {
        std::optional<std::string> bytes = ReadWholeFile(path, kInputMaxBytes);
        if (!bytes) throw ToolError(path + ": cannot open file");
        return std::move(*bytes);
    } catch (const SaveFileError& e) {
        throw ToolError(path + ": cannot read file: " + e.what());
    }
}

// Written beside the target and renamed over it, so a failed run never leaves
// a half-written table that the build would take as up to date. Only a regular
// file is replaced: a device (/dev/full), FIFO, directory or symbolic link in
// its place is refused rather than swapped for a file.
void WriteFile(const std::string& path, const std::string& bytes) {
    struct stat st {};
    // lstat looks at a symbolic link itself, where stat would report the file behind it. When
    // lstat fails, as for a target that does not exist yet, the write goes on.
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        throw ToolError(path + ": not a regular file; refusing to replace it");
    // The output's folder must be there: a mistyped path never makes folders.
    const std::filesystem::path dir = std::filesystem::path(path).parent_path();
    std::error_code ec;
    // A bare name such as ITEMS has an empty parent and means the current folder, so it skips the
    // test; out/ITEMS needs out to exist. With ec, is_directory returns false on an error and does
    // not throw.
    if (!dir.empty() && !std::filesystem::is_directory(dir, ec))
        throw ToolError(path + ": no folder '" + dir.string() + "' to write it in");
    try {
        WriteFileAtomically(path, bytes);
    } catch (const SaveFileError& e) {
        throw ToolError(path + ": cannot write file: " + e.what());
    }
}

template <class T>
void Encode(const std::string& in, const std::string& outPath) {
    const std::string text = ReadFile(in);
    T table;
    try {
        table = TableJson::FromJson<T>(TableJson::Parse(text));
    } catch (const TableJsonError& e) {
        throw ToolError(in + ": " + e.what());
    }
    WriteFile(outPath, KorvoDataSerializer::Serialize(table));
}

template <class T>
void Decode(const std::string& in, std::ostream& out) {
    const std::string bytes = ReadFile(in);
    try {
        const T table = KorvoDataSerializer::Deserialize<T>(std::string_view(bytes));
        // Must come before the output: bytes of another table type may well decode, and their rows
        // would be printed as if they were real.
        CheckTableWireTypes<T>(bytes);
        out << TableJson::ToJson(table).dump(2) << '\n';
        // Flushing here brings a failed write, such as to a full disk, to light while it can still
        // change the exit code.
        if (!out.flush()) throw ToolError("cannot write standard output");
    } catch (const TableFormatError& e) {
        throw ToolError(in + ": " + e.what());
    } catch (const TableJsonError& e) {
        throw ToolError(in + ": " + e.what());
    }
}

template <class F>
bool WithTableType(const std::string& type, F&& f) {
    // The empty table only carries its type to f. The comma drops f's result and yields true, so
    // false means just that no name matched.
    if (type == GAME_CONSTANT::TypeName) return f(GAME_CONSTANT{}), true;
    if (type == ITEMS::TypeName) return f(ITEMS{}), true;
    if (type == ITEMS_TYPE::TypeName) return f(ITEMS_TYPE{}), true;
    if (type == LEVEL::TypeName) return f(LEVEL{}), true;
    return false;
}

int Usage(std::ostream& err, const std::string& problem) {
    err << "laundry-tables: " << problem << '\n' << kUsage;
    return TableTool::kExitUsage;
}

}  // namespace

int TableTool::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
        out << kUsage;
        return kExitOk;
    }
    if (args.empty()) return Usage(err, "missing command");
    const std::string& command = args[0];
    if (command != "encode" && command != "decode") return Usage(err, "unknown command \"" + command + "\"");

    std::vector<std::string> positional;
    std::optional<std::string> output;
    // The -o option may stand anywhere after the command and takes the next argument whatever it
    // is. For encode -o out ITEMS in.json, i goes from 1 to 3 and the positional arguments are
    // ITEMS and in.json. Other dashed words count as positional.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "-o") {
            if (i + 1 >= args.size()) return Usage(err, "-o needs a file name");
            if (output) return Usage(err, "-o given twice");
            output = args[++i];
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 2) return Usage(err, command + " takes TYPE and one input file");
    if (command == "encode" && !output) return Usage(err, "encode needs -o OUT");
    if (command == "decode" && output) return Usage(err, "decode writes to standard output; -o is not taken");
    const std::string& type = positional[0];
    const std::string& in = positional[1];

    try {
        const bool known = WithTableType(type, [&]<class T>(T) {
            if (command == "encode")
                Encode<T>(in, *output);
            else
                Decode<T>(in, out);
        });
        // The lambda does not run for an unknown name, so no file has been read yet and the answer
        // is a usage error, not bad input.
        if (!known) return Usage(err, "unknown table type \"" + type + "\"");
    } catch (const std::exception& e) {
        err << "laundry-tables: " << e.what() << '\n';
        return kExitBadInput;
    }
    return kExitOk;
}
