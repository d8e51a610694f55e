#pragma once
// Checks of numeric options whose refusals name the value and its range in plain figures.
#include <CLI/CLI.hpp>
#include <limits>

namespace dribbix {

/// A whole number from min to max; a max of the type's largest value reads "min or more".
CLI::Validator WholeNumber(long long min, long long max = std::numeric_limits<long long>::max());
/// A number from min to max (NaN is refused).
CLI::Validator Number(double min, double max);

} // namespace dribbix
