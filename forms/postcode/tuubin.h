#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "forms/postcode/address_tools.h"
#include "forms/postcode/rebuild.h"
#include "platform/forms/edit_box.h"
#include "platform/forms/form.h"
#include "platform/forms/static_controls.h"
#include "platform/grid/grid_control.h"

namespace tarvex::postcode {

// The address search dialog "住所で〒を検索", shown modally from the main window's "〒検索"
// buttons. The opener puts the card's postcode and address lines into the form mailbox
// (Postcode, Address1 to Address3); the dialog takes them at load and empties the mailbox,
// and hands an answer back there only through "セット" (postcode and address) and
// "〒のみｾｯﾄ" (the postcode, with three empty address lines).
//
// In the dialog the operator looks a postcode up (Enter in kzText4), cleans and splits the
// address with the label tools, searches the postal service's files for it (検索), takes a
// result row (double-click), keeps the list of postal files (ubin\ubindd.vkr) and, behind
// the access ID, rebuilds the postcode dictionary (the label "〒").
class TUUbin : public forms::Form {
 public:
  TUUbin();

  // The access ID of the dictionary rebuild.
  static constexpr long long kAccessId = 473016;

  forms::Slot<forms::Frame> Frame1{this, "Frame1"};
  forms::Slot<forms::KzText> kzText1{this, "kzText1"};  // prefecture
  forms::Slot<forms::KzText> kzText2{this, "kzText2"};  // city
  forms::Slot<forms::KzText> kzText3{this, "kzText3"};  // town
  forms::Slot<forms::KzText> kzText4{this, "kzText4"};  // postcode
  forms::Slot<forms::CommandButton> Command1{this, "Command1"};
  forms::Slot<forms::CommandButton> Command2{this, "Command2"};
  forms::Slot<forms::CommandButton> Command3{this, "Command3"};
  forms::Slot<forms::CommandButton> Command4{this, "Command4"};
  forms::Slot<forms::CommandButton> Command5{this, "Command5"};
  forms::Slot<forms::CommandButton> Command6{this, "Command6"};
  forms::Slot<forms::Label> Label1{this, "Label1"};
  forms::Slot<forms::Label> Label2{this, "Label2"};
  forms::Slot<forms::Label> Label3{this, "Label3"};
  forms::Slot<forms::Label> Label4{this, "Label4"};
  forms::Slot<forms::Label> Label5{this, "Label5"};
  forms::Slot<forms::Label> Label6{this, "Label6"};
  forms::Slot<forms::Label> Label7{this, "Label7"};
  forms::Slot<forms::Label> Label8{this, "Label8"};
  forms::Slot<forms::Label> Label9{this, "Label9"};
  forms::Slot<forms::Label> Label10{this, "Label10"};
  forms::Slot<grid::GridControl> VSFlexGrid1{this, "VSFlexGrid1"};  // results (and the rebuild's work table)
  forms::Slot<grid::GridControl> VSFlexGrid2{this, "VSFlexGrid2"};  // the postal files
  forms::Slot<grid::GridControl> VSFlexGrid3{this, "VSFlexGrid3"};  // no role

  // Set when the load could not read the file list: the dialog closes as soon as the
  // search button takes the focus.
  bool FolderUnavailable = false;

  // Writes file-list rows 1 to 48 back to ubindd.vkr.
  void SaveFileList();

 protected:
  void Design() override;
  void Form_Load() override;
  void Form_Resize() override;

 private:
  void Command1_Click();
  void Command1_GotFocus();
  void Command2_Click();
  void Command3_Click();
  void Command4_Click();
  void kzText4_KeyUp(int& keyCode, int shift);
  void Label7_Click();
  void VSFlexGrid1_DblClick();
  void VSFlexGrid2_Click();

  // The address tools on the three boxes; the ones the operator uses to prepare a search
  // end with the focus on the search button.
  void ApplyTool(void (*tool)(AddressLines&), bool focusSearch);
  AddressLines Lines() const;
  void SetLines(const AddressLines& lines);
  void LeaveWith(std::string postcode, const AddressLines& lines);

  std::filesystem::path UbinPath(std::string_view name) const;
  std::string ShownUbinFolder() const;
  bool LoadFileList();
  bool PostalFileExists(const std::string& name) const;
  void MarkFileRow(int row);
  void ClearFileMarks();
  void ClearResults();
  void FillResults(const NationalTable& rows);
  // The hits of a search listed, rows of a shared code marked, the columns fitted.
  void ListHits(const NationalTable& hits);
  // A row taken into the boxes: the postcode display and the address by the
  // twelve-character split.
  void TakeResult(const std::string& code, const std::string& address);
  // Line 1 gets up to 12 characters; a longer address puts characters 13 to 24 into line 2.
  void SplitIntoBoxes(const std::string& address);
  void ShowProgress(int n);

  std::string ubinFolder_;
  AddressLines kept_;
};

}  // namespace tarvex::postcode
