// Writing the report page to a file: PDF, PNG or SVG by the extension.
#pragma once

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "print/report_page.h"

namespace ketu {

enum class PageFormat { Pdf, Png, Svg };

// By the extension, in any case; absent for any other.
inline std::optional<PageFormat> PageFormatOf(const std::string& path) {
  const std::size_t dot = path.find_last_of('.');
  const std::size_t slash = path.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::nullopt;
  std::string extension = path.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == "pdf") return PageFormat::Pdf;
  if (extension == "png") return PageFormat::Png;
  if (extension == "svg") return PageFormat::Svg;
  return std::nullopt;
}

// Empty when the page was written; otherwise why not. The page goes to a
// temporary file beside `path` that replaces it only once complete, so a
// failure leaves no partial file and an older file at `path` as it was.
std::string WriteReportPage(const ReportPageContent& content, const std::string& path);
// The same for a page of any kind; `title` names the PDF and SVG document.
std::string WritePage(const PageDrawing& draw, const std::string& title, const std::string& path);

}  // namespace ketu
