// A table loaded once, at its first use, and kept for the rest of the run.
// When the load gives nothing (file missing or damaged) every use, the first
// and all later ones, throws TableNotLoaded: there is no retry, so the game
// sees one consistent state for the whole run.
#pragma once
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "data/table_map.h"

class TableNotLoaded : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class T>
class TableCache {
public:
    using Loader = std::function<std::optional<T>()>;

    explicit TableCache(Loader loader) : m_loader(std::move(loader)) {}

    const TableMap<typename T::Row>& Para() {
        std::call_once(m_once, [this] { m_table = m_loader(); });
        if (!m_table)
            throw TableNotLoaded(std::string("table ") + T::TypeName + " is not loaded: Data/" + T::TypeName +
                                 " is missing or damaged");
        return m_table->Para;
    }

private:
    Loader m_loader;
    std::once_flag m_once;
    std::optional<T> m_table;
};
