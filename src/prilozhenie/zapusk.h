#pragma once

namespace vorelan {

// The whole program: application, engine, root document, event loop.
// Returns the event loop's exit code.
int zapusk(int argc, char *argv[]);

} // namespace vorelan
