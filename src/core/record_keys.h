#pragma once

// Keys that name the records of a list a page shows (day entries, weeks) for as long as the page
// holds them: a button, a confirmation or a dialog made for a record carries its key, not its
// position. When the list changes before the action runs (a save that lands meanwhile, a record
// deleted, a reload), the key still finds the same record at its new place, or nothing once the
// record is gone; it never finds a neighbour.
//
// The keys change alongside the list: `insert` and `erase` at the position the list changes, or
// `reset` when the list is read again and its records cannot be matched with the old ones. A key
// is never given twice in the life of the object.

#include <QtGlobal>
#include <optional>
#include <vector>

namespace quillmark {

class RecordKeys
{
public:
    using Key = quint64;

    // New keys for a list of `count` records; every earlier key names nothing from now on.
    void reset(std::size_t count);
    // A new key for a record inserted at `position` (at the end when it is the size).
    Key insert(std::size_t position);
    // Forgets the key of the record at `position`.
    void erase(std::size_t position);
    // Keys for a list read again whose records could be matched with the old ones: the record at
    // each new position keeps the key of the old position given (each old position at most once),
    // or gets a new key where none is given.
    void rematch(const std::vector<std::optional<std::size_t>> &oldPositions);

    std::size_t size() const { return m_keys.size(); }
    Key at(std::size_t position) const { return m_keys.at(position); }
    // The position of the record named by `key`, or nothing when it is gone.
    std::optional<std::size_t> positionOf(Key key) const;

private:
    std::vector<Key> m_keys;
    Key m_next = 1;
};

} // namespace quillmark
