#pragma once

// Every heap allocation of the benchmark executable is counted, so a benchmark can report its own.
namespace orvalde {

long long AllocationsSoFar();

}  // namespace orvalde
