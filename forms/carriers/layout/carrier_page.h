#pragma once

#include <string>
#include <string_view>

#include "platform/forms/form.h"
#include "platform/print/print_control.h"

namespace tarvex::carriers {

// A place along one axis of the page: layout units (columns or lines, fractions
// included) and the extra twips some stocks ask for beside them ("63.8 columns + 80
// twips"). A plain number is units alone.
struct Coordinate {
  double units = 0;
  double twips = 0;
  constexpr Coordinate(double layoutUnits = 0, double extraTwips = 0) : units(layoutUnits), twips(extraTwips) {}
};

// What a carrier layout gets while the frame builds a page: the print control with the
// document started, the base font set and the stock picture drawn; the main window
// whose entry fields it prints; the carrier form itself; the form's offsets and its
// answers to the opening questions.
struct CarrierPage {
  static constexpr double kTwipsPerMillimetre = 56.7;

  print::PrintControl& printer;
  const forms::Form& main;
  const forms::Form& form;
  // The form's offset pair on the main window, millimetres (+ right, + down).
  double offsetX = 0;
  double offsetY = 0;
  // 6 Yes, 7 No, 0 never asked.
  int openingAnswer = 0;
  int feeLineAnswer = 0;
  // Twips per unit of the offsets: millimetres; the earlier edition adds them as twips.
  double offsetUnit = kTwipsPerMillimetre;

  // Page positions in twips from layout columns (tenths of an inch) and layout lines
  // (sixths of an inch), their extra twips and the offsets added; never rounded.
  double X(Coordinate column) const { return 1440.0 * column.units / 10 + column.twips + offsetX * offsetUnit; }
  double Y(Coordinate line) const { return 1440.0 * line.units / 6 + line.twips + offsetY * offsetUnit; }
  // A twips position before the offsets, with the offset of its axis added.
  double ShiftX(double twips) const { return twips + offsetX * offsetUnit; }
  double ShiftY(double twips) const { return twips + offsetY * offsetUnit; }

  // A main-window control's property as text ("" when the control or property is missing).
  std::string MainProperty(std::string_view control, std::string_view property = "Text") const;
};

}  // namespace tarvex::carriers
