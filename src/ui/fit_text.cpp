#include "ui/fit_text.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace ketu {

namespace {

// QLineEdit keeps this many pixels between its frame and the text.
constexpr int kLineEditMargin = 2;

}  // namespace

int TextWidthOf(const QLineEdit& edit) {
  QStyleOptionFrame option;
  option.initFrom(&edit);
  option.lineWidth = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit);
  const QRect text = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
  const QMargins margins = edit.textMargins();
  return text.width() - margins.left() - margins.right() - 2 * kLineEditMargin;
}

}  // namespace ketu
