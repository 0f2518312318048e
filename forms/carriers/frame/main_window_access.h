#pragma once

#include <string>
#include <string_view>

#include "platform/forms/form.h"
#include "platform/grid/grid_control.h"

// The carrier forms reach the main window only through the form registry and by control
// name, so they never include its folder. Every helper answers "nothing" when the main
// window, or a control of that name and kind, is not there.
namespace tarvex::carriers::mainwindow {

// The main window while it is loaded; nullptr otherwise.
forms::Form* Form();

template <class T>
T* Control(std::string_view name) {
  forms::Form* main = Form();
  return main == nullptr ? nullptr : dynamic_cast<T*>(main->FindControl(name));
}

// The text an edit box or number box shows; "" when there is no such control.
std::string Text(std::string_view name);
// Writes an entry box's text (running its Change); false when there is no such box.
bool SetText(std::string_view name, std::string_view text);
// An offset box's value in millimetres; 0 for an empty box or none.
double Offset(std::string_view name);
// A check box's value; nothing is 0.
int CheckValue(std::string_view name);
// The batch list VSFlexGrid9.
grid::GridControl* BatchList();

}  // namespace tarvex::carriers::mainwindow
