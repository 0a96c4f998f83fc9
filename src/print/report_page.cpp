/*
 * Lays out the printed report pages on a Canvas in fixed page units, top to bottom: each Draw
 * helper takes a y, draws, and returns the y just below its block, and the page functions chain
 * these calls. Widths and heights are measured with the canvas's current font, so helpers select
 * the font before measuring. Text that could overflow passes through FitToWidth. Graph closures
 * are drawn clipped to the rectangle the layout gives them, or framed with axis labels by
 * DrawFramedGraph. Both page functions fill the page white first.
 */
#include "print/report_page.h"

#include <algorithm>
#include <numeric>

namespace ketu {

namespace {

constexpr Font kTitleFont{18, true};
constexpr Font kSectionFont{12, true};
constexpr Font kGraphTitleFont{11, true};
constexpr Font kBodyFont{10, false};
constexpr Font kBodyBoldFont{10, true};
constexpr Font kFooterFont{8, false};

constexpr int kContentLeft = REPORT_PAGE_MARGIN;
constexpr int kContentWidth = REPORT_PAGE_WIDTH - 2 * REPORT_PAGE_MARGIN;
constexpr int kContentBottom = REPORT_PAGE_HEIGHT - REPORT_PAGE_MARGIN;
// kGap separates blocks and columns; blocks that belong together are half a gap apart.
constexpr int kGap = 10;
constexpr int kCellPadding = 4;

// All three bytes are equal, so this is the same light grey whichever byte is read as red.
constexpr Colour kHeadingFill = 0xEBEBEB;
constexpr Colour kRuleColour = colour::Silver;

// The graphs' heights are what the fixed blocks leave, within these bounds.
constexpr int kChartMinHeight = 110;
constexpr int kChartMaxHeight = 200;
constexpr int kProbabilityPlotMinHeight = 190;
constexpr int kHistogramMinHeight = 190;
// The probability plot's share of the width beside the card.
constexpr int kProbabilityPlotWidth = kContentWidth * 38 / 100;
// The capability table's share of the width beside the histogram: as much
// as its texts need, within these bounds.
constexpr int kCapabilityTableMinWidth = kContentWidth * 50 / 100;
constexpr int kCapabilityTableMaxWidth = kContentWidth * 64 / 100;

// Right and Bottom are x + w and y + h, the far edges passed on as clip and graph bounds.
struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  int Right() const { return x + w; }
  int Bottom() const { return y + h; }
};

void WriteText(Canvas& canvas, int x, int y, const std::string& text, Font font, Colour colour = colour::Black) {
  canvas.SetFont(font);
  canvas.SetFontColour(colour);
  // A clear brush leaves the background under the text, so headings keep their grey fill.
  canvas.SetBrushStyle(BrushStyle::Clear);
  canvas.TextOut(x, y, text);
}

// Both measuring helpers leave their font selected, and later TextWidth or TextHeight calls
// measure with it.
int LineHeight(Canvas& canvas, Font font) {
  canvas.SetFont(font);
  return canvas.TextHeight();
}

int TextWidthIn(Canvas& canvas, const std::string& text, Font font) {
  canvas.SetFont(font);
  return canvas.TextWidth(text);
}

void FillRect(Canvas& canvas, int x1, int y1, int x2, int y2, Colour fill, Colour outline) {
  canvas.SetPen(outline);
  canvas.SetBrush(fill, BrushStyle::Solid);
  canvas.Rectangle(x1, y1, x2, y2);
}

void HorizontalRule(Canvas& canvas, int x1, int x2, int y, Colour colour) {
  canvas.SetPen(colour);
  canvas.MoveTo(x1, y);
  canvas.LineTo(x2, y);
}

// ----- header and fields -----

int SectionTitleHeight(Canvas& canvas) { return LineHeight(canvas, kSectionFont) + 2; }

int DrawSectionTitle(Canvas& canvas, const std::string& title, int x, int y, int width) {
  canvas.SetFont(kSectionFont);
  WriteText(canvas, x, y, FitToWidth(canvas, title, width), kSectionFont);
  // The step below the title is its line height plus 2, the same value SectionTitleHeight gives
  // for layout done before drawing.
  return y + SectionTitleHeight(canvas);
}

int RowHeight(Canvas& canvas) { return LineHeight(canvas, kBodyFont) + 3; }

// "Label: value" cells, `columns` to a line, left to right.
int FieldsHeight(Canvas& canvas, const std::vector<PageField>& fields, int columns) {
  // Rounded up: 5 fields in 2 columns make 3 lines.
  const int lines = (static_cast<int>(fields.size()) + columns - 1) / columns;
  return lines * RowHeight(canvas);
}

int DrawFields(Canvas& canvas, const std::vector<PageField>& fields, int x, int y, int width, int columns) {
  const int columnWidth = (width - (columns - 1) * kGap) / columns;
  const int rowHeight = RowHeight(canvas);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const int cx = x + static_cast<int>(i % columns) * (columnWidth + kGap);
    const int cy = y + static_cast<int>(i / columns) * rowHeight;
    // An empty label writes no ": ", so the value starts at the column's left edge.
    const std::string label = fields[i].label.empty() ? std::string() : fields[i].label + ": ";
    canvas.SetFont(kBodyBoldFont);
    // The label takes at most half the column; the value gets what the shown label leaves.
    const std::string shownLabel = FitToWidth(canvas, label, columnWidth / 2);
    const int labelWidth = canvas.TextWidth(shownLabel);
    WriteText(canvas, cx, cy, shownLabel, kBodyBoldFont);
    canvas.SetFont(kBodyFont);
    WriteText(canvas, cx + labelWidth, cy, FitToWidth(canvas, fields[i].value, columnWidth - labelWidth), kBodyFont);
  }
  return y + FieldsHeight(canvas, fields, columns);
}

// The title with the date at the right, the header's fields under it.
struct PageHead {
  // PageHead only holds references, so it must not outlive the strings; the page functions build
  // it inside the call.
  const std::string& title;
  const std::string& date;
  const std::vector<PageField>& header;
};

int DrawHeader(Canvas& canvas, const PageHead& c) {
  int y = REPORT_PAGE_MARGIN;
  const int dateWidth = TextWidthIn(canvas, c.date, kBodyFont);
  canvas.SetFont(kTitleFont);
  // The title is fitted to what the date and a gap leave, so the two never overlap.
  WriteText(canvas, kContentLeft, y, FitToWidth(canvas, c.title, kContentWidth - dateWidth - kGap), kTitleFont);
  const int titleHeight = LineHeight(canvas, kTitleFont);
  // The date sits on the title's baseline side, at the right edge.
  WriteText(canvas, kContentLeft + kContentWidth - dateWidth, y + titleHeight - LineHeight(canvas, kBodyFont),
            c.date, kBodyFont);
  y += titleHeight + 4;
  y = DrawFields(canvas, c.header, kContentLeft, y, kContentWidth, 2);
  y += 3;
  HorizontalRule(canvas, kContentLeft, kContentLeft + kContentWidth, y, colour::Black);
  // The rule is one pixel high; the next block starts just below it.
  return y + 1;
}

// ----- tables -----

CellAlign AlignOf(const PageTable& table, std::size_t column) {
  if (column < table.align.size()) return table.align[column];
  // Columns beyond the given alignments: the first is left-aligned, all others right-aligned.
  return column == 0 ? CellAlign::Left : CellAlign::Right;
}

std::size_t ColumnCount(const PageTable& table) {
  std::size_t count = table.headings.size();
  // Rows may be longer than the headings, and the longest line decides.
  for (const auto& row : table.rows) count = std::max(count, row.size());
  return count;
}

int TableHeight(Canvas& canvas, const PageTable& table) {
  const int rows = static_cast<int>(table.rows.size()) + (table.headings.empty() ? 0 : 1);
  // One row height per body row plus one for the headings, and 1 more for the closing rule.
  return rows * RowHeight(canvas) + 1;
}

// Each column as wide as its widest text.
std::vector<int> NaturalWidths(Canvas& canvas, const PageTable& table) {
  std::vector<int> widths(ColumnCount(table), 0);
  for (std::size_t i = 0; i < table.headings.size(); ++i)
    widths[i] = TextWidthIn(canvas, table.headings[i], kBodyBoldFont);
  for (const auto& row : table.rows)
    for (std::size_t i = 0; i < row.size(); ++i)
      widths[i] = std::max(widths[i], TextWidthIn(canvas, row[i].text, row[i].bold ? kBodyBoldFont : kBodyFont));
  // Padding goes on both sides of each column.
  for (int& w : widths) w += 2 * kCellPadding;
  return widths;
}

int NaturalWidth(Canvas& canvas, const PageTable& table) {
  const std::vector<int> widths = NaturalWidths(canvas, table);
  return std::accumulate(widths.begin(), widths.end(), 0);
}

// The natural widths; what is left goes to the first column, and what is
// missing is taken from it (its texts then shortened), down to a third of
// the width; beyond that every column shrinks alike.
std::vector<int> ColumnWidths(Canvas& canvas, const PageTable& table, int width) {
  std::vector<int> widths = NaturalWidths(canvas, table);
  const std::size_t columns = widths.size();
  if (columns == 0) return widths;
  const int others = std::accumulate(widths.begin() + 1, widths.end(), 0);
  // Example: width 300, natural widths 100, 80, 60: others is 140, and 160 ≥ 100, so the first
  // column gets 160. With width 150, 10 < min(100, 50), so the first column is 50 and the others
  // scale by 100/140 to 57 and 42. The remainder 1 goes back to the first column, giving 51.
  if (width - others >= std::min(widths[0], width / 3)) {
    widths[0] = width - others;
    return widths;
  }
  widths[0] = width / 3;
  const double scale = static_cast<double>(width - widths[0]) / others;
  int used = widths[0];
  for (std::size_t i = 1; i < columns; ++i) {
    widths[i] = static_cast<int>(widths[i] * scale);
    used += widths[i];
  }
  widths[0] += width - used;
  return widths;
}

void DrawCell(Canvas& canvas, const PageCell& cell, CellAlign align, int x, int y, int width, int rowHeight,
              Font font) {
  canvas.SetFont(font);
  // The text is fitted inside the padding, then set left or right and centred vertically in the
  // row.
  const std::string text = FitToWidth(canvas, cell.text, width - 2 * kCellPadding);
  const int textWidth = canvas.TextWidth(text);
  const int tx = align == CellAlign::Left ? x + kCellPadding : x + width - kCellPadding - textWidth;
  WriteText(canvas, tx, y + (rowHeight - canvas.TextHeight()) / 2, text, font, cell.colour);
}

int DrawTable(Canvas& canvas, const PageTable& table, int x, int y, int width) {
  const std::vector<int> widths = ColumnWidths(canvas, table, width);
  const int rowHeight = RowHeight(canvas);
  const int height = TableHeight(canvas, table);
  int rowY = y;
  if (!table.headings.empty()) {
    // The heading fill reaches the line where the first body row's rule is then drawn over it.
    FillRect(canvas, x, y, x + width, y + rowHeight + 1, kHeadingFill, kHeadingFill);
    int cx = x;
    for (std::size_t i = 0; i < table.headings.size(); ++i) {
      DrawCell(canvas, {table.headings[i]}, AlignOf(table, i), cx, rowY, widths[i], rowHeight, kBodyBoldFont);
      cx += widths[i];
    }
    rowY += rowHeight;
  }
  for (const auto& row : table.rows) {
    // Each body row starts with a silver rule along its top; the black rule on the table's last
    // pixel line closes the table.
    HorizontalRule(canvas, x, x + width, rowY, kRuleColour);
    int cx = x;
    for (std::size_t i = 0; i < row.size(); ++i) {
      DrawCell(canvas, row[i], AlignOf(table, i), cx, rowY, widths[i], rowHeight,
               row[i].bold ? kBodyBoldFont : kBodyFont);
      cx += widths[i];
    }
    rowY += rowHeight;
  }
  HorizontalRule(canvas, x, x + width, y + height - 1, colour::Black);
  return y + height;
}

// ----- graphs -----

// The axis texts of the graph routines have at most nine characters.
int AxisLabelGutter(Canvas& canvas) { return TextWidthIn(canvas, "-8.888E-88", kBodyFont) + 6; }

void DrawAxisLabels(Canvas& canvas, const GraphLabels& labels, const GraphFrame& f) {
  canvas.SetFont(kBodyFont);
  // The labels are placed by index: 1 and 2 under the frame's left and right ends, 5 centred
  // between them, 4 at the top of the gutter and 3 at its bottom.
  const auto& l = labels.label;
  const int below = f.bottom + 3;
  const int xminWidth = canvas.TextWidth(l[1].text);
  const int xmaxWidth = canvas.TextWidth(l[2].text);
  WriteText(canvas, f.left, below, l[1].text, kBodyFont);
  WriteText(canvas, f.right - xmaxWidth, below, l[2].text, kBodyFont);
  // The caption only where it clears both ends.
  const int captionWidth = canvas.TextWidth(l[5].text);
  const int captionX = (f.left + f.right - captionWidth) / 2;
  // Example: frame 100..500, end labels 40 and 50 wide, caption 120 wide: captionX = 240, clearing
  // 150 on the left and with 360 < 440 on the right, so the caption is drawn.
  if (captionX > f.left + xminWidth + kGap && captionX + captionWidth < f.right - xmaxWidth - kGap)
    WriteText(canvas, captionX, below, l[5].text, kBodyFont);
  const int gutterRight = f.left - 4;
  WriteText(canvas, gutterRight - canvas.TextWidth(l[4].text), f.top, l[4].text, kBodyFont);
  WriteText(canvas, gutterRight - canvas.TextWidth(l[3].text), f.bottom - canvas.TextHeight(), l[3].text,
            kBodyFont);
}

// The routine finds the canvas as the graph window leaves it, and cannot
// draw beyond its area.
void DrawGraph(Canvas& canvas, const PageGraph& graph, const Rect& r) {
  // A page without this graph leaves its rectangle blank.
  if (!graph) return;
  canvas.SetFont(Font{});
  canvas.SetPen(colour::Black);
  canvas.SetBrush(colour::White);
  canvas.SetFontColour(colour::WindowText);
  canvas.ClipTo(r.x, r.y, r.Right(), r.Bottom());
  graph(canvas, {r.x, r.y, r.Right(), r.Bottom()});
  // The clip is removed so the rest of the page draws freely.
  canvas.NoClip();
}

}  // namespace

void DrawFramedGraph(Canvas& canvas, const GraphArea& area, const std::string& title,
                     const std::function<void(Canvas&, GraphLabels&)>& routine) {
  canvas.SetFont(kGraphTitleFont);
  WriteText(canvas, area.left, area.top, FitToWidth(canvas, title, area.Width()), kGraphTitleFont);
  GraphFrame f;
  // The frame starts after the gutter for the vertical axis texts and ends one body line plus 4
  // above the area's bottom, where the horizontal axis texts go.
  f.left = area.left + AxisLabelGutter(canvas);
  f.right = area.right - 2;
  f.top = area.top + LineHeight(canvas, kGraphTitleFont) + 3;
  f.bottom = area.bottom - LineHeight(canvas, kBodyFont) - 4;
  // The white box reaches one pixel past the frame on each side, so its outline borders the
  // plotting region.
  FillRect(canvas, f.left - 1, f.top - 1, f.right + 2, f.bottom + 2, colour::White, colour::Black);
  GraphLabels labels;
  // The routine receives the frame through canvas.frame; the labels it fills are drawn around the
  // frame afterwards.
  canvas.frame = f;
  canvas.SetFont(Font{});
  canvas.SetPen(colour::Black);
  canvas.SetBrush(colour::White);
  canvas.SetFontColour(colour::WindowText);
  canvas.ClipTo(f.left, f.top, f.right + 1, f.bottom + 1);
  routine(canvas, labels);
  // The clip widens to the whole area, so the axis texts can go in the gutter and below the frame,
  // but not beyond the area.
  canvas.ClipTo(area.left, area.top, area.right, area.bottom);
  DrawAxisLabels(canvas, labels, f);
}

std::string FitToWidth(const Canvas& canvas, const std::string& text, int width) {
  if (canvas.TextWidth(text) <= width) return text;
  static const std::string kEllipsis = "…";
  std::string shortened = text;
  // Characters are dropped from the end one at a time until the rest plus the ellipsis fits. Bytes
  // of the form 10xxxxxx are continuation bytes, so a multi-byte character goes whole.
  while (!shortened.empty()) {
    // Drop the last character with its UTF-8 continuation bytes.
    std::size_t cut = shortened.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(shortened[cut]) & 0xC0) == 0x80) --cut;
    shortened.erase(cut);
    if (canvas.TextWidth(shortened + kEllipsis) <= width) return shortened + kEllipsis;
  }
  // When not even one character fits, the result is the ellipsis alone if that fits, and an empty
  // string otherwise.
  return canvas.TextWidth(kEllipsis) <= width ? kEllipsis : std::string();
}

void DrawReportPage(Canvas& canvas, const ReportPageContent& c) {
  FillRect(canvas, 0, 0, REPORT_PAGE_WIDTH, REPORT_PAGE_HEIGHT, colour::White, colour::White);
  const int x0 = kContentLeft;
  const int W = kContentWidth;
  int y = DrawHeader(canvas, {c.title, c.date, c.header}) + kGap;

  // The capability table with the histogram beside it, then the summary.
  const int sectionTitle = SectionTitleHeight(canvas);
  const int tableBlock = sectionTitle + TableHeight(canvas, c.capability);
  // The table takes its natural width, kept between half and 64 % of the content width, and the
  // histogram gets the rest beside it.
  const int tableWidth =
      std::clamp(NaturalWidth(canvas, c.capability), kCapabilityTableMinWidth, kCapabilityTableMaxWidth);
  DrawSectionTitle(canvas, c.capabilityTitle, x0, y, tableWidth);
  DrawTable(canvas, c.capability, x0, y + sectionTitle, tableWidth);
  // The histogram is at least 190 high, and as tall as the table block when that is taller; y then
  // moves past the taller of the two.
  const int histogramHeight = std::max(tableBlock, kHistogramMinHeight);
  DrawGraph(canvas, c.histogram, {x0 + tableWidth + kGap, y, W - tableWidth - kGap, histogramHeight});
  y += std::max(tableBlock, histogramHeight) + kGap / 2;
  y = DrawFields(canvas, c.summary, x0, y, W, 2) + kGap;

  // What the blocks below need, and the charts take the rest.
  const int cardBlock = sectionTitle + TableHeight(canvas, c.card) + 4 + RowHeight(canvas) + 4;
  const int lowerRow = std::max(cardBlock, kProbabilityPlotMinHeight);
  const int methodsBlock = sectionTitle + TableHeight(canvas, c.methods);
  const int footer = LineHeight(canvas, kFooterFont);
  // The height left for the two charts once the fixed blocks below, three gaps and the charts'
  // title are taken off.
  const int forCharts = kContentBottom - footer - methodsBlock - lowerRow - 3 * kGap - y - sectionTitle;
  // Each chart gets half, less half a gap, clamped to 110..200: forCharts 300 gives 145, and 100
  // gives the minimum 110.
  const int chartHeight = std::clamp(forCharts / 2 - kGap / 2, kChartMinHeight, kChartMaxHeight);

  y = DrawSectionTitle(canvas, c.chartsTitle, x0, y, W);
  DrawGraph(canvas, c.locationChart, {x0, y, W, chartHeight});
  y += chartHeight + kGap / 2;
  DrawGraph(canvas, c.spreadChart, {x0, y, W, chartHeight});
  y += chartHeight + kGap;

  DrawGraph(canvas, c.probabilityPlot, {x0, y, kProbabilityPlotWidth, lowerRow});
  const int cardX = x0 + kProbabilityPlotWidth + kGap;
  const int cardWidth = W - kProbabilityPlotWidth - kGap;
  int cardY = DrawSectionTitle(canvas, c.cardTitle, cardX, y, cardWidth);
  cardY = DrawTable(canvas, c.card, cardX, cardY, cardWidth) + 4;
  // The recommendation box is grey with a black outline, one row plus 4 high, and its field sits 2
  // pixels in from the top.
  FillRect(canvas, cardX, cardY, cardX + cardWidth, cardY + RowHeight(canvas) + 4, kHeadingFill, colour::Black);
  DrawFields(canvas, {c.recommendation}, cardX + kCellPadding, cardY + 2, cardWidth - 2 * kCellPadding, 1);
  y += lowerRow + kGap;

  y = DrawSectionTitle(canvas, c.methodsTitle, x0, y, W);
  DrawTable(canvas, c.methods, x0, y, W);

  canvas.SetFont(kFooterFont);
  const std::string footerText = FitToWidth(canvas, c.footer, W);
  // The footer is right-aligned at the bottom margin, in grey.
  WriteText(canvas, x0 + W - canvas.TextWidth(footerText), kContentBottom - footer, footerText, kFooterFont,
            colour::Gray);
}

// The results across the page, then the chart and the running rate share
// what is left, the chart the larger part.
void DrawAttributePage(Canvas& canvas, const AttributePageContent& c) {
  FillRect(canvas, 0, 0, REPORT_PAGE_WIDTH, REPORT_PAGE_HEIGHT, colour::White, colour::White);
  const int x0 = kContentLeft;
  const int W = kContentWidth;
  int y = DrawHeader(canvas, {c.title, c.date, c.header}) + kGap;
  // A few lines of numbers: as wide as the capability table, not the page.
  const int tableWidth = std::clamp(NaturalWidth(canvas, c.results), kCapabilityTableMinWidth, W);
  y = DrawSectionTitle(canvas, c.resultsTitle, x0, y, tableWidth);
  y = DrawTable(canvas, c.results, x0, y, tableWidth) + kGap;
  const int footer = LineHeight(canvas, kFooterFont);
  y = DrawSectionTitle(canvas, c.chartsTitle, x0, y, W);
  const int room = kContentBottom - footer - kGap - y;
  // The chart gets 55 % of the room, at most 420. Example: room 700 gives 385, and the cumulative
  // graph then gets 700 − 385 − 10 = 305, under its cap.
  const int chartHeight = std::min(room * 55 / 100, 420);
  DrawGraph(canvas, c.chart, {x0, y, W, chartHeight});
  y += chartHeight + kGap;
  // The running-rate graph takes whatever is left below the chart, capped at 330.
  DrawGraph(canvas, c.cumulative, {x0, y, W, std::min(kContentBottom - footer - kGap - y, 330)});
  canvas.SetFont(kFooterFont);
  const std::string footerText = FitToWidth(canvas, c.footer, W);
  WriteText(canvas, x0 + W - canvas.TextWidth(footerText), kContentBottom - footer, footerText, kFooterFont,
            colour::Gray);
}

}  // namespace ketu
