/*
 * Cuts the index range into runs, starts a thread for each run after the first, works the first on
 * the calling thread and joins the rest before returning.
 */
#include "core/side_by_side.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace quillmark {

void runSideBySide(std::size_t count, const std::function<void(std::size_t from, std::size_t to)> &work)
{
    if (count == 0)
        return;
    const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    // Rounded up, so no more than `threads` runs are needed: 10 items on 4 threads give runs of 3,
    // 3, 3 and 1.
    const std::size_t run = (count + threads - 1) / threads;
    std::vector<std::thread> running;
    std::size_t from = run;
    for (; from < count; from += run) {
        try {
            running.emplace_back(work, from, std::min(count, from + run));
        } catch (const std::system_error &) {
            break; // no more threads to be had
        }
    }
    work(0, std::min(count, run));
    if (from < count)
        work(from, count);
    for (std::thread &thread : running)
        thread.join();
}

} // namespace quillmark
