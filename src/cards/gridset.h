#pragma once
// A set of number sets. A grid, or a half of one, is a set of numbers 1..75 and so fits
// one 128-bit mask; an open-addressing table of masks answers "seen before?" in a few
// nanoseconds and takes 32 bytes per grid at most.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orb::cards {

using GridMask = unsigned __int128;

inline GridMask numberBit(int number)
{
    return (number >= 1 && number <= 75) ? (GridMask(1) << (number - 1)) : GridMask(0);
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

} // namespace orb::cards
