// Cell painting of the string grids: the text starts two pixels from the
// cell's left edge and is cut at its right edge, never shortened with "...".
// The blank-padded numbers line up only with this small, fixed margin.
#pragma once

#include <QStyledItemDelegate>

namespace ketu {

class GridCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace ketu
