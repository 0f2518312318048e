#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace tarvex::print {

// Page `page` (from 1) of a PDF as pdftoppm draws it at `dpi`, from a PNG beside the PDF.
inline QImage RasterPage(const std::filesystem::path& pdf, double dpi, int page = 1) {
  std::filesystem::path png = pdf;
  png.replace_extension();
  const std::string command = "pdftoppm -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
                              std::to_string(page) + " -png -singlefile '" + pdf.string() + "' '" +
                              png.string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  png += ".png";
  return QImage(QString::fromStdString(png.string()));
}

}  // namespace tarvex::print
