// Uniform spatial hash grid: the broad phase that finds candidate pairs of world bounds cheaply.
//
// Each proxy is a world AABB filed under every cell it covers; cells live in an open-addressing hash
// table keyed by their integer coordinates, so the world needs no fixed size. Cells, once made, are
// kept (movers come back), so a step of a few movers allocates nothing. Moving a proxy re-files it only when its cell
// range changes, so thousands of resting proxies cost nothing per step and a mover costs a few cells.
// A proxy covering more than `maxCellsPerProxy` cells (a floor, a long wall) is kept on a short "large"
// list and tested against every query instead of being filed in hundreds of cells.
//
// Ids are small integers, reused after Remove. Bounds intersection counts touching as overlap.
// Cell coordinates are clamped to +-2^20 cells; beyond that proxies share the border cells (still
// correct, only slower).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace engine {

class SpatialGrid {
public:
    explicit SpatialGrid(float cellSize = 1.0f, int maxCellsPerProxy = 64);

    int Add(const Bounds& bounds);
    void Move(int id, const Bounds& bounds);
    void Remove(int id);  // unknown or removed ids are ignored
    // New bounds for a proxy whose cells the caller knows to be the same (see CellsAre): no re-filing.
    void SetBoundsInPlace(int id, const Bounds& bounds);
    // Whether bounds with these corners would be filed in exactly the cells `id` is filed in.
    bool CellsAre(int id, const Vector3& mn, const Vector3& mx) const;

    bool Contains(int id) const;
    const Bounds& BoundsOf(int id) const;
    int Count() const { return count_; }
    float CellSize() const { return cellSize_; }

    // Appends to `out` every proxy whose bounds intersect `area`, each once, in no particular order.
    void Query(const Bounds& area, std::vector<int>& out);

    // Calls visit(a, b) with a < b once for every pair of proxies whose bounds intersect.
    template <class Visit>
    void ForEachPair(Visit&& visit) const;

private:
    struct CellRange {
        int x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
        bool operator==(const CellRange&) const = default;
        long long Count() const {
            return (long long)(x1 - x0 + 1) * (y1 - y0 + 1) * (z1 - z0 + 1);
        }
    };
    struct Proxy {
        Bounds bounds;
        Vector3 mn, mx;  // cached corners of bounds
        CellRange cells;
        bool alive = false;
        bool large = false;
    };

    static std::uint64_t Key(int x, int y, int z);
    // The cell's id list, or nullptr when no proxy was ever filed there.
    const std::vector<int>* FindCell(std::uint64_t key) const;
    std::vector<int>& CellAt(std::uint64_t key);  // made on first use
    int CellOf(float v) const;
    CellRange RangeOf(const Vector3& mn, const Vector3& mx) const;
    // Whether RangeOf(mn, mx) == r, cheaply; false when unsure.
    bool SameCells(const CellRange& r, const Vector3& mn, const Vector3& mx) const;
    void File(int id);
    void Unfile(int id);
    // Unfile then File into `to` (neither large), with the same cell contents and order.
    void Shift(int id, const CellRange& to);
    static bool Touch(const Proxy& a, const Proxy& b);
    static bool Touch(const Proxy& a, const Vector3& mn, const Vector3& mx);

    float cellSize_ = 1.0f;
    float invCell_ = 1.0f;
    int maxCellsPerProxy_ = 64;
    int count_ = 0;
    std::vector<Proxy> proxies_;
    std::vector<int> freeIds_;
    std::vector<std::uint32_t> stamps_;
    std::uint32_t stamp_ = 0;
    std::vector<int> large_;
    static constexpr std::uint64_t kNoKey = ~0ull;
    std::vector<std::uint64_t> slotKeys_;  // power-of-two table of cell keys, kNoKey when free
    std::vector<int> slotCells_;           // slot -> index in cellIds_
    std::vector<std::uint64_t> cellKeys_;
    std::vector<std::vector<int>> cellIds_;
};

template <class Visit>
void SpatialGrid::ForEachPair(Visit&& visit) const {
    for (size_t cell = 0; cell < cellIds_.size(); ++cell) {
        const std::uint64_t key = cellKeys_[cell];
        const std::vector<int>& ids = cellIds_[cell];
        for (size_t i = 0; i < ids.size(); ++i) {
            const Proxy& a = proxies_[ids[i]];
            for (size_t j = i + 1; j < ids.size(); ++j) {
                const Proxy& b = proxies_[ids[j]];
                if (!Touch(a, b)) continue;
                // Report the pair only from the first cell the two share.
                int x = std::max(a.cells.x0, b.cells.x0), y = std::max(a.cells.y0, b.cells.y0),
                    z = std::max(a.cells.z0, b.cells.z0);
                if (Key(x, y, z) != key) continue;
                visit(std::min(ids[i], ids[j]), std::max(ids[i], ids[j]));
            }
        }
    }
    for (int l : large_) {
        const Proxy& a = proxies_[l];
        for (int id = 0; id < (int)proxies_.size(); ++id) {
            const Proxy& b = proxies_[id];
            if (!b.alive || id == l || (b.large && id < l)) continue;
            if (Touch(a, b)) visit(std::min(l, id), std::max(l, id));
        }
    }
}

}  // namespace engine
