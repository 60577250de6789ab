// The quorin-math tool: one call, the demonstration, and every kind of bad usage.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct run_result {
  int status;
  std::string output;  // stdout and stderr together
};

run_result run_tool(const std::string& arguments) {
  const std::string command = std::string(QUORIN_MATH_TOOL) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  run_result r{-1, ""};
  if (!pipe) return r;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.output.append(buffer, n);
  const int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(CommandLineTool, PrintsResultErrnoAndFlagsOfOneCall) {
  const run_result r = run_tool("expm1f 0x1p-3");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output,
            "quorin_expm1f(0x1p-3)\n"
            "  result  0.13314845  0x1.10b022p-3  bits 0x3e085811\n"
            "  errno   none\n"
            "  flags   inexact\n");
}

TEST(CommandLineTool, AcceptsThePrefixBitPatternsAndSpecialNames) {
  const struct {
    const char* arguments;
    const char* expected_line;
  } cases[] = {
      {"quorin_log1pf -1", "  errno   ERANGE\n"},
      {"log1pf -inf", "  result  nan  nan  bits 0x7fc00000\n"},
      {"expm1f bits:0x00000001", "  errno   ERANGE\n"},
      {"expm1f inf", "  result  inf  inf  bits 0x7f800000\n"},
      {"log1pf bits:ffc00001", "  result  -nan  -nan  bits 0xffc00001\n"},
  };
  for (const auto& c : cases) {
    const run_result r = run_tool(c.arguments);
    EXPECT_EQ(r.status, 0) << c.arguments;
    EXPECT_NE(r.output.find(c.expected_line), std::string::npos) << c.arguments << r.output;
  }
}

TEST(CommandLineTool, DemonstrationListsEachFunctionWithErrno) {
  const run_result r = run_tool("");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.output.find("quorin_log1pf(-1)"), std::string::npos);
  EXPECT_NE(r.output.find("quorin_expm1f(88.72283935546875)"), std::string::npos);
  EXPECT_NE(r.output.find("ERANGE"), std::string::npos);
  EXPECT_NE(r.output.find("EDOM"), std::string::npos);
}

TEST(CommandLineTool, BadUsageIsOneLineNamingTheProblemAndStatusTwo) {
  const struct {
    const char* arguments;
    const char* problem;
  } cases[] = {
      {"nosuchf 1", "unknown function 'nosuchf'"},
      {"log1pf", "takes 1 argument, got 0"},
      {"log1pf 1 2", "takes 1 argument, got 2"},
      {"log1pf 1.5x", "cannot read argument '1.5x'"},
      {"log1pf ''", "cannot read argument ''"},
      {"log1pf bits:0x123456789", "cannot read argument 'bits:0x123456789'"},
      {"--frobnicate", "unknown option '--frobnicate'"},
  };
  for (const auto& c : cases) {
    const run_result r = run_tool(c.arguments);
    EXPECT_EQ(r.status, 2) << c.arguments;
    EXPECT_NE(r.output.find(c.problem), std::string::npos) << c.arguments << r.output;
    EXPECT_NE(r.output.find("usage: quorin-math"), std::string::npos) << c.arguments;
    EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << "one line: " << r.output;
  }
}

TEST(CommandLineTool, HelpPrintsUsage) {
  const run_result r = run_tool("--help");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output.rfind("usage: quorin-math", 0), 0u);
  EXPECT_NE(r.output.find("bits:0x7fc00001"), std::string::npos);
  EXPECT_NE(r.output.find("quorin-math verify"), std::string::npos);
}

// verify refuses, before any sweep starts, what it cannot check; a full run is a tool's job.
TEST(CommandLineTool, VerifyRejectsBadUsageWithStatusTwo) {
  const struct {
    const char* arguments;
    const char* problem;
  } cases[] = {
      {"verify nosuchf", "unknown function 'nosuchf'"},
      {"verify erff,nosuchf", "unknown function 'nosuchf'"},  // one bad name in a list
      {"verify erff --threads 0", "--threads needs a count"},
      {"verify erff --threads", "--threads needs a count"},
      {"verify --frobnicate", "unknown option '--frobnicate'"},
  };
  for (const auto& c : cases) {
    const run_result r = run_tool(c.arguments);
    EXPECT_EQ(r.status, 2) << c.arguments;
    EXPECT_NE(r.output.find(c.problem), std::string::npos) << c.arguments << r.output;
    EXPECT_NE(r.output.find("usage: quorin-math verify"), std::string::npos) << c.arguments;
  }
  const run_result help = run_tool("verify --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.output.rfind("usage: quorin-math verify", 0), 0u);
}

}  // namespace
