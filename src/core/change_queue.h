#pragma once

// The changes a page asks for, run in the order asked and one at a time, each only once the page
// is settled: its document read and no save of its own on the way. A change acts on the state the
// previous one left, never on a copy that a save still in flight is about to replace.

#include <deque>
#include <functional>

namespace quillmark {

class ChangeQueue
{
public:
    // `settled` says whether a change may run now. A change that starts a save makes it false
    // until the save ends; the page then calls run() again.
    explicit ChangeQueue(std::function<bool()> settled);

    // Queues `change` behind those waiting and runs what may run.
    void add(std::function<void()> change);
    // Runs waiting changes in order for as long as the page is settled.
    void run();

    bool isEmpty() const { return m_waiting.empty(); }
    // Drops the waiting changes unrun (the document could not be read).
    void clear() { m_waiting.clear(); }

private:
    std::function<bool()> m_settled;
    std::deque<std::function<void()>> m_waiting;
};

} // namespace quillmark
