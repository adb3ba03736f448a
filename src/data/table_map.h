// The `Para` field of every table: a map from row ID to row that keeps its
// entries in insertion order. Table order matters to the game (new player
// records are completed row by row, the debug level list follows it), so a
// sorted or hashed map would not do.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

// One map entry as it travels on the wire: field 1 the key, field 2 the row.
// An entry whose row field is missing keeps no row (`value` is empty).
template <class Row>
struct TableEntry {
    int32_t key = 0;
    std::optional<Row> value;

    bool operator==(const TableEntry&) const = default;
};

template <class Row>
class TableMap {
public:
    using Entry = TableEntry<Row>;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    // Appends an entry; refuses (returns false, map unchanged) when the key is already present.
    bool Add(int32_t key, std::optional<Row> value) {
        if (m_index.contains(key)) return false;
        m_index.emplace(key, m_entries.size());
        m_entries.push_back(Entry{key, std::move(value)});
        return true;
    }

    // The row of `key`, or nullptr when the key is absent or its entry has no row.
    const Row* Find(int32_t key) const {
        auto it = m_index.find(key);
        if (it == m_index.end()) return nullptr;
        const auto& value = m_entries[it->second].value;
        return value ? &*value : nullptr;
    }

    bool Contains(int32_t key) const { return m_index.contains(key); }
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    void Clear() {
        m_entries.clear();
        m_index.clear();
    }

    bool operator==(const TableMap& other) const { return m_entries == other.m_entries; }

private:
    std::vector<Entry> m_entries;
    std::unordered_map<int32_t, std::size_t> m_index;
};
