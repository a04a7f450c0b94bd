#pragma once

// Work over many independent items done side by side: a large document's weeks are parsed and
// read on several threads rather than one.

#include <cstddef>
#include <functional>

namespace quillmark {

// Calls `work(from, to)` for runs [from, to) that together cover [0, count), on up to 8 threads
// (the calling one among them), and returns once every run is done. `work` must not throw. Where no
// further thread can be had, the calling thread does the rest.
void runSideBySide(std::size_t count, const std::function<void(std::size_t from, std::size_t to)> &work);

} // namespace quillmark
