// The report page written as PDF, PNG and SVG: each file opens as what its
// name says, the numbers of the tables are text in the PDF (as pdftotext
// reads it) and in the SVG, and a folder that cannot be written leaves no
// file behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "print/report_page_content.h"
#include "print/report_page_export.h"
#include "print/report_page_fixture.h"
#include "report/report_table.h"
#include "support/silent_ui.h"

namespace ketu {
namespace {

using test::PageFixture;

void EnsureApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  static int argc = 1;
  static char name[] = "ketu_render_tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication application(argc, argv);
}

std::string ReadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

// pdftotext's reading of the file; empty when the tool is missing.
std::string PdfText(const QString& path) {
  const std::string command = "pdftotext -enc UTF-8 '" + path.toStdString() + "' - 2>/dev/null";
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t read = 0;
    while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, read);
    pclose(pipe);
  }
  return text;
}

// Every number of the capability table, the card's and the comparison's.
std::vector<std::string> Numbers(const ReportPageContent& content) {
  std::vector<std::string> numbers;
  for (const PageTable* table : {&content.capability, &content.card, &content.methods})
    for (const auto& row : table->rows)
      for (std::size_t i = 1; i < row.size(); ++i) numbers.push_back(row[i].text);
  return numbers;
}

TEST(ReportPageExport, FormatByExtension) {
  EXPECT_EQ(PageFormatOf("a/report.pdf"), PageFormat::Pdf);
  EXPECT_EQ(PageFormatOf("report.PNG"), PageFormat::Png);
  EXPECT_EQ(PageFormatOf("report.Svg"), PageFormat::Svg);
  EXPECT_EQ(PageFormatOf("report.pdf.txt"), std::nullopt);
  EXPECT_EQ(PageFormatOf("report"), std::nullopt);
  EXPECT_EQ(PageFormatOf("dir.pdf/report"), std::nullopt);
}

TEST(ReportPageExport, PdfHoldsEveryNumberAsText) {
  EnsureApplication();
  QTemporaryDir dir;
  const PageFixture fixture("hřídele.ktd");
  const QString path = dir.filePath("zpráva.pdf");
  ASSERT_EQ(WriteReportPage(fixture.content, path.toStdString()), "");
  EXPECT_EQ(ReadFile(path).substr(0, 5), "%PDF-");
  const std::string text = PdfText(path);
  if (text.empty()) GTEST_SKIP() << "pdftotext is not installed";
  for (const std::string& number : Numbers(fixture.content)) EXPECT_NE(text.find(number), std::string::npos) << number;
  EXPECT_NE(text.find("Hřídel převodovky"), std::string::npos);  // diacritics survive as text
}

TEST(ReportPageExport, SvgHoldsEveryNumberAsText) {
  EnsureApplication();
  QTemporaryDir dir;
  const PageFixture fixture("hridele.ktd");
  const QString path = dir.filePath("report.svg");
  ASSERT_EQ(WriteReportPage(fixture.content, path.toStdString()), "");
  const std::string svg = ReadFile(path);
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  for (const std::string& number : Numbers(fixture.content)) EXPECT_NE(svg.find(number), std::string::npos) << number;
}

TEST(ReportPageExport, PngIsThePageAtTwiceItsUnits) {
  EnsureApplication();
  QTemporaryDir dir;
  const PageFixture fixture("hridele.ktd");
  const QString path = dir.filePath("report.png");
  ASSERT_EQ(WriteReportPage(fixture.content, path.toStdString()), "");
  const QImage image(path);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.width(), 2 * REPORT_PAGE_WIDTH);
  EXPECT_EQ(image.height(), 2 * REPORT_PAGE_HEIGHT);
  // Something drawn: the title's black in the top margin band's row.
  EXPECT_LT(qGray(image.pixel(2 * REPORT_PAGE_MARGIN + 10, 2 * REPORT_PAGE_MARGIN + 18)), 250);
}

// A folder that cannot hold files: a path through a plain file fails for
// every user, root included (a read-only folder does not stop root).
TEST(ReportPageExport, UnwritableFolderLeavesNoFile) {
  EnsureApplication();
  QTemporaryDir dir;
  const PageFixture fixture("hridele.ktd");
  QFile plain(dir.filePath("plain"));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  for (const char* name : {"plain/report.pdf", "missing/report.png", "plain/report.svg"}) {
    const std::string why = WriteReportPage(fixture.content, dir.filePath(name).toStdString());
    EXPECT_NE(why, "") << name;
  }
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
            QStringList{"plain"});
}

// The page ketu-cli and the report window write for the start data, in
// both languages: every cell of the within/overall table, as the text
// report formats it, is text in the PDF and in the SVG.
TEST(ReportPageExport, TheStartDataTableIsTextInPdfAndSvg) {
  EnsureApplication();
  for (const Language language : {Language::Czech, Language::English}) {
    testing::SilentUi ui;
    App app(ui, 1);
    if (language == Language::English) app.SwitchLanguage();
    const std::vector<ReportTableRow> rows = CapabilityRows(app.Report(), language);
    ASSERT_FALSE(rows.empty());
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf"), svg = dir.filePath("report.svg");
    ASSERT_EQ(WriteReportPage(CurrentReportPage(app), pdf.toStdString()), "");
    ASSERT_EQ(WriteReportPage(CurrentReportPage(app), svg.toStdString()), "");
    const std::string pdfText = PdfText(pdf), svgText = ReadFile(svg);
    if (pdfText.empty()) GTEST_SKIP() << "pdftotext is not installed";
    for (const ReportTableRow& row : rows)
      for (const std::string& cell : {row.within, row.overall}) {
        EXPECT_NE(pdfText.find(cell), std::string::npos) << row.label << ": " << cell;
        EXPECT_NE(svgText.find(cell), std::string::npos) << row.label << ": " << cell;
      }
  }
}

// An existing file is replaced only by a whole page.
TEST(ReportPageExport, ReplacesAnOlderFile) {
  EnsureApplication();
  QTemporaryDir dir;
  const PageFixture fixture("hridele.ktd");
  const QString path = dir.filePath("report.svg");
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  ASSERT_EQ(WriteReportPage(fixture.content, path.toStdString()), "");
  EXPECT_NE(ReadFile(path).find("<svg"), std::string::npos);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
            QStringList{"report.svg"});
}

}  // namespace
}  // namespace ketu
