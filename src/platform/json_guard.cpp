#include "platform/json_guard.h"

#include <cstddef>
#include <exception>

namespace engine {
namespace {

// Walks the text without building anything; stops at the first container that
// would go past the limit.
class DepthCheck {
public:
    using json = nlohmann::json;

    explicit DepthCheck(int maxDepth) : m_maxDepth(maxDepth) {}

    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(json::number_integer_t) { return true; }
    bool number_unsigned(json::number_unsigned_t) { return true; }
    bool number_float(json::number_float_t, const json::string_t&) { return true; }
    bool string(json::string_t&) { return true; }
    bool binary(json::binary_t&) { return true; }
    bool start_object(std::size_t) { return Open(); }
    bool key(json::string_t&) { return true; }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(); }
    bool end_array() { return Close(); }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        m_error = e.what();
        return false;
    }

    const std::string& Error() const { return m_error; }

private:
    bool Open() {
        ++m_depth;
        ++m_opened;
        if (m_depth > m_maxDepth) {
            m_error = "JSON nested deeper than " + std::to_string(m_maxDepth) + " levels (at container " +
                      std::to_string(m_opened) + ")";
            return false;
        }
        return true;
    }
    bool Close() {
        --m_depth;
        return true;
    }

    int m_maxDepth = 0;
    int m_depth = 0;
    long long m_opened = 0;
    std::string m_error;
};

void SetError(std::string* error, std::string text) {
    if (error != nullptr) *error = std::move(text);
}

}  // namespace

std::optional<nlohmann::json> ParseJsonGuarded(std::string_view text, int maxDepth, std::string* error) {
    if (maxDepth < 0) maxDepth = 0;
    // nlohmann's lexer takes a NUL byte for the end of input and would accept
    // "[1]\0anything". JSON never holds a raw NUL (in strings it must be escaped).
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
        SetError(error, "invalid JSON: NUL byte at offset " + std::to_string(nul));
        return std::nullopt;
    }
    DepthCheck check(maxDepth);
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text.begin(), text.end(), &check);
    } catch (const std::exception& e) {
        SetError(error, std::string("invalid JSON: ") + e.what());
        return std::nullopt;
    }
    if (!ok) {
        SetError(error, check.Error().empty() ? std::string("invalid JSON") : check.Error());
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        // Not expected after a clean walk; kept so that bad input never escapes as an exception.
        SetError(error, std::string("invalid JSON: ") + e.what());
        return std::nullopt;
    }
}

}  // namespace engine
