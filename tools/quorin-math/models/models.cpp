/*
 * Keeps the two lists that static registration objects fill; each is a function-local static,
 * created on first use, so the order in which other files initialise does not matter.
 */
#include "models.hpp"

namespace quorin_models {
namespace {

std::vector<model>& models() {
  static std::vector<model> all;
  return all;
}

std::vector<pair_model>& pair_models() {
  static std::vector<pair_model> all;
  return all;
}

}  // namespace

registration::registration(const model& m) {
  models().push_back(m);
}

pair_registration::pair_registration(const pair_model& m) {
  pair_models().push_back(m);
}

const std::vector<model>& all_models() {
  return models();
}

const std::vector<pair_model>& all_pair_models() {
  return pair_models();
}

}  // namespace quorin_models
