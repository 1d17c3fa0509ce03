/*
 * Ties the numbers and bits of a brush variant to the words its XML file uses for them. Each row
 * table is wrapped in a Vocabulary or FlagSet that adds the attribute name, the message codes and,
 * for enumerations, the range of values to try; two pointer arrays then list the descriptors for
 * code that walks them all. Writers and readers share the same rows, so changing a word changes
 * both what is written and what is accepted, and files carrying the old word no longer match.
 * Everything here is constant, and the one computation is a compile-time bound on the length of
 * flag texts.
 */
#include "brushlibrary/files/BrushVocabularies.h"

#include <string>

#include "brushlibrary/files/NumberTexts.h"

namespace {

// Dab types 24 and 25 have no word: both are written empty, which reads back as 24.
constexpr ValueWord kDabTypeWords[] = {
    {0, "Circular"},
    {1, "SinglePixel"},
    {2, "StaticBristle"},
    {3, "Captured"},
    {4, "Eraser"},
    {5, "CamelHair"},
    {6, "Flat"},
    {7, "PaletteKnife"},
    {8, "BristleSpray"},
    {9, "Airbrush"},
    {10, "PixelAirbrush"},
    {11, "LineAirbrush"},
    {12, "Projection"},
    {13, "Rendered"},
    {14, "LiquidInkCamelHair"},
    {15, "LiquidInkFlat"},
    {16, "LiquidInkPaletteKnife"},
    {17, "LiquidInkBristleSpray"},
    {18, "LiquidInkAirbrush"},
    {19, "WaterColorCamelHair"},
    {20, "WaterColorFlat"},
    {21, "WaterColorPaletteKnife"},
    {22, "WaterColorBristleSpray"},
    {23, "WaterColorAirbrush"},
    {26, "DigitalOilTool"},
};

// Rows pair a value with its word explicitly, so the number does not depend on the row's position;
// it is the number the definition holds and must stay with its word.
constexpr ValueWord kBrushSourceWords[] = {
    {0, "Color"},   {1, "Gradient"},        {2, "GradientRepeat"},
    {3, "Pattern"}, {4, "PatternWithMask"}, {5, "PatternOpacity"},
};

constexpr ValueWord kStrokeTypeWords[] = {
    {0, "Single"},
    {1, "Multi"},
    {2, "Rake"},
    {3, "ImageHose"},
};

// Methods 0 and 5 have no word and are written as plug-in numbers.
constexpr ValueWord kPenTypeWords[] = {
    {1, "FlatOverwrite"},
    {2, "Opacity"},
    {3, "Subtractive"},
    {4, "GrainFlatOpacity"},
    {6, "GrainPenSubtractive"},
    {7, "GrainThresholdOverwrite"},
    {8, "GrainBandpassOpacity"},
    {9, "GrainBandpassSubtractive"},
    {10, "BandpassSubtractive"},
    {11, "CloneOpacity"},
    {12, "GrainCloneOpacity"},
    {13, "CloneFlatOverwrite"},
    {14, "GrainCloneBandpassOpacity"},
    {15, "Eraser"},
    {16, "MaskColorize"},
    {17, "Drop"},
    {18, "CloneDrop"},
    {19, "RemoveDensity"},
    {20, "IncreaseDensity"},
    {21, "GrainThresholdSubtractive"},
    {22, "GrainWetSubtractive"},
    {23, "WetRemoveDensity"},
    {24, "WetDiffuseSubtractive"},
    {25, "GrainDrop"},
    {26, "HardDrop"},
    {27, "HardGrainDrop"},
    {28, "Frisket"},
    {29, "FlatFrisket"},
    {30, "GrainBandpassOpacityMask"},
    {31, "GrainThresholdOverwriteMask"},
    {32, "GrainPenOpacityMask"},
    {33, "Linoleum"},
    {34, "GrainColorize"},
    {35, "GrainDigitalWetSubtractive"},
    {36, "DigitalWetRemoveDensity"},
    {37, "DigitalWetDiffuseSubtractive"},
    {38, "GrainMarkerSubtractive"},
    {39, "GrainMarkerOpacity"},
};

constexpr ValueWord kLiquidInkTypeWords[] = {
    {1, "InkPlusColor"},
    {2, "InkOnly"},
    {3, "ColorOnly"},
    {4, "SoftenInkPlusColor"},
    {5, "SoftenInkOnly"},
    {6, "SoftenColorOnly"},
    {7, "Resist"},
    {8, "Erase"},
    {9, "PresoftenedInkPlusColor"},
};

// A word is only unique within its own table: "Flat" is 10 here but 6 among the dab types, so a
// text has to be looked up in the vocabulary of its attribute.
constexpr ValueWord kProfileWords[] = {
    {1, "Cusp"},      {2, "Cubic"},     {3, "Linear"},      {4, "Rounded"},  {5, "WaterColor"},
    {6, "Trapezoid"}, {7, "SoftRound"}, {8, "PointedRake"}, {9, "FlatRake"}, {10, "Flat"},
    {11, "Chisel"},   {12, "Wedge"},    {13, "Pencil"},
};

constexpr ValueWord kZDrawingTypeWords[] = {
    {0, "Default"}, {1, "Pen"}, {2, "PenLimit"}, {3, "PenGrain"}, {4, "PenOriginalLum"}, {5, "PenWeaving"},
};

constexpr ValueWord kColorVariabilityWords[] = {
    {0, "HSV"},
    {1, "RGB"},
    {2, "Gradient"},
    {3, "ColorSet"},
};

constexpr ValueWord kAnimatorWords[] = {
    {1, "None"},    {2, "Velocity"}, {3, "Angle"}, {4, "Pressure"}, {5, "Wheel"},       {6, "Tilt"},
    {7, "Bearing"}, {8, "Rotation"}, {9, "Clone"}, {10, "Random"},  {11, "Sequential"},
};

// The digit ending each word is part of the text and is not the value: "RotateClone2" stands for
// 4.
constexpr ValueWord kCloneTypeWords[] = {
    {0, "NoOffsetClone0"},    {1, "NormalClone1"},       {2, "RotateScaleClone2"},      {3, "ScaleClone2"},
    {4, "RotateClone2"},      {5, "RotateMirrorClone2"}, {6, "RotateScaleShearClone3"}, {7, "BilinearClone4"},
    {8, "PerspectiveClone4"},
};

// Flag sets, in writing order.
constexpr FlagWord kDabFlagWords[] = {
    {0x1, "SinglePixel"},
    {0x2, "NewFormat"},
    {0x4, "PenPicture"},
    {0x8, "PenSpeckle"},
    {0x10, "PenStructuredClone"},
    {0x20, "SaveRestoreDamping"},
    {0x40, "SaveRestoreMouseParams"},
};

// Row order, not bit order, decides the text: 0x200060 is written
// "FullEdge|MultiColorBrush|TwoDimensionalWell", because 0x200000 sits between 0x20 and 0x40. Bit
// 0x100000 has no row, so it adds no word.
constexpr FlagWord kBehaviorFlagWords[] = {
    {0x1, "Grain"},
    {0x2, "BristleModel"},
    {0x4, "RandomGrainLookup"},
    {0x8, "SizeInvert"},
    {0x10, "RandomCloneLookup"},
    {0x20, "FullEdge"},
    {0x200000, "MultiColorBrush"},
    {0x40, "TwoDimensionalWell"},
    {0x80, "JitterInvert"},
    {0x100, "OpacityInvert"},
    {0x200, "GrainInvert"},
    {0x400, "ColorInvert"},
    {0x800, "AngleInvert"},
    {0x1000, "ResaturationInvert"},
    {0x2000, "BleedInvert"},
    {0x4000, "FeatureSizeInvert"},
    {0x8000, "FlowInvert"},
    {0x10000, "DepthInvert"},
    {0x20000, "Rank1Invert"},
    {0x40000, "Rank2Invert"},
    {0x80000, "Rank3Invert"},
    {0x400000, "DeformableBrush"},
};

// Runs from the high bit down, so 0x300 becomes "PluginFloater|PluginBrush". Bits 0x4 to 0x80 have
// no row.
constexpr FlagWord kPenControlFlagWords[] = {
    {0x200, "PluginFloater"},
    {0x100, "PluginBrush"},
    {0x2, "SaveColors"},
    {0x1, "CurrentVariant"},
};

constexpr FlagWord kZDrawingMaskWords[] = {
    {0x8, "Subtract"},
    {0x4, "Invert"},
    {0x2, "DrawDepth"},
    {0x1, "DrawColor"},
};

constexpr FlagWord kCloneFlagWords[] = {
    {0x1, "CloneObeySourceSelection"},
    {0x2, "CloneCopySourceSelection"},
    {0x4, "Clone4PtTiling"},
};

// All 32 bits have a word, from the highest down, which is why the bit field of a row must be
// unsigned: 0x80000000 does not fit an int32_t.
constexpr FlagWord kBrushControlFlagWords[] = {
    {0x80000000, "SpacingSize"},
    {0x40000000, "MinSpacing"},
    {0x20000000, "BristlesNo"},
    {0x10000000, "DabLocPlacement"},
    {0x8000000, "CloneLocVar"},
    {0x4000000, "CloneLocTime"},
    {0x2000000, "RandBrushGrain"},
    {0x1000000, "RandCloneSrc"},
    {0x800000, "BristleThickness"},
    {0x400000, "BristleClumpiness"},
    {0x200000, "BristleHairScale"},
    {0x100000, "BristleScaleSize"},
    {0x80000, "RakeContactAngle"},
    {0x40000, "RakeBrushScale"},
    {0x20000, "RakeTurnAmount"},
    {0x10000, "RakeSpreadBristle"},
    {0x8000, "RakeSoftenBrEdge"},
    {0x4000, "Resaturation"},
    {0x2000, "Bleed"},
    {0x1000, "Dryout"},
    {0x800, "Diffusion"},
    {0x400, "WetFringe"},
    {0x200, "HCVar"},
    {0x100, "SCVar"},
    {0x80, "VCVar"},
    {0x40, "UseCloneColor"},
    {0x20, "NozzleScale"},
    {0x10, "UseBrushGrid"},
    {0x8, "AddToMask"},
    {0x4, "CloneType"},
    {0x2, "UseCloneSel"},
    {0x1, "CopyCloneSel"},
};

// Bits 0x80 to 0x1 have no word. "AitbrushFlow" is the word files carry.
constexpr FlagWord kBrushControlFlag2Words[] = {
    {0x80000000, "Size"},
    {0x40000000, "PlusMinusSize"},
    {0x20000000, "SizeStep"},
    {0x10000000, "Squeeze"},
    {0x8000000, "Angle"},
    {0x4000000, "AngRng"},
    {0x2000000, "AngStep"},
    {0x1000000, "4PointCloning"},
    {0x800000, "BrushLoading"},
    {0x400000, "Damping"},
    {0x200000, "ContinuousTimeDeposition"},
    {0x100000, "Source"},
    {0x80000, "MinSize"},
    {0x40000, "Feature"},
    {0x20000, "ImpastoDrawTo"},
    {0x10000, "ImpastoDrawMethod"},
    {0x8000, "ImpastoInvert"},
    {0x4000, "ImpastoNegativeDepth"},
    {0x2000, "ImpastoDepth"},
    {0x1000, "ImpastoSmoothing"},
    {0x800, "ImpastoPlow"},
    {0x400, "AirbrushSpread"},
    {0x200, "AitbrushFlow"},
    {0x100, "AirbrushMinFlow"},
};

}  // namespace

// The header's extern declarations give these constexpr objects external linkage; without that
// include they would be local to this file and other users would not link. The last value is the
// highest one to try, not the row count: 25 rows, yet 26 is needed to reach "DigitalOilTool".
constexpr Vocabulary kDabTypes{"dab-type", kDabTypeWords, 0, 26, 17};
constexpr Vocabulary kBrushSources{"brush-source", kBrushSourceWords, 0, 5, 20};
// Plug-in stroke types start at 10, so value 12 is written "Plugin-2". Code 21 reports a malformed
// number, 22 one above kMaxPluginNumber.
constexpr Vocabulary kStrokeTypes{"stroke-type", kStrokeTypeWords, 0, 3, 23, "", 10, 21, 22};
// The plug-in base is 100 here: 103 is written "Plugin-3", and 200, as "Plugin-100", is the
// highest before code 25 applies.
constexpr Vocabulary kPenTypes{"pen-type", kPenTypeWords, 1, 39, 26, "", 100, 24, 25};
// A value without a row, such as 0, is written "InkPlusColor" and therefore comes back as 1.
constexpr Vocabulary kLiquidInkTypes{"liquid-ink-type", kLiquidInkTypeWords, 1, 9, 27, "InkPlusColor"};
constexpr Vocabulary kProfiles{"profile", kProfileWords, 1, 13, 32};
constexpr Vocabulary kZDrawingTypes{"z-drawing-type", kZDrawingTypeWords, 0, 5, 33};
constexpr Vocabulary kColorVariabilityTypes{"color-variability-type", kColorVariabilityWords, 0, 3, 36};
// Serves every expression field although it names just one attribute. A value without a row, such
// as 0, is written "None" and reads back as 1.
constexpr Vocabulary kAnimators{"radius-animator", kAnimatorWords, 1, 11, 37, "None"};
constexpr Vocabulary kCloneTypes{"clone-type", kCloneTypeWords, 0, 8, 38};

// The first code reports an unknown word, after which reading continues; the second reports a
// wrong separator, which ends it. The same order holds for the sets below.
constexpr FlagSet kDabFlags{"dab-flags", kDabFlagWords, 18, 19};
constexpr FlagSet kBehaviorFlags{"behavior-flags", kBehaviorFlagWords, 28, 29};
constexpr FlagSet kPenControlFlags{"pen-control-flags", kPenControlFlagWords, 30, 31};
constexpr FlagSet kZDrawingMask{"z-drawing-mask", kZDrawingMaskWords, 34, 35};
constexpr FlagSet kCloneFlags{"clone-flags", kCloneFlagWords, 39, 40};
constexpr FlagSet kBrushControlFlags{"brush-control-flags", kBrushControlFlagWords, 45, 46};
constexpr FlagSet kBrushControlFlags2{"brush-control-flags2", kBrushControlFlag2Words, 47, 48};

namespace {

// A set with every bit up is the longest text its writer gives.
constexpr size_t text_size(const FlagSet& set) {
  size_t size = 1;  // the terminating zero
  // Each word is charged a separator, the last one too, so the result is one above the real need.
  // For kZDrawingMask it gives 1 + 9 + 7 + 10 + 10 = 37, while the full text has 35 characters
  // plus the terminator. char_traits is used because its length can be evaluated at compile time.
  for (const FlagWord& f : set.words) size += std::char_traits<char>::length(f.word) + 1;
  return size;
}

}  // namespace

// Stops the build when a new or longer word would let a full flag set outgrow kValueTextSize. The
// sets are named one by one, so a new set needs its own term here.
static_assert(text_size(kDabFlags) <= kValueTextSize && text_size(kBehaviorFlags) <= kValueTextSize &&
              text_size(kPenControlFlags) <= kValueTextSize && text_size(kZDrawingMask) <= kValueTextSize &&
              text_size(kCloneFlags) <= kValueTextSize && text_size(kBrushControlFlags) <= kValueTextSize &&
              text_size(kBrushControlFlags2) <= kValueTextSize);

// The size is repeated in the header and both must change together. Too many entries fail to
// compile, but too few leave null pointers at the end for the code that walks the array.
const Vocabulary* const kAllVocabularies[10] = {
    &kDabTypes, &kBrushSources,  &kStrokeTypes,           &kPenTypes,  &kLiquidInkTypes,
    &kProfiles, &kZDrawingTypes, &kColorVariabilityTypes, &kAnimators, &kCloneTypes,
};
// A new flag set has to be added here by hand, with the size raised here and in the header;
// otherwise walks over this array pass it by.
const FlagSet* const kAllFlagSets[7] = {
    &kDabFlags,   &kBehaviorFlags,     &kPenControlFlags,    &kZDrawingMask,
    &kCloneFlags, &kBrushControlFlags, &kBrushControlFlags2,
};
