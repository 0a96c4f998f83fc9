// A report page as full as the real ones get, for the layout and the
// rendering tests: Czech with diacritics, long names, six-digit numbers
// with exponents, and a routine that draws past its frame.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "graphs/graph_routines.h"
#include "graphs/primitives.h"
#include "graphs/report_graphs.h"
#include "print/report_page.h"

namespace ketu::test {

// Sixty values near 10: the sine term adds between -0.3 and 0.3 and (i % 7) * 0.05 adds 0 to 0.30,
// so every value lies within about 9.7 to 10.6, inside the limits 9.2 and 10.8 used below.
inline std::vector<double> Values() {
  std::vector<double> v;
  for (int i = 0; i < 60; ++i) v.push_back(10 + std::sin(i * 1.7) * 0.3 + (i % 7) * 0.05);
  return v;
}

// The histogram and probability-plot routines capture values by reference, so values must outlive
// the returned content; PageFixture keeps both together for that reason.
inline ReportPageContent Content(const std::vector<double>& values, const std::string& fileName) {
  // A spread chart of twelve subgroups, one of them beyond its upper limit.
  ControlChart chart;
  chart.kind = ChartKind::StdDev;
  // Points are 0.2 + 0.02 * (i % 5), at most 0.28, except i = 7: 0.2 + 0.04 + 0.3 = 0.54, the only
  // point above the segment's 0.45.
  for (int i = 0; i < 12; ++i) chart.points.push_back(0.2 + 0.02 * (i % 5) + (i == 7 ? 0.3 : 0));
  chart.segments = {{0, 12, 0.23, 0.0, 0.45}};
  chart.signalled = {{8, 1}};
  ReportPageContent c;
  c.title = "Zpráva o způsobilosti procesu";
  c.date = "28. 12. 2024";
  c.header = {{"Soubor", fileName},
              {"Sloupec", "1 (Průměr hřídele)"},
              {"Díl", "Hřídel převodovky ŘČ-4711 – přírubová"},
              {"Znak", "Průměr ložiskového čepu Ø 25 h6"},
              {"Operátor", "Jiří Šťastný"},
              {"Měřidlo", "Třmenový mikrometr 0–25 mm, č. 118"},
              {"Meze", "LSL 9.2   T 10   USL 10.8"},
              {"Podskupiny", "5 (počet 12), sdružená směrodatná odchylka (pooled)"}};
  c.capabilityTitle = "Způsobilost";
  c.capability.headings = {"", "Uvnitř podskupin", "Celkově"};
  const char* labels[] = {"Směrodatná odchylka σ", "Stupně volnosti", "Cp / Pp", "CPL / PPL", "CPU / PPU",
                          "Cpk / Ppk", "Očekávané ppm pod LSL", "Očekávané ppm nad USL", "Očekávané ppm celkem",
                          "Z.bench", "95 % interval Cp / Pp", "95 % interval Cpk / Ppk", "95 % dolní mez Cp / Pp",
                          "95 % dolní mez Cpk / Ppk"};
  int k = 0;
  for (const char* label : labels) {
    ++k;
    // k runs 1 to 14; rows 11 and 12 are the two interval labels and get bracketed pairs. The
    // other rows append k % 10, so k = 3 gives "1.23456e-03" and k = 10 gives "1.23456e-00", while
    // overall gives "-0.987653" and "-0.987650".
    const std::string within = k >= 11 && k <= 12 ? "[1.23456e-05, 1.98765e-05]" : "1.23456e-0" + std::to_string(k % 10);
    const std::string overall = k >= 11 && k <= 12 ? "[0.912345, 1.51234]" : "-0.98765" + std::to_string(k % 10);
    c.capability.rows.push_back({{label}, {within}, {overall}});
  }
  c.summary = {{"Průměr", "10.0123"},
               {"Pozorované ppm", "pod LSL 0, nad USL 16666.7, celkem 16666.7"},
               {"Poměr stability σ celk. / σ uvnitř", "1.23457"},
               {"Velikost výběru", "Cpk 1.33 ≥ 1: n = 87"}};
  // The histogram captures values by reference, so the vector must not move or die while the
  // content is drawn.
  c.histogram = [&values](Canvas& canvas, const GraphArea& area) {
    CapabilityHistogramGraph(canvas, area,
                             {values, 10.0, 0.22, 0.25, {9.2, 10.0, 10.8}, "Histogram", "uvnitř", "celkově"});
  };
  c.chartsTitle = "Regulační diagramy";
  // A routine that draws past its area on every side: the page must clip it.
  c.locationChart = [](Canvas& canvas, const GraphArea& area) {
    // The line starts 50 units above-left of the area and ends 50 units below-right, and the text
    // starts 5 units inside the bottom-right corner, so it runs past the right edge.
    canvas.MoveTo(area.left - 50, area.top - 50);
    canvas.LineTo(area.right + 50, area.bottom + 50);
    canvas.TextOut(area.right - 5, area.bottom - 5, "UCL = 10.7531");
  };
  // The chart is captured by copy because the local chart ends when Content returns.
  c.spreadChart = [chart](Canvas& canvas, const GraphArea& area) {
    ControlChartGraph(canvas, area, chart, "Diagram s (směrodatné odchylky podskupin)", "s̄");
  };
  c.probabilityPlot = [&values](Canvas& canvas, const GraphArea& area) {
    DrawFramedGraph(canvas, area, "Pravděpodobnostní graf: log-logistické rozdělení (3 parametry)",
                    [&values](Canvas& canvas, GraphLabels& labels) {
                      QQPlotGraph(canvas, labels, {values, 10.0, 0.25, 9.2, 10.8, false});
                    });
  };
  c.cardTitle = "Ověření předpokladů";
  c.card.headings = {"Test", "Statistika", "Krit. hodnota", "Závěr"};
  c.card.align = {CellAlign::Left, CellAlign::Right, CellAlign::Right, CellAlign::Left};
  // All seven rows share the same long numbers and a grey verdict, so every card row is equally
  // wide.
  for (const char* test : {"Stabilita (von Neumann)", "Normalita (šikmost, špičatost)", "Normalita (Anderson-Darling)",
                           "Normalita (Shapiro-Wilk)", "Odlehlé hodnoty (Grubbs)", "Nezávislost (autokorelace)",
                           "Regulační diagram (testy 1–8)"})
    c.card.rows.push_back({{test}, {"-1.23457e-05"}, {"5.99146"}, {"nelze rozhodnout", colour::Gray}});
  c.recommendation = {"Doporučená metoda", "rozdělení největší extrémní hodnoty"};
  c.methodsTitle = "Srovnání metod";
  c.methods.headings = {"Metoda", "Index", "Hodnota", "Interval", "ppm celkem"};
  c.methods.align = {CellAlign::Left, CellAlign::Left, CellAlign::Right, CellAlign::Left, CellAlign::Right};
  // Eight methods share one set of numbers; the long names and the λ test how the first column
  // fits its text.
  for (const char* method : {"Normální, uvnitř podskupin", "Normální, celkově", "Clementsova metoda",
                             "Castagliolova metoda (stupeň 3)", "Bootstrap a) standardní", "Bootstrap b) percentilový",
                             "Box-Coxova transformace (λ = -0.512345)",
                             "Nejlepší rozdělení: největší extrémní hodnoty"})
    c.methods.rows.push_back({{method}, {"Ppk"}, {"1.23457"}, {"[1.23456e-05, 1.98765e-05]"}, {"123457"}});
  c.footer = "Ketu 2.0 – zpráva o způsobilosti";
  return c;
}

// The content and the values its graphs draw from.
struct PageFixture {
  // Values is declared before content, so it is built first and the lambdas in content refer to
  // this object's own vector.
  explicit PageFixture(const std::string& fileName) : values(Values()), content(Content(values, fileName)) {}
  // A copy's lambdas would still point at the original's values, so copying is deleted.
  PageFixture(const PageFixture&) = delete;
  PageFixture& operator=(const PageFixture&) = delete;
  std::vector<double> values;
  ReportPageContent content;
};

}  // namespace ketu::test
