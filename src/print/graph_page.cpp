/*
 * Gives the graph window's page layout. ShiftedGraphPage adds or removes the print offset on the
 * size, the image origin and labels 1..6, so shifting on and then off restores a page.
 */
#include "print/graph_page.h"

namespace ketu {

GraphPage NormalGraphPage(const GraphLabels& labels) {
  GraphPage page;
  page.labels = labels;
  return page;
}

GraphPage ShiftedGraphPage(const GraphPage& page, bool on) {
  const int dx = on ? PRINT_LAYOUT_DX : -PRINT_LAYOUT_DX;
  const int dy = on ? PRINT_LAYOUT_DY : -PRINT_LAYOUT_DY;
  GraphPage shifted = page;
  shifted.width += dx;
  shifted.height += dy;
  shifted.imageLeft += dx;
  shifted.imageTop += dy;
  for (int i = 1; i <= 6; ++i) {
    shifted.labels.label[i].left += dx;
    shifted.labels.label[i].top += dy;
  }
  return shifted;
}

}  // namespace ketu
