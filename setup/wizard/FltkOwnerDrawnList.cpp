/*
 * Implements a list whose rows the page draws through caller-supplied handlers; the list itself
 * keeps only the first visible row and the state of a press. The row count, the highlight and the
 * painting all come from the Handlers given to SetHandlers, and a list without a count handler
 * shows nothing and ignores input. Reload matches the scroll bar to the row count, ScrollTo clamps
 * the first row, and MoveHighlight writes the highlight back and scrolls it into view. Presses and
 * keys reach the check area first and then the click, double-click or enter handler; mouse actions
 * wait for the release.
 */
#include "setup/wizard/FltkOwnerDrawnList.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <utility>

namespace setup {

namespace {

constexpr int kScrollbarWidth = 16;

}  // namespace

OwnerDrawnList::OwnerDrawnList(int x, int y, int width, int height) : Fl_Group(x, y, width, height) {
  // The group draws no frame or background of its own; draw() paints the rows' white background
  // itself.
  box(FL_NO_BOX);  // no border
  color(FL_WHITE);
  // The bar takes the rightmost column of the list at full height and stays hidden until Reload
  // finds more rows than fit.
  scrollbar_ = new Fl_Scrollbar(x + width - kScrollbarWidth, y, kScrollbarWidth, height);
  scrollbar_->type(FL_VERTICAL);
  scrollbar_->callback([](Fl_Widget* bar, void* list) {
    // The bar's value is the first visible row, so dragging it scrolls the list.
    static_cast<OwnerDrawnList*>(list)->ScrollTo(static_cast<Fl_Scrollbar*>(bar)->value());
  }, this);
  scrollbar_->hide();
  end();
}

void OwnerDrawnList::SetHandlers(Handlers handlers) {
  handlers_ = std::move(handlers);
  // Reloading at once makes the scroll bar and the highlight match the new handlers before the
  // next draw.
  Reload();
}

void OwnerDrawnList::Reload() {
  const int count = handlers_.count ? static_cast<int>(handlers_.count()) : 0;
  if (count > RowsShown()) {
    scrollbar_->show();
    // The arguments are the first visible row, the rows shown, the first row and the row count;
    // with 30 rows and 10 shown the slider covers a third of the bar.
    scrollbar_->value(top_, RowsShown(), 0, count);
  } else {
    scrollbar_->hide();
  }
  const int highlighted = handlers_.itemIndex ? handlers_.itemIndex() : -1;
  // With nothing highlighted, MoveHighlight(-1) only passes -1 to setItemIndex and scrolls
  // nothing, because -1 lies neither above the first row nor below the last shown one.
  if (highlighted < 0) ScrollTo(0);  // nothing highlighted: from the top
  MoveHighlight(highlighted);
}

// While the bar is shown, rows stop at its left edge so they never paint under it.
int OwnerDrawnList::RowWidth() const { return scrollbar_->visible() ? w() - kScrollbarWidth : w(); }

void OwnerDrawnList::draw() {
  fl_push_clip(x(), y(), RowWidth(), h());
  fl_color(FL_WHITE);
  fl_rectf(x(), y(), RowWidth(), h());
  const std::size_t count = handlers_.count ? handlers_.count() : 0;
  const int highlighted = handlers_.itemIndex ? handlers_.itemIndex() : -1;
  // One row more than RowsShown is drawn so that a partly visible last row is painted: with a
  // height of 210, RowsShown is 10 and row 10 spans pixels 200 to 220, clipped at 210.
  for (int row = 0; row <= RowsShown(); ++row) {
    const std::size_t index = static_cast<std::size_t>(top_ + row);
    if (index >= count) break;
    const int rowY = y() + row * kOptionRowHeight;
    const bool isHighlighted = static_cast<int>(index) == highlighted;
    fl_color(isHighlighted ? FL_SELECTION_COLOR : FL_WHITE);
    fl_rectf(x(), rowY, RowWidth(), kOptionRowHeight);
    fl_color(isHighlighted ? FL_WHITE : FL_BLACK);
    handlers_.drawRow(index, x(), rowY, RowWidth(), isHighlighted);
    // The dotted frame marks the highlighted row only while the list has keyboard focus.
    if (isHighlighted && Fl::focus() == this) {
      fl_color(FL_WHITE);
      fl_line_style(FL_DOT);
      fl_rect(x(), rowY, RowWidth(), kOptionRowHeight);
      fl_line_style(0);
    }
  }
  fl_pop_clip();
  // Overriding draw() replaces the group's drawing of its children, so the scroll bar is drawn
  // here.
  if (scrollbar_->visible()) draw_child(*scrollbar_);
}

int OwnerDrawnList::handle(int event) {
  if (!handlers_.count) return Fl_Group::handle(event);  // nothing to show yet
  switch (event) {
    case FL_PUSH: {
      // Presses on the visible bar go to the group, which passes them to the bar.
      if (scrollbar_->visible() && Fl::event_inside(scrollbar_)) return Fl_Group::handle(event);
      take_focus();
      // The x offset from the list's left edge reaches the check area before any click handler
      // runs.
      if (handlers_.checkArea) handlers_.checkArea->MouseDown(Fl::event_x() - x());
      // With top_ 3, a press 45 pixels below the list's top edge lands on row 3 + 45 / 20 = 5; a
      // press below the last row leaves pressedRow_ false, and the release then does nothing.
      const int index = top_ + (Fl::event_y() - y()) / kOptionRowHeight;
      pressedRow_ = index < static_cast<int>(handlers_.count());
      if (pressedRow_) MoveHighlight(index);
      // The second press of a double click makes the release run doubleClick instead of click;
      // without a doubleClick handler it does nothing.
      doublePress_ = Fl::event_clicks() > 0;
      return 1;
    }
    // The action runs once the button is up: it may open a modal dialog, which must not
    // start while this list still holds the pointer.
    case FL_RELEASE:
      if (scrollbar_->visible() && Fl::event_inside(scrollbar_)) return Fl_Group::handle(event);
      if (!pressedRow_) return 1;
      pressedRow_ = false;
      if (!doublePress_)
        RunClick();
      else if (handlers_.doubleClick)
        handlers_.doubleClick();
      redraw();
      return 1;
    case FL_KEYBOARD: {
      const int key = Fl::event_key();
      // An enter handler, when set, replaces the check-area flag and the click.
      if (key == FL_Enter || key == FL_KP_Enter) {
        if (handlers_.enter) {
          handlers_.enter();
          redraw();
          return 1;
        }
        if (handlers_.checkArea) handlers_.checkArea->KeyDown(true);
        RunClick();
        redraw();
        return 1;
      }
      // Every other key clears the check-area flag, including keys that are not handled and return
      // 0.
      if (handlers_.checkArea) handlers_.checkArea->KeyDown(false);
      const int current = handlers_.itemIndex();
      const int last = static_cast<int>(handlers_.count()) - 1;
      int next = current;
      // Page keys move by the rows shown: at row 2 with 10 shown, Page Down asks for row 12, which
      // the clamp below reduces to the last row.
      if (key == FL_Up) next = current - 1;
      else if (key == FL_Down) next = current + 1;
      else if (key == FL_Home) next = 0;
      else if (key == FL_End) next = last;
      else if (key == FL_Page_Up) next = current - RowsShown();
      else if (key == FL_Page_Down) next = current + RowsShown();
      else return 0;
      // In an empty list last is -1 and the highlight does not move.
      if (last >= 0) {
        MoveHighlight(std::clamp(next, 0, last));
        RunClick();  // moving the highlight by key clicks too; the cleared flag keeps the selection
      }
      redraw();
      return 1;
    }
    case FL_MOUSEWHEEL:
      // Each wheel step moves the first visible row by the event's dy, downward when positive; the
      // highlight stays where it was.
      ScrollTo(top_ + Fl::event_dy());
      return 1;
    case FL_FOCUS:
    case FL_UNFOCUS:
      // A change of focus redraws the list so that the dotted frame appears or disappears.
      redraw();
      return 1;
    default:
      return Fl_Group::handle(event);
  }
}

void OwnerDrawnList::MoveHighlight(int index) {
  if (handlers_.setItemIndex) handlers_.setItemIndex(index);
  // The list scrolls just far enough: with 10 rows shown, highlighting row 15 below the view makes
  // row 6 the first shown.
  if (index >= 0 && index < top_) ScrollTo(index);
  else if (index >= top_ + RowsShown()) ScrollTo(index - RowsShown() + 1);
  redraw();
}

void OwnerDrawnList::ScrollTo(int top) {
  const int count = handlers_.count ? static_cast<int>(handlers_.count()) : 0;
  // The first row stays within 0 and count minus the rows shown: with 30 rows and 10 shown it
  // stops at 20, and with fewer rows than fit it is 0.
  top_ = std::clamp(top, 0, std::max(0, count - RowsShown()));
  if (scrollbar_->visible()) scrollbar_->value(top_, RowsShown(), 0, count);
  redraw();
}

void OwnerDrawnList::RunClick() {
  if (handlers_.click) handlers_.click();
}

}  // namespace setup
