// The main window's way to the Explore window: opened by its menu entry,
// and shown the results of each command that ran to its end.
#include "gui/explore_window.h"
#include "gui/quenfar_window.h"

namespace quenfar::gui {

ExploreWindow* QuenfarWindow::exploreWindow() const { return explore_; }

void QuenfarWindow::showExplore() {
  if (!explore_) {
    explore_ = new ExploreWindow(dialogs_, this);
    // A cancelled or refused command, or one that searched nothing (the
    // natal reports), leaves the last search's result as it was; the window
    // then keeps what it shows.
    connect(this, &QuenfarWindow::commandFinished, explore_, [this] {
      if (explore_) explore_->setResults(lastResult_, q_.run.threads);
    });
    explore_->setResults(lastResult_, q_.run.threads);
    explore_->placeBeside(this);
    explore_->show();
    explore_->placeBeside(this);  // again with its own frame, where a window manager has put one by now
  }
  explore_->show();
  explore_->raise();
  explore_->activateWindow();
}

}  // namespace quenfar::gui
