// Composite formatting: "{0}", "{1,5}", "{0:D2}" placeholders replaced by the
// text of the argument of that index, the way the game's message texts are
// written. Arguments are rendered as the game expects to read them: bools as
// "True"/"False", floating-point numbers in their shortest round-trip form,
// strings as they are. A type can supply its own text with an ADL-visible
// `std::string FormatText(const T&)`; otherwise fmt or operator<< is used.
//
// Format items: {index[,alignment][:spec]}. Integer specs D/d n (zero padded),
// X/x n (hexadecimal); floating specs F/f n (fixed); any other spec is handed
// to fmt ("{:spec}"). "{{" and "}}" are literal braces. A malformed format or
// an index past the arguments throws KX::FormatError.
#pragma once
#include <fmt/format.h>

#include <concepts>
#include <ostream>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace KX {

struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace format_detail {

std::string Signed(long long v, std::string_view spec);
std::string Unsigned(unsigned long long v, std::string_view spec);
std::string Floating(double v, bool single, std::string_view spec);

template <class T>
concept Streamable = requires(std::ostream& o, const T& v) { o << v; };
template <class T>
concept HasFormatText = requires(const T& v) {
    { FormatText(v) } -> std::convertible_to<std::string>;
};
template <class>
inline constexpr bool kUnsupported = false;

template <class T>
std::string Render(const T& v, std::string_view spec) {
    if constexpr (HasFormatText<T>) {
        return FormatText(v);
    } else if constexpr (std::is_same_v<T, bool>) {
        return v ? "True" : "False";
    } else if constexpr (std::is_same_v<T, char>) {
        return std::string(1, v);
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        if constexpr (std::is_signed_v<U>) return Signed(static_cast<long long>(v), spec);
        else return Unsigned(static_cast<unsigned long long>(v), spec);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        return Signed(v, spec);
    } else if constexpr (std::is_integral_v<T>) {
        return Unsigned(v, spec);
    } else if constexpr (std::is_floating_point_v<T>) {
        return Floating(static_cast<double>(v), std::is_same_v<T, float>, spec);
    } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
        return v ? std::string(v) : std::string();
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(v));
    } else if constexpr (fmt::is_formattable<T>::value) {
        return fmt::format("{}", v);
    } else if constexpr (Streamable<T>) {
        std::ostringstream o;
        o << v;
        return o.str();
    } else {
        static_assert(kUnsupported<T>, "give this type a FormatText(const T&) or an operator<<");
    }
}

}  // namespace format_detail

// One argument of a format, held by reference for the duration of the call.
class FormatArg {
public:
    template <class T>
        requires(!std::same_as<std::remove_cvref_t<T>, FormatArg>)
    FormatArg(const T& value) : m_value(&value), m_render(&RenderAs<T>) {}  // NOLINT: implicit on purpose
    std::string Text(std::string_view spec) const { return m_render(m_value, spec); }

private:
    template <class T>
    static std::string RenderAs(const void* p, std::string_view spec) {
        return format_detail::Render(*static_cast<const T*>(p), spec);
    }
    const void* m_value = nullptr;
    std::string (*m_render)(const void*, std::string_view) = nullptr;
};

// Throws FormatError on a malformed format or a missing argument.
std::string FormatComposite(std::string_view format, std::span<const FormatArg> args);

template <class... A>
std::string Format(std::string_view format, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
        return FormatComposite(format, {});
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return FormatComposite(format, list);
    }
}

}  // namespace KX
