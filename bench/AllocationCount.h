#pragma once

// Every heap allocation of the executable this is linked into is counted, so a benchmark can report its
// own and a test can show that a frame makes none. Linked only into executables made for that: it replaces
// every form of operator new and delete.
namespace orvalde {

long long AllocationsSoFar();

}  // namespace orvalde
