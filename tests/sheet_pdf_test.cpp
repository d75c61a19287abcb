// SPDX-License-Identifier: GPL-3.0-or-later
// The worksheet as the desktop prints it, read back from the PDF as a
// teacher's printer would: poppler's tools give its page size, its words
// and its pixels.
#include <gtest/gtest.h>

#include <QPrinter>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "form/form_fonts.h"
#include "form/sheet_printer.h"
#include "full/controls.h"

namespace wave::form {
namespace {

std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    out.append(buffer, n);
  }
  pclose(pipe);
  return out;
}

// A binary greymap (P5) as pdftoppm writes it.
struct Grey {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
  bool Dark(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * width + x] < 128;
  }
};
Grey ReadGrey(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  Grey g;
  std::string magic;
  int most = 0;
  in >> magic >> g.width >> g.height >> most;
  in.get();
  g.pixels.resize(static_cast<std::size_t>(g.width) * g.height);
  in.read(reinterpret_cast<char*>(g.pixels.data()),
          static_cast<std::streamsize>(g.pixels.size()));
  return g;
}

TEST(SheetPdfTest, OneLandscapeSheetAtTrueScaleWithNoControls) {
  const std::string pdf = "sheet_pdf_test.pdf";
  std::remove(pdf.c_str());
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf));
  const SheetSetup setup{Paper::kA4, 1, SheetVersion::kQuestion};
  const SheetInputs inputs{Edition::Full, "2", "5.5", "100", false};
  ASSERT_TRUE(
      PrintSheet(printer, setup, inputs, text::Catalog::Source(), FormFace()));

  const std::string info = Output("pdfinfo " + pdf);
  const auto field = [&](const std::string& name) {
    const std::size_t at = info.find(name + ":");
    if (at == std::string::npos) return std::string();
    const std::size_t from = info.find_first_not_of(' ', at + name.size() + 1);
    return info.substr(from, info.find('\n', from) - from);
  };
  EXPECT_EQ(field("Pages"), "1") << info;
  EXPECT_EQ(field("Page size"), "842 x 595 pts (A4)") << info;

  const std::string words = Output("pdftotext -enc UTF-8 " + pdf + " -");
  EXPECT_NE(words.find("プリント（問題）"), std::string::npos) << words;
  EXPECT_NE(words.find("1 cm"), std::string::npos) << words;
  // Nothing of the window: no caption of its controls but the heading's
  // own words (同位相 is the phase's caption too).
  std::string heading;
  for (const std::string& line :
       SheetHeading(setup, inputs, text::Catalog::Source())) {
    heading += line;
  }
  ForEachRow(full::kForm1, [&](const ControlRow& row) {
    if (row.caption.size() > 2 &&
        heading.find(row.caption) == std::string::npos) {
      EXPECT_EQ(words.find(row.caption), std::string::npos) << row.caption;
    }
  });

  // A and B stand under their marks: 148.5 ∓ 27.5 mm across, just below
  // 116 mm down (a point is 25.4 / 72 mm).
  const std::string boxes = Output("pdftotext -bbox " + pdf + " -");
  for (const auto& [name, x] : {std::pair{"A", 121.0}, std::pair{"B", 176.0}}) {
    const std::string word = std::string(">") + name + "</word>";
    const std::size_t end = boxes.find(word);
    ASSERT_NE(end, std::string::npos) << name;
    const std::size_t start = boxes.rfind("<word", end);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_EQ(std::sscanf(boxes.c_str() + start,
                          "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" "
                          "yMax=\"%lf\"",
                          &x0, &y0, &x1, &y1),
              4);
    constexpr double kMmPerPoint = 25.4 / 72;
    EXPECT_NEAR((x0 + x1) / 2 * kMmPerPoint, x, 1.5) << name;
    EXPECT_GT(y0 * kMmPerPoint, 116) << name;
    EXPECT_LT(y1 * kMmPerPoint, 116 + 8) << name;
  }

  // The sources' row lies 10 + 22 + 84 mm down; each source's mark is the
  // only run there wider than 2 mm, and they lie 55 mm apart.
  ASSERT_EQ(
      Output("pdftoppm -r 100 -gray -singlefile " + pdf + " sheet_pdf_test"),
      "");
  const Grey page = ReadGrey("sheet_pdf_test.pgm");
  const double perMm = 100 / 25.4;
  ASSERT_NEAR(page.width / perMm, 297, 1);
  const int y = static_cast<int>(116 * perMm);
  std::vector<double> marks;
  for (int x = 0, from = -1; x <= page.width; ++x) {
    const bool dark = x < page.width && page.Dark(x, y);
    if (dark && from < 0) from = x;
    if (!dark && from >= 0) {
      if (x - from >= 2 * perMm && x - from < 5 * perMm) {
        marks.push_back((from + x - 1) / 2.0);
      }
      from = -1;
    }
  }
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_NEAR((marks[1] - marks[0]) / perMm, 55, 0.55);
  EXPECT_NEAR((marks[0] + marks[1]) / 2 / perMm, 297 / 2.0, 1);
}

// The answer names its lines' orders in words a PDF reader finds; the
// question leaves them to the pupils.
TEST(SheetPdfTest, OnlyTheAnswerNamesTheLinesOrders) {
  for (const SheetVersion version :
       {SheetVersion::kAnswer, SheetVersion::kQuestion}) {
    const bool answer = version == SheetVersion::kAnswer;
    const std::string pdf = std::string("sheet_pdf_test_") +
                            (answer ? "answer" : "question") + ".pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    ASSERT_TRUE(PrintSheet(printer, {Paper::kB5, 1, version},
                           {Edition::Six, "2", "5", "100", false},
                           text::Catalog::Source(), FormFace()));
    // pdftotext keeps no space as narrow as these.
    std::string words = Output("pdftotext -enc UTF-8 " + pdf + " -");
    std::erase(words, ' ');
    EXPECT_EQ(words.find("m=0") != std::string::npos, answer) << words;
    EXPECT_EQ(words.find("m=1") != std::string::npos, answer) << words;
  }
}

// A file that cannot be written is told, not lost.
TEST(SheetPdfTest, AFileThatCannotBeWrittenIsTold) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName("no-such-folder/sheet.pdf");
  EXPECT_FALSE(PrintSheet(printer, {}, {Edition::Six, "2", "6", "100", false},
                          text::Catalog::Source(), FormFace()));
}

}  // namespace
}  // namespace wave::form
