// How long work tells how far it got: a callback called now and then with the
// work done so far and the work in all (rows computed, lines checked, bytes
// read), never with done above total; done equal to total means finished. The
// computation, the checks and the posting take one, the dialogs hand them
// host::BusyProgress::report and the command line passes none.
#pragma once

#include <cstddef>
#include <functional>

namespace brevantor::core {

using Progress = std::function<void(std::size_t done, std::size_t total)>;

}  // namespace brevantor::core
