/*
 * Resolves font aliases to embedded font data and makes typefaces from it, and draws the value
 * bubble and the lasso. getTypefaceForFont is consulted by JUCE for any font these looks draw, so
 * an alias used anywhere in the editor must appear in the table to get its own face.
 */
#include "lookandfeel/VelkCLAF_Base.h"

#include "VelkFontData.h"

namespace
{
    // One table row: the alias compared against a typeface name, the font bytes and their length.
    struct EmbeddedFont
    {
        const char* alias;
        const char* data;
        int size;
    };

    // Aliases in the order they are compared; the first exact match wins, so "Robot Bold Italic"
    // passes "Robot Bold" and finds its own row. Built per call: the byte pointers are globals of
    // another translation unit and must not be read during static initialisation.
    EmbeddedFont findEmbeddedFont (const juce::String& name)
    {
        using namespace VelkFonts;

        const EmbeddedFont table[] = {
            { "Robot Bold",                RobotoBold_ttf,                  RobotoBold_ttfSize },
            { "Robot Medium",              RobotoMedium_ttf,                RobotoMedium_ttfSize },
            { "Robot Medium Italic",       RobotoMediumItalic_ttf,          RobotoMediumItalic_ttfSize },
            { "Robot Regular",             RobotoRegular_ttf,               RobotoRegular_ttfSize },
            { "Robot Bold Italic",         RobotoBoldItalic_ttf,            RobotoBoldItalic_ttfSize },
            { "DSEG7ClassicMini Regular",  DSEG7ClassicBold_ttf,            DSEG7ClassicBold_ttfSize },
            { "DSEG14ClassicMini Regular", DSEG14ClassicMiniRegular_ttf,    DSEG14ClassicMiniRegular_ttfSize },
            { "Arrows",                    DejaVuSansBold_ttf,              DejaVuSansBold_ttfSize },
            { "Nevis",                     LeagueSpartanBold_otf,           LeagueSpartanBold_otfSize },
            { "Kanit Regular",             Kanit_400Regular_ttf,            Kanit_400Regular_ttfSize },
            { "Kanit Medium",              Kanit_500Medium_ttf,             Kanit_500Medium_ttfSize },
            { "Kanit Bold",                Kanit_700Bold_ttf,               Kanit_700Bold_ttfSize },
            { "Kanit SemiBold",            Kanit_600SemiBold_ttf,           Kanit_600SemiBold_ttfSize },
            { "Kanit Black",               Kanit_900Black_ttf,              Kanit_900Black_ttfSize },
            { "Refusetr",                  SpecialElite_400Regular_ttf,     SpecialElite_400Regular_ttfSize },
            { "Claire Hand Regular",       Caveat_400Regular_ttf,           Caveat_400Regular_ttfSize },
            { "Claire Hand Bold",          Caveat_700Bold_ttf,              Caveat_700Bold_ttfSize },
            { "Norican",                   Norican_400Regular_ttf,          Norican_400Regular_ttfSize },
            { "Gloria",                    GloriaHallelujah_400Regular_ttf, GloriaHallelujah_400Regular_ttfSize },
        };

        // Compares exactly and case-sensitively, so a name with different spacing or case falls
        // through to the fallback.
        for (const auto& row : table)
            if (name == row.alias)
                return row;

        // The fallback has an empty alias; only its data and size are used.
        return { "", QuicksandRegular_ttf, QuicksandRegular_ttfSize };
    }
}

juce::Typeface::Ptr VelkCLAF_Base::getTypefaceForFont (const juce::Font& font)
{
    // No cache here: JUCE's typeface cache keeps what is made, by name and style.
    const auto chosen = findEmbeddedFont (font.getTypefaceName());
    // Builds a typeface from the font bytes held in memory.
    return juce::Typeface::createSystemTypefaceFor (chosen.data, (size_t) chosen.size);
}

void VelkCLAF_Base::drawBubble (juce::Graphics& g, juce::BubbleComponent&,
                                const juce::Point<float>& tip, const juce::Rectangle<float>& body)
{
    const auto bodyArea = body.reduced (0.5f);
    // Adds a 1 px square at the tip so the area allowed for the bubble includes the arrow's point.
    const auto maximumArea = body.getUnion ({ tip.x, tip.y, 1.0f, 1.0f });
    // The arrow base is at most 15 and at most a fifth of either side. For example, a 100 by 40
    // body gives min(15, 20, 8) = 8.
    const auto arrowBase = juce::jmin (15.0f, body.getWidth() * 0.2f, body.getHeight() * 0.2f);

    juce::Path bubble;
    bubble.addBubble (bodyArea, maximumArea, tip, 5.0f, arrowBase);

    // Fixed colours: every value pop-up looks the same, whatever its component's colours are.
    g.setColour (juce::Colour (0xaa000000));
    g.fillPath (bubble);
    g.setColour (juce::Colour (0xffdddddd));
    g.strokePath (bubble, juce::PathStrokeType (1.0f));
}

void VelkCLAF_Base::drawLasso (juce::Graphics& g, juce::Component& lassoComp)
{
    // Colours are read from the lasso component only, with no search of its parents.
    g.fillAll (lassoComp.findColour (juce::LassoComponent<int>::lassoFillColourId, false));
    g.setColour (lassoComp.findColour (juce::LassoComponent<int>::lassoOutlineColourId, false));
    g.drawRect (lassoComp.getLocalBounds().toFloat(), 1.0f);
}

juce::Font VelkCLAF_Base::getSliderPopupFont (juce::Slider& slider)
{
    // The font is scaled by the slider's height. For example, 50 px gives 14.
    return juce::Font ("Robot Medium", (float) slider.getHeight() * 0.28f, juce::Font::bold);
}
