// The settings dialog's layout rules.
#include "ide/settings/setting_layout.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Moves rect so that its right edge is at right, keeping its size; returns its new left edge.
int PlaceRightAt(UiRect& rect, int right) {
    rect.Offset(right - rect.right, 0);
    return rect.left;
}

void PlaceBottomAt(UiRect& rect, int bottom) { rect.Offset(0, bottom - rect.bottom); }

}  // namespace

SettingDialogRects LayoutSettingDialog(const SettingDialogRects& current, UiSize client, bool singlePage,
                                       bool fullOptions) {
    // Working on a copy keeps each rectangle that no rule below touches where it was.
    SettingDialogRects r = current;
    const int m = current.tree.left;
    const int t = current.tree.top;
    const int right = client.cx - m;

    UiRect* row[] = {&r.own, &r.saveUi, &r.loadUi, &r.saveAll, &r.loadAll, &r.ok, &r.cancel};
    for (UiRect* button : row) PlaceBottomAt(*button, client.cy - t);
    // Needs the loop above, which puts ok at its final height: with client.cy 500, t 10 and a
    // button 25 high, ok.top is 465 and the content ends at 445.
    const int contentBottom = r.ok.top - 20;

    r.tree.bottom = contentBottom;
    if (singlePage) r.grid.left = r.tree.left;
    r.grid.right = right;
    r.grid.bottom = contentBottom;

    // From here x is the right edge for the next button to the left, so the order of these calls
    // is the order on screen.
    int x = PlaceRightAt(r.cancel, right) - 10;
    x = PlaceRightAt(r.ok, x) - 25;
    x = PlaceRightAt(r.loadAll, x) - 10;
    x = PlaceRightAt(r.saveAll, x) - 10;
    if (fullOptions) {
        x = PlaceRightAt(r.loadUi, x) - 10;
        PlaceRightAt(r.saveUi, x);
    }

    const int applyLeft = PlaceRightAt(r.apply, right) - 10;
    const int resetLeft = PlaceRightAt(r.reset, applyLeft);

    if (singlePage) {
        // Measured before the label moves, otherwise the distance between label and list would
        // change.
        const int gap = r.jumpList.left - r.jumpLabel.right;
        r.jumpLabel.Offset(r.tree.left - r.jumpLabel.left, 0);
        r.jumpList.Offset(r.jumpLabel.right + gap - r.jumpList.left, 0);
    }
    // Sets one edge only, so the list stretches; an Offset after this would move the edge away
    // again.
    r.jumpList.right = resetLeft - 15;
    return r;
}

bool ColumnShareToStore(int left, int width, int stored, int& share) {
    if (width <= 0) return false;
    // Written even when the result is false: left 250 of width 600 gives 41, which against a
    // stored 35 differs by 6 and is not worth storing.
    share = std::clamp(left * 100 / width, 20, 80);
    return std::abs(share - stored) > 10;
}
