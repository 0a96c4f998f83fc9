// The graph window's drawing: clears the image, sets the frame and runs the
// current Computation's graph routine.
#pragma once

#include "graphs/canvas.h"

namespace ketu {

class App;

inline constexpr int GRAPH_IMAGE_WIDTH = 524;
inline constexpr int GRAPH_IMAGE_HEIGHT = 300;

// What the window's activation does: white image with a black border,
// GraphFrame (1, width - 2, 1, height - 1), then the graph routine.
void DrawGraphWindow(App& app, Canvas& canvas, GraphLabels& labels);

}  // namespace ketu
