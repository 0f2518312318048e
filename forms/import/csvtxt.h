#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "forms/import/field_boxes.h"
#include "forms/import/import_reading.h"
#include "platform/forms/choice_controls.h"
#include "platform/forms/form.h"
#include "platform/forms/kz_number.h"
#include "platform/forms/static_controls.h"
#include "platform/grid/grid_control.h"

namespace tarvex::import {

// The import window "CSV、TXT処理", shown modally by the main window in batch mode. The
// operator reads a comma- or tab-separated file into the work grid (ファイル読込), cleans
// it with the grid tools, names in the 27 field boxes the grid column of each shipment
// field, and writes the rows into the main window's batch list (セット). Nothing is
// passed in or out: the window reads the main window's place and batch list directly.
class csvtxt : public forms::Form {
 public:
  csvtxt();

  forms::Slot<forms::CommandButton> Command1{this, "Command1"};  // ファイル読込
  forms::Slot<forms::OptionButton> Option1{this, "Option1"};     // commas only
  forms::Slot<forms::OptionButton> Option2{this, "Option2"};     // tabs or commas
  forms::Slot<forms::CommandButton> Command4{this, "Command4"};  // trim both ends
  forms::Slot<forms::CommandButton> Command6{this, "Command6"};  // remove every blank
  forms::Slot<forms::CommandButton> Command5{this, "Command5"};  // copy
  forms::Slot<forms::CommandButton> Command8{this, "Command8"};  // delete rows
  forms::Slot<forms::CommandButton> Command7{this, "Command7"};  // empty the grid
  forms::Slot<forms::CheckBox> Check2{this, "Check2"};           // caption sort and move
  forms::Slot<forms::CommandButton> Command3{this, "Command3"};  // 閉じる
  forms::Slot<forms::Frame> Frame1{this, "Frame1"};
  forms::Slot<forms::Label> Label28{this, "Label28"};  // the sender row's group label
  forms::Slot<forms::Label> Label29{this, "Label29"};  // the recipient row's group label
  // The field boxes, each with the label beside it of the same number.
  forms::Slot<forms::KzNumber> kzNumber1{this, "kzNumber1"}, kzNumber2{this, "kzNumber2"},
      kzNumber3{this, "kzNumber3"}, kzNumber4{this, "kzNumber4"}, kzNumber5{this, "kzNumber5"},
      kzNumber6{this, "kzNumber6"}, kzNumber7{this, "kzNumber7"}, kzNumber8{this, "kzNumber8"},
      kzNumber9{this, "kzNumber9"}, kzNumber10{this, "kzNumber10"}, kzNumber11{this, "kzNumber11"},
      kzNumber12{this, "kzNumber12"}, kzNumber13{this, "kzNumber13"}, kzNumber14{this, "kzNumber14"},
      kzNumber15{this, "kzNumber15"}, kzNumber16{this, "kzNumber16"}, kzNumber17{this, "kzNumber17"},
      kzNumber18{this, "kzNumber18"}, kzNumber19{this, "kzNumber19"}, kzNumber20{this, "kzNumber20"},
      kzNumber21{this, "kzNumber21"}, kzNumber22{this, "kzNumber22"}, kzNumber23{this, "kzNumber23"},
      kzNumber24{this, "kzNumber24"}, kzNumber25{this, "kzNumber25"}, kzNumber26{this, "kzNumber26"},
      kzNumber27{this, "kzNumber27"};
  forms::Slot<forms::Label> Label1{this, "Label1"}, Label2{this, "Label2"}, Label3{this, "Label3"},
      Label4{this, "Label4"}, Label5{this, "Label5"}, Label6{this, "Label6"}, Label7{this, "Label7"},
      Label8{this, "Label8"}, Label9{this, "Label9"}, Label10{this, "Label10"}, Label11{this, "Label11"},
      Label12{this, "Label12"}, Label13{this, "Label13"}, Label14{this, "Label14"}, Label15{this, "Label15"},
      Label16{this, "Label16"}, Label17{this, "Label17"}, Label18{this, "Label18"}, Label19{this, "Label19"},
      Label20{this, "Label20"}, Label21{this, "Label21"}, Label22{this, "Label22"}, Label23{this, "Label23"},
      Label24{this, "Label24"}, Label25{this, "Label25"}, Label26{this, "Label26"}, Label27{this, "Label27"};
  forms::Slot<forms::CommandButton> Command2{this, "Command2"};  // セット
  forms::Slot<forms::CheckBox> Check1{this, "Check1"};           // 追記
  forms::Slot<forms::CheckBox> Check3{this, "Check3"};           // １枚
  forms::Slot<forms::CommandButton> Command9{this, "Command9"};  // 記憶
  forms::Slot<forms::CommandButton> Command10{this, "Command10"};  // 呼出
  forms::Slot<grid::GridControl> VSFlexGrid1{this, "VSFlexGrid1"};  // the work grid

  // Field box k (kzNumber<k>) and its label, k from 1 to 27.
  forms::KzNumber& Box(int k) const;
  forms::Label& BoxLabel(int k) const;

  void Command1_Click();   // read a file
  void Command2_Click();   // the transfer into the batch list
  void Command3_Click();   // close
  void Command4_Click();   // trim both ends
  void Command5_Click();   // copy
  void Command6_Click();   // remove every blank
  void Command7_Click();   // empty the grid
  void Command8_Click();   // delete rows
  void Command9_Click();   // save the column map
  void Command10_Click();  // load the column map
  void Check2_Click();
  void Check3_Click();
  // Rewrites the caption row from the field boxes.
  void RefreshColumnCaptions();

  // The most memory a read may take, for the file and the rows it makes, however large
  // the file is (grid::ReadBudget::kMost; tests make it small).
  void SetReadBudget(std::size_t bytes) { readBudget_.most = bytes; }

 protected:
  void Design() override;
  void Form_Load() override;
  void Form_Resize() override;
  void Form_QueryUnload(bool& cancel, forms::UnloadMode mode) override;
  void Form_Unload(bool& cancel) override;

 private:
  void DesignFieldBoxes();
  void BoxChanged(int k);
  // Cell texts of the selection passed through `clean`.
  template <class Clean>
  void CleanSelection(Clean&& clean);
  // Puts the rows read from the file's bytes in place of the grid's rows, asks about its
  // blank rows, marks the rows holding "?" and writes the captions; false, with the grid
  // as it was, when the rows would take more than `budget` bytes. An exception on the way
  // (memory that ran out) leaves the grid as it was too. The bytes are let go of once
  // the rows are in.
  bool FillWorkGrid(std::string bytes, Separation separation, std::size_t budget);
  void MarkSuspectRows();
  // Tells the operator `what`, then two line ends and the path when there is one (ご案内,
  // OK).
  static void Tell(std::string_view what, const std::filesystem::path& path);
  // Writes work rows `first` to `last` into the batch list through the column map: after
  // its rows and an empty one when appending, else in place of its rows, which go once
  // the new rows are all in.
  void TransferRows(grid::GridControl& work, grid::GridControl& batch,
                    const std::array<int, kFieldBoxCount + 1>& columns, int first, int last, bool append);
  // Column 0 of rows `first` to the last: the row numbers.
  void NumberRows(int first = 1);
  // The column each field box names, 0 for none.
  std::array<int, kFieldBoxCount + 1> MappedColumns() const;

  // Set while the window's own closing runs the transfer, which then leaves the closing
  // to finish instead of closing the window again.
  bool closing_ = false;
  // The end of the session (a signal, the desktop logging out) unloads the window: it
  // offers nothing then, as the batch list it would fill is not saved.
  bool sessionEnds_ = false;
  grid::ReadBudget readBudget_;
  // The file the work grid's rows were read from; empty before the first read.
  std::filesystem::path readPath_;
};

}  // namespace tarvex::import
