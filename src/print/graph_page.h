// What a printed graph shows: the graph window's client area in its print
// layout (everything moved right and down on a white background, so that the
// page gets a blank margin on the left and at the top).
#pragma once

#include "graphs/canvas.h"

namespace ketu {

// The graph window's client area in its normal layout (pixels).
inline constexpr int GRAPH_CLIENT_WIDTH = 592;
inline constexpr int GRAPH_CLIENT_HEIGHT = 360;
inline constexpr int GRAPH_IMAGE_LEFT = 20;
inline constexpr int GRAPH_IMAGE_TOP = 36;
// How far the print layout moves every element.
inline constexpr int PRINT_LAYOUT_DX = 80;
inline constexpr int PRINT_LAYOUT_DY = 200;

struct GraphPage {
  int width = GRAPH_CLIENT_WIDTH;
  int height = GRAPH_CLIENT_HEIGHT;
  int imageLeft = GRAPH_IMAGE_LEFT;
  int imageTop = GRAPH_IMAGE_TOP;
  GraphLabels labels;  // [1..6], positions in client coordinates
};

// The normal layout with the labels as the graph routine left them.
GraphPage NormalGraphPage(const GraphLabels& labels);
// Moves a page into (on = true) or out of the print layout.
GraphPage ShiftedGraphPage(const GraphPage& page, bool on);

}  // namespace ketu
