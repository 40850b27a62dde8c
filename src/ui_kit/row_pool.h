#pragma once

#include <algorithm>
#include <vector>

// A long list drawn by a pool of row widgets sized to its view: only the positions in view, and
// a few beyond, have a row; as the list scrolls, the rows leaving the view take the positions
// entering it.
namespace RowPool {

// Positions of a list, first to last; none when last is before first.
struct Range {
    int first = 0;
    int last = -1;
};

// The positions of a list of `count` rows `rowHeight` high seen from `top` through a view
// `viewHeight` high, with `extra` more on each side so that a one-row scroll finds its row ready.
inline Range inView(int count, int top, int viewHeight, int rowHeight, int extra) {
    return {std::max(0, top / rowHeight - extra), std::min(count - 1, (top + viewHeight) / rowHeight + extra)};
}

// Gives the positions of `range` to the rows of a pool. A row that already shows a position in
// view keeps it, and so does a row holding the keyboard focus, in its place out of view; the
// other rows are free for the positions still to show, new rows are added when none is free,
// and the rows left over are parked.
//
// `Rows` numbers its rows 0 to size() - 1 and answers:
//   int size(); int position(int row), -1 when the row shows nothing; bool holdsFocus(int row);
//   void keep(int row, int position); void show(int row, int position); int add(), the number
//   of the row added; void park(int row).
template <typename Rows>
void layOut(Rows& rows, Range range) {
    std::vector<bool> taken(std::size_t(std::max(0, range.last - range.first + 1)), false);
    std::vector<int> free;
    const int size = rows.size();
    for (int row = 0; row < size; ++row) {
        const int position = rows.position(row);
        const bool inView =
            position >= range.first && position <= range.last && !taken[std::size_t(position - range.first)];
        if (inView)
            taken[std::size_t(position - range.first)] = true;
        if (inView || (position >= 0 && rows.holdsFocus(row)))
            rows.keep(row, position);
        else
            free.push_back(row);
    }
    for (int position = range.first; position <= range.last; ++position) {
        if (taken[std::size_t(position - range.first)])
            continue;
        int row = 0;
        if (free.empty()) {
            row = rows.add();
        } else {
            row = free.back();
            free.pop_back();
        }
        rows.show(row, position);
    }
    for (int row : free)
        rows.park(row);
}

} // namespace RowPool
