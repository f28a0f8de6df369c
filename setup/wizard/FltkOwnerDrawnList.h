#pragma once
// A list box whose rows (20 pixels high) the page draws itself, with a scroll bar when
// the rows do not fit. Presses and keys reach the check-area flag, when the list has
// one, before the page's click action runs.
#include <FL/Fl_Group.H>
#include <FL/Fl_Scrollbar.H>

#include <cstddef>
#include <functional>

#include "setup/wizard/OptionSelection.h"

namespace setup {

class OwnerDrawnList : public Fl_Group {
 public:
  struct Handlers {
    std::function<std::size_t()> count;
    std::function<int()> itemIndex;
    std::function<void(int index)> setItemIndex;
    // Draws row index in the box (x, y, width, kOptionRowHeight); the background is
    // cleared and, when highlighted, filled with the selection colour and the text
    // colour set.
    std::function<void(std::size_t index, int x, int y, int width, bool highlighted)> drawRow;
    TCheckArea* checkArea = nullptr;  // none: the list has no check images
    std::function<void()> click;
    std::function<void()> doubleClick;
    // Enter; none: Enter sets the check-area flag and clicks.
    std::function<void()> enter;
  };

  OwnerDrawnList(int x, int y, int width, int height);
  void SetHandlers(Handlers handlers);
  // Rows changed: the scroll bar follows and the highlight is brought into view (the
  // first rows without one).
  void Reload();

  void draw() override;
  int handle(int event) override;

 private:
  int RowsShown() const { return h() / kOptionRowHeight; }
  int RowWidth() const;
  void MoveHighlight(int index);
  void ScrollTo(int top);
  void RunClick();

  Handlers handlers_;
  Fl_Scrollbar* scrollbar_;
  int top_ = 0;
  bool pressedRow_ = false;   // the button went down on a row
  bool doublePress_ = false;  // and it was the second press of a double click
};

}  // namespace setup
