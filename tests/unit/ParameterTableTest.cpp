/*
 * Checks the 216-row parameter table that ParameterTable::build fills: four parallel lists of ids,
 * names, ranges and defaults, all indexed by row number and required to stay the same length. The
 * tests pin the row count and uniqueness, the id and name at sampled rows, the range and default
 * rule for every row, and that build replaces whatever the lists held before. makeTable gives a
 * freshly built table, and inAny tests a row against inclusive spans.
 */
#include <gtest/gtest.h>
#include <set>
#include "core/ParameterTable.h"

namespace
{
    // Builds from a default-constructed table, so tests using it see what build produces when it
    // starts from empty lists.
    ParameterTable makeTable()
    {
        ParameterTable t;
        t.build();
        return t;
    }

    // Both bounds are inclusive: row 12 is inside { 8, 12 } and row 13 is not. An empty span list
    // gives false.
    bool inAny (int row, std::initializer_list<std::pair<int, int>> spans)
    {
        for (auto [a, b] : spans)
            if (row >= a && row <= b)
                return true;
        return false;
    }
}

TEST (ParameterTable, HasExactly216DistinctRows)
{
    auto t = makeTable();
    // ASSERT stops the test if any list is short, so the later indexing and set sizes never read
    // past a list.
    ASSERT_EQ (t.ids.size(), 216);
    ASSERT_EQ (t.names.size(), 216);
    ASSERT_EQ (t.ranges.size(), 216);
    ASSERT_EQ (t.defaults.size(), 216);

    // Sets drop duplicates, so a size of 216 shows that no two rows share an id or a name.
    std::set<juce::String> ids (t.ids.begin(), t.ids.end());
    std::set<juce::String> names (t.names.begin(), t.names.end());
    EXPECT_EQ (ids.size(), 216u);
    EXPECT_EQ (names.size(), 216u);

    for (auto& id : t.ids)
        EXPECT_EQ (id, id.toLowerCase()) << id;
}

TEST (ParameterTable, RowsNamedByTheirPosition)
{
    struct Row { int row; const char* id; const char* name; };
    // Row 160 is listed after 162. The loop indexes by r.row, so the order of this list does not
    // matter.
    const Row rows[] = {
        { 0,   "lowband_input",       "LowBand Input" },
        { 7,   "lowband_bypass",      "LowBand Bypass" },
        { 8,   "lowband_fxslot1",     "Low FX Type1" },
        { 18,  "lowband_fx1knob1",    "Low FX1 Knob1" },
        { 23,  "lowband_fx1button1",  "Low FX1 Button1" },
        { 62,  "lowband_fx5button4",  "Low FX5 Button4" },
        { 63,  "midband_input",       "MidBand Input" },
        { 65,  "midband_pan",         "MidBand Pan" },
        { 71,  "midband_fxslot1",     "Mid FX Type1" },
        { 80,  "midband_slotonoff5",  "Mid Slot OnOff5" },
        { 133, "highband_bypass",     "HighBand Bypass" },
        { 138, "highband_fxslot5",    "High FX Type5" },
        { 139, "highband_slotonoff1", "High Slot OnOff1" },
        { 162, "highband_fx3knob1",   "High FX3 Knob1" },
        { 160, "highband_fx2button3", "High FX2 Button3" },
        { 188, "highband_fx5button4", "High FX5 Button4" },
        { 189, "masterfx_type",       "Master FX Type" },
        { 190, "masterfx_onoff",      "Master FX ON/OFF" },
        { 194, "masterfx_knob4",      "Master FX Knob4" },
        { 199, "masterfx_button4",    "Master FX Button4" },
        { 200, "mastereq_onoff",      "Master EQ ON/OFF" },
        { 206, "mastereq_highfreq",   "Master High Freq" },
        { 209, "master_width",        "dummy" },
        { 211, "master_limit",        "Master Limiter" },
        { 213, "lowmid_freq",         "Low/Mid Freq" },
        { 214, "midhigh_freq",        "Mid/High Freq" },
        { 215, "inout_lock",          "InOut Lock" },
    };

    auto t = makeTable();

    for (auto& r : rows)
    {
        EXPECT_EQ (t.ids[r.row], juce::String (r.id)) << r.row;
        EXPECT_EQ (t.names[r.row], juce::String (r.name)) << r.row;
    }
}

TEST (ParameterTable, RangesAndDefaults)
{
    auto t = makeTable();

    for (int row = 0; row < 216; ++row)
    {
        const auto& r = t.ranges[row];
        // Effect-type rows are the five slots of each band (8..12, 71..75, 134..138) and the
        // master effect type at 189. They span 0..28, and every other row spans 0..1.
        const bool effectType = inAny (row, { { 8, 12 }, { 71, 75 }, { 134, 138 }, { 189, 189 } });

        EXPECT_EQ (r.start, 0.0f) << row;
        EXPECT_EQ (r.end, effectType ? 28.0f : 1.0f) << row;
        // Only row 215 is stepped in whole units. Every other row is continuous, with interval 0.
        EXPECT_EQ (r.interval, row == 215 ? 1.0f : 0.0f) << row;
        EXPECT_EQ (r.skew, 1.0f) << row;
        EXPECT_FALSE (r.symmetricSkew) << row;

        float expected = 0.0f;
        // Rows default to 1 for slot on/off and master effect on/off, and to 0.5 for each band's
        // first four rows, rows 201..210 and the two crossover rows 213..214. All other rows
        // default to 0. For example, row 209 falls in 201..210, so its default is 0.5.
        if (inAny (row, { { 13, 17 }, { 76, 80 }, { 139, 143 }, { 190, 190 } }))
            expected = 1.0f;
        else if (inAny (row, { { 0, 3 }, { 63, 66 }, { 126, 129 }, { 201, 210 }, { 213, 214 } }))
            expected = 0.5f;

        EXPECT_EQ (t.defaults[row], expected) << row << " " << t.ids[row];
    }
}

TEST (ParameterTable, RebuildDoesNotDependOnPreviousContent)
{
    ParameterTable t;
    // Leaves the lists mismatched and filled with wrong content (one id, one default, 300 names),
    // so build must clear them rather than append to them.
    t.ids.add ("junk");
    t.defaults.add (7.0f);
    for (int i = 0; i < 300; ++i)
        t.names.add ("x");
    t.build();

    auto fresh = makeTable();
    // The pre-filled table must end up identical to a fresh one in ids, names and defaults.
    EXPECT_EQ (t.ids, fresh.ids);
    EXPECT_EQ (t.names, fresh.names);
    EXPECT_EQ (t.defaults, fresh.defaults);
}
