#include "report/layout/paginate.h"

#include <algorithm>
#include <utility>

namespace quillmark::layout {

namespace {

// With `release`, each block is let go once placed, with all it worked out for its text. Each page
// goes to `done` once the next one is begun, and the last at the end.
// Whether the blocks from `first` on that keep with the next, and the first line of the block they
// keep with, fit into `left`.
bool keptFit(const std::vector<BlockPtr> &blocks, std::size_t first, double left, double width,
             double fullHeight, const FontMetrics &metrics)
{
    for (std::size_t i = first; i < blocks.size(); ++i) {
        const Block &block = *blocks[i];
        const double height = block.measureUpTo(width, std::max(left, fullHeight) + 1, metrics);
        if (block.keepsWithNext() || block.isSpace()) {
            if (height > left + kLayoutEpsilon)
                return false;
            left -= height;
            continue;
        }
        if (height <= left + kLayoutEpsilon)
            return true;
        if (!block.breaksAcrossPages() && height <= fullHeight + kLayoutEpsilon)
            return false; // it would move whole to the next page
        return block.split(width, left, fullHeight, metrics).kind != SplitResult::Kind::Nothing;
    }
    return true;
}

void paginateBlocks(std::vector<BlockPtr> &blocks, bool release, const PageGeometry &geometry,
                    const FontMetrics &metrics, const std::function<void(Page &&)> &done,
                    const PaginateRules &rules, const BlockSource &more = {})
{
    bool flowing = bool(more);
    // Takes more blocks until `index` is there; false at the end of the flow.
    auto have = [&](std::size_t index) {
        while (index >= blocks.size()) {
            if (!flowing || !more(blocks)) {
                flowing = false;
                return false;
            }
        }
        return true;
    };
    // Takes more blocks until the chain of blocks that keep with the next from `first` on has
    // its end there, so that keptFit sees it whole.
    auto haveChain = [&](std::size_t first) {
        for (std::size_t i = first; have(i); ++i) {
            if (!blocks[i]->keepsWithNext() && !blocks[i]->isSpace())
                return;
        }
    };
    const double width = geometry.contentWidth();
    const double fullHeight = geometry.contentHeight();
    Page page;
    double used = 0;       // height filled on the current page
    bool pageEmpty = true; // nothing placed yet on the current page

    auto place = [&](const Block &block, double height) {
        block.draw(geometry.margin, geometry.margin + used, width, metrics, page.items);
        used += height;
        pageEmpty = false;
    };
    auto newPage = [&] {
        done(std::exchange(page, Page{}));
        used = 0;
        pageEmpty = true;
    };

    for (std::size_t index = 0; have(index); ++index) {
        if (release && flowing && index >= 4096) {
            // The blocks placed are gone: their places are let go too.
            blocks.erase(blocks.begin(), blocks.begin() + std::ptrdiff_t(index));
            index = 0;
        }
        if (rules.printReady) {
            haveChain(index);
            const Block &next = *blocks[index];
            // What keeps with the next moves to a new page when it does not fit here with the next
            // block's first line, but would there; a chain no page can hold is laid out as it comes.
            if (next.keepsWithNext() && !pageEmpty &&
                !keptFit(blocks, index, fullHeight - used, width, fullHeight, metrics) &&
                keptFit(blocks, index, fullHeight, width, fullHeight, metrics))
                newPage();
            if (pageEmpty && next.dropsAtPageTop())
                continue; // nothing to read at the top of a page
        }
        BlockPtr current = release ? std::move(blocks[index]) : blocks[index];
        while (current) {
            const double left = fullHeight - used;
            // Measured only as far as it takes to tell whether it fits here and whether it fits a page.
            const double height = current->measureUpTo(width, std::max(left, fullHeight) + 1, metrics);
            if (height <= left + kLayoutEpsilon) {
                place(*current, height);
                break;
            }
            if (current->breaksAcrossPages() || height > fullHeight + kLayoutEpsilon) {
                const SplitResult result = current->split(width, left, fullHeight, metrics);
                if (result.kind == SplitResult::Kind::All) {
                    place(*current, height);
                    break;
                }
                if (result.kind == SplitResult::Kind::Parts) {
                    place(*result.head, result.head->measure(width, metrics));
                    current = result.tail;
                    if (current)
                        newPage();
                    continue;
                }
            }
            if (!pageEmpty) {
                if (rules.printReady && current->dropsAtPageTop())
                    break; // it would open the next page with nothing to read
                newPage();
                continue;
            }
            // Neither placed nor split on an empty page: place it and let the page cut it.
            place(*current, height);
            break;
        }
    }
    done(std::move(page));
}

} // namespace

std::vector<Page> paginate(const std::vector<BlockPtr> &blocks, const PageGeometry &geometry,
                           const FontMetrics &metrics, const PaginateRules &rules)
{
    std::vector<BlockPtr> copy = blocks;
    std::vector<Page> pages;
    paginateBlocks(
        copy, false, geometry, metrics, [&](Page &&page) { pages.push_back(std::move(page)); }, rules);
    return pages;
}

std::vector<Page> paginate(std::vector<BlockPtr> &&blocks, const PageGeometry &geometry,
                           const FontMetrics &metrics, const PaginateRules &rules)
{
    std::vector<Page> pages;
    paginateBlocks(
        blocks, true, geometry, metrics, [&](Page &&page) { pages.push_back(std::move(page)); }, rules);
    return pages;
}

void paginate(std::vector<BlockPtr> &&blocks, const PageGeometry &geometry, const FontMetrics &metrics,
              const std::function<void(Page &&)> &done, const PaginateRules &rules)
{
    paginateBlocks(blocks, true, geometry, metrics, done, rules);
}

void paginate(const BlockSource &more, const PageGeometry &geometry, const FontMetrics &metrics,
              const std::function<void(Page &&)> &done, const PaginateRules &rules)
{
    std::vector<BlockPtr> blocks;
    paginateBlocks(blocks, true, geometry, metrics, done, rules, more);
}

} // namespace quillmark::layout
