/*
 * Paints each grid cell itself rather than through the style: it fills the cell with the palette's
 * highlight or base brush, asks FontFitting for a font given the text and the width inside the
 * margin, and draws one left-aligned, vertically centred line clipped to the cell.
 */
#include "ui/grid_cell_delegate.h"

#include <QPainter>

#include "ui/fit_text.h"

namespace ketu {

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem item = option;
  initStyleOption(&item, index);
  const bool selected = item.state & QStyle::State_Selected;
  const QPalette::ColorGroup group = item.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
  painter->save();
  painter->fillRect(item.rect, item.palette.brush(group, selected ? QPalette::Highlight : QPalette::Base));
  painter->setPen(item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
  // Two pixels of left margin; on the right the text is clipped by the cell rect, not elided.
  const QRect textRect = item.rect.adjusted(2, 0, 0, 0);
  painter->setFont(FontFitting(item.font, item.text, textRect.width()));
  painter->setClipRect(item.rect);
  painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, item.text);
  painter->restore();
}

}  // namespace ketu
