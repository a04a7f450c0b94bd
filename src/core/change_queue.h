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

    // Queues `change` behind those waiting and runs what may run. `dropped` (when given) is called
    // instead of `change` when the change is dropped unrun: it takes back the marks the change left
    // on the page (a flag, a disabled control, a dialog's saving state).
    void add(std::function<void()> change, std::function<void()> dropped = {});
    // Runs waiting changes in order for as long as the page is settled.
    void run();

    bool isEmpty() const { return m_waiting.empty(); }
    // Drops the waiting changes unrun (the document could not be read), calling each one's
    // `dropped` in the order they were asked for.
    void clear();

private:
    struct Waiting
    {
        std::function<void()> change;
        std::function<void()> dropped;
    };
    std::function<bool()> m_settled;
    std::deque<Waiting> m_waiting;
};

} // namespace quillmark
