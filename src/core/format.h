// Number display and the reading of typed numbers, independent of the
// process locale.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/format_settings.h"
#include "core/registry.h"

namespace ketu {

// All number display of the main window (grid, list, editors).
std::string FormatNumber(bool integer, int width, int decimals, double x);
std::string FormatParameter(const TypPar& p, const FormatSettings& settings);
// The same texts written over `out`, whose storage a repaint can reuse.
void FormatNumberInto(std::string& out, bool integer, int width, int decimals, double x);
void FormatParameterInto(std::string& out, const TypPar& p, const FormatSettings& settings);
std::string FormatElement(double x, const FormatSettings& settings);
// Line i (from 1) of the value list showing value x.
std::string ValueListLine(int i, double x, const FormatSettings& settings);
// x in fixed point with exactly `decimals` digits, blank-padded on the left to `width`.
std::string FixedText(double x, int width, int decimals);
// The same digits without padding, written into `buffer` (no allocation).
using FixedBuffer = std::array<char, 400>;  // 1e308 in full plus the decimals
std::string_view FixedDigits(double x, int decimals, FixedBuffer& buffer);

// Every blank removed, every comma turned into a point.
std::string NormalizeNumberText(const std::string& text);
// The whole text as a finite decimal number (optional sign, digits with an
// optional point, optional exponent); no nan, inf or hexadecimal forms.
std::optional<double> ReadNumber(const std::string& text);
// A typed number: read as it stands; failing that, `text` is replaced by its
// normalized form and read again. Empty after normalizing is no number.
std::optional<double> ReadTypedNumber(std::string& text);

}  // namespace ketu
