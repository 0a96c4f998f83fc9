// Row helpers shared by the univariate test Computations: conclusion rows
// that carry a label in the name and the verdict in the symbol, and the
// symbols some tests rename for their own display.
#pragma once

#include <string>
#include <utility>

#include "core/app.h"
#include "core/registry.h"
#include "core/texts.h"

namespace ketu {

// A text row: a label in the current language, a symbol, and no value.
inline void SetTextRow(App& app, int entry, const Text& label, const std::string& symbol) {
  TypPar& row = app.reg[entry];
  row.name = app.Tr(label);
  row.symbol = PadSymbol(symbol);
  row.value = NO_VALUE;
}

// The verdict replaces the pending mark in the symbol column.
inline void SetVerdict(App& app, int entry, bool yes) {
  app.reg[entry].symbol = yes ? app.YesWord() : app.NoWord();
}

// The Shapiro-Wilk view shows `TK`, `W2` and `t` under symbols of its own.
inline std::string ShapiroWilkDisplaySymbol(int entry) {
  switch (entry) {
    case P::TK: return PadSymbol("W");
    case P::W2: return PadSymbol("z");
    case P::t: return PadSymbol("SW");
    default: return ParameterRegistry::RegisteredSymbol(entry);
  }
}

// Every other view shows them as registered. Only a Shapiro-Wilk symbol
// is replaced: the menu step that follows the Shapiro-Wilk view writes
// forms of its own, which stay as they are. All three are restored even
// where a view shows fewer, so that none is carried on to later views.
inline void RestoreRegisteredSymbols(App& app) {
  // Every refresh runs this: the symbols to look for are built once.
  static const std::pair<int, std::string> shapiroWilkSymbols[] = {
      {P::TK, ShapiroWilkDisplaySymbol(P::TK)}, {P::W2, ShapiroWilkDisplaySymbol(P::W2)}, {P::t, ShapiroWilkDisplaySymbol(P::t)}};
  for (const auto& [entry, displayed] : shapiroWilkSymbols) {
    std::string& symbol = app.reg[entry].symbol;
    if (symbol == displayed) symbol = ParameterRegistry::RegisteredSymbol(entry);
  }
}

}  // namespace ketu
