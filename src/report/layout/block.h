#pragma once

// A block of the report's flow: something with a height at a given width that can draw itself
// and, where that makes sense, split into a part that fits the space left on a page and the rest.
// Blocks never change: measuring and splitting build new blocks and leave the original intact.

#include "report/layout/font_metrics.h"
#include "report/layout/page.h"

#include <memory>

namespace quillmark::layout {

class Block;
using BlockPtr = std::shared_ptr<const Block>;

struct SplitResult
{
    enum class Kind {
        Nothing, // not even a first piece fits into the space left
        All,     // the whole block fits
        Parts,   // `head` fits into the space left, `tail` is the rest
    };
    Kind kind = Kind::Nothing;
    BlockPtr head;
    BlockPtr tail;

    static SplitResult nothing() { return {Kind::Nothing, {}, {}}; }
    static SplitResult all() { return {Kind::All, {}, {}}; }
    static SplitResult parts(BlockPtr head, BlockPtr tail)
    {
        return {Kind::Parts, std::move(head), std::move(tail)};
    }
};

class Block
{
public:
    virtual ~Block() = default;

    // Height taken at `width`, including any space the block keeps free below itself.
    virtual double measure(double width, const FontMetrics &metrics) const = 0;

    // The height as measure() gives it when that is at most `limit`; otherwise any height above
    // `limit`. Lets the layout ask whether a long block fits without measuring all of it, so that
    // a block running over many pages costs time in proportion to its length, not its square.
    virtual double measureUpTo(double width, double limit, const FontMetrics &metrics) const
    {
        (void)limit;
        return measure(width, metrics);
    }

    // Splits the block so that the head fits into `heightLeft`. `fullHeight` is the height of an
    // empty page, so that a block can tell a part that fits the next page from one that never
    // fits any page. A head is never empty; given a whole empty page (`heightLeft` equal to
    // `fullHeight`) a splittable block always yields at least one piece, even one that is taller
    // than the page, so that laying out always ends.
    virtual SplitResult split(double width, double heightLeft, double fullHeight,
                              const FontMetrics &metrics) const = 0;

    // Draws the block with its top-left corner at (x, y).
    virtual void draw(double x, double y, double width, const FontMetrics &metrics,
                      std::vector<PageItem> &out) const = 0;

    // True for blocks that break over a page when they do not fit into the space left (the day
    // cards); every other block moves whole to the next page unless it is taller than a page.
    virtual bool breaksAcrossPages() const { return false; }

    // True for blocks that are only empty space.
    virtual bool isSpace() const { return false; }

    // True for blocks that must not end a page without the first line of the block after them (a
    // label and its text, a heading and its first card). Only the print-ready layout sets it.
    virtual bool keepsWithNext() const { return false; }

    // True for blocks with nothing to read (space, a rule), which the print-ready layout leaves
    // out where they would open a page.
    virtual bool dropsAtPageTop() const { return isSpace(); }
};

// A block as it is, kept with the block after it (see keepsWithNext).
class KeptWithNext final : public Block
{
public:
    explicit KeptWithNext(BlockPtr block) : m_block(std::move(block)) {}

    double measure(double width, const FontMetrics &metrics) const override
    {
        return m_block->measure(width, metrics);
    }
    double measureUpTo(double width, double limit, const FontMetrics &metrics) const override
    {
        return m_block->measureUpTo(width, limit, metrics);
    }
    SplitResult split(double width, double heightLeft, double fullHeight,
                      const FontMetrics &metrics) const override
    {
        return m_block->split(width, heightLeft, fullHeight, metrics);
    }
    void draw(double x, double y, double width, const FontMetrics &metrics,
              std::vector<PageItem> &out) const override
    {
        m_block->draw(x, y, width, metrics, out);
    }
    bool breaksAcrossPages() const override { return m_block->breaksAcrossPages(); }
    bool isSpace() const override { return m_block->isSpace(); }
    bool keepsWithNext() const override { return true; }
    bool dropsAtPageTop() const override { return m_block->dropsAtPageTop(); }

private:
    BlockPtr m_block;
};

// Tolerance for comparing heights, so that rounding never pushes an exactly fitting block over.
inline constexpr double kLayoutEpsilon = 1e-6;

} // namespace quillmark::layout
