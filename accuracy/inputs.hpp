// The inputs of a measurement, generated from their index so that any number of threads can take
// any range of them and a run is the same every time.
#pragma once

#include <cstdint>
#include <vector>

#include "functions.hpp"

namespace quorin_accuracy {

class input_set {
 public:
  // Every float x. A two-argument function pairs each x with one partner y drawn as the
  // stratified sample draws its pairs.
  static input_set every_float(const function_spec& f);

  // About count inputs. One argument: both zeros, infinities, a few NaNs, the first and last
  // float of every binade of both signs (subnormals included), each boundary of the
  // function's algorithm with eight neighbours on either side, then random floats spread
  // evenly over the 510 binades. Two arguments: a grid of special values crossed with itself,
  // then random pairs, pairs of close magnitude, pairs a few ulps apart and random values
  // against the special ones. extra is added to the fixed part.
  static input_set stratified(const function_spec& f, std::uint64_t count,
                              const std::vector<input>& extra = {});

  std::uint64_t size() const { return size_; }
  input at(std::uint64_t i) const;
  bool every() const { return every_; }

 private:
  input random_at(std::uint64_t j) const;
  input partner(float x, std::uint64_t hash, bool may_swap) const;

  quorin_interface::signature sig_ = quorin_interface::signature::f_f;
  bool every_ = false;
  std::uint64_t size_ = 0;
  std::vector<input> fixed_;
};

}  // namespace quorin_accuracy
