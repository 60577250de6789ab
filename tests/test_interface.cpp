// The whole interface: the shared object exports the twenty C functions and the six float
// predicates, nothing else, and no version tags; the header declares all of them.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <type_traits>

#include "elf_symbols.hpp"
#include "harness/exported_interface.hpp"
#include "quorin_math_c99f.h"

namespace {

// The file the running program loaded the library from.
std::string loaded_library_path() {
  // dladdr looks up which loaded object contains the address of quorin_log1pf, so the symbol table
  // read later belongs to the library this process runs against. It returns zero on failure and
  // may leave dli_fname null; both give an empty path, which the caller asserts against.
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&quorin_log1pf), &info) || !info.dli_fname) return "";
  return info.dli_fname;
}

// The predicates are listed by mangled name because that is how the symbol table stores them. Each
// length comes before its name: 3tr15isnan reads as "tr1" then "isnan", not as "tr15".
const std::set<std::string> public_symbols = {
    "quorin_acoshf", "quorin_asinhf", "quorin_atanhf", "quorin_cbrtf", "quorin_copysignf",
    "quorin_erff", "quorin_erfcf", "quorin_expm1f", "quorin_fmaxf", "quorin_fminf", "quorin_hypotf",
    "quorin_lgammaf", "quorin_llroundf", "quorin_log1pf", "quorin_lroundf", "quorin_nextafterf",
    "quorin_nexttowardf", "quorin_roundf", "quorin_tgammaf", "quorin_truncf",
    // int quorin::math::tr1::fpclassify<float>(float), and the bool predicates
    "_ZN6quorin4math3tr110fpclassifyIfEEiT_", "_ZN6quorin4math3tr15isnanIfEEbT_",
    "_ZN6quorin4math3tr18isnormalIfEEbT_", "_ZN6quorin4math3tr15isinfIfEEbT_",
    "_ZN6quorin4math3tr18isfiniteIfEEbT_", "_ZN6quorin4math3tr17signbitIfEEbT_"};

TEST(Interface, ExportsExactlyThePublicSymbolsWithoutVersionTags) {
  const std::string path = loaded_library_path();
  ASSERT_FALSE(path.empty());
  elf_image image;
  std::string error;
  ASSERT_TRUE(read_elf(path, image, error)) << error;

  std::set<std::string> exported;
  for (const elf_symbol& s : image.dynamic) {
    // Undefined entries are the library's own imports, and local ones cannot be linked against, so
    // neither belongs to the interface.
    if (!s.defined || s.binding == STB_LOCAL) continue;
    exported.insert(s.name);
    // Index 1 is the unversioned global definition.
    if (s.version != 0) {
      // ELF versioning reserves indexes 0 and 1, so a symbol tied to a named version has 2 or more
      // and fails here.
      EXPECT_EQ(s.version, 1) << s.name << " carries a version tag";
    }
  }
  std::set<std::string> missing, extra;
  // The difference is taken in both directions so that a failure names the symbol. set_difference
  // needs both ranges sorted alike, which std::set guarantees.
  std::set_difference(public_symbols.begin(), public_symbols.end(), exported.begin(),
                      exported.end(), std::inserter(missing, missing.end()));
  std::set_difference(exported.begin(), exported.end(), public_symbols.begin(),
                      public_symbols.end(), std::inserter(extra, extra.end()));
  for (const std::string& name : missing) ADD_FAILURE() << "not exported: " << name;
  for (const std::string& name : extra) ADD_FAILURE() << "exported but not public: " << name;
  // 20 C functions and 6 predicates. A symbol added to both the library and the list above passes
  // both differences but still fails here, with 27.
  EXPECT_EQ(exported.size(), 26u);
  EXPECT_FALSE(image.has_version_definitions) << "the shared object defines version tags";
}

// The list every tool, the benchmark and the other tests work from names exactly the
// public symbols above, each once.
TEST(Interface, SharedListNamesEveryPublicSymbolOnce) {
  std::set<std::string> listed;
  // Duplicates must be caught at insertion: the set drops a repeated name, so the comparison below
  // would still hold.
  for (const auto& f : quorin_interface::exported_interface)
    EXPECT_TRUE(listed.insert(std::string(f.symbol)).second) << f.symbol << " listed twice";
  EXPECT_EQ(listed, public_symbols);
}

// A file that cannot be opened yields an empty string, not an error, so callers check for
// emptiness.
std::string read_file(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string source_path(const std::string& relative) {
  return std::string(QUORIN_MATH_SOURCE_DIR) + "/" + relative;
}

// This is a plain substring search, so callers add the surrounding punctuation: "roundf" alone
// would also be found inside "lroundf".
bool mentions(const std::string& text, const std::string& name) {
  return text.find(name) != std::string::npos;
}

// The header declares, the README lists and the tool's demonstration calls every function.
TEST(Interface, HeaderReadmeAndDemonstrationCoverEveryFunction) {
  const std::string header = read_file(source_path("include/quorin_math_c99f.h"));
  const std::string readme = read_file(source_path("README.md"));
  ASSERT_FALSE(header.empty());
  ASSERT_FALSE(readme.empty());
  std::string demonstration;
  // If popen fails, the text stays empty and the assertion after this block reports it.
  if (FILE* pipe = popen(QUORIN_MATH_TOOL, "r")) {
    char buffer[4096];
    // fread does not terminate the buffer, so exactly n bytes are appended; a count of 0 ends the
    // loop.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      demonstration.append(buffer, n);
    pclose(pipe);
  }
  ASSERT_FALSE(demonstration.empty());
  for (const auto& f : quorin_interface::exported_interface) {
    const std::string name(f.name);
    if (!f.cplusplus()) {
      EXPECT_TRUE(mentions(header, " quorin_" + name + "(")) << "header lacks " << name;
      EXPECT_TRUE(mentions(readme, "\n| `quorin_" + name + "`")) << "README lacks " << name;
    } else {
      EXPECT_TRUE(mentions(header, " " + name + "<float>(float x)")) << "header lacks " << name;
      // A predicate may appear later in a comma-separated list or under its fully qualified name.
      EXPECT_TRUE(mentions(readme, ", `" + name + "`") ||
                  mentions(readme, "`quorin::math::tr1::" + name + "`"))
          << "README lacks " << name;
    }
    // The leading newline ties the match to the start of a line, so a call printed on the very
    // first line of output would not count.
    EXPECT_TRUE(mentions(demonstration, "\n" + f.qualified_name() + "(")) << "demo lacks " << name;
  }
}

// The header's declarations have the signatures callers compile against, and none throws.
TEST(Interface, HeaderDeclaresTheSignatures) {
  // Since C++17 noexcept is part of the function type, so dropping it from a declaration breaks
  // the build here.
  static_assert(std::is_same_v<decltype(&quorin_nextafterf), float (*)(float, float) noexcept>);
  static_assert(
      std::is_same_v<decltype(&quorin_nexttowardf), float (*)(float, long double) noexcept>);
  // long and long long are distinct types even where both have 64 bits, so swapping the two return
  // types is caught.
  static_assert(std::is_same_v<decltype(&quorin_lroundf), long (*)(float) noexcept>);
  static_assert(std::is_same_v<decltype(&quorin_llroundf), long long (*)(float) noexcept>);
  static_assert(std::is_same_v<decltype(&quorin_roundf), float (*)(float) noexcept>);
  static_assert(std::is_same_v<decltype(&quorin_hypotf), float (*)(float, float) noexcept>);
  // decltype does not evaluate the call; it checks only the return type for a float argument.
  static_assert(std::is_same_v<decltype(quorin::math::tr1::fpclassify(1.0f)), int>);
  static_assert(std::is_same_v<decltype(quorin::math::tr1::signbit(1.0f)), bool>);
  static_assert(noexcept(quorin::math::tr1::isnan(1.0f)));
  SUCCEED();
}

}  // namespace
