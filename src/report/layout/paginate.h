#pragma once

#include "report/layout/block.h"

#include <functional>
#include <vector>

namespace quillmark::layout {

// Places the blocks top to bottom on as many pages as they need, each block at the left edge of
// the printable area directly below the one before:
// - a block that fits into the space left on the page is placed there;
// - a block that breaks across pages (a day card) puts what fits on this page and goes on at the
//   top of the next;
// - any other block moves whole to the next page, unless it is taller than a whole page: then it
//   is split between its lines as well;
// - a block that can be neither placed nor split on an empty page is placed there anyway and cut
//   by the page, so that laying out always ends.
// There is always at least one page.
//
// The print-ready rules add two more:
// - a block that keeps with the next (keepsWithNext) moves to the next page unless the first line
//   of the block after it (after any space) fits below it;
// - a block with nothing to read (dropsAtPageTop) that would open a page is left out.
struct PaginateRules
{
    bool printReady = false;
};

std::vector<Page> paginate(const std::vector<BlockPtr> &blocks, const PageGeometry &geometry,
                           const FontMetrics &metrics, const PaginateRules &rules = {});
// The same, letting each block go as soon as it is placed, so that a long report never holds
// the shaped text of all its blocks and all its pages at once.
std::vector<Page> paginate(std::vector<BlockPtr> &&blocks, const PageGeometry &geometry,
                           const FontMetrics &metrics, const PaginateRules &rules = {});
// The same, handing each page to `done` as soon as it is full (and the last at the end), so that
// it can be written while what it holds is fresh and then let go.
void paginate(std::vector<BlockPtr> &&blocks, const PageGeometry &geometry, const FontMetrics &metrics,
              const std::function<void(Page &&)> &done, const PaginateRules &rules = {});

// Appends the next blocks of a flow (a week's, say) to `blocks`; false when the flow has ended.
using BlockSource = std::function<bool(std::vector<BlockPtr> &blocks)>;
// The same over the blocks `more` gives, taken as they are needed: a long report never holds the
// blocks of all its weeks at once either.
void paginate(const BlockSource &more, const PageGeometry &geometry, const FontMetrics &metrics,
              const std::function<void(Page &&)> &done, const PaginateRules &rules = {});

} // namespace quillmark::layout
