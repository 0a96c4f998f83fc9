#include "ui/fit_text.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <cmath>

namespace ketu {

namespace {

constexpr double kMaxSqueezePerLetter = 0.5;
// QLineEdit keeps this many pixels between its frame and the text.
constexpr int kLineEditMargin = 2;

}  // namespace

QFont FontFitting(const QFont& font, const QString& text, int width) {
  const double needed = QFontMetricsF(font).horizontalAdvance(text);
  if (needed <= width || text.size() < 2) return font;
  const double perLetter = std::min(kMaxSqueezePerLetter, (needed - width) / (text.size() - 1) + 0.01);
  QFont fitted = font;
  fitted.setLetterSpacing(QFont::AbsoluteSpacing, -std::ceil(perLetter * 100) / 100);
  return fitted;
}

int TextWidthOf(const QLineEdit& edit) {
  QStyleOptionFrame option;
  option.initFrom(&edit);
  option.lineWidth = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit);
  const QRect text = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
  const QMargins margins = edit.textMargins();
  return text.width() - margins.left() - margins.right() - 2 * kLineEditMargin;
}

}  // namespace ketu
