#pragma once

#include <array>

// The one rule for a band's slot-order code (the slot numbers from the first processing position
// to the last, 12345 = index order). States, presets and snapshots can hold any number; whatever
// is read passes through here before the engine or a band panel sees it, so the band sounds the
// same with or without an editor open.
namespace VelkSlotOrder
{
    constexpr int numSlots = 5;
    constexpr int defaultCode = 12345;

    // The zero-based slot at each position, first position first; false, leaving order as it was,
    // unless the code is the digits 1 to 5 each once.
    inline bool decode (int code, std::array<int, numSlots>& order) noexcept
    {
        if (code < 12345 || code > 54321)
            return false;

        std::array<int, numSlots> result {};
        int seen = 0;

        for (int p = numSlots; --p >= 0;)
        {
            const int slot = code % 10 - 1;
            code /= 10;

            if (slot < 0 || slot >= numSlots || (seen & (1 << slot)) != 0)
                return false;

            seen |= 1 << slot;
            result[(size_t) p] = slot;
        }

        order = result;
        return true;
    }

    inline bool isValid (int code) noexcept
    {
        std::array<int, numSlots> order {};
        return decode (code, order);
    }

    // What a read code becomes: itself when valid, otherwise 12345.
    inline int validOrDefault (int code) noexcept
    {
        return isValid (code) ? code : defaultCode;
    }
}
