#pragma once
// A set of number sets. A grid, or a half of one, is a set of numbers 1..75 and so fits
// one 128-bit mask; an open-addressing table of masks answers "seen before?" in a few
// nanoseconds and takes 32 bytes per grid at most.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orb::cards {

using GridMask = unsigned __int128;

inline GridMask numberBit(int number)
{
    return (number >= 1 && number <= 75) ? (GridMask(1) << (number - 1)) : GridMask(0);
}

// A grid (or a half) from its columns' bits, bit k of column c for the number 15c + k + 1.
inline GridMask gridMask(const std::array<std::uint32_t, 5>& columns)
{
    GridMask m = 0;
    for (int c = 0; c < 5; ++c)
        m |= GridMask(columns[size_t(c)] & 0x7FFF) << (15 * c);
    return m;
}

class MaskSet {
public:
    MaskSet() { rehash(1024); }

    bool contains(GridMask m) const
    {
        if (m == 0)
            return false;
        for (std::size_t i = slotOf(m);; i = (i + 1) & m_mask) {
            const GridMask s = m_slots[i];
            if (s == m)
                return true;
            if (s == 0)
                return false;
        }
    }

    // False when the mask was there already. The empty mask is never stored.
    bool insert(GridMask m)
    {
        if (m == 0)
            return false;
        if ((m_size + 1) * 2 > m_slots.size())
            rehash(m_slots.size() * 2);
        for (std::size_t i = slotOf(m);; i = (i + 1) & m_mask) {
            GridMask& s = m_slots[i];
            if (s == m)
                return false;
            if (s == 0) {
                s = m;
                ++m_size;
                return true;
            }
        }
    }

    void reserve(std::size_t count)
    {
        std::size_t want = m_slots.size();
        while (count * 2 > want)
            want *= 2;
        if (want != m_slots.size())
            rehash(want);
    }

    std::size_t size() const { return m_size; }
    void clear()
    {
        m_slots.assign(1024, 0);
        m_mask = 1023;
        m_size = 0;
    }

private:
    std::size_t slotOf(GridMask m) const
    {
        std::uint64_t x = std::uint64_t(m) ^ (std::uint64_t(m >> 64) * 0x9E3779B97F4A7C15ull);
        x ^= x >> 30;
        x *= 0xBF58476D1CE4E5B9ull;
        x ^= x >> 27;
        x *= 0x94D049BB133111EBull;
        x ^= x >> 31;
        return std::size_t(x) & m_mask;
    }

    void rehash(std::size_t capacity)
    {
        std::vector<GridMask> old;
        old.swap(m_slots);
        m_slots.assign(capacity, 0);
        m_mask = capacity - 1;
        m_size = 0;
        for (GridMask m : old)
            if (m != 0)
                insert(m);
    }

    std::vector<GridMask> m_slots;
    std::size_t m_mask = 0;
    std::size_t m_size = 0;
};

// A set of halves of one model's grids. A half holds a fixed count of numbers in each column
// (75x25's first half: five of B and five of I), so it is one index below the product of
// C(15, count) over its columns: a combination's rank per column, mixed radix. Where that
// product is small (75x25: 3003² = 9,018,009, 1.1 MB of bits) one bit per possible half
// stays in the cache where a table of masks for a million grids (32 MB) misses it on every
// probe. A larger product, or a mask of another shape (a bank written elsewhere), goes to a
// MaskSet, so the answers are the MaskSet's for every mask.
class HalfSet {
public:
    // perColumn[c]: the numbers a half holds in column c (0 for a column outside it).
    explicit HalfSet(const std::array<int, 5>& perColumn = {})
    {
        std::uint64_t space = 1;
        m_outside = ~GridMask(0);
        for (int c = 0; c < 5; ++c) {
            if (perColumn[size_t(c)] == 0)
                continue;
            m_outside &= ~(GridMask(0x7FFF) << (15 * c));
            m_count[size_t(m_columns)] = perColumn[size_t(c)];
            m_stride[size_t(m_columns)] = std::uint32_t(space);
            m_shift[size_t(m_columns)] = 15 * c;
            ++m_columns;
            space *= choose15(perColumn[size_t(c)]);
        }
        // Up to 2 MB of bits; beyond that the bitmap would miss the cache as the table does.
        if (space <= (std::uint64_t(1) << 24))
            m_bits.assign(size_t((space + 63) / 64), 0);
    }

    bool contains(GridMask m) const
    {
        std::uint32_t i;
        if (m == 0)
            return false;
        if (!m_bits.empty() && indexOf(m, i))
            return m_bits[i >> 6] >> (i & 63) & 1;
        return m_other.contains(m);
    }

    // Starts loading the half's word of bits, so that a contains() a little later finds it in
    // the cache instead of waiting for memory.
    void prefetch(GridMask m) const
    {
        std::uint32_t i;
        if (!m_bits.empty() && indexOf(m, i))
            __builtin_prefetch(&m_bits[i >> 6]);
    }

    // False when the half was there already. The empty mask is never stored.
    bool insert(GridMask m)
    {
        std::uint32_t i;
        if (m == 0)
            return false;
        if (!m_bits.empty() && indexOf(m, i)) {
            std::uint64_t& word = m_bits[i >> 6];
            const std::uint64_t bit = std::uint64_t(1) << (i & 63);
            if (word & bit)
                return false;
            word |= bit;
            ++m_size;
            return true;
        }
        if (!m_other.insert(m))
            return false;
        ++m_size;
        return true;
    }

    void reserve(std::size_t count)
    {
        if (m_bits.empty())
            m_other.reserve(count);
    }
    std::size_t size() const { return m_size; }
    bool usesBits() const { return !m_bits.empty(); }
    void clear()
    {
        std::fill(m_bits.begin(), m_bits.end(), 0);
        m_other.clear();
        m_size = 0;
    }

private:
    static constexpr std::uint64_t choose15(int k)
    {
        std::uint64_t r = 1;
        for (int i = 0; i < k; ++i)
            r = r * std::uint64_t(15 - i) / std::uint64_t(i + 1);
        return r;
    }

    // The rank of a column's numbers (15 bits) among the combinations of as many numbers:
    // the combinatorial number system, sum of C(position, j) for the j-th lowest number.
    static const std::array<std::uint16_t, 1 << 15>& ranks()
    {
        static const std::array<std::uint16_t, 1 << 15> table = [] {
            std::array<std::array<std::uint32_t, 16>, 16> c{};
            for (int n = 0; n < 16; ++n) {
                c[size_t(n)][0] = 1;
                for (int k = 1; k <= n; ++k)
                    c[size_t(n)][size_t(k)] = c[size_t(n - 1)][size_t(k - 1)] + (k < n ? c[size_t(n - 1)][size_t(k)] : 0);
            }
            std::array<std::uint16_t, 1 << 15> t{};
            for (std::uint32_t bits = 0; bits < (1u << 15); ++bits) {
                std::uint32_t r = 0;
                int j = 0;
                for (int p = 0; p < 15; ++p)
                    if (bits >> p & 1)
                        r += c[size_t(p)][size_t(++j)];
                t[bits] = std::uint16_t(r);
            }
            return t;
        }();
        return table;
    }

    // Bits set in 15 bits, without the library call that std::popcount is on the amd64 baseline.
    static int count15(std::uint32_t x)
    {
        x = x - ((x >> 1) & 0x5555);
        x = (x & 0x3333) + ((x >> 2) & 0x3333);
        x = (x + (x >> 4)) & 0x0F0F;
        return int((x + (x >> 8)) & 0x1F);
    }

    bool indexOf(GridMask m, std::uint32_t& index) const
    {
        if (m & m_outside)
            return false;
        const auto& rank = ranks();
        std::uint32_t i = 0;
        for (int k = 0; k < m_columns; ++k) {
            const auto column = std::uint32_t(m >> m_shift[size_t(k)]) & 0x7FFF;
            if (count15(column) != m_count[size_t(k)])
                return false;
            i += rank[column] * m_stride[size_t(k)];
        }
        index = i;
        return true;
    }

    // The columns the half holds numbers of, in order; every bit outside them makes a mask of
    // another shape.
    int m_columns = 0;
    std::array<int, 5> m_count{};
    std::array<std::uint32_t, 5> m_stride{};
    std::array<int, 5> m_shift{};
    GridMask m_outside = 0;
    std::vector<std::uint64_t> m_bits;  // empty: every half goes to m_other
    MaskSet m_other;
    std::size_t m_size = 0;
};

} // namespace orb::cards
