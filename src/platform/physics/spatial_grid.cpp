/*
 * Finds the boxes near an area by filing each box's id under every cube-shaped cell it covers,
 * with cells held in an open-addressing hash table. Boxes that cover too many cells go to a
 * separate list that cell-walking queries also scan. The cell range stored at filing time is the
 * only record of where an id sits, so it must stay unchanged until the id has been taken out of
 * those cells. Moves compare against that range to skip refiling, and queries use a per-id stamp
 * to report a box once however many cells it shares with the area.
 */
#include "platform/physics/spatial_grid.h"

#include <algorithm>

#include "platform/log.h"

namespace engine {

namespace {
// Cell numbers run from -1048575 to 1048575, so that one fits 21 bits once Key has shifted it.
constexpr int kCellLimit = (1 << 20) - 1;
}

SpatialGrid::SpatialGrid(float cellSize, int maxCellsPerProxy) {
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(cellSize > 0.0f) || !std::isfinite(cellSize)) {
        Log(LogType::Error, "SpatialGrid: cell size must be a positive number; using 1");
        cellSize = 1.0f;
    }
    cellSize_ = cellSize;
    invCell_ = 1.0f / cellSize;
    maxCellsPerProxy_ = std::max(1, maxCellsPerProxy);
}

// Packs three cell numbers into 63 bits, 21 each. The offset makes them positive: cell -1 becomes
// 1048575 and cell 0 becomes 1048576, so cells in range never share a key.
std::uint64_t SpatialGrid::Key(int x, int y, int z) {
    auto u = [](int v) { return (std::uint64_t)(std::uint32_t)(v + kCellLimit + 1) & 0x1FFFFFu; };
    return u(x) | (u(y) << 21) | (u(z) << 42);
}

namespace {
// Neighbouring cells differ in few key bits, so the high bits are mixed into the low ones the mask
// keeps. The mask works only for table sizes that are powers of two.
std::size_t SlotOf(std::uint64_t key, std::size_t mask) {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdull;
    key ^= key >> 33;
    return static_cast<std::size_t>(key) & mask;
}
}  // namespace

// Looks up without creating, so queries over empty space add no cells. Cells are never removed, so
// the first empty slot on the probe path proves the key absent; the half-empty table guarantees
// there is one.
const std::vector<int>* SpatialGrid::FindCell(std::uint64_t key) const {
    if (slotKeys_.empty()) return nullptr;
    std::size_t mask = slotKeys_.size() - 1;
    for (std::size_t s = SlotOf(key, mask);; s = (s + 1) & mask) {
        if (slotKeys_[s] == key) return &cellIds_[slotCells_[s]];
        if (slotKeys_[s] == kNoKey) return nullptr;
    }
}

std::vector<int>& SpatialGrid::CellAt(std::uint64_t key) {
    // Counts the cell that may be added: with 32 cells in 64 slots, 33 * 2 = 66 exceeds 64 and the
    // table doubles to 128. An empty table starts at 64 here.
    if ((cellIds_.size() + 1) * 2 > slotKeys_.size()) {
        // Grow to keep the table at most half full, and re-seat every cell.
        std::size_t size = std::max<std::size_t>(64, slotKeys_.size() * 2);
        slotKeys_.assign(size, kNoKey);
        slotCells_.assign(size, -1);
        // The mask has changed, so each key needs a new slot; the id lists stay put, as cellKeys_
        // and cellIds_ share an index.
        for (std::size_t c = 0; c < cellKeys_.size(); ++c) {
            std::size_t s = SlotOf(cellKeys_[c], size - 1);
            while (slotKeys_[s] != kNoKey) s = (s + 1) & (size - 1);
            slotKeys_[s] = cellKeys_[c];
            slotCells_[s] = static_cast<int>(c);
        }
    }
    std::size_t mask = slotKeys_.size() - 1;
    std::size_t s = SlotOf(key, mask);
    for (; slotKeys_[s] != kNoKey; s = (s + 1) & mask)
        if (slotKeys_[s] == key) return cellIds_[slotCells_[s]];
    slotKeys_[s] = key;
    slotCells_[s] = static_cast<int>(cellIds_.size());
    cellKeys_.push_back(key);
    cellIds_.emplace_back();
    return cellIds_.back();
}

// Rounds down, not towards zero: -0.5 cells gives -1, not 0. Clamping happens before the cast,
// which would be undefined for a float too big for int.
int SpatialGrid::CellOf(float v) const {
    float c = std::floor(v * invCell_);
    if (!(c > -kCellLimit)) return -kCellLimit;  // also catches NaN
    if (c > kCellLimit) return kCellLimit;
    return (int)c;
}

// The upper cell is never below the lower one, so even inverted bounds cover one cell.
SpatialGrid::CellRange SpatialGrid::RangeOf(const Vector3& mn, const Vector3& mx) const {
    CellRange r;
    r.x0 = CellOf(mn.x);
    r.y0 = CellOf(mn.y);
    r.z0 = CellOf(mn.z);
    r.x1 = std::max(r.x0, CellOf(mx.x));
    r.y1 = std::max(r.y0, CellOf(mx.y));
    r.z1 = std::max(r.z0, CellOf(mx.z));
    return r;
}

bool SpatialGrid::Touch(const Proxy& a, const Proxy& b) { return Touch(a, b.mn, b.mx); }

// The comparisons include equality, so boxes that share only a face touch.
bool SpatialGrid::Touch(const Proxy& a, const Vector3& mn, const Vector3& mx) {
    return a.mn.x <= mx.x && a.mx.x >= mn.x && a.mn.y <= mx.y && a.mx.y >= mn.y && a.mn.z <= mx.z &&
           a.mx.z >= mn.z;
}

void SpatialGrid::File(int id) {
    Proxy& p = proxies_[id];
    p.cells = RangeOf(p.mn, p.mx);
    p.large = p.cells.Count() > maxCellsPerProxy_;
    if (p.large) {
        large_.push_back(id);
        return;
    }
    for (int z = p.cells.z0; z <= p.cells.z1; ++z)
        for (int y = p.cells.y0; y <= p.cells.y1; ++y)
            for (int x = p.cells.x0; x <= p.cells.x1; ++x) CellAt(Key(x, y, z)).push_back(id);
}

// Reads the cells and the large flag as File left them, so it must run before either is
// overwritten. The new bounds may already be in place, as Move has them.
void SpatialGrid::Unfile(int id) {
    Proxy& p = proxies_[id];
    if (p.large) {
        large_.erase(std::find(large_.begin(), large_.end(), id));
        return;
    }
    for (int z = p.cells.z0; z <= p.cells.z1; ++z)
        for (int y = p.cells.y0; y <= p.cells.y1; ++y)
            for (int x = p.cells.x0; x <= p.cells.x1; ++x) {
                std::vector<int>& ids = CellAt(Key(x, y, z));
                // The last id fills the gap, so removal shifts nothing but changes the order:
                // taking 4 from 4, 7, 9 leaves 9, 7.
                auto at = std::find(ids.begin(), ids.end(), id);
                if (at != ids.end()) {
                    *at = ids.back();
                    ids.pop_back();
                }
                // Empty cells stay: movers come back, and re-creating cells costs allocations.
            }
}

int SpatialGrid::Add(const Bounds& bounds) {
    int id = 0;
    // A reused id keeps its old stamp, which is harmless because Query advances the stamp before
    // comparing.
    if (!freeIds_.empty()) {
        id = freeIds_.back();
        freeIds_.pop_back();
    } else {
        id = (int)proxies_.size();
        proxies_.emplace_back();
        stamps_.push_back(0);
    }
    Proxy& p = proxies_[id];
    p.bounds = bounds;
    p.mn = bounds.min();
    p.mx = bounds.max();
    p.alive = true;
    File(id);
    ++count_;
    return id;
}

// Inlined: it runs on every move, and the call cost about as much as the test.
[[gnu::always_inline]] inline bool SpatialGrid::SameCells(const CellRange& r, const Vector3& mn, const Vector3& mx) const {
    // floor(s) == c exactly when c <= s < c + 1; the clamped border cells take the slow way.
    auto same = [&](float lo, float hi, int c0, int c1) {
        // A border cell also holds everything clamped into it, so the one-cell-wide test below
        // would not describe it.
        if (c0 <= -kCellLimit || c1 >= kCellLimit) return false;
        const float s0 = lo * invCell_, s1 = hi * invCell_;
        const float f0 = static_cast<float>(c0), f1 = static_cast<float>(c1);
        if (!(s0 >= f0 && s0 < f0 + 1.0f)) return false;
        // For one cell only the upper limit matters: a `hi` below `lo` is still filed in c0, as
        // RangeOf does.
        return c1 == c0 ? s1 < f0 + 1.0f : (s1 >= f1 && s1 < f1 + 1.0f);
    };
    return same(mn.x, mx.x, r.x0, r.x1) && same(mn.y, mx.y, r.y0, r.y1) && same(mn.z, mx.z, r.z0, r.z1);
}

void SpatialGrid::Move(int id, const Bounds& bounds) {
    if (!Contains(id)) return;
    Proxy& p = proxies_[id];
    const Vector3 mn = bounds.min(), mx = bounds.max();
    // Stored before the early returns, because Query tests these bounds even when the cells stay
    // the same.
    p.bounds = bounds;
    p.mn = mn;
    p.mx = mx;
    // Most moves stay within their cells (a spin, a small step): tell that without the floors.
    if (SameCells(p.cells, mn, mx)) return;
    const CellRange to = RangeOf(mn, mx);
    if (to == p.cells) return;
    // Shift handles only ids filed in cells, so a proxy that is or becomes large is refiled whole.
    if (p.large || to.Count() > maxCellsPerProxy_) {
        Unfile(id);
        File(id);
        return;
    }
    Shift(id, to);
}

static bool InRange(int x, int y, int z, int x0, int y0, int z0, int x1, int y1, int z1) {
    return x >= x0 && x <= x1 && y >= y0 && y <= y1 && z >= z0 && z <= z1;
}

void SpatialGrid::Shift(int id, const CellRange& to) {
    // Unfile then File, cell by cell, with one look-up per cell: a cell the proxy leaves loses it as
    // Unfile takes it out (the last id fills its place); a cell it keeps ends as Unfile + File leave
    // it (the id swapped with the last); new cells get it last, made in File's order.
    Proxy& p = proxies_[id];
    const CellRange from = p.cells;
    for (int z = from.z0; z <= from.z1; ++z)
        for (int y = from.y0; y <= from.y1; ++y)
            for (int x = from.x0; x <= from.x1; ++x) {
                // With x cells 2 to 3 becoming 3 to 4, this pass clears cell 2 and skips 3; the
                // next keeps 3 and adds 4.
                if (InRange(x, y, z, to.x0, to.y0, to.z0, to.x1, to.y1, to.z1)) continue;
                std::vector<int>& ids = CellAt(Key(x, y, z));
                auto at = std::find(ids.begin(), ids.end(), id);
                if (at != ids.end()) {
                    *at = ids.back();
                    ids.pop_back();
                }
            }
    for (int z = to.z0; z <= to.z1; ++z)
        for (int y = to.y0; y <= to.y1; ++y)
            for (int x = to.x0; x <= to.x1; ++x) {
                std::vector<int>& ids = CellAt(Key(x, y, z));
                if (InRange(x, y, z, from.x0, from.y0, from.z0, from.x1, from.y1, from.z1)) {
                    auto at = std::find(ids.begin(), ids.end(), id);
                    if (at != ids.end()) {
                        std::iter_swap(at, ids.end() - 1);
                        continue;
                    }
                }
                ids.push_back(id);
            }
    p.cells = to;
    p.large = false;
}

// Changes the bounds without refiling. The new box must stay within the filed cells, which
// CellsAre can check beforehand, or a query walking cells can miss it.
void SpatialGrid::SetBoundsInPlace(int id, const Bounds& bounds) {
    if (!Contains(id)) return;
    Proxy& p = proxies_[id];
    p.bounds = bounds;
    p.mn = bounds.min();
    p.mx = bounds.max();
}

bool SpatialGrid::CellsAre(int id, const Vector3& mn, const Vector3& mx) const {
    return Contains(id) && RangeOf(mn, mx) == proxies_[id].cells;
}

// Clearing `alive` makes a second Remove return early, so an id is not put on the free list twice.
void SpatialGrid::Remove(int id) {
    if (!Contains(id)) return;
    Unfile(id);
    proxies_[id].alive = false;
    freeIds_.push_back(id);
    --count_;
}

bool SpatialGrid::Contains(int id) const { return id >= 0 && id < (int)proxies_.size() && proxies_[id].alive; }

const Bounds& SpatialGrid::BoundsOf(int id) const {
    static const Bounds kNone;
    return Contains(id) ? proxies_[id].bounds : kNone;
}

// Appends to `out` without clearing it. The stamps belong to the grid, so queries on one grid must
// not overlap in time.
void SpatialGrid::Query(const Bounds& area, std::vector<int>& out) {
    Vector3 mn = area.min(), mx = area.max();
    if (++stamp_ == 0) {  // wrapped: old marks could collide with the new stamp
        std::fill(stamps_.begin(), stamps_.end(), 0u);
        stamp_ = 1;
    }
    auto take = [&](int id) {
        if (stamps_[id] == stamp_) return;
        // Marked before the test, so a box that fails is not tested again from its other cells.
        stamps_[id] = stamp_;
        if (Touch(proxies_[id], mn, mx)) out.push_back(id);
    };
    CellRange r = RangeOf(mn, mx);
    // With 10 proxies, an area of 3 x 3 x 3 = 27 cells takes this path. It reaches large proxies
    // too, hence the return before their list.
    if (r.Count() > (long long)count_) {
        // A huge area: walking the proxies is cheaper than walking the empty cells.
        for (int id = 0; id < (int)proxies_.size(); ++id)
            if (proxies_[id].alive) take(id);
        return;
    }
    for (int z = r.z0; z <= r.z1; ++z)
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) {
                const std::vector<int>* ids = FindCell(Key(x, y, z));
                if (!ids) continue;
                for (int id : *ids) take(id);
            }
    for (int id : large_) take(id);
}

}  // namespace engine
